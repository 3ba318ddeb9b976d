// The reader's trace-end hook: what "NT" hands over just before it resets, and when it does not.
#include "reader_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace readertest;

namespace {

// A trace, what the hook saw at each call (the line, then the objects the
// ending trace held) and the reports, which must not depend on the hook.
struct HookRow {
    const char* name;
    const char* trace;
    const char* calls;
    const char* reports;
};

std::string hookRowName(const ::testing::TestParamInfo<HookRow>& info) { return info.param.name; }

#define BLOCK "DB \"sdl\"\nID 1 2\nTX 3 \"t\"\nED\nSF 1 1 2\n"

const HookRow HOOK_ROWS[] = {
    { "NoNewTraceNoCall", BLOCK "TM 4\nBA 3 0\nEA\n", "", "" },
    { "NewTraceHandsOverTheWholeTrace", BLOCK "TM 4\nBA 3 0\nEA\nBA \"b\" 0\nEA\nNT\nBA \"c\" 0\nEA\n",
        "line 11 time 4\n"
        "#0 action time=4 name=\"t\" link=- style=- text=0:3 instance=- own_name=-\n"
        "#1 action time=4 name=\"b\" link=- style=- instance=-\n",
        "" },
    { "EveryNewTraceCalls", "TM 1\nNT\nTM 2\nNT\nNT\n",
        "line 2 time 1\n"
        "line 4 time 2\n"
        "#0 new_trace time=0 name=- link=- style=-\n"
        "line 5 time 0\n"
        "#0 new_trace time=0 name=- link=- style=-\n",
        "" },
    { "NewTraceWithFieldsCalls", "NT 7 \"x\"\nNTZ\n",
        "line 1 time 0\nline 2 time 0\n#0 new_trace time=0 name=- link=- style=-\n", "" },
    { "NotInADefinitionBlock", "DB \"sdl\"\nID 1 2\nNT\nED\n", "", "t.tdf:3:unknown opcode in TSF file\n" },
    { "NotInAnInvalidDefinitionBlock", "DB \"nope\"\nNT\nED\n", "",
        "t.tdf:1:undefined configuration name\nt.tdf:3:definition block has no id\n" },
    // The last "BA" before the outer "EA" names the action.
    { "NotInAnActionBlock", "BA \"a\" 0\nNT\nBA \"b\" 0\nNT\nEA\nNT\nEA\nNT\n",
        "line 8 time 0\n"
        "#0 action time=0 name=\"b\" link=- style=- instance=-\n",
        "" },
};

class TraceEndHookTest : public ::testing::TestWithParam<HookRow> { };

TEST_P(TraceEndHookTest, CalledByNewTraceInNormalModeBeforeTheReset)
{
    const HookRow& row = GetParam();
    ReaderHarness hooked;
    std::string calls;
    hooked.reader.on_trace_end_ = [&](TDF& reader) {
        EXPECT_EQ(&reader, &hooked.reader);
        calls += "line " + std::to_string(reader.line_) + " time " + std::to_string(reader.time_) + "\n"
            + dumpObjects(reader);
    };
    hooked.feed(row.trace);
    EXPECT_EQ(calls, row.calls);
    EXPECT_EQ(hooked.reports(), row.reports);

    // Without a hook, and with one, reading gives the same model and reports.
    ReaderHarness plain;
    plain.feed(row.trace);
    EXPECT_EQ(plain.reports(), row.reports);
    EXPECT_EQ(dumpObjects(plain.reader), dumpObjects(hooked.reader));
    EXPECT_EQ(dumpBlocks(plain.reader), dumpBlocks(hooked.reader));
    EXPECT_EQ(plain.reader.line_, hooked.reader.line_);
}

INSTANTIATE_TEST_SUITE_P(Records, TraceEndHookTest, ::testing::ValuesIn(HOOK_ROWS), hookRowName);

TEST(TraceEndHook, TheTraceIsResetRightAfterTheCall)
{
    ReaderHarness harness;
    harness.feed(BLOCK "TM 4\nBA 3 0\nEA\n");
    int objectsSeen = -1;
    harness.reader.on_trace_end_ = [&](TDF& reader) { objectsSeen = reader.objects_.count; };
    TDFObject* made = harness.reader.read("NT\n", nullptr, nullptr);
    EXPECT_EQ(objectsSeen, 1);
    // After the call the reader reset: only the new trace's object is left,
    // with the definition blocks kept.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type_, TDF_NEW_TRACE);
    EXPECT_EQ(harness.reader.objects_.count, 1);
    EXPECT_EQ(harness.reader.time_, 0u);
    EXPECT_EQ(harness.reader.definition_blocks_.count, 1);
    EXPECT_EQ(harness.reader.current_block_, nullptr);
}

} // namespace
