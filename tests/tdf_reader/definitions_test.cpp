// Definition-block records: what each adds to the static model, and every failure.
#include "reader_support.h"

#include <gtest/gtest.h>

using namespace readertest;

namespace {

// Feeds definition records to the reader and compares its reports, the static model and the trace
// objects with expected text. DB opens a block under a named configuration, ID gives its
// identification, SO its source, and IN, MS and TX add objects, while ST, LK and SI wait for an
// object that follows. ED closes the block and adds it to the model, unless an earlier record
// spoiled it. Dumped blocks are numbered from the oldest, so block=0 is the first one kept. The
// tests after the table check the reader's own state and the results it returns.
const TraceRow DEFINITION_ROWS[] = {
    { "IdentifiedBlock", "DB \"sdl\"\nID 1 2\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[1,2] source=- messages=0\n", "" },
    { "IdWithoutNumbersIsAllZeros", "DB \"sdl\"\nID\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=0\n", "" },
    { "ShortIdLeavesZeros", "DB \"sdl\"\nID 5\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[5,0] source=- messages=0\n", "" },
    { "HexadecimalIds", "DB \"sdl\"\nID 0ah h01 \nED\n", "",
        "block=0 tcf=\"sdl\" ids=[10,16] source=- messages=0\n", "" },
    { "TooManyIds", "DB \"sdl\"\nID 1 2 3\nED\n",
        "t.tdf:2:too many id defined\nt.tdf:3:definition block has no id\n", "", "" },
    { "SecondIdStatement", "DB \"sdl\"\nID\nID 1\nED\n", "t.tdf:3:id statement already defined\n", "", "" },
    { "IdNotNumber", "DB \"sdl\"\nID 1 x\nED\n",
        "t.tdf:2:wrong block identification\nt.tdf:3:definition block has no id\n", "", "" },
    { "IdBadNumber", "DB \"sdl\"\nID 1,2\nED\n",
        "t.tdf:2:bad number\nt.tdf:2:wrong block identification\nt.tdf:3:definition block has no id\n", "",
        "" },
    { "BlockWithoutId", "DB \"sdl\"\nMS 1 \"m\"\nED\n", "t.tdf:3:definition block has no id\n", "", "" },
    { "ConfigurationNotString", "DB sdl\nID 1 2\nED\n",
        "t.tdf:1:configuration name must be a string\nt.tdf:3:definition block has no id\n", "", "" },
    { "UndefinedConfiguration", "DB \"SDL\"\nID 1 2\nED\nTM 1\n",
        "t.tdf:1:undefined configuration name\nt.tdf:3:definition block has no id\n", "", "" },
    { "SecondConfigurationSkipped",
        "DB \"sdl\"\nID 1 2\nED\nDB \"flat\"\nID 1\nMS 1 \"m\"\nZZ\nED\nDB \"sdl\"\nID 3 4\nED\n",
        "t.tdf:4:configuration mistmatch the current, skipping this definition block\n"
        "t.tdf:8:definition block has no id\n",
        "block=0 tcf=\"sdl\" ids=[1,2] source=- messages=0\n"
        "block=1 tcf=\"sdl\" ids=[3,4] source=- messages=0\n",
        "" },
    { "StaticObjects",
        "DB \"sdl\"\nID 1 2\nSO \"main.c\" 7 \"txt\"\nIN \"process\" 1 \"p\"\nIN \"procedure\" 2 \"q\"\n"
        "MS 10 \"go\"\nMS 11 \"stop\"\nTX 20 \"hello world\"\nED\n",
        "",
        "block=0 tcf=\"sdl\" ids=[1,2] source=\"main.c\" date=7 source_type=txt messages=2\n"
        "  instance id=1 name=\"p\" style=2 link=- type=\"process\" super=- own_style=-\n"
        "  instance id=2 name=\"q\" style=- link=- type=\"procedure\" super=-\n"
        "  message id=10 name=\"go\" style=- link=-\n"
        "  message id=11 name=\"stop\" style=- link=-\n"
        "  text id=20 name=\"hello world\" style=- link=-\n",
        "" },
    { "XrdSource", "DB \"sdl\"\nID\nSO \"a.xrd\" 0 \"xrd\"\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[0,0] source=\"a.xrd\" date=0 source_type=xrd messages=0\n", "" },
    { "SourceTypeIsCaseSensitive", "DB \"sdl\"\nID\nSO \"a.c\" 1 \"TXT\"\nED\n",
        "t.tdf:3:unknown source type\n", "", "" },
    { "SecondSource", "DB \"sdl\"\nID\nSO \"a.c\" 1 \"txt\"\nSO \"b.c\" 1 \"txt\"\nED\n",
        "t.tdf:4:source already defined\n", "", "" },
    { "SourceWithoutName", "DB \"sdl\"\nID\nSO 1 \"txt\"\nED\n", "t.tdf:3:file name must be a string\n", "",
        "" },
    { "SourceWithoutDate", "DB \"sdl\"\nID\nSO \"a.c\" \"txt\"\nED\n", "t.tdf:3:wrong date format\n", "",
        "" },
    { "SourceWithoutType", "DB \"sdl\"\nID\nSO \"a.c\" 1\nED\n", "t.tdf:3:source type must be a string\n", "",
        "" },
    { "MessageAndTextShareId", "DB \"sdl\"\nID\nMS 5 \"m\"\nTX 5 \"t\"\nED\n", "t.tdf:4:id already defined\n",
        "", "" },
    { "InstanceAndMessageShareId", "DB \"sdl\"\nID\nIN \"process\" 5 \"p\"\nMS 5 \"m\"\nED\n",
        "t.tdf:4:id already defined\n", "", "" },
    { "TextAndInstanceShareId", "DB \"sdl\"\nID\nTX 5 \"t\"\nIN \"process\" 5 \"p\"\nED\n",
        "t.tdf:4:id already defined\n", "", "" },
    { "InstanceWithoutType", "DB \"sdl\"\nID\nIN 1 \"p\"\nED\n", "t.tdf:3:type parameter must be a string\n",
        "", "" },
    { "InstanceOfUnknownType", "DB \"sdl\"\nID\nIN \"thread\" 1 \"p\"\nED\n",
        "t.tdf:3:undefined instance type\n", "", "" },
    { "InstanceWithoutId", "DB \"sdl\"\nID\nIN \"process\" \"p\"\nED\n", "t.tdf:3:wrong identification\n", "",
        "" },
    { "InstanceWithoutName", "DB \"sdl\"\nID\nIN \"process\" 1\nED\n",
        "t.tdf:3:name parameter must be a string\n", "", "" },
    { "MessageWithoutNumber", "DB \"sdl\"\nID\nMS \"m\"\nED\n", "t.tdf:3:can't read MS number\n", "", "" },
    { "MessageWithoutName", "DB \"sdl\"\nID\nMS 1\nED\n", "t.tdf:3:second parameter must be a string\n", "",
        "" },
    { "TextWithoutNumber", "DB \"sdl\"\nID\nTX \"t\"\nED\n", "t.tdf:3:can't read TX number\n", "", "" },
    { "TextWithoutString", "DB \"sdl\"\nID\nTX 1 t\nED\n", "t.tdf:3:second parameter must be a string\n", "",
        "" },
    { "LinkNumberForNextObjectOnly", "DB \"sdl\"\nID\nLK 12\nMS 1 \"a\"\nMS 2 \"b\"\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=2\n"
        "  message id=1 name=\"a\" style=- link=- line=12\n"
        "  message id=2 name=\"b\" style=- link=-\n",
        "" },
    { "LinkTextStaysUntilText",
        "DB \"sdl\"\nID\nLK \"L\"\nIN \"process\" 1 \"p\"\nMS 2 \"a\"\nMS 3 \"b\"\nTX 4 \"t\"\nMS 5 "
        "\"c\"\nED\n",
        "",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=3\n"
        "  instance id=1 name=\"p\" style=2 link=- type=\"process\" super=- own_style=- link_text=\"L\"\n"
        "  message id=2 name=\"a\" style=- link=- link_text=\"L\"\n"
        "  message id=3 name=\"b\" style=- link=- link_text=\"L\"\n"
        "  message id=5 name=\"c\" style=- link=-\n"
        "  text id=4 name=\"t\" style=- link=- link_text=\"L\"\n",
        "" },
    { "LinkNumberClearsLinkText", "DB \"sdl\"\nID\nLK \"L\"\nLK 3\nMS 1 \"a\"\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=1\n"
        "  message id=1 name=\"a\" style=- link=- line=3\n",
        "" },
    { "LinkTextClearsLinkNumber", "DB \"sdl\"\nID\nLK 3\nLK \"L\"\nMS 1 \"a\"\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=1\n"
        "  message id=1 name=\"a\" style=- link=- link_text=\"L\"\n",
        "" },
    { "LinkNeitherTextNorNumber", "DB \"sdl\"\nID\nLK x\nED\n", "t.tdf:3:link id must be a number\n", "",
        "" },
    { "BlockEndsDropWaitingAttributesButLinkText",
        "DB \"sdl\"\nID 1\nLK \"L\"\nST 2\nED\nDB \"sdl\"\nID 2\nMS 1 \"a\"\nLK 7\nED\nDB \"sdl\"\nID 3\nMS "
        "1 \"b\"\nED\n",
        "",
        "block=0 tcf=\"sdl\" ids=[1,0] source=- messages=0\n"
        "block=1 tcf=\"sdl\" ids=[2,0] source=- messages=1\n"
        "  message id=1 name=\"a\" style=- link=- link_text=\"L\"\n"
        "block=2 tcf=\"sdl\" ids=[3,0] source=- messages=1\n"
        "  message id=1 name=\"b\" style=- link=-\n",
        "" },
    { "StyleForNextObjectOnly",
        "DB \"sdl\"\nID\nST 2\nIN \"process\" 1 \"p\"\nIN \"process\" 2 \"q\"\nST 1\nTX 3 \"t\"\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=0\n"
        "  instance id=1 name=\"p\" style=2 link=- type=\"process\" super=-\n"
        "  instance id=2 name=\"q\" style=2 link=- type=\"process\" super=- own_style=-\n"
        "  text id=3 name=\"t\" style=1 link=-\n",
        "" },
    { "UnknownStyleKeepsBlock", "DB \"sdl\"\nID\nST 9\nMS 1 \"m\"\nST\nED\n",
        "t.tdf:3:can't retrieve style\n",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=1\n"
        "  message id=1 name=\"m\" style=- link=-\n",
        "" },
    // Style numbers past the configuration's int ids must not wrap onto style 1.
    { "StyleNumberBeyondIntNamesNoStyle", "DB \"sdl\"\nID\nST 4294967297\nMS 1 \"m\"\nED\n",
        "t.tdf:3:can't retrieve style\n",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=1\n"
        "  message id=1 name=\"m\" style=- link=-\n",
        "" },
    { "StyleOutsideAnyBlock", "ST 1\nBA \"a\" 0\nEA\n",
        "t.tdf:1:no current definition block defined (or definition block without tcf link)\n", "",
        "#0 action time=0 name=\"a\" link=- style=- instance=-\n" },
    { "StyleAndLinkForTraceObject",
        "DB \"sdl\"\nID\nED\nSF 1 0 0\nST 2\nLK \"x.c:4\"\nBA \"a\" 0\nEA\nBA \"b\" 0\nEA\n", "", nullptr,
        "#0 action time=0 name=\"a\" link=\"x.c:4\" style=2 instance=-\n"
        "#1 action time=0 name=\"b\" link=- style=- instance=-\n" },
    { "LinkOutsideBlockNeedsNoString", "LK 12\nBA \"a\" 0\nEA\n", "", "",
        "#0 action time=0 name=\"a\" link=- style=- instance=-\n" },
    { "SuperInstanceInSameBlock",
        "DB \"sdl\"\nID\nIN \"process\" 1 \"p\"\nSI 1\nIN \"procedure\" 2 \"q\"\nIN \"procedure\" 3 "
        "\"r\"\nED\n",
        "",
        "block=0 tcf=\"sdl\" ids=[0,0] source=- messages=0\n"
        "  instance id=1 name=\"p\" style=2 link=- type=\"process\" super=- own_style=-\n"
        "  instance id=2 name=\"q\" style=- link=- type=\"procedure\" super=0:1\n"
        "  instance id=3 name=\"r\" style=- link=- type=\"procedure\" super=-\n",
        "" },
    { "SuperInstanceInOldestMatchingBlock",
        "DB \"sdl\"\nID 1 2\nIN \"process\" 1 \"old\"\nED\n"
        "DB \"sdl\"\nID 1 2\nIN \"process\" 1 \"new\"\nED\n"
        "DB \"sdl\"\nID 3 4\nSI 1 1 2\nIN \"procedure\" 2 \"q\"\nED\n",
        "",
        "block=0 tcf=\"sdl\" ids=[1,2] source=- messages=0\n"
        "  instance id=1 name=\"old\" style=2 link=- type=\"process\" super=- own_style=-\n"
        "block=1 tcf=\"sdl\" ids=[1,2] source=- messages=0\n"
        "  instance id=1 name=\"new\" style=2 link=- type=\"process\" super=- own_style=-\n"
        "block=2 tcf=\"sdl\" ids=[3,4] source=- messages=0\n"
        "  instance id=2 name=\"q\" style=- link=- type=\"procedure\" super=0:1\n",
        "" },
    { "SuperInstanceOfMissingBlockChangesNothing",
        "DB \"sdl\"\nID 3 4\nIN \"process\" 1 \"p\"\nSI 1 9 9\nIN \"procedure\" 2 \"q\"\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[3,4] source=- messages=0\n"
        "  instance id=1 name=\"p\" style=2 link=- type=\"process\" super=- own_style=-\n"
        "  instance id=2 name=\"q\" style=- link=- type=\"procedure\" super=-\n",
        "" },
    { "SuperInstanceNotFound", "DB \"sdl\"\nID\nSI 4\nED\n", "t.tdf:3:referenced super instance not found\n",
        "", "" },
    { "SuperInstanceIdNotNumber", "DB \"sdl\"\nID\nSI x\nED\n",
        "t.tdf:3:super-instance id must be a number\n", "", "" },
    { "SuperInstanceBlockIdNotNumber", "DB \"sdl\"\nID\nSI 1 2 x\nED\n",
        "t.tdf:3:wrong block identification\n", "", "" },
};

class DefinitionsTest : public ::testing::TestWithParam<TraceRow> { };

// In a definition block a link number is used up by the next object. A link text stays for the
// objects after it until a TX has taken it, and even outlives ED: L from the first block reaches
// message a in the second. Number and text replace each other. ED drops a waiting number or style.
// ST also serves the next object only; an unknown style is reported but does not spoil the block.
// In the dump, own_style=- marks an instance whose style comes from its type: after ST 2, p has
// style 2 itself and q has it from process.
TEST_P(DefinitionsTest, BuildsStaticModel) { expectTrace(GetParam()); }

// SI names the super instance of the next instance only: after SI 1, q gets super=0:1, meaning
// block 0 and id 1, and r gets none. With block ids added it searches the finished blocks and
// takes the oldest match, so with two blocks [1 2] the result is 0:1 and not 1:1; SF, by contrast,
// selects the newest. A block that can't be found is passed over without a report, even if the
// current block has an instance with that id, while an instance missing from the current block is
// reported and spoils the block.
INSTANTIATE_TEST_SUITE_P(Records, DefinitionsTest, ::testing::ValuesIn(DEFINITION_ROWS), traceRowName);

// Only a known configuration name fixes the reader's configuration. The failed "nope" block leaves
// tcf_ null, so "flat" is still accepted; once a block has set it, a block naming another
// configuration is skipped up to its ED, as the row SecondConfigurationSkipped shows.
TEST(DefinitionsReaderTest, FirstBlockFixesConfiguration)
{
    ReaderHarness harness;
    ASSERT_EQ(harness.reader.tcf_, nullptr);
    harness.feed("DB \"nope\"\nED\nDB \"flat\"\nID 4\nED\n");
    ASSERT_NE(harness.reader.tcf_, nullptr);
    EXPECT_EQ(harness.reader.tcf_->name(), QString("flat"));
    // A block under "flat" has one id, so ID 4 gives [4], and the dropped block takes no number.
    EXPECT_EQ(dumpBlocks(harness.reader), "block=0 tcf=\"flat\" ids=[4] source=- messages=0\n");
}

TEST(DefinitionsReaderTest, ReaderWithoutConfigurations)
{
    ReportCatcher reports;
    TDF reader(nullptr);
    reader.setTDFFileName("t.tdf");
    feedLines(reader, "DB \"sdl\"\nID 1\nED\n");
    EXPECT_EQ(reports.text(), "t.tdf:1:undefined configuration name\nt.tdf:3:definition block has no id\n");
    EXPECT_EQ(reader.definition_blocks_.count, 0);
    EXPECT_FALSE(reader.in_definition_block_);
}

TEST(DefinitionsReaderTest, EndReturnsBlockAndLeavesBlockMode)
{
    ReaderHarness harness;
    bool changed = false;
    std::vector<TDFObject*> results = harness.feed("DB \"sdl\"\nID 1 2\nED\nDB \"sdl\"\nED\n", &changed);
    // One result per line: index 2 is the first ED, index 4 the second.
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0], nullptr);
    ASSERT_NE(results[2], nullptr);
    // The block is returned as a TDFObject and is the same object the list holds at its head.
    EXPECT_EQ(results[2], harness.reader.definition_blocks_.head->value);
    // The block also keeps a pointer to its own node in the list.
    EXPECT_EQ(
        harness.reader.definition_blocks_.head->value->list_node_, harness.reader.definition_blocks_.head);
    // A block without ID is dropped, so its ED returns null, and the head is still the first
    // block.
    EXPECT_EQ(results[4], nullptr);
    EXPECT_TRUE(changed);
    // Checked after the dropped block, so a failing ED has to clear the block state as well.
    EXPECT_FALSE(harness.reader.in_definition_block_);
    EXPECT_EQ(harness.reader.defined_block_, nullptr);
}

} // namespace
