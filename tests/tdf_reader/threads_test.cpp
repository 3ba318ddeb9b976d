// Thread and trigger records: TI, NT, DA, ET, GA and GS, end to end.
#include "records_support.h"

#include "tdfmodel.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

const RecordRow THREAD_ROWS[] = {
    { "ThreadsTakeColoursAndLatestName", "TI 1 1 5 \"main\"\nTI 2 2 3 \"io\"\nTI 1 3 5 \"main2\"\n", "",
        "@0 thread t=0 thread=1 state=1 priority=5 thread-name=\"main2\" colour=0\n"
        "@1 thread t=0 thread=2 state=2 priority=3 thread-name=\"io\" colour=1\n"
        "@2 thread t=0 thread=1 state=3 priority=5 thread-name=\"main2\" colour=0\n" },
    { "FieldErrors", "TI\nTI 1\nTI 1 1\nTI 1 9 0\nTI 1 x 0\nNT\nTI 1 1 0\n",
        "t.tdf:1:wrong Thread id format\n"
        "t.tdf:2:wrong Thread state id format\n"
        "t.tdf:3:wrong Thread priority format\n"
        "t.tdf:4:can't retrieve thread model\n"
        "t.tdf:5:wrong Thread state id format\n"
        "t.tdf:7:no current definition block defined\n",
        "@0 new_trace t=0\n" },
    { "FieldsAfterWhiteRuns", "TI 4   1\t 7   \"t\"\n", "",
        "@0 thread t=0 thread=4 state=1 priority=7 thread-name=\"t\" colour=0\n" },
    { "StampedLikeEveryObject", "TS 2\nTI 1 1 0\nME 10 0\n", "",
        "@0 thread t=0 thread=1 state=1 priority=0 thread-name=null colour=0\n"
        "@1 message t=2 from=world to=world model=10 count=1 thread=1 info=@0\n" },
    { "MessagesAndReturnsRememberLastRecord",
        "TI 1 1 0\nTI 2 1 0\nME 10 0\nME 10 0\nTI 2 2 0\nMR\nTI 2 1 0\nMR\nMR\n",
        "t.tdf:6:can't found corresponding message for return.\n",
        "@0 thread t=0 thread=1 state=1 priority=0 thread-name=null colour=0\n"
        "@1 thread t=0 thread=2 state=1 priority=0 thread-name=null colour=1\n"
        "@2 message t=0 from=world to=world model=10 count=1 return=@7 thread=2 info=@1\n"
        "@3 message t=0 from=world to=world model=10 count=1 return=@6 thread=2\n"
        "@4 thread t=0 thread=2 state=2 priority=0 thread-name=null colour=1\n"
        "@5 thread t=0 thread=2 state=1 priority=0 thread-name=null colour=1\n"
        "@6 return t=0 message=@3 info=@5\n"
        "@7 return t=0 message=@2\n" },
    { "DeleteAllSweepsLiving", "TS 1\nNI 1 5\nNI 2 6\nDI 5\nDA\nDA\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1 deleter=@2\n"
        "@1 instance t=1 name=\"Sensor-0\" id=6 occ=0 model=2 deleter=@3\n"
        "@2 instance_delete t=2 instance=@0\n"
        "@3 instance_delete_all t=3 instances=[@1]\n"
        "@4 instance_delete_all t=4 instances=[]\n" },
    { "DeleteAllStopsAtNewTrace", "NI 1 5\nNT\nSF 1 1\nNI 2 6\nNI 3 7\nDA\n", "",
        "@0 new_trace t=0\n"
        "@1 instance t=0 name=\"Sensor-0\" id=6 occ=0 model=2 deleter=@3\n"
        "@2 instance t=0 name=\"obj0:Worker\" id=7 occ=0 model=3 deleter=@3\n"
        "@3 instance_delete_all t=0 instances=[@1 @2]\n" },
    { "DeleteAllDropsAnnotations", "NI 1 5\nNO \"x\"\nST 2\nLK \"d\"\nDA\nME 10 0\nCI 0\nGL 1\nDA\nCI 0\n",
        "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1 deleter=@1\n"
        "@1 instance_delete_all t=0 style=2 instances=[@0]\n"
        "@2 message t=0 from=world to=world model=10 count=1\n"
        "@3 instance_delete_all t=0 instances=[]\n" },
    { "NewTraceStartsAgain", "TS 5\nNI 1 5\nTI 1 1 0\nNT\nCI 5\nME 10 0\nSF 1 1\nNI 1 6\nTI 2 1 0\n",
        "t.tdf:5:can't retrieve dynamic instance (CI)\n"
        "t.tdf:6:no definition block while reading message\n",
        "@0 new_trace t=0\n"
        "@1 instance t=0 name=\"Ctrl-1\" id=6 occ=1 model=1\n"
        "@2 thread t=0 thread=2 state=1 priority=0 thread-name=null colour=1\n" },
};

INSTANTIATE_TEST_SUITE_P(Threads, RecordTableTest, ::testing::ValuesIn(THREAD_ROWS), recordRowName);

const RecordRow TRIGGER_ROWS[] = {
    { "Protocol", "NI 1 5\nET\nGA\nGS\nET\nGA\nGS\n",
        "t.tdf:5:ET opcode already seen in traces\n"
        "t.tdf:6:GA opcode already seen in traces\n"
        "t.tdf:7:GS opcode already seen in traces\n",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 external_trigger t=0\n"
        "@2 trigger_start t=0 instance=@0\n"
        "@3 trigger_stop t=0 instance=@0\n" },
    { "NotArmed", "GA\nGS\n",
        "t.tdf:1:GA opcode cannot be used: not in external trigger mode (ET)\n"
        "t.tdf:2:GS opcode cannot be used: not in external trigger mode (ET)\n",
        "" },
    { "StopBeforeStart", "TS 1\nET\nGS\nGA\nGS\n", "t.tdf:3:GS opcode cannot be used prior GA one\n",
        "@0 external_trigger t=0\n"
        "@1 trigger_start t=1 instance=world\n"
        "@2 trigger_stop t=2 instance=world\n" },
    { "NewTraceDisarms", "ET\nGA\nNT\nGA\nGS\nET\n",
        "t.tdf:4:GA opcode cannot be used: not in external trigger mode (ET)\n"
        "t.tdf:5:GS opcode cannot be used: not in external trigger mode (ET)\n",
        "@0 new_trace t=0\n"
        "@1 external_trigger t=0\n" },
    { "DropAnnotationsKeepLink", "NO \"n\"\nET\nGL 1\nLK \"k\"\nST 2\nGA\nCI 0\nME 10 0\n", "",
        "@0 external_trigger t=0\n"
        "@1 trigger_start t=0 instance=world\n"
        "@2 message t=0 link=\"k\" from=world to=world model=10 count=1\n" },
};

INSTANTIATE_TEST_SUITE_P(Triggers, RecordTableTest, ::testing::ValuesIn(TRIGGER_ROWS), recordRowName);

// A run of thread-state records and the thread current after it (0: none).
struct CurrentThreadRow {
    const char* name;
    const char* trace;
    unsigned long current;
};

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

TEST_P(CurrentThreadTest, FollowsTheRunningState)
{
    RecordHarness harness;
    harness.feed(GetParam().trace);
    TDFThread* current = harness.reader.current_thread_;
    EXPECT_EQ(current ? current->num_ : 0, GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(Runs, CurrentThreadTest, ::testing::ValuesIn(CURRENT_THREAD_ROWS),
    [](const ::testing::TestParamInfo<CurrentThreadRow>& info) { return std::string(info.param.name); });

TEST(ThreadRecords, ColoursCycleThroughElevenAcrossResets)
{
    RecordHarness harness;
    for (int num = 1; num <= 12; ++num)
        harness.feed("TI " + std::to_string(num) + " 2 0\n");
    std::vector<int> colours;
    harness.reader.threads_.forEach(
        [&colours](TDFThread* thread) { colours.push_back(thread->color_index_); });
    EXPECT_EQ(colours, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0 }));

    harness.feed("NT\nSF 1 1\nTI 1 2 0\n");
    ASSERT_EQ(harness.reader.threads_.count, 1);
    EXPECT_EQ(harness.reader.threads_.head->value->color_index_, 1);
    EXPECT_EQ(harness.reports(), "");
}

TEST(ThreadRecords, UnknownStateMakesNoThread)
{
    RecordHarness harness;
    harness.feed("TI 7 9 0 \"ghost\"\nTI 7 4294967297 0\n");
    EXPECT_EQ(harness.reports(),
        "t.tdf:1:can't retrieve thread model\n"
        "t.tdf:2:can't retrieve thread model\n");
    EXPECT_TRUE(harness.reader.threads_.isEmpty());
    EXPECT_TRUE(harness.reader.made_threads_.isEmpty());
    EXPECT_TRUE(harness.reader.objects_.isEmpty());
    EXPECT_EQ(harness.reader.thread_colour_counter_, 0);
}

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
    EXPECT_EQ(before->thread_node_, nullptr);

    // Messages still record it, and returns match against it.
    TDFObject* message = harness.feedLast("ME 10 0\n");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->toMessage()->thread_, before);
    EXPECT_NE(harness.feedLast("MR\n"), nullptr);

    // The same number after the reset is a new thread.
    harness.feed("TI 1 1 0\n");
    ASSERT_NE(harness.reader.current_thread_, nullptr);
    EXPECT_NE(harness.reader.current_thread_, before);
    EXPECT_EQ(harness.reader.current_thread_->num_, 1u);
    EXPECT_EQ(harness.reader.made_threads_.count, 2);
    EXPECT_EQ(harness.reports(), "");
}

TEST(ThreadRecords, NewTraceIsFirstObjectAndLeavesFlag)
{
    RecordHarness harness;
    harness.feed("NI 1 5\nTM 40\n");
    bool changed = false;
    TDFObject* newTrace = harness.reader.read("NT\n", &changed, nullptr);
    ASSERT_NE(newTrace, nullptr);
    EXPECT_EQ(newTrace->type_, TDF_NEW_TRACE);
    EXPECT_FALSE(changed);
    EXPECT_EQ(harness.reader.objects_.count, 1);
    EXPECT_EQ(harness.reader.objects_.head->value, newTrace);
    EXPECT_EQ(harness.reader.current_block_, nullptr);
    EXPECT_EQ(harness.reader.time_, 0u);
    EXPECT_FALSE(harness.reader.definition_blocks_.isEmpty());
}

} // namespace
