// The reader frame: dispatch by opcode and mode, the error limit, files, reset, factory.
#include "reader_support.h"

#include "../common/marking_translator.h"
#include "error.h"
#include "tdffactory.h"
#include "tdftextobjects.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace readertest;

namespace {

const char* const BLOCK = "DB \"sdl\"\nID 1 2\nTX 3 \"t\"\n";

const TraceRow DISPATCH_ROWS[] = {
    { "LoneNewlineIgnored", "\n", "", "", "" },
    { "OneCharacterUnexpected", "X", "t.tdf:1:unknown opcode or unexpected opcode\n", "", "" },
    { "TdpDirectiveIgnored", "tdp 1\n", "", "", "" },
    { "SpacedTdpDirectiveIgnored", "td p \n", "", "", "" },
    { "TdpWithoutWhiteUnexpected", "tdpx\n", "t.tdf:1:unknown opcode or unexpected opcode\n", "", "" },
    { "TdWithoutPUnexpected", "td q\n", "t.tdf:1:unknown opcode or unexpected opcode\n", "", "" },
    { "OtherToolRecordsIgnored", "OT anything\nUS 1 2\n", "", "", "" },
    { "OpcodeIsCaseSensitive", "tm 5\n", "t.tdf:1:unknown opcode or unexpected opcode\n", "", "" },
    { "CarriageReturnsBeforeNewlines",
        "DB \"sdl\"\r\nID 1 2\r\nMS 1 \"m\"\r\nED\r\nSF 1 1 2\r\nBA \"a\" 0\r\nEA\r\n", "",
        "block=0 tcf=\"sdl\" ids=[1,2] source=- messages=1\n"
        "  message id=1 name=\"m\" style=- link=-\n",
        "#0 action time=0 name=\"a\" link=- style=- instance=-\n" },
    { "CarriageReturnLineUnexpected", "\r\n", "t.tdf:1:unknown opcode or unexpected opcode\n", "", "" },
    { "HighBitOpcodeUnexpected", "\xc3\xa9 1\n", "t.tdf:1:unknown opcode or unexpected opcode\n", "", "" },
    { "BlockRecordsOutsideBlock", "ED\nIN \"process\" 1 \"p\"\nMS 1 \"m\"\n",
        "t.tdf:1:unknown opcode or unexpected opcode\n"
        "t.tdf:2:unknown opcode or unexpected opcode\n"
        "t.tdf:3:unknown opcode or unexpected opcode\n",
        "", "" },
    { "FieldsRightAfterOpcode", "TM12\nBA\"a\" 0\nEA\n", "", "",
        "#0 action time=12 name=\"a\" link=- style=- instance=-\n" },
    // "MC" reads its call id 12 right after the opcode, then misses its static id.
    { "CallFieldsRightAfterOpcode", "MC12\n", "t.tdf:1:can't read static id of message call.\n", "", "" },
    // The character after a closing quote is the separator, whatever it is.
    { "StringTakesNextCharacter", "BA\"a\"0\nEA\n", "t.tdf:2:unknown opcode or unexpected opcode\n", "", "" },
    { "BlockIgnoresOtherTools", "DB \"sdl\"\nID 1 2\n\nCA x\nCB\nCC\nOT\nQA\nSC\nUS\nVG\nED\n", "",
        "block=0 tcf=\"sdl\" ids=[1,2] source=- messages=0\n", "" },
    { "BlockRejectsForeignRecords", "DB \"sdl\"\nID 1 2\nBA \"x\" 0\nTM 5\nDB \"sdl\"\nX\nED\nEA\n",
        "t.tdf:3:unknown opcode in TSF file\n"
        "t.tdf:4:unknown opcode in TSF file\n"
        "t.tdf:5:unknown opcode in TSF file\n"
        "t.tdf:6:unknown opcode in TSF file\n"
        "t.tdf:8:unknown opcode or unexpected opcode\n",
        "block=0 tcf=\"sdl\" ids=[1,2] source=- messages=0\n", "" },
    { "InvalidBlockSkippedSilently", "DB \"nope\"\nID 1 2\nZZ\nBA \"x\" 0\nMS 1 \"m\"\nED\nTM 1\n",
        "t.tdf:1:undefined configuration name\n"
        "t.tdf:6:definition block has no id\n",
        "", "" },
    { "ActionBlockIgnoresEverything", "TM 4\nBA \"a\" 0\nDB \"sdl\"\nZZ\nED\nTM 9\n\nEA\n", "", "",
        "#0 action time=4 name=\"a\" link=- style=- instance=-\n" },
};

class FrameDispatchTest : public ::testing::TestWithParam<TraceRow> { };

TEST_P(FrameDispatchTest, ReadsReportsAndBuilds) { expectTrace(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Modes, FrameDispatchTest, ::testing::ValuesIn(DISPATCH_ROWS), traceRowName);

TEST(FrameTest, EmptyStringIsUnexpected)
{
    ReaderHarness harness;
    // Both output pointers may be null when the caller does not want them.
    EXPECT_EQ(harness.reader.read("", nullptr, nullptr), nullptr);
    EXPECT_EQ(harness.reports(), "t.tdf:1:unknown opcode or unexpected opcode\n");
    harness.feed("DB \"sdl\"\n");
    harness.reader.read("", nullptr, nullptr);
    EXPECT_EQ(harness.reports(),
        "t.tdf:1:unknown opcode or unexpected opcode\n"
        "t.tdf:3:unknown opcode in TSF file\n");
}

TEST(FrameTest, ReadResetsChangmentAndKeepsFlag)
{
    ReaderHarness harness;
    // Starts from a value other than the expected one, so that a read which left it alone would be
    // noticed.
    TDF::ModelChangment changment = TDF::InstanceModelChanged;
    bool changed = false;
    harness.reader.read("TM 1\n", &changed, &changment);
    EXPECT_EQ(changment, TDF::NoModelChangment);
    EXPECT_FALSE(changed);

    harness.feed(BLOCK);
    changed = false;
    // The read that closes a block returns that block; the three lines fed before it only opened
    // and filled it.
    TDFObject* block = harness.reader.read("ED\n", &changed, &changment);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->toTDFDefinitionBlock(), harness.reader.definition_blocks_.head->value);
    EXPECT_TRUE(changed);

    // The caller's flag is never cleared by read.
    harness.reader.read("TM 2\n", &changed, &changment);
    // Still true from the "ED" line, although "TM 2" changed nothing. A caller that wants an
    // answer for a single line has to clear the flag before each read.
    EXPECT_TRUE(changed);
    EXPECT_EQ(harness.reports(), "");
}

TEST(FrameTest, ErrorLimitThenSilence)
{
    ReaderHarness harness;
    std::string trace;
    for (int i = 0; i < 102; ++i)
        trace += "ZZ\n";
    // Muting and unmuting after the limit: the restart warning is silent too.
    trace += "SF 1 9 9\n" + std::string(BLOCK) + "ED\nSF 1 1 2\n";
    harness.feed(trace);

    std::string expected;
    for (int i = 1; i <= 100; ++i)
        expected += "t.tdf:" + std::to_string(i) + ":unknown opcode or unexpected opcode\n";
    // The line number is that of the error which passed the limit, and the notice is followed by
    // an empty line.
    expected += "t.tdf:101:error limit reached, continue to parsing silently.\n\n";
    EXPECT_EQ(harness.reports(), expected);
    // The 100 reported errors and the notice itself. Errors after that are not counted, nor is the
    // muted restart warning.
    EXPECT_EQ(Error::error_count_, 101);
    EXPECT_EQ(Error::warn_count_, 0);
    // Silence concerns the messages only: the last "SF" was still carried out and selected the
    // block defined after the limit.
    EXPECT_NE(harness.reader.current_block_, nullptr);

    // A full reset starts counting again.
    harness.reports_.clear();
    harness.reader.reset(false);
    harness.feed("ZZ\n");
    EXPECT_EQ(harness.reports(), "t.tdf:1:unknown opcode or unexpected opcode\n");
}

TEST(FrameTest, NoFileNameReportsAsTdf)
{
    // A bare catcher and reader are used because the harness gives its reader the name "t.tdf",
    // and here no name may be set.
    ReportCatcher reports;
    TDF reader(nullptr);
    reader.read("ZZ\n", nullptr, nullptr);
    EXPECT_EQ(reports.text(), "<tdf>:1:unknown opcode or unexpected opcode\n");
}

TEST(FrameTest, ReadsFixtureFile)
{
    ReaderHarness harness;
    // FIXTURE_DIR is a string literal, joined to the file name at compile time.
    const QString file = FIXTURE_DIR "/frame.tdf";
    ASSERT_TRUE(harness.reader.readFile(file));
    const std::string name = file.toStdString();
    EXPECT_EQ(harness.reports(),
        name + ":7:unknown opcode in TSF file\n" + name + ":12:unknown opcode or unexpected opcode\n");
    EXPECT_EQ(dumpBlocks(harness.reader),
        "block=0 tcf=\"sdl\" ids=[1,2] source=\"main.c\" date=1700000000 source_type=txt messages=1\n"
        "  instance id=1 name=\"main\" style=2 link=- type=\"process\" super=- own_style=-\n"
        "  message id=2 name=\"start\" style=- link=\"main.c:40\" line=40\n"
        "  text id=3 name=\"boot\" style=- link=-\n");
    EXPECT_EQ(dumpObjects(harness.reader),
        "#0 action time=100 name=\"boot\" link=- style=- text=0:3 instance=- own_name=-\n"
        "#1 action time=110 name=\"poll\" link=- style=- instance=-\n");
    EXPECT_EQ(harness.reader.line_, 17u);
    EXPECT_EQ(harness.reader.file_name_, file);

    // A second file adds to the model and counts its own lines.
    ASSERT_TRUE(harness.reader.readFile(file));
    // The second block has the same ids as the first and is added all the same. Blocks go from 1
    // to 2 and objects from 2 to 4, while the line count ends at 17 again and not at 34.
    EXPECT_EQ(harness.reader.definition_blocks_.count, 2);
    EXPECT_EQ(harness.reader.objects_.count, 4);
    EXPECT_EQ(harness.reader.line_, 17u);
}

TEST(FrameTest, MissingFileReportsWithoutFileName)
{
    ReaderHarness harness;
    QTemporaryDir dir;
    const QString missing = dir.path() + "/missing.tdf";
    EXPECT_FALSE(harness.reader.readFile(missing));
    // The report has "error:" where others have the file name and line, since no line was read.
    EXPECT_EQ(harness.reports(), "error:Can't open file \"" + missing.toStdString() + "\"\n");
    // The failed call leaves the earlier file name in place, so later reports still carry it.
    EXPECT_EQ(harness.reader.file_name_, QString("t.tdf"));
}

// Every kind of the reader's messages as a MarkingTranslator shows it:
// "[context|comment]" before the source text.
const TraceRow TRANSLATED_ROWS[] = {
    { "RecordError", "ZZ\n", "t.tdf:1:[Error|]unknown opcode or unexpected opcode\n", nullptr, nullptr },
    { "BlockRecordErrors", "DB \"sdl\"\nID 1 2\nQQ\nID\nED\n",
        "t.tdf:3:[Error|]unknown opcode in TSF file\nt.tdf:4:[Error|]id statement already defined\n", nullptr,
        nullptr },
    { "PrimitiveError", "TM 1,\n", "t.tdf:1:[Error|]bad number\nt.tdf:1:[Error|]can't read time.\n", nullptr,
        nullptr },
    { "RestartWarning", "DB \"sdl\"\nID 1 2\nED\nSF 1 9 9\nZZ\nSF 1 1 2\n",
        "t.tdf:4:[Error|]definition block not found (SF)\n"
        "t.tdf:6:[Warning|#1 is the number of line skipped]due to previous error, restart analyzing at this "
        "line (2 lines skipped)\n",
        nullptr, nullptr },
    { "InternalError", "SF 1 1 2 3 4 5 6 7 8 9 10\n",
        "t.tdf:1:[Internal Error|]internal error: sf_id overflow\n", nullptr, nullptr },
};

class TranslatedMessageTest : public ::testing::TestWithParam<TraceRow> { };

TEST_P(TranslatedMessageTest, GoesThroughTheTranslator)
{
    // Must be alive while the trace is read, because the marks are added as the messages are made.
    MarkedTranslation marks;
    expectTrace(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Contexts, TranslatedMessageTest, ::testing::ValuesIn(TRANSLATED_ROWS), traceRowName);

TEST(FrameTest, LimitFileAndTimeTextsGoThroughTheTranslator)
{
    MarkedTranslation marks;
    ReaderHarness harness;
    // The limit counts errors over the whole life of the reader, not per feed: 100 lines are
    // reported and the 101st gives the notice.
    for (int i = 0; i < 101; ++i)
        harness.feed("ZZ\n");
    const std::string reports = harness.reports();
    const std::string limit = "t.tdf:101:[Error|]error limit reached, continue to parsing silently.\n\n";
    // Fatal, because with a shorter report the subtraction below would wrap around and substr
    // would throw.
    ASSERT_GE(reports.size(), limit.size());
    EXPECT_EQ(reports.substr(reports.size() - limit.size()), limit);

    harness.reports_.clear();
    QTemporaryDir dir;
    const QString missing = dir.path() + "/missing.tdf";
    // The reader has already passed its error limit and has not been reset, yet a file that can't
    // be opened is still reported.
    EXPECT_FALSE(harness.reader.readFile(missing));
    EXPECT_EQ(harness.reports(),
        "error:[Load TDF|#1 is the trace file name]Can't open file \"" + missing.toStdString() + "\"\n");

    harness.feed("TU \"us\"\n");
    // The "TU" line is obeyed even though the reader is silent by now, and the unit it sets is
    // what strTime shows.
    EXPECT_EQ(harness.reader.strTime(12).toStdString(),
        "[TDF|#1 is a time number and #2 the time unit; used when there are no time format selected]12 us");
}

TEST(FrameTest, LongLinesAreReadInPieces)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/long.tdf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 63,999 bytes fill the buffer; the rest of the line is a line of its own.
    file.write("TM 7" + QByteArray(63995, ' ') + "ZZ\n");
    file.write("QQ\n");
    // Closed before reading so that the bytes still buffered by QFile reach the disk.
    file.close();

    ReaderHarness harness;
    ASSERT_TRUE(harness.reader.readFile(path));
    EXPECT_EQ(harness.reports(),
        path.toStdString() + ":2:unknown opcode or unexpected opcode\n" + path.toStdString()
            + ":3:unknown opcode or unexpected opcode\n");
    // The first piece is read as a complete record: 4 bytes of "TM 7" and 63,995 blanks, which do
    // not disturb the number.
    EXPECT_EQ(harness.reader.time_, 7u);
}

TEST(FrameTest, PrintsOnStandardErrorWithoutHandler)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + "/stderr.txt").toLocal8Bit();
    // With no handler set, reports go to standard error, which the test sends to a file to read
    // them back.
    Error::setHandler(nullptr);
    // Empties the buffer first, so that text printed earlier does not end up in the file.
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, since freopen closes the one in use.
    const int saved = dup(fileno(stderr));
    ASSERT_NE(std::freopen(path.constData(), "w", stderr), nullptr);
    {
        // The inner scope ends the reader while the output is still redirected, so anything
        // printed on its way out would be caught too.
        TDF reader(nullptr);
        reader.setTDFFileName("a.tdf");
        reader.read("\n", nullptr, nullptr);
        reader.read("ZZ\n", nullptr, nullptr);
    }
    // The text must leave the buffer before the descriptor is put back, or it would go to the real
    // standard error and the file would stay empty.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    // dup2 made its own copy, so the saved descriptor would leak if left open.
    close(saved);

    QFile file(QString::fromLocal8Bit(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "a.tdf:2:unknown opcode or unexpected opcode\n");
}

TEST(FrameTest, ResetKeepingDefinitions)
{
    ReaderHarness harness;
    // Thirteen lines that move each piece of state checked below away from its starting value: a
    // selected block, unit, time, step, heap size, an action and one reported error.
    harness.feed(
        std::string(BLOCK) + "MS 4 \"m\"\nED\nSF 1 1 2\nTU \"us\"\nTM 5\nTS 2\nHS 9\nBA \"a\" 0\nEA\nZZ\n");
    ASSERT_EQ(harness.reader.objects_.count, 1);
    EXPECT_EQ(harness.reader.static_message_count_, 1);
    // With true the definition blocks stay and what the trace built on them goes.
    harness.reader.reset(true);

    TDF& reader = harness.reader;
    EXPECT_EQ(reader.definition_blocks_.count, 1);
    // Cleared together with the static message count below, so that the block's message can be
    // counted again when the block is next selected.
    EXPECT_FALSE(reader.definition_blocks_.head->value->counted_);
    // The line number and the number of reported errors survive this kind of reset: it prepares
    // for more of the same input, and the next line fed is 14.
    EXPECT_EQ(reader.line_, 13u);
    EXPECT_EQ(reader.reported_errors_, 1);
    EXPECT_EQ(reader.objects_.count, 0);
    EXPECT_EQ(reader.actions_.count, 0);
    EXPECT_EQ(reader.current_block_, nullptr);
    EXPECT_EQ(reader.trace_ids_.count, 0);
    EXPECT_EQ(reader.time_, 0u);
    EXPECT_EQ(reader.time_step_, 0u);
    EXPECT_FALSE(reader.has_first_time_);
    // The largest value of the type, so that a real step read later is smaller and takes its
    // place.
    EXPECT_EQ(reader.min_time_step_, ~0ULL);
    EXPECT_FALSE(reader.has_heap_size_);
    EXPECT_EQ(reader.time_unit_, NO_UNIT);
    EXPECT_TRUE(reader.time_unit_name_.isNull());
    EXPECT_EQ(reader.static_message_count_, 0);
    // The list is not left empty: it goes back to a single entry of 1.
    EXPECT_EQ(reader.loop_numbers_.count, 1);
    EXPECT_EQ(reader.loop_numbers_.head->value, 1);
    ASSERT_NE(reader.tcf_, nullptr);

    // Trace ids must be declared again; the blocks are still found.
    harness.feed("CS 1\nSF 2 1 2\n");
    EXPECT_EQ(harness.reports(),
        "t.tdf:13:unknown opcode or unexpected opcode\n"
        "t.tdf:14:definition block not found (CS)\n"
        "t.tdf:15:due to previous error, restart analyzing at this line (1 lines skipped)\n");
    // The kept block's one message is counted again, once, by the new "SF".
    EXPECT_EQ(reader.static_message_count_, 1);
}

TEST(FrameTest, FullResetDestroysEverything)
{
    ReaderHarness harness;
    harness.feed(std::string(BLOCK) + "ED\nSF 1 1 2\nZZ\nDB \"sdl\"\nID 3 4\n");
    // The reset below is meant to hit the reader in the middle of a block, so the test first makes
    // sure that one is open.
    ASSERT_TRUE(harness.reader.in_definition_block_);
    // Also drops the half-read block, so the reader is back outside any definition block.
    harness.reader.reset(false);
    TDF& reader = harness.reader;
    EXPECT_EQ(reader.definition_blocks_.count, 0);
    EXPECT_FALSE(reader.in_definition_block_);
    EXPECT_EQ(reader.defined_block_, nullptr);
    // Unlike a reset that keeps the definitions, this one starts the line and error counts from
    // zero.
    EXPECT_EQ(reader.line_, 0u);
    EXPECT_EQ(reader.reported_errors_, 0);
    // The configuration of the trace stays bound.
    harness.feed("DB \"flat\"\nID 1\nED\n");
    EXPECT_EQ(harness.reports(),
        "t.tdf:6:unknown opcode or unexpected opcode\n"
        "t.tdf:1:configuration mistmatch the current, skipping this definition block\n"
        "t.tdf:3:definition block has no id\n");
}

// A factory that counts the blocks and actions it makes.
class CountingFactory : public TDFFactory {
public:
    // The overrides count the call and leave the making to the base class, so the reader gets the
    // same objects as with the default factory.
    TDFDefinitionBlock* newTDFDefinitionBlock() override
    {
        ++blocks;
        return TDFFactory::newTDFDefinitionBlock();
    }
    TDFAction* newTDFAction() override
    {
        ++actions;
        return TDFFactory::newTDFAction();
    }
    TDFDBText* newTDFDBText(unsigned long id, const QString& name) override
    {
        ++texts;
        return TDFFactory::newTDFDBText(id, name);
    }
    int blocks = 0;
    int actions = 0;
    int texts = 0;
};

TEST(FrameTest, FactoryMakesEveryObject)
{
    TDF first(nullptr);
    TDF second(nullptr);
    // Readers that are given no factory use one common default, so a change to it would reach them
    // both.
    TDFFactory* shared = first.factory();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(second.factory(), shared);
    EXPECT_EQ(TDF::default_factory_, shared);

    ReaderHarness harness;
    CountingFactory counting;
    // The reader keeps a pointer to this very object, as the next check shows, so the factory must
    // outlive its use.
    harness.reader.setFactory(&counting);
    EXPECT_EQ(harness.reader.factory(), &counting);
    // "BA 3 0" takes its name from text 3 of the block, so one block, one text and one action are
    // made.
    harness.feed(std::string(BLOCK) + "ED\nSF 1 1 2\nBA 3 0\nEA\n");
    EXPECT_EQ(counting.blocks, 1);
    EXPECT_EQ(counting.texts, 1);
    EXPECT_EQ(counting.actions, 1);
    // Null brings the shared default back. It also matters for lifetime: the counting factory is
    // declared after the harness and destroyed before it, and the reader must not be left pointing
    // at it.
    harness.reader.setFactory(nullptr);
    EXPECT_EQ(harness.reader.factory(), shared);
}

TEST(FrameTest, AdoptedBlocksAreSharedNotOwned)
{
    ReaderHarness lender;
    lender.feed(std::string(BLOCK) + "ED\n");
    {
        // Uses the lender's configuration list, so that both readers know "sdl". The scope
        // destroys the borrower before the lender's blocks are dumped at the end.
        TDF borrower(lender.list);
        borrower.setTDFFileName("b.tdf");
        // Blocks the borrower read itself stay alive, out of the search.
        feedLines(borrower, "DB \"sdl\"\nID 7 7\nED\nSF 1 7 7\nBA \"a\" 0\nEA\n");
        // From here on ids are looked up in the lender's ring, and the borrower's own block 7 is
        // no longer found.
        borrower.setDefinitionBlockList(lender.reader.definition_blocks_);
        EXPECT_TRUE(borrower.blocks_adopted_);
        // The same node, not an equal one: the ring itself is shared, so what one reader adds the
        // other sees.
        EXPECT_EQ(borrower.definition_blocks_.head, lender.reader.definition_blocks_.head);
        feedLines(borrower, "SF 2 1 2\nBA 3 0\nEA\nSF 3 7 7\n");
        // Action #0, made under the borrower's own block, is still there beside #1, which takes
        // its name from the lender's text 3.
        EXPECT_EQ(dumpObjects(borrower),
            "#0 action time=0 name=\"a\" link=- style=- instance=-\n"
            "#1 action time=0 name=\"t\" link=- style=- text=0:3 instance=- own_name=-\n");
        EXPECT_EQ(lender.reports(), "b.tdf:10:definition block not found (SF)\n");
        // A full reset of the borrower keeps the lent blocks.
        borrower.reset(false);
        EXPECT_EQ(borrower.definition_blocks_.count, 1);
        // A block the borrower completes now joins the shared ring, where the
        // lender sees it as its oldest.
        feedLines(borrower, "DB \"sdl\"\nID 5 6\nED\n");
    }
    // Dumped once the borrower is gone, so neither the lent block nor the one it added was
    // destroyed with it. The new block comes first in the ring and takes number 0, which moves the
    // lender's own block to 1.
    EXPECT_EQ(dumpBlocks(lender.reader),
        "block=0 tcf=\"sdl\" ids=[5,6] source=- messages=0\n"
        "block=1 tcf=\"sdl\" ids=[1,2] source=- messages=0\n"
        "  text id=3 name=\"t\" style=- link=-\n");
}

} // namespace
