// Block selection (SF, CS) with the muting of diagnostics, and action blocks (BA, EA).
#include "reader_support.h"

#include "tdftextobjects.h"

#include <gtest/gtest.h>

using namespace readertest;

namespace {

// Two blocks, [1 2] with messages 1, 2 and text 3, and [3 4] with message 1: ten lines.
#define DEFS                                                                                                 \
    "DB \"sdl\"\nID 1 2\nMS 1 \"a\"\nMS 2 \"b\"\nTX 3 \"t\"\nED\n"                                           \
    "DB \"sdl\"\nID 3 4\nMS 1 \"c\"\nED\n"

#define NINE_ZZ "ZZ\nZZ\nZZ\nZZ\nZZ\nZZ\nZZ\nZZ\nZZ\n"

const TraceRow BLOCK_ROWS[] = {
    { "SelectThenSelectAgain", DEFS "SF 3 1 2\nSF 4 3 4\nCS 3\nBA 3 0\nEA\n", "", nullptr,
        "#0 action time=0 name=\"t\" link=- style=- text=0:3 instance=- own_name=-\n" },
    { "RebindTraceId", DEFS "SF 3 1 2\nSF 3 3 4\nCS 3\nBA 3 0\nEA\n",
        "t.tdf:14:can't retrive text id for action in definition block.\n"
        "t.tdf:15:unknown opcode or unexpected opcode\n",
        nullptr, "" },
    { "UnknownBlockMutesUntilSelection", DEFS "SF 1 9 9\n" NINE_ZZ "SF 1 1 2\nZZ\n",
        "t.tdf:11:definition block not found (SF)\n"
        "t.tdf:21:due to previous error, restart analyzing at this line (10 lines skipped)\n"
        "t.tdf:22:unknown opcode or unexpected opcode\n",
        nullptr, "" },
    { "SecondFailureWhileMutedMovesStart", DEFS "SF 1 9 9\nZZ\nSF 1 8 8\nZZ\nSF 1 1 2\n",
        "t.tdf:11:definition block not found (SF)\n"
        "t.tdf:15:due to previous error, restart analyzing at this line (2 lines skipped)\n",
        nullptr, "" },
    { "IdentifierNotNumberFindsNothing", DEFS "SF 1 1 x\nZZ\nSF 1 1 2\n",
        "t.tdf:11:definition block not found (SF)\n"
        "t.tdf:13:due to previous error, restart analyzing at this line (2 lines skipped)\n",
        nullptr, "" },
    { "IdentifierBadNumber", DEFS "SF 1 1 2,\n",
        "t.tdf:11:bad number\nt.tdf:11:definition block not found (SF)\n", nullptr, "" },
    { "TenIdentifiersOverflow", DEFS "SF 1 1 2 3 4 5 6 7 8 9 10\nZZ\n",
        "t.tdf:11:internal error: sf_id overflow\nt.tdf:12:unknown opcode or unexpected opcode\n", nullptr,
        "" },
    { "NoTraceId", DEFS "SF x 1 2\nSF\nCS\nZZ\n", "t.tdf:14:unknown opcode or unexpected opcode\n", nullptr,
        "" },
    { "BadTraceIdReportsOnlyNumber", DEFS "SF 1, 1 2\nCS 1,\n", "t.tdf:11:bad number\nt.tdf:12:bad number\n",
        nullptr, "" },
    { "UndeclaredTraceId", DEFS "CS 5\nZZ\nCS 5\nZZ\n",
        "t.tdf:11:definition block not found (CS)\n"
        "t.tdf:13:due to previous error, restart analyzing at this line (2 lines skipped)\n"
        "t.tdf:13:definition block not found (CS)\n",
        nullptr, "" },
    { "FailedSelectionLeavesNoBlock", DEFS "SF 1 1 2\nSF 1 9 9\nCS 1\nBA 3 0\nEA\n",
        "t.tdf:12:definition block not found (SF)\n"
        "t.tdf:13:due to previous error, restart analyzing at this line (1 lines skipped)\n",
        nullptr, "#0 action time=0 name=\"t\" link=- style=- text=0:3 instance=- own_name=-\n" },
    { "ActionsTakeClock", "TM 5\nTS 2\nBA \"x\" 0\nTM 100\nEA\nBA \"y\" 0\nEA\nTM 50\nBA \"z\" 0\nEA\n", "",
        nullptr,
        "#0 action time=5 name=\"x\" link=- style=- instance=-\n"
        "#1 action time=7 name=\"y\" link=- style=- instance=-\n"
        "#2 action time=50 name=\"z\" link=- style=- instance=-\n" },
    { "NestedBlocksMakeOneAction", "BA \"a\" 0\nBA \"b\" 0\nZZ\nEA\nEA\nEA\n",
        "t.tdf:6:unknown opcode or unexpected opcode\n", nullptr,
        "#0 action time=0 name=\"b\" link=- style=- instance=-\n" },
    // A nested record that fails has already replaced the text it read.
    { "NestedFailureClearsText", "BA \"a\" 0\nBA 3 0\nEA\n",
        "t.tdf:2:can't retrieve text, no definition block set.\n", nullptr,
        "#0 action time=0 name=- link=- style=- instance=-\n" },
    { "InstanceActs",
        "DB \"sdl\"\nID 1 2\nIN \"process\" 1 \"p\"\nED\nSF 1 1 2\nNI 1 5 \"five\"\nBA \"a\" 5\nEA\nBA \"b\" "
        "0\nEA\n",
        "", nullptr,
        "#0 instance time=0 name=\"five\" link=- style=2 id=5 model=0:1 occurrence=0 named=yes creator=- "
        "previous=- deleter=- level=0 activations=[] own_style=- activation_record=none\n"
        "#1 action time=0 name=\"a\" link=- style=- instance=#0\n"
        "#2 action time=0 name=\"b\" link=- style=- instance=-\n" },
    { "EmptyStringIsAName", "BA \"\" 0\nEA\n", "", nullptr,
        "#0 action time=0 name=\"\" link=- style=- instance=-\n" },
    { "UnknownInstance", "BA \"a\" 7\nEA\n",
        "t.tdf:1:can't find instance for action.\nt.tdf:2:unknown opcode or unexpected opcode\n", nullptr,
        "" },
    { "TextWithoutBlock", "BA 3 0\nEA\n",
        "t.tdf:1:can't retrieve text, no definition block set.\nt.tdf:2:unknown opcode or unexpected "
        "opcode\n",
        nullptr, "" },
    { "UnknownText", DEFS "SF 1 3 4\nBA 3 0\n",
        "t.tdf:12:can't retrive text id for action in definition block.\n", nullptr, "" },
    { "NeitherStringNorNumber", "BA x 0\nBA\n",
        "t.tdf:1:neither string nor number for action.\nt.tdf:2:neither string nor number for action.\n",
        nullptr, "" },
    { "UnterminatedString", "BA \"a 0\n", "t.tdf:1:neither string nor number for action.\n", nullptr, "" },
    { "NoInstanceId", "BA \"a\"\nEA\n", "t.tdf:2:unknown opcode or unexpected opcode\n", nullptr, "" },
    { "ActionTakesWaitingStyleAndLink",
        DEFS "SF 1 1 2\nST 2\nLK \"f.c:3\"\nBA \"a\" 0\nST 1\nEA\nBA \"b\" 0\nEA\n", "", nullptr,
        "#0 action time=0 name=\"a\" link=\"f.c:3\" style=2 instance=-\n"
        "#1 action time=0 name=\"b\" link=- style=- instance=-\n" },
};

class BlocksTest : public ::testing::TestWithParam<TraceRow> { };

TEST_P(BlocksTest, SelectsAndActs) { expectTrace(GetParam()); }

// Each action moves the clock on by the TS step: TM 5 and TS 2 put x at 5 and y at 7, and TM 100
// between BA and EA has no effect. Nested blocks yield one action at the outermost EA, with the
// text read last; unknown opcodes inside are not reported. A failed outer BA opens nothing, so its
// EA is then an unknown opcode.
INSTANTIATE_TEST_SUITE_P(Records, BlocksTest, ::testing::ValuesIn(BLOCK_ROWS), traceRowName);

TEST(BlockSelectionTest, BindsTraceIdsAndSelects)
{
    ReaderHarness harness;
    TDF& reader = harness.reader;
    harness.feed(DEFS "SF 3 1 2\n");
    // Finished blocks go to the front of the list, so the head is [3 4] and the next node [1 2].
    TDFDefinitionBlock* first = reader.definition_blocks_.head->next->value;
    TDFDefinitionBlock* second = reader.definition_blocks_.head->value;
    EXPECT_EQ(reader.current_block_, first);
    ASSERT_NE(reader.trace_ids_.search(3), nullptr);
    EXPECT_EQ(reader.trace_ids_.search(3)->block, first);

    // Trace id 3 is bound again: it now leads to the other block and the count stays 1.
    harness.feed("SF 3 3 4\n");
    EXPECT_EQ(reader.current_block_, second);
    EXPECT_EQ(reader.trace_ids_.search(3)->block, second);
    EXPECT_EQ(reader.trace_ids_.count, 1);

    // Each block's messages count once, however often it is selected.
    harness.feed("SF 4 1 2\nCS 3\nSF 5 1 2\n");
    // Two messages from [1 2] and one from [3 4]; the three further selections add nothing.
    EXPECT_EQ(reader.static_message_count_, 3);
    EXPECT_TRUE(first->counted_);
    EXPECT_TRUE(second->counted_);
    EXPECT_EQ(reader.trace_ids_.count, 3);

    harness.feed("SF 6 9 9\n");
    EXPECT_EQ(reader.current_block_, nullptr);
    EXPECT_TRUE(reader.muted_);
    EXPECT_EQ(reader.muted_since_line_, 16);
    EXPECT_EQ(harness.reports(), "t.tdf:16:definition block not found (SF)\n");
}

// Both blocks have identification 1 2, and SF takes the one defined last, so text id 1 gives
// "new".
TEST(BlockSelectionTest, SelectionFindsNewestBlock)
{
    ReaderHarness harness;
    harness.feed(
        "DB \"sdl\"\nID 1 2\nTX 1 \"old\"\nED\nDB \"sdl\"\nID 1 2\nTX 1 \"new\"\nED\nSF 1 1 2\nBA 1 0\nEA\n");
    ASSERT_EQ(harness.reader.actions_.count, 1);
    EXPECT_EQ(harness.reader.actions_.head->value->name(), QString("new"));
}

TEST(BlockSelectionTest, NineIdentifiersAreRead)
{
    ReaderHarness harness(R"(tcf { name = "nine"; id_length = 9; })");
    // Eight ids do not match a block of nine, so the second SF fails and trace id 2 is not
    // recorded.
    harness.feed("DB \"nine\"\nID 1 2 3 4 5 6 7 8 9\nED\nSF 1 1 2 3 4 5 6 7 8 9\nSF 2 1 2 3 4 5 6 7 8\n");
    EXPECT_EQ(harness.reports(), "t.tdf:5:definition block not found (SF)\n");
    EXPECT_EQ(harness.reader.trace_ids_.count, 1);
}

TEST(ActionBlockTest, OuterEndReturnsTheAction)
{
    ReaderHarness harness;
    bool changed = false;
    std::vector<TDFObject*> results = harness.feed("TS 3\nBA \"a\" 0\nBA \"b\" 0\nEA\nEA\n", &changed);
    ASSERT_EQ(results.size(), 5u);
    // One result per line fed: index 3 is the inner EA, which makes no action, and index 4 the
    // outer one, which does.
    EXPECT_EQ(results[3], nullptr);
    ASSERT_NE(results[4], nullptr);
    TDFAction* action = results[4]->toAction();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(changed);
    EXPECT_EQ(action->object_node_, harness.reader.objects_.last());
    EXPECT_EQ(action->action_node_, harness.reader.actions_.last());
    // Two BA lines make one action, so the clock advances by the step of 3 once.
    EXPECT_EQ(harness.reader.time_, 3u);
    EXPECT_FALSE(harness.reader.in_action_block_);
    EXPECT_EQ(harness.reader.action_depth_, 0);
}

TEST(ActionBlockTest, ActionBlockSurvivesReset)
{
    ReaderHarness harness;
    harness.feed("DB \"sdl\"\nID 1 2\nIN \"process\" 1 \"p\"\nED\nSF 1 1 2\nNI 1 5\nBA \"a\" 5\n");
    ASSERT_NE(harness.reader.action_instance_, nullptr);
    // The reset comes between BA and EA: the open block and its text stay, the trace's instances
    // go.
    harness.reader.reset(true);
    EXPECT_TRUE(harness.reader.in_action_block_);
    // The instance died with the trace: the action must not point at it.
    EXPECT_EQ(harness.reader.action_instance_, nullptr);
    // ZZ is silent because the reader is still inside the action block, and EA completes the
    // action without an instance.
    harness.feed("ZZ\nEA\n");
    EXPECT_EQ(dumpObjects(harness.reader), "#0 action time=0 name=\"a\" link=- style=- instance=-\n");
    EXPECT_EQ(harness.reports(), "");
}

} // namespace
