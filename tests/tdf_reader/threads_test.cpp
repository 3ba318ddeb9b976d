// Thread and trigger records: TI, NT, DA, ET, GA and GS, end to end.
#include "records_support.h"

#include "tdfmodel.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

// Feeds short traces to a reader harness and compares the reports and the objects, or fields of
// the reader itself, with the expected ones. A table row holds a name, a trace, the expected
// reports and the expected dump of objects, and RecordTableTest runs it; the tests further down
// look straight into the reader. Records build on the ones before them, so their order within a
// trace matters. NT clears the objects, the time, the chosen block and threads_, while the
// definition blocks, the current thread, made_threads_ and the colour counter carry on.
const RecordRow THREAD_ROWS[] = {
    { "ThreadsTakeColoursAndLatestName", "TI 1 1 5 \"main\"\nTI 2 2 3 \"io\"\nTI 1 3 5 \"main2\"\n", "",
        "#0 thread time=0 name=\"main2\" link=- style=- state=1 priority=5 thread=1 colour=0 own_name=-\n"
        "#1 thread time=0 name=\"io\" link=- style=- state=2 priority=3 thread=2 colour=1 own_name=-\n"
        "#2 thread time=0 name=\"main2\" link=- style=- state=3 priority=5 thread=1 colour=0 own_name=-\n" },
    { "FieldErrors", "TI\nTI 1\nTI 1 1\nTI 1 9 0\nTI 1 x 0\nNT\nTI 1 1 0\n",
        "t.tdf:1:wrong Thread id format\n"
        "t.tdf:2:wrong Thread state id format\n"
        "t.tdf:3:wrong Thread priority format\n"
        "t.tdf:4:can't retrieve thread model\n"
        "t.tdf:5:wrong Thread state id format\n"
        "t.tdf:7:no current definition block defined\n",
        "#0 new_trace time=0 name=- link=- style=-\n" },
    { "FieldsAfterWhiteRuns", "TI 4   1\t 7   \"t\"\n", "",
        "#0 thread time=0 name=\"t\" link=- style=- state=1 priority=7 thread=4 colour=0 own_name=-\n" },
    { "StampedLikeEveryObject", "TS 2\nTI 1 1 0\nME 10 0\n", "",
        "#0 thread time=0 name=- link=- style=- state=1 priority=0 thread=1 colour=0\n"
        "#1 message time=2 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=1 info=#0\n" },
    { "MessagesAndReturnsRememberLastRecord",
        "TI 1 1 0\nTI 2 1 0\nME 10 0\nME 10 0\nTI 2 2 0\nMR\nTI 2 1 0\nMR\nMR\n",
        "t.tdf:6:can't found corresponding message for return.\n",
        "#0 thread time=0 name=- link=- style=- state=1 priority=0 thread=1 colour=0\n"
        "#1 thread time=0 name=- link=- style=- state=1 priority=0 thread=2 colour=1\n"
        "#2 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=#7 model_count=1 "
        "thread=2 info=#1\n"
        "#3 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=#6 model_count=1 "
        "thread=2\n"
        "#4 thread time=0 name=- link=- style=- state=2 priority=0 thread=2 colour=1\n"
        "#5 thread time=0 name=- link=- style=- state=1 priority=0 thread=2 colour=1\n"
        "#6 return time=0 name=- link=- style=- message=#3 delete=- info=#5\n"
        "#7 return time=0 name=- link=- style=- message=#2 delete=-\n" },
    { "DeleteAllSweepsLiving", "TS 1\nNI 1 5\nNI 2 6\nDI 5\nDA\nDA\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#2 level=0 activations=[] activation_record=none\n"
        "#1 instance time=1 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=#3 level=0 activations=[] activation_record=none\n"
        "#2 instance_delete time=2 name=- link=- style=- instance=#0 return=-\n"
        "#3 instance_delete_all time=3 name=- link=- style=- instances=[#1]\n"
        "#4 instance_delete_all time=4 name=- link=- style=- instances=[]\n" },
    { "DeleteAllStopsAtNewTrace", "NI 1 5\nNT\nSF 1 1\nNI 2 6\nNI 3 7\nDA\n", "",
        "#0 new_trace time=0 name=- link=- style=-\n"
        "#1 instance time=0 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=#3 level=0 activations=[] activation_record=none\n"
        "#2 instance time=0 name=\"obj0:Worker\" link=- style=- id=7 model=0:3 occurrence=0 named=no "
        "creator=- previous=- deleter=#3 level=0 activations=[] activation_record=none\n"
        "#3 instance_delete_all time=0 name=- link=- style=- instances=[#1,#2]\n" },
    { "DeleteAllDropsAnnotations", "NI 1 5\nNO \"x\"\nST 2\nLK \"d\"\nDA\nME 10 0\nCI 0\nGL 1\nDA\nCI 0\n",
        "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[] activation_record=none\n"
        "#1 instance_delete_all time=0 name=- link=- style=2 instances=[#0]\n"
        "#2 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n"
        "#3 instance_delete_all time=0 name=- link=- style=- instances=[]\n" },
    { "NewTraceStartsAgain", "TS 5\nNI 1 5\nTI 1 1 0\nNT\nCI 5\nME 10 0\nSF 1 1\nNI 1 6\nTI 2 1 0\n",
        "t.tdf:5:can't retrieve dynamic instance (CI)\n"
        "t.tdf:6:no definition block while reading message\n",
        "#0 new_trace time=0 name=- link=- style=-\n"
        "#1 instance time=0 name=\"Ctrl-1\" link=- style=- id=6 model=0:1 occurrence=1 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#2 thread time=0 name=- link=- style=- state=1 priority=0 thread=2 colour=1\n" },
};

// MessagesAndReturnsRememberLastRecord shows how a return finds its message. Thread 2 sends #2 and
// #3; when it leaves state 1, thread 1 becomes current and MR fails, since that thread has no
// message to return from. Once thread 2 runs again, the first MR answers #3 and the second #2,
// newest first. A thread record becomes the info of just the next message or return on its thread:
// #2 carries info=#1, #3 carries none.
INSTANTIATE_TEST_SUITE_P(Threads, RecordTableTest, ::testing::ValuesIn(THREAD_ROWS), recordRowName);

// ET arms the triggers, then GA and GS must follow in that order, once per trace; NT disarms them
// and lets ET be used again. A refused record makes no object and takes no time step: in
// StopBeforeStart the early GS is reported, and ET, GA and the later GS are still stamped 0, 1 and
// 2. Triggers drop a pending name and style but leave a pending link text for the next object,
// whereas DA drops the link text too.
const RecordRow TRIGGER_ROWS[] = {
    { "Protocol", "NI 1 5\nET\nGA\nGS\nET\nGA\nGS\n",
        "t.tdf:5:ET opcode already seen in traces\n"
        "t.tdf:6:GA opcode already seen in traces\n"
        "t.tdf:7:GS opcode already seen in traces\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 external_trigger time=0 name=- link=- style=-\n"
        "#2 trigger_start time=0 name=- link=- style=- instance=#0\n"
        "#3 trigger_stop time=0 name=- link=- style=- instance=#0\n" },
    { "NotArmed", "GA\nGS\n",
        "t.tdf:1:GA opcode cannot be used: not in external trigger mode (ET)\n"
        "t.tdf:2:GS opcode cannot be used: not in external trigger mode (ET)\n",
        "" },
    { "StopBeforeStart", "TS 1\nET\nGS\nGA\nGS\n", "t.tdf:3:GS opcode cannot be used prior GA one\n",
        "#0 external_trigger time=0 name=- link=- style=-\n"
        "#1 trigger_start time=1 name=- link=- style=- instance=-\n"
        "#2 trigger_stop time=2 name=- link=- style=- instance=-\n" },
    { "NewTraceDisarms", "ET\nGA\nNT\nGA\nGS\nET\n",
        "t.tdf:4:GA opcode cannot be used: not in external trigger mode (ET)\n"
        "t.tdf:5:GS opcode cannot be used: not in external trigger mode (ET)\n",
        "#0 new_trace time=0 name=- link=- style=-\n"
        "#1 external_trigger time=0 name=- link=- style=-\n" },
    { "DropAnnotationsKeepLink", "NO \"n\"\nET\nGL 1\nLK \"k\"\nST 2\nGA\nCI 0\nME 10 0\n", "",
        "#0 external_trigger time=0 name=- link=- style=-\n"
        "#1 trigger_start time=0 name=- link=- style=- instance=-\n"
        "#2 message time=0 name=- link=\"k\" style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
};

// RecordTableTest is instantiated a second time here, so this prefix must differ from Threads:
// GoogleTest needs a distinct prefix for each instantiation of one suite.
INSTANTIATE_TEST_SUITE_P(Triggers, RecordTableTest, ::testing::ValuesIn(TRIGGER_ROWS), recordRowName);

// A run of thread-state records and the thread current after it (0: none).
struct CurrentThreadRow {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    const char* trace;
    unsigned long current;
};

// State 1 makes a thread current. When the current thread leaves state 1, the reader looks back
// through the threads for another: with 1, 2 and 3 started and 3 stopped, the result is 2. Past
// the first thread the search goes on from the last one, so in WalkGoesRoundTheRing the stop of 3
// leads to 4, although 4 stopped earlier. A lone thread stays current after its own stop. The
// result is 0 where no thread of the present list has had state 1.
const CurrentThreadRow CURRENT_THREAD_ROWS[] = {
    { "RunningThreadIsCurrent", "TI 3 1 0\n", 3 },
    { "BackToEarlierRunning", "TI 3 1 0\nTI 4 1 0\nTI 4 2 0\n", 3 },
    { "OnlyRunnerStaysCurrent", "TI 3 1 0\nTI 3 2 0\n", 3 },
    { "FirstRecordNotRunning", "TI 5 2 0\n", 0 },
    { "NearestEarlierRunning", "TI 1 1 0\nTI 2 1 0\nTI 3 1 0\nTI 3 2 0\n", 2 },
    { "WalkGoesRoundTheRing", "TI 3 1 0\nTI 4 1 0\nTI 4 2 0\nTI 3 2 0\n", 4 },
    { "KeptAcrossNewTrace", "TI 3 1 0\nNT\nSF 1 1\n", 3 },
    { "NoRunnerAfterNewTrace", "TI 3 1 0\nNT\nSF 1 1\nTI 3 2 0\n", 0 },
    { "FailedRecordChangesNothing", "TI 3 1 0\nTI 4 9 0\n", 3 },
};

class CurrentThreadTest : public ::testing::TestWithParam<CurrentThreadRow> { };

// Compares the current thread and nothing else. Reports are not checked, so the row with the
// unknown state 9 passes despite the error which that record raises.
TEST_P(CurrentThreadTest, FollowsTheRunningState)
{
    RecordHarness harness;
    harness.feed(GetParam().trace);
    TDFThread* current = harness.reader.current_thread_;
    // No row uses thread number 0, so 0 can stand for a null pointer without confusion.
    EXPECT_EQ(current ? current->num_ : 0, GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(Runs, CurrentThreadTest, ::testing::ValuesIn(CURRENT_THREAD_ROWS),
    [](const ::testing::TestParamInfo<CurrentThreadRow>& info) { return std::string(info.param.name); });

// Colours are given in order of creation, modulo 11: threads 1 to 11 take 0 to 10 and thread 12
// takes 0 again. The counter is not set back by NT, so the thread made after it takes 1, even
// though its number is 1 and the list is empty.
TEST(ThreadRecords, ColoursCycleThroughElevenAcrossResets)
{
    RecordHarness harness;
    for (int num = 1; num <= 12; ++num)
        harness.feed("TI " + std::to_string(num) + " 2 0\n");
    std::vector<int> colours;
    harness.reader.threads_.forEach(
        [&colours](TDFThread* thread) { colours.push_back(thread->color_index_); });
    EXPECT_EQ(colours, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0 }));

    // NT leaves no block chosen and TI needs one to look up its state, so SF must come before the
    // TI. The harness itself starts with a block chosen, which is why the first traces need no SF.
    harness.feed("NT\nSF 1 1\nTI 1 2 0\n");
    // Stops the test before head is dereferenced on an empty list.
    ASSERT_EQ(harness.reader.threads_.count, 1);
    EXPECT_EQ(harness.reader.threads_.head->value->color_index_, 1);
    EXPECT_EQ(harness.reports(), "");
}

TEST(ThreadRecords, UnknownStateMakesNoThread)
{
    RecordHarness harness;
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, a valid state, so this record
    // shows that the id is compared at full width.
    harness.feed("TI 7 9 0 \"ghost\"\nTI 7 4294967297 0\n");
    EXPECT_EQ(harness.reports(),
        "t.tdf:1:can't retrieve thread model\n"
        "t.tdf:2:can't retrieve thread model\n");
    // A refused record must leave no trace anywhere: no thread in either list, no object, and no
    // colour used up, so that the next thread still gets colour 0.
    EXPECT_TRUE(harness.reader.threads_.isEmpty());
    EXPECT_TRUE(harness.reader.made_threads_.isEmpty());
    EXPECT_TRUE(harness.reader.objects_.isEmpty());
    EXPECT_EQ(harness.reader.thread_colour_counter_, 0);
}

// Follows one thread object across NT. The pointer taken before the reset is used after it, which
// works because made_threads_ keeps threads that threads_ has let go.
TEST(ThreadRecords, CurrentThreadOutlivesNewTrace)
{
    RecordHarness harness;
    harness.feed("TI 1 1 0 \"main\"\nME 10 0\n");
    TDFThread* before = harness.reader.current_thread_;
    ASSERT_NE(before, nullptr);

    harness.feed("NT\nSF 1 1\n");
    // The list of threads starts again, the current thread lives on.
    EXPECT_TRUE(harness.reader.threads_.isEmpty());
    ASSERT_EQ(harness.reader.current_thread_, before);
    EXPECT_EQ(before->name_, "main");
    // The node is the thread's link into threads_; it must be null once that list has been
    // emptied, or it would point at a node that is gone.
    EXPECT_EQ(before->thread_node_, nullptr);

    // Messages still record it, and returns match against it.
    TDFObject* message = harness.feedLast("ME 10 0\n");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->toMessage()->thread_, before);
    EXPECT_NE(harness.feedLast("MR\n"), nullptr);

    // The same number after the reset is a new thread.
    harness.feed("TI 1 1 0\n");
    ASSERT_NE(harness.reader.current_thread_, nullptr);
    // The number is looked up in threads_, which is empty after the reset, so TI 1 makes a second
    // thread instead of finding the old one. Comparing addresses is meaningful because the old
    // thread still exists; a freed one could have had its address reused.
    EXPECT_NE(harness.reader.current_thread_, before);
    EXPECT_EQ(harness.reader.current_thread_->num_, 1u);
    EXPECT_EQ(harness.reader.made_threads_.count, 2);
    EXPECT_EQ(harness.reports(), "");
}

TEST(ThreadRecords, NewTraceIsFirstObjectAndLeavesFlag)
{
    RecordHarness harness;
    // Gives the reader an object and a time other than 0, so that the resets checked below can be
    // told from the initial state.
    harness.feed("NI 1 5\nTM 40\n");
    bool changed = false;
    // Calls read directly, because the test needs both the returned object and the flag. The flag
    // starts false, so the check shows that NT does not raise it.
    TDFObject* newTrace = harness.reader.read("NT\n", &changed, nullptr);
    ASSERT_NE(newTrace, nullptr);
    EXPECT_EQ(newTrace->type_, TDF_NEW_TRACE);
    EXPECT_FALSE(changed);
    // A count of 1 means that the instance is gone and that the new trace's own object was added
    // after the list was cleared, not before.
    EXPECT_EQ(harness.reader.objects_.count, 1);
    EXPECT_EQ(harness.reader.objects_.head->value, newTrace);
    // The blocks survive but none is chosen, so the records that need a definition fail until the
    // next SF.
    EXPECT_EQ(harness.reader.current_block_, nullptr);
    EXPECT_EQ(harness.reader.time_, 0u);
    EXPECT_FALSE(harness.reader.definition_blocks_.isEmpty());
}

} // namespace
