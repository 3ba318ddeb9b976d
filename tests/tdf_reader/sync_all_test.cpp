// Synchronisations of all living instances ("SA") over long traces: the
// reader skips instances it already found dead, and must still give every
// instance alive at the synchronisation's time when the clock goes back, a
// deletion is replaced, instances are made in between or a new trace starts.
#include "records_support.h"

#include "tdftextobjects.h"

#include <gtest/gtest.h>

namespace {

struct SyncRow {
    const char* name;
    const char* trace; // read after the record block
    const char* participants; // per "SA": its name, then the ids taking part
};

std::string syncRowName(const ::testing::TestParamInfo<SyncRow>& info) { return info.param.name; }

void PrintTo(const SyncRow& row, std::ostream* os) { *os << row.name; }

class SyncAllTest : public ::testing::TestWithParam<SyncRow> { };

TEST_P(SyncAllTest, TakesEveryInstanceAliveAtItsTime)
{
    recordtest::RecordHarness harness;
    harness.feed(GetParam().trace);
    std::string participants;
    harness.reader.synchronisations_.forEach([&participants](TDFSynchronisation* sync) {
        participants += sync->name().toStdString() + ":";
        sync->participants_->forEach([&participants](TDFInstance* instance) {
            participants += " " + (instance ? std::to_string(instance->id_) : std::string("world"));
        });
        participants += "\n";
    });
    EXPECT_EQ(participants, GetParam().participants);
}

INSTANTIATE_TEST_SUITE_P(Records, SyncAllTest,
    ::testing::Values(SyncRow { "DeadInstancesLeaveForGood",
                          "TM 10\nNI 1 1\nNI 2 2\nNI 3 3\nTM 20\nDI 2\nTM 30\nSA \"a\"\nTM 40\nSA \"b\"\n",
                          "a: 1 3\nb: 1 3\n" },
        SyncRow { "ClockGoingBackRevivesTheDead",
            "TM 10\nNI 1 1\nNI 2 2\nNI 3 3\nTM 20\nDI 2\nTM 30\nSA \"a\"\nTM 15\nSA \"b\"\n",
            "a: 1 3\nb: 1 2 3\n" },
        SyncRow { "ReplacedDeletionRevivesTheDead",
            "TM 10\nNI 1 1\nNI 2 2\nDI 2\nTM 20\nSA \"a\"\nTM 40\nDI 2\nTM 30\nSA \"b\"\n",
            "a: 1\nb: 1 2\n" },
        SyncRow { "InstancesMadeBetweenTakePart",
            "NI 1 1\nSA \"a\"\nNI 2 2\nNI 3 3\nDI 1\nSA \"b\"\nNI 1 1\nSA \"c\"\n",
            "a: 1\nb: 2 3\nc: 2 3 1\n" },
        SyncRow { "NewTraceStartsAfresh",
            "NI 1 1\nNI 2 2\nSA \"a\"\nNT\nSF 1 1\nNI 3 3\nSA \"b\"\nNI 1 1\nSA \"c\"\n", "b: 3\nc: 3 1\n" }),
    syncRowName);

} // namespace
