// Helpers for the tests of the records that build trace objects.
#include "records_support.h"

#include "tdfmodel.h"

#include "../common/configuration_support.h"

namespace recordtest {

// The static string is filled on the first call and lives until the program ends, so the returned
// pointer stays valid for harnesses and table rows that keep it.
const char* recordConfig()
{
    static const std::string text = fixtureText(FIXTURE_DIR "/records.tcf");
    return text.c_str();
}

// Kept in a static for the same reason: a RecordRow stores only the pointer in its config field.
const char* hiddenWorldConfig()
{
    static const std::string text = fixtureText(FIXTURE_DIR "/hidden_world.tcf");
    return text.c_str();
}

// The header's extern declaration gives this const external linkage, which it would otherwise
// lack. The ids and names here are what the traces of the tests refer to, so a change here can
// alter the dumps they expect.
const char* const RECORD_BLOCK = "DB \"uml\"\n"
                                 "ID 1\n"
                                 "IN \"Class\" 1 \"Ctrl\"\n"
                                 "IN \"Class\" 2 \"Sensor\"\n"
                                 "IN \"Task\" 3 \"Worker\"\n"
                                 "MS 10 \"start\"\n"
                                 "MS 11 \"read\"\n"
                                 "MS 12 \"stop\"\n"
                                 "MS 13 \"~Sensor\"\n"
                                 "TX 100 \"ready\"\n"
                                 "TX 101 \"sync point\"\n"
                                 "ED\n"
                                 "SF 1 1\n";

std::string dumpModel(const TDF& reader) { return readertest::dumpObjects(reader); }

// GoogleTest builds the test name from this, so row names must be unique within a table and use
// only letters, digits and underscores.
std::string recordRowName(const ::testing::TestParamInfo<RecordRow>& info) { return info.param.name; }

// The base class is built first, so the reader and its configuration exist before the block is
// fed.
RecordHarness::RecordHarness(const char* config)
    : ReaderHarness(config)
{
    feed(RECORD_BLOCK);
    // A report made here also stays in reports(), so it would show up again in the comparison of
    // the row.
    EXPECT_EQ(reports(), "") << "the test block does not read cleanly";
    // Trace lines of the tests are counted from 1.
    reader.setTDFFileName("t.tdf");
}

// Text that yields no results gives null, the same value as a last line that returned null.
TDFObject* RecordHarness::feedLast(const std::string& text, bool* modelChanged)
{
    std::vector<TDFObject*> results = feed(text, modelChanged);
    return results.empty() ? nullptr : results.back();
}

TEST_P(RecordTableTest, ReadsReportsAndBuilds)
{
    // Each row gets its own harness, so nothing carries over between rows. The reports field must
    // not be null, since it is compared as text; a null model skips the dump, while an empty one
    // demands that no objects were read.
    const RecordRow& row = GetParam();
    RecordHarness harness(row.config ? row.config : recordConfig());
    harness.feed(row.trace);
    EXPECT_EQ(harness.reports(), row.reports);
    if (row.model) {
        EXPECT_EQ(dumpModel(harness.reader), row.model);
    }
}

// Shared by all factories, so a test has to compare it with the value from before its own reader
// was made, or know that it was 0.
int CountingFactory::alive = 0;

namespace {

    // A trace object of class T that counts itself while it lives.
    template <class T> class Counted : public T {
    public:
        Counted() { ++CountingFactory::alive; }
        // The override compiles only if the destructor of T is virtual, which is what makes
        // deletion through a base pointer reach this decrement.
        ~Counted() override { --CountingFactory::alive; }
    };

} // namespace

// The caller sees only the base type, and the count drops when the object is deleted. A creation
// method of TDFFactory that is not overridden in this way makes objects that alive does not count.
TDFNote* CountingFactory::newTDFNote() { return new Counted<TDFNote>; }
TDFGlyph* CountingFactory::newTDFGlyph() { return new Counted<TDFGlyph>; }
TDFSynchronisation* CountingFactory::newTDFSynchronisation() { return new Counted<TDFSynchronisation>; }
TDFAction* CountingFactory::newTDFAction() { return new Counted<TDFAction>; }
TDFLoopStart* CountingFactory::newTDFLoopStart() { return new Counted<TDFLoopStart>; }
TDFLoopEnd* CountingFactory::newTDFLoopEnd() { return new Counted<TDFLoopEnd>; }
TDFInstance* CountingFactory::newTDFInstance() { return new Counted<TDFInstance>; }
TDFInstanceDelete* CountingFactory::newTDFInstanceDelete() { return new Counted<TDFInstanceDelete>; }
TDFInstanceDeleteAll* CountingFactory::newTDFInstanceDeleteAll() { return new Counted<TDFInstanceDeleteAll>; }
TDFMessageReturn* CountingFactory::newTDFMessageReturn() { return new Counted<TDFMessageReturn>; }
// Counted wraps just the class being created, so an object adds one to alive however many bases
// that class has.
TDFMessageCall* CountingFactory::newTDFMessageCall() { return new Counted<TDFMessageCall>; }
TDFMessage* CountingFactory::newTDFMessage() { return new Counted<TDFMessage>; }
TDFThreadInfo* CountingFactory::newTDFThreadInfo() { return new Counted<TDFThreadInfo>; }
TDFNewTrace* CountingFactory::newTDFNewTrace() { return new Counted<TDFNewTrace>; }
TDFExternalTrigger* CountingFactory::newTDFExternalTrigger() { return new Counted<TDFExternalTrigger>; }
TDFTriggerStart* CountingFactory::newTDFTriggerStart() { return new Counted<TDFTriggerStart>; }
TDFTriggerStop* CountingFactory::newTDFTriggerStop() { return new Counted<TDFTriggerStop>; }

} // namespace recordtest
