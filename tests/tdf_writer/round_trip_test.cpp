// Round trips: a trace read, written with every block and object, and read again gives an equal model.
#include "model_compare_support.h"

#include "tdfwrt.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace writertest;

// Two blocks of the "uml" configuration of the examples: one with a text
// source, a link number, a link text that stays pending over several
// objects, styles and a super instance in the block; one with an xrd source
// whose instance is enclosed by an instance of the first block.
const char* const BLOCKS = R"(DB "uml"
ID 1 2
SO "main.c" 1700000000 "txt"
LK 12
IN "task" 1 "Main"
LK "L5"
ST 2
IN "object" 2 "Obj"
SI 2
IN "object" 3 "Part"
MS 10 "start"
ST 7
MS 11 "stop"
TX 20 "hello"
TX 21 "bye"
ED
DB "uml"
ID 3 4
SO "x.xrd" 5 "xrd"
SI 1 1 2
IN "proxy" 1 "Remote"
MS 10 "remote call"
ED
)";

// Reads `text`, which must read with `readerReports` exactly, and expects
// both writings of its model to read back without reports as an equal model.
void expectRoundTrip(TCFList* list, const std::string& text, const std::string& readerReports = "")
{
    ReportCatcher reports;
    TDF original(list);
    feedLines(original, text);
    EXPECT_EQ(reports.text(), readerReports) << "the trace itself";
    const std::vector<std::string> problems = roundTripProblems(list, original, text);
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << problems.back();
}

// The writing of the objects `text` reads as (without the blocks).
std::string objectsWritten(TCFList* list, const std::string& text)
{
    ReportCatcher reports;
    TDF original(list);
    feedLines(original, text);
    std::ostringstream out;
    TDFWriter writer(out);
    writer.writeObjects(original);
    return out.str();
}

struct TraceRow {
    const char* name;
    const char* trace;
};

std::string traceRowName(const ::testing::TestParamInfo<TraceRow>& info) { return info.param.name; }

void PrintTo(const TraceRow& row, std::ostream* os) { *os << row.name; }

class RoundTrip : public ::testing::TestWithParam<TraceRow> {
protected:
    static void SetUpTestSuite() { list_ = loadConfiguration(EXAMPLES_DIR "/uml.tcf"); }
    static void TearDownTestSuite()
    {
        delete list_;
        list_ = nullptr;
    }
    static TCFList* list_;
};

TCFList* RoundTrip::list_ = nullptr;

TEST_P(RoundTrip, GivesAnEqualModel) { expectRoundTrip(list_, std::string(BLOCKS) + GetParam().trace); }

INSTANTIATE_TEST_SUITE_P(Traces, RoundTrip,
    ::testing::Values(TraceRow { "MessagesCallsAndReturns",
                          "SF 1 1 2\nTS 10\nTM 100\nNI 1 1\nNI 2 2 \"server\"\nCI 1\n"
                          "ME 10 2 \"hello\"\nMC 5 11 2\nME 11 1 5\nMR 11\nMR 10\nHS 1 5\n"
                          "ME 10 2\n" },
        TraceRow { "InstanceMadeByAMessage", "SF 1 1 2\nNI 1 1\nME 10 7\nNI 3 7\nME 11 1\n" },
        TraceRow { "ModelChangedLater", "SF 1 1 2\nNI 1 1\nNI 2 1\nSF 2 3 4\nNI 1 1\n" },
        TraceRow { "DeletionOfTheCurrentInstance",
            "SF 1 1 2\nNI 1 1\nNO \"bye\"\nLK \"d.c:9\"\nST 5\nDI 1\nCI 1\nLS 2\nLE\n" },
        TraceRow { "DestructorReturn", "SF 1 1 2\nTS 3\nNI 1 1\nNI 2 2\nCI 1\nME 11 2\nMR 11\nDI 2 11\n" },
        TraceRow {
            "WorldCallWhileAnInstanceIsCurrent", "SF 1 1 2\nNI 1 1\nCI 0\nMC 3 10\nCI 1\nME 10 1 3\n" },
        TraceRow { "StyleBeforeAnyBlock", "LS 1\nSF 1 1 2\nST 13\nLS 2\nLE\nLE\n" },
        TraceRow { "EmptyLinkAndOwnNames",
            "SF 1 1 2\nLK \"\"\nNI 1 1\nNO 20 \"own\"\nCI 1\nGL 1 21 \"mark\"\nCI 0\nGL 4\nME 10 1\n" },
        TraceRow { "StyleOfACallOpenedMessage",
            "SF 1 1 2\nNI 1 1\nNI 2 2\nCI 1\nST 7\nMC 4 10\nLK \"m.c:1\"\nME 10 2 4 \"named\"\n" },
        TraceRow { "TriggersTakeTheCurrentInstance", "SF 1 1 2\nNI 1 1\nNI 2 2\nET\nCI 1\nGA\nCI 2\nGS\n" },
        TraceRow { "ThreadsDeletionsOfAllAndGlyphsOnReturns",
            "SF 1 1 2\nTS 1\nTI 1 1 5 \"main\"\nNI 1 1\nNI 2 2\nCI 1\nTI 2 1 3 \"worker\"\nME 10 2\n"
            "GL 2 \"late\"\nMR 10\nTI 2 2 3\nDA\nNI 1 1\n" },
        TraceRow { "ActionsSynchronisationsAndLoops",
            "SF 1 1 2\nTS 2\nNI 1 1\nNI 2 2\nLS 3\nSA \"all\"\nSY 20 1 2 0\nAC \"work\" 1\nBA 21 2\n"
            "ME 10 1\nEA\nLS 2\nLE\nLE\nLS 1\nST 10\nAC 21 0\nLE\n" },
        TraceRow { "QuotesBackslashesAndBigNumbers",
            "SF 1 1 2\nTM 1 0\nNI 1 1 \"say \\\"hi\\\" to C:\\\\dir\"\nNO \"a \\\\ b \\\"c\\\"\"\nCI 1\n"
            "TM 4294967295\nHS 4294967295\nME 10 1 \"x\\\"y\"\n" },
        TraceRow {
            "NewTraceInTheMiddle", "SF 1 1 2\nNI 1 1\nME 10 1\nNT\nSF 5 3 4\nNI 1 1\nSF 1 1 2\nNI 2 2\n" },
        TraceRow { "TimeUnit", "TU \"us\"\nSF 1 1 2\nTM 7\nNI 1 1\n" },
        // The unit must follow the "NT" that starts the trace, which forgets it.
        TraceRow { "TimeUnitAfterNewTrace", "SF 1 1 2\nNI 1 1\nNT\nTU \"ms\"\nSF 1 1 2\nTM 5\nNI 1 1\n" },
        // The link text of the block goes on to the first trace object.
        TraceRow { "LinkTextLeftPendingByABlock",
            "DB \"uml\"\nID 5 6\nLK \"tail\"\nMS 1 \"a\"\nIN \"task\" 2 \"b\"\nED\nSF 1 1 2\nNI 1 1\n" }),
    traceRowName);

// An instance created by a message and bound later, after other events:
// the binding is written where it was read, in both writings, since the
// activations depend on what it follows.
TEST_F(RoundTrip, ABindingAfterOtherEventsIsWrittenWhereItWasRead)
{
    const std::string text = std::string(BLOCKS) + "SF 1 1 2\nNI 1 1\nME 10 7\nMR 10\nCI 7\nNI 3 7\n";
    expectRoundTrip(list_, text);
    EXPECT_EQ(objectsWritten(list_, text), "SF 1 1 2\nNI 1 1\nME 10 7\nMR 10\nNI 3 7\n");
}

// Late bindings after one object, the first binding of an instance made by a
// message among bindings of other instances again: written in reading order,
// since each counts an occurrence of its model. Each trace is its own writing.
class LateBindings : public RoundTrip { };

TEST_P(LateBindings, AreWrittenInReadingOrder)
{
    const std::string trace = GetParam().trace;
    expectRoundTrip(list_, std::string(BLOCKS) + trace);
    EXPECT_EQ(objectsWritten(list_, std::string(BLOCKS) + trace), trace);
}

INSTANTIATE_TEST_SUITE_P(Traces, LateBindings,
    ::testing::Values(
        TraceRow { "AfterAnotherInstanceBoundAgain", "SF 1 1 2\nME 10 2\nNI 1 10\nNI 2 10\nNI 2 2\n" },
        TraceRow {
            "AfterAnotherInstanceBoundAgainAtItsMessage", "SF 1 1 2\nNI 2 11\nME 10 2\nNI 2 11\nNI 2 2\n" },
        TraceRow {
            "TwoFirstBindingsAfterOneObject", "SF 1 1 2\nME 10 2\nME 10 3\nNI 1 20\nNI 2 3\nNI 2 2\n" },
        TraceRow {
            "BoundAgainAfterItsFirstBindingAtItsMessage", "SF 1 1 2\nME 10 2\nNI 2 2\nNI 3 2\nNI 2 5\n" }),
    traceRowName);

// pending glyph, without owner; the writer gives that glyph a "CI 0".
TEST_F(RoundTrip, KeepsAGlyphFiledByAFailedReturn)
{
    expectRoundTrip(list_, std::string(BLOCKS) + "SF 1 1 2\nNI 1 1\nGL 4 \"lost\"\nMR 10\nLS 1\nLE\n",
        "<tdf>:27:can't found corresponding message for return.\n");
}

// Objects written without their definitions, as by a tool that writes the
// blocks elsewhere: a thread state written first still gets a block, and
// the unit of a trace that starts with "NT" is written after it.
TEST_F(RoundTrip, ObjectsAloneKeepThreadStatesAndTheUnitAfterANewTrace)
{
    ReportCatcher reports;
    TDF original(list_);
    feedLines(original, std::string(BLOCKS) + "NT\nTU \"ms\"\nSF 1 1 2\nTI 1 1 5 \"main\"\nNI 1 1\n");
    std::ostringstream out;
    TDFWriter writer(out);
    writer.writeObjects(original);
    EXPECT_EQ(out.str(), "NT\nTU \"ms\"\nSF 1 1 2\nTI 1 1 5 \"main\"\nNI 1 1\n");
    EXPECT_EQ(reports.text(), "");
}

// Thousands of instances made and destroyed, some ids made again after
// their deletion, with synchronisations of living ones: the writer's tables
// of instances grow many times over and still name every record's instance.
TEST_F(RoundTrip, ManyInstancesMadeDestroyedAndMadeAgain)
{
    std::string trace = std::string(BLOCKS) + "SF 1 1 2\nNI 1 1\n";
    for (int id = 2; id < 3000; ++id) {
        const std::string own = std::to_string(id);
        trace += "NI 2 " + own + "\nCI 1\nME 10 " + own + "\nMR 10\nSY 20 1 " + own + "\n";
        if (id % 3 == 0) {
            const std::string previous = std::to_string(id - 1);
            trace += "DI " + previous + "\n";
            if (id % 7 == 0)
                trace += "NI 3 " + previous + "\nCI " + previous + "\nME 11 1\nMR 11\n";
        }
    }
    expectRoundTrip(list_, trace);
}

TEST_F(RoundTrip, TheComparisonSeesADifference)
{
    ReportCatcher reports;
    TDF plain(list_);
    TDF named(list_);
    feedLines(plain, std::string(BLOCKS) + "SF 1 1 2\nNI 1 1\n");
    feedLines(named, std::string(BLOCKS) + "SF 1 1 2\nNI 1 1 \"one\"\n");
    EXPECT_EQ(compareModels(plain, named).size(), 1u);
    EXPECT_TRUE(compareModels(plain, plain).empty());
}

} // namespace
