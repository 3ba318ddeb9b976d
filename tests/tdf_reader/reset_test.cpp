// A reset forgets the trace it ends: a trace read after "NT" gives the model a fresh reader gives it,
// whatever the reader kept to read the trace before (calls by id, returns, running threads, instances);
// after resetAll a reader reads any trace exactly as a new one does.
#include "records_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace recordtest;

namespace {

// A trace that reuses, after a reset, the ids and records of the one before it.
struct ResetRow {
    const char* name;
    std::string trace;
};

// A loop end without its start, then more loop starts than may be nested.
std::string tooDeepLoops()
{
    std::string trace = "LE\n";
    for (int i = 0; i < 257; ++i)
        trace += "LS 1\n";
    return trace;
}

const ResetRow RESET_ROWS[] = {
    // A completing "ME" looks among the calls with its call id; the trace
    // ends with call 7 open, which the next trace must not complete.
    { "CallsById",
        "NI 1 1\nNI 2 2\nCI 1\nME 10 2 7\nMC 5 10\nMC 6 11\nME 11 2 6\nME 10 2 5\nMC 5 12\nME 12 2 5\n"
        "MC 7 10\n" },
    // "DI" claims the destructor's return among the returns of its message;
    // the trace ends with one unclaimed, which the next trace must not claim.
    { "ReturnsByModel",
        "NI 1 1\nNI 2 2\nCI 1\nDI 2 13\nNI 2 2\nCI 1\nME 13 2\nMR 13\nME 13 2\nMR 13\nDI 2 13\nME 13 1\nMR "
        "13\n" },
    // A thread that leaves the processor hands it back to the one that ran
    // before, going round the running records of this trace only.
    { "RunningRecords",
        "TI 1 1 0 \"main\"\nNI 1 1\nNI 2 2\nCI 1\nME 10 2\nTI 2 1 0 \"poll\"\nTI 2 2 0\nTI 1 2 0\nME 11 1\n"
        "TI 3 1 0 \"idle\"\nTI 3 2 0\nME 12 2\nMR 12\n" },
    // "SA" takes the instances alive at its time, dead ones left out, and
    // looks again at all of them when the clock goes back; the trace ends at
    // the time the next one starts, with instances found dead.
    { "SynchronisationCandidates",
        "NI 1 1\nNI 2 2\nNI 3 3\nSA \"all\"\nTM 10\nDI 2\nSA 101\nTM 4\nSA \"back\"\nNI 2 2\nTM 20\nDI 3\n"
        "SA \"late\"\nTM 0\nSA \"again\"\n" },
    // Loop starts dropped for nesting too deep wait for their ends, which
    // the next trace does not bring.
    { "DroppedLoops", tooDeepLoops() },
};

// Rows print as their names.
void PrintTo(const ResetRow& row, std::ostream* out) { *out << row.name; }

std::string resetRowName(const ::testing::TestParamInfo<ResetRow>& info) { return info.param.name; }

// The reports without their line numbers.
std::string reportsWithoutLines(const std::string& reports)
{
    std::istringstream lines(reports);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        const size_t place = line.find(':', line.find(':') + 1);
        out += (place == std::string::npos ? line : line.substr(place + 1)) + "\n";
    }
    return out;
}

// The model dump without what runs on across resets by design: the thread
// colours, and the occurrence counts of the static instances with the
// instance names made from them, which a fresh reader starts elsewhere.
std::string modelAcrossResets(const TDF& reader)
{
    std::istringstream lines(dumpModel(reader));
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string index;
        std::string kind;
        words >> index >> kind;
        out += index + " " + kind;
        for (std::string word; words >> word;) {
            const bool counted = word.rfind("colour=", 0) == 0 || word.rfind("occurrence=", 0) == 0;
            const bool instanceName = kind == "instance" && word.rfind("name=", 0) == 0;
            if (!counted && !instanceName)
                out += " " + word;
        }
        out += "\n";
    }
    return out;
}

class ResetTest : public ::testing::TestWithParam<ResetRow> { };

TEST_P(ResetTest, NewTraceReadsLikeAFreshReader)
{
    const std::string trace = GetParam().trace;
    const std::string newTrace = "NT\nSF 1 1\n";

    RecordHarness used;
    used.feed(trace);
    const std::string firstReports = used.reports();
    used.reports_.clear();
    used.feed(newTrace + trace);

    RecordHarness fresh;
    fresh.feed(newTrace + trace);

    EXPECT_EQ(modelAcrossResets(used.reader), modelAcrossResets(fresh.reader));
    // The same records report the same problems, the line numbers aside.
    EXPECT_EQ(reportsWithoutLines(used.reports()), reportsWithoutLines(fresh.reports()));
    EXPECT_EQ(reportsWithoutLines(used.reports()), reportsWithoutLines(firstReports));
}

INSTANTIATE_TEST_SUITE_P(Indexes, ResetTest, ::testing::ValuesIn(RESET_ROWS), resetRowName);

// Error limit: more unknown records than the reader reports.
std::string pastTheErrorLimit()
{
    std::string trace;
    for (int i = 0; i < 102; ++i)
        trace += "XX\n";
    return trace;
}

// What a reader may be left with by the trace it read before `resetAll`,
// over the configurations "sdl" (identification of 2) and "flat".
const ResetRow LEFTOVER_ROWS[] = {
    { "Nothing", "" },
    // The first accepted "DB" fixes the trace's configuration.
    { "OtherConfiguration", "DB \"flat\"\nID 1\nED\n" },
    // Modeless instances count their occurrences, threads take colours in turn
    // and stay current.
    { "ModelessInstancesAndThreads",
        "DB \"sdl\"\nID 1 2\nED\nSF 1 1 2\nME 0 3\nME 0 4\nTI 1 1 0 \"a\"\nTI 2 1 0 \"b\"\n" },
    // An action block still open swallows every record up to its "EA".
    { "OpenActionBlock", "DB \"sdl\"\nID 1 2\nTX 3 \"t\"\nED\nSF 1 1 2\nBA 3 0\nBA \"inner\" 0\n" },
    // A block still being read, with a super instance and a link number waiting.
    { "OpenDefinitionBlock", "DB \"sdl\"\nID 1 2\nIN \"process\" 1 \"P\"\nSI 1\nLK 5\n" },
    // Past the error limit, then muted by a failed selection.
    { "SilencedReports", pastTheErrorLimit() + "SF 9 9 9\n" },
};

// A trace that shows every state the rows leave: its configuration, modeless
// instances, thread colours, actions, static objects and reports.
const char* const AFTER_RESET_ALL = "DB \"sdl\"\n"
                                    "ID 1 2\n"
                                    "IN \"process\" 1 \"P\"\n"
                                    "IN \"procedure\" 2 \"Q\"\n"
                                    "MS 10 \"m\"\n"
                                    "TX 20 \"t\"\n"
                                    "ED\n"
                                    "SF 1 1 2\n"
                                    "TI 1 1 0 \"main\"\n"
                                    "NI 1 5\n"
                                    "CI 5\n"
                                    "ME 10 7\n"
                                    "ME 0 8\n"
                                    "TI 2 1 0 \"poll\"\n"
                                    "AC 20 5\n"
                                    "BA \"block\" 0\n"
                                    "EA\n"
                                    "SF 2 3 4\n"
                                    "XX\n";

class ResetAllTest : public ::testing::TestWithParam<ResetRow> { };

TEST_P(ResetAllTest, ReadsLikeANewReader)
{
    readertest::ReaderHarness used;
    used.feed(GetParam().trace);
    used.reader.resetAll();
    used.reports_.clear();
    used.reader.setTDFFileName("t.tdf");
    used.feed(AFTER_RESET_ALL);

    readertest::ReaderHarness fresh;
    fresh.feed(AFTER_RESET_ALL);

    EXPECT_EQ(readertest::dumpBlocks(used.reader), readertest::dumpBlocks(fresh.reader));
    EXPECT_EQ(dumpModel(used.reader), dumpModel(fresh.reader));
    EXPECT_EQ(used.reports(), fresh.reports());
}

INSTANTIATE_TEST_SUITE_P(Leftovers, ResetAllTest, ::testing::ValuesIn(LEFTOVER_ROWS), resetRowName);

// A reader that adopted another's blocks gives them back: it reads on as a
// new reader, and the lender keeps its blocks, the one the borrower added too.
TEST(ResetAllTest, LetsGoOfAdoptedBlocks)
{
    readertest::ReaderHarness lender;
    lender.feed("DB \"sdl\"\nID 1 2\nTX 3 \"t\"\nED\n");
    {
        // The block the borrower adds refers to the lender's configurations.
        TDF borrower(lender.list);
        borrower.setDefinitionBlockList(lender.reader.definition_blocks_);
        feedLines(borrower, "DB \"sdl\"\nID 5 6\nED\nSF 1 1 2\nAC 3 0\n");
        borrower.resetAll();
        EXPECT_FALSE(borrower.blocks_adopted_);
        EXPECT_EQ(borrower.definition_blocks_.count, 0);
        feedLines(borrower, AFTER_RESET_ALL);

        TDF fresh(lender.list);
        feedLines(fresh, AFTER_RESET_ALL);
        EXPECT_EQ(readertest::dumpBlocks(borrower), readertest::dumpBlocks(fresh));
        EXPECT_EQ(dumpModel(borrower), dumpModel(fresh));
    }
    EXPECT_EQ(readertest::dumpBlocks(lender.reader),
        "block=0 tcf=\"sdl\" ids=[5,6] source=- messages=0\n"
        "block=1 tcf=\"sdl\" ids=[1,2] source=- messages=0\n"
        "  text id=3 name=\"t\" style=- link=-\n");
}

} // namespace
