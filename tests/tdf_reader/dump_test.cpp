// TDFDump: the model dump trace by trace, blocks first, as text and JSON; the kind names.
#include "reader_support.h"

#include "tdfdump.h"
#include "tdfdumprecord.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

using namespace readertest;

namespace {

// Threads formatting a trace, and the objects each takes at a time.
struct DumpJobs {
    // One thread is the baseline that the thread tests compare their output with.
    int threads = 1;
    int piece = 0; ///< the default
};

// Reads `trace` with a dump following it: a trace at each "NT" and one
// after the last line, which `lastStraight` hands to `finishWithTrace` as
// the tool does. Returns the dump.
QByteArray dumpWhileReading(const std::string& trace, TDFDump::Format format, bool* written = nullptr,
    bool lastStraight = false, DumpJobs jobs = DumpJobs())
{
    ReaderHarness harness;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TDFDump dump(&out, format);
    // Set before any trace is added, so that it holds for the whole dump.
    dump.setJobs(jobs.threads, jobs.piece);
    // Runs while feed is still reading, at each "NT", when the reader holds the objects of the
    // trace that just ended.
    harness.reader.on_trace_end_ = [&](TDF& reader) { dump.addTrace(reader); };
    harness.feed(trace);
    bool finished = false;
    // The two branches are alternatives: finishWithTrace both adds the last trace and ends the
    // dump, while the other way takes addTrace and then finish.
    if (lastStraight) {
        finished = dump.finishWithTrace(harness.reader);
    } else {
        dump.addTrace(harness.reader);
        finished = dump.finish(harness.reader);
    }
    if (written)
        *written = finished;
    // The traces must read without a report, so a mistake in a test's input shows here and not
    // just as a puzzling difference in the dump.
    EXPECT_EQ(harness.reports(), "");
    return out.data();
}

// One case: the test name, the trace lines fed to the reader and the exact text dump expected.
struct DumpRow {
    const char* name;
    const char* trace;
    const char* text;
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
std::string dumpRowName(const ::testing::TestParamInfo<DumpRow>& info) { return info.param.name; }

// In the expected text, #1 is an object's index, restarting at 0 in each trace, and model=0:1 is a
// block index and an id. So text=1:9 is text 9 of block=1, which was read after "NT" and yet is
// printed before trace 1.
const DumpRow DUMP_ROWS[] = {
    { "NothingReadIsOneEmptyTrace", "", "trace 1\n" },
    { "BlocksReadAfterATraceBeganComeFirst",
        "DB \"sdl\"\nID 1 2\nIN \"process\" 1 \"p\"\nMS 2 \"go\"\nED\nSF 1 1 2\nTM 3\nNI 1 5\nME 2 5\n"
        "NT\nDB \"sdl\"\nID 3 4\nTX 9 \"late\"\nED\nSF 2 3 4\nBA 9 0\nEA\n",
        "block=0 tcf=\"sdl\" ids=[1,2] source=- messages=1\n"
        "  instance id=1 name=\"p\" style=2 link=- type=\"process\" super=-\n"
        "  message id=2 name=\"go\" style=- link=-\n"
        "block=1 tcf=\"sdl\" ids=[3,4] source=- messages=0\n"
        "  text id=9 name=\"late\" style=- link=-\n"
        "trace 1\n"
        "#0 instance time=3 name=\"obj0:p\" link=- style=2 id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#1]\n"
        "#1 message time=3 name=- link=- style=- from=#0 to=#0 model=0:2 call=- return=- model_count=1 "
        "thread=-\n"
        "trace 2\n"
        "#0 new_trace time=0 name=- link=- style=-\n"
        "#1 action time=0 name=\"late\" link=- style=- text=1:9 instance=-\n" },
    { "DeletionNoteShownInPlace",
        "DB \"sdl\"\nID 1 2\nIN \"process\" 1 \"p\"\nED\nSF 1 1 2\nNI 1 5\nNO \"bye\"\nDI 5\n",
        "block=0 tcf=\"sdl\" ids=[1,2] source=- messages=0\n"
        "  instance id=1 name=\"p\" style=2 link=- type=\"process\" super=-\n"
        "trace 1\n"
        "#0 instance time=0 name=\"obj0:p\" link=- style=2 id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[]\n"
        "#1 instance_delete time=0 name=- link=- style=- instance=#0 return=- note=\"bye\"\n" },
};

class DumpTest : public ::testing::TestWithParam<DumpRow> { };

TEST_P(DumpTest, TextHasBlocksFirstThenEveryTrace)
{
    bool written = false;
    EXPECT_EQ(dumpWhileReading(GetParam().trace, TDFDump::TEXT, &written).toStdString(), GetParam().text);
    EXPECT_TRUE(written);
}

// Parses the dump and lets Qt write it again; equal bytes mean that key order, indentation and
// escapes match. Then it compares the contents with the text dump.
TEST_P(DumpTest, JsonIsLaidOutAsOneIndentedDocument)
{
    const QByteArray json = dumpWhileReading(GetParam().trace, TDFDump::JSON);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << json.constData();
    // Written piece by piece, yet exactly as the whole document lays itself out.
    EXPECT_EQ(document.toJson(QJsonDocument::Indented).toStdString(), json.toStdString());

    // The same blocks and objects as the text, in the same order.
    const QString text = QString::fromUtf8(dumpWhileReading(GetParam().trace, TDFDump::TEXT));
    const QJsonObject root = document.object();
    // MultilineOption lets ^ match after each line feed; without it only a block at the very start
    // of the text would count. The indented lines of static objects do not match.
    EXPECT_EQ(root["definition_blocks"].toArray().size(),
        text.count(QRegularExpression("^block=", QRegularExpression::MultilineOption)));
    const QJsonArray traces = root["traces"].toArray();
    EXPECT_EQ(traces.size(), text.count(QRegularExpression("^trace ", QRegularExpression::MultilineOption)));
    // Rebuilds the start of each text line from the JSON, such as "#0 instance" from index 0 and
    // kind "instance", over all traces in order.
    QStringList kinds;
    for (const QJsonValue& trace : traces)
        for (const QJsonValue& object : trace.toArray())
            kinds << QString("#%1 %2").arg(object["index"].toInt()).arg(object["kind"].toString());
    QStringList textKinds;
    for (const QString& line : text.split('\n'))
        if (line.startsWith('#'))
            textKinds << line.section(' ', 0, 1);
    EXPECT_EQ(kinds, textKinds);
}

// Ending with finishWithTrace must give the same bytes as addTrace followed by finish, in both
// formats.
TEST_P(DumpTest, LastTraceWrittenStraightGivesTheSameDump)
{
    for (TDFDump::Format format : { TDFDump::TEXT, TDFDump::JSON }) {
        bool written = false;
        EXPECT_EQ(dumpWhileReading(GetParam().trace, format, &written, true).toStdString(),
            dumpWhileReading(GetParam().trace, format).toStdString());
        EXPECT_TRUE(written);
    }
}

// Pieces of one and of two objects, so that even these traces are cut up.
TEST_P(DumpTest, OnThreadsGivesTheBytesOfOneThread)
{
    for (TDFDump::Format format : { TDFDump::TEXT, TDFDump::JSON })
        for (bool lastStraight : { false, true }) {
            const std::string one
                = dumpWhileReading(GetParam().trace, format, nullptr, lastStraight).toStdString();
            // No trace in the table has more than two objects, so eight threads with two objects a
            // piece also covers threads that find nothing to do.
            for (DumpJobs jobs : { DumpJobs { 3, 1 }, DumpJobs { 8, 2 } }) {
                bool written = false;
                EXPECT_EQ(
                    dumpWhileReading(GetParam().trace, format, &written, lastStraight, jobs).toStdString(),
                    one)
                    << jobs.threads << " threads, " << jobs.piece << " objects a piece";
                EXPECT_TRUE(written);
            }
        }
}

// Runs each TEST_P above on every row, so a new row gets the text, JSON, straight and thread
// checks at once.
INSTANTIATE_TEST_SUITE_P(Traces, DumpTest, ::testing::ValuesIn(DUMP_ROWS), dumpRowName);

// Static objects with source lines, each shown by two messages one after
// the other in pieces of their own, which two threads may format at once:
// the links, made when first asked, are all made before the threads read
// them.
TEST(Dump, OnThreadsShowsTheLinksOfStaticObjects)
{
    std::string trace = "DB \"sdl\"\nID 1 2\nSO \"a.c\" 20260101 \"txt\"\nLK 7\nIN \"process\" 1 \"p\"\n";
    const int messages = 200;
    // Ids 2 to 201, each linked to the line equal to its id, so message 2 shows "a.c:2" and the
    // last one "a.c:201".
    for (int id = 2; id < 2 + messages; ++id)
        trace += "LK " + std::to_string(id) + "\nMS " + std::to_string(id) + " \"m\"\n";
    trace += "ED\nSF 1 1 2\nNI 1 5\n";
    // Two messages in a row use the same static object. With one object a piece they fall into
    // neighbouring pieces, both asking for the same link.
    for (int id = 2; id < 2 + messages; ++id)
        trace += "ME " + std::to_string(id) + " 5\nME " + std::to_string(id) + " 5\n";
    // Added before the blocks are written, which would make every link.
    const QByteArray one = dumpWhileReading(trace, TDFDump::TEXT);
    // Makes sure the links are in the baseline; otherwise the comparison below would also pass
    // with links missing from both dumps.
    EXPECT_TRUE(one.contains("#1 message time=0 name=- link=\"a.c:2\""));
    EXPECT_TRUE(one.contains("link=\"a.c:201\""));
    EXPECT_EQ(dumpWhileReading(trace, TDFDump::TEXT, nullptr, false, DumpJobs { 4, 1 }).toStdString(),
        one.toStdString());
}

// The static call needs no device or callback: it returns what the reader holds as one trace, here
// without any block lines.
TEST(Dump, OneCallDumpsWhatTheReaderHolds)
{
    ReaderHarness harness;
    harness.feed("TM 4\nBA \"a\" 0\nEA\n");
    EXPECT_EQ(TDFDump::dump(harness.reader, TDFDump::TEXT).toStdString(),
        "trace 1\n#0 action time=4 name=\"a\" link=- style=- instance=-\n");
}

TEST(Dump, CallersAddFieldsOfTheirOwn)
{
    ReaderHarness harness;
    harness.feed("BA \"a\" 0\nEA\nBA \"b\" 0\nEA\n");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TDFDump dump(&out, TDFDump::TEXT);
    // Called for each object while addTrace runs, so it has to be set before that. Its fields come
    // after the dump's own.
    dump.add_fields_ = [](const TDFDump& self, TDFObject* object, TDFDumpRecord& record) {
        record.addBool("listed", object->object_node_ != nullptr);
        // indexOf gives the object's position in the trace, which addRef prints as #0 or, for -1,
        // as a dash.
        record.addRef("self", self.indexOf(object));
    };
    dump.addTrace(harness.reader);
    ASSERT_TRUE(dump.finish(harness.reader));
    EXPECT_EQ(out.data().toStdString(),
        "trace 1\n"
        "#0 action time=0 name=\"a\" link=- style=- instance=- listed=yes self=#0\n"
        "#1 action time=0 name=\"b\" link=- style=- instance=- listed=yes self=#1\n");
}

// Objects are found by their place in the list, across the many blocks of
// its nodes; an object of no list, or of another reader's, has no index.
TEST(Dump, IndexOfFindsEveryObjectOfTheTraceAndNoOther)
{
    const int count = 5000;
    std::string actions;
    for (int i = 0; i < count; ++i)
        actions += "BA \"a\" 0\nEA\n";
    ReaderHarness harness;
    harness.feed(actions);
    // Its one object also has index 0 in its own reader, so the lookup must tell readers apart and
    // not just compare positions.
    ReaderHarness other;
    other.feed("BA \"b\" 0\nEA\n");
    TDFObject unlisted;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TDFDump dump(&out, TDFDump::TEXT);
    int position = 0;
    int misplaced = 0;
    // Relies on objects arriving in list order, one at a time; setJobs is not called here, so the
    // dump keeps its default.
    dump.add_fields_ = [&](const TDFDump& self, TDFObject* object, TDFDumpRecord&) {
        if (self.indexOf(object) != position++)
            ++misplaced;
    };
    dump.addTrace(harness.reader);
    // Proves the callback ran for all 5000 objects; without it, a callback that was never called
    // would leave misplaced at 0 and pass.
    EXPECT_EQ(position, count);
    EXPECT_EQ(misplaced, 0);
    // Looked up in turns with the first object and objects of no list.
    position = 0;
    // The lookups are mixed on purpose, so an answer must not depend on the object asked for
    // before. position++ comes last in the chain: if an earlier check fails, it does not advance,
    // and the objects after it count as misplaced too.
    dump.add_fields_ = [&](const TDFDump& self, TDFObject* object, TDFDumpRecord&) {
        if (self.indexOf(harness.reader.objects_.head->value) != 0 || self.indexOf(nullptr) != -1
            || self.indexOf(&unlisted) != -1 || self.indexOf(other.reader.objects_.head->value) != -1
            || self.indexOf(object) != position++)
            ++misplaced;
    };
    // The reader still holds its objects after the first addTrace, so the same trace can be added
    // again.
    dump.addTrace(harness.reader);
    EXPECT_EQ(misplaced, 0);
    EXPECT_TRUE(dump.finish(harness.reader));
}

// A device that takes nothing, as a full disk.
class FullDevice : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    // -1 is how a QIODevice reports a failed write. The device still opens normally, so the
    // failure appears only once something is written.
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(Dump, UnwritableOutputIsReported)
{
    ReaderHarness harness;
    harness.feed("BA \"a\" 0\nEA\n");
    FullDevice out;
    out.open(QIODevice::WriteOnly);
    TDFDump dump(&out, TDFDump::TEXT);
    dump.addTrace(harness.reader);
    // addTrace is not checked here; a failed write has to come out as false from finish.
    EXPECT_FALSE(dump.finish(harness.reader));
}

// type is an int rather than the enumeration, so that rows can hold values outside it.
struct KindRow {
    const char* name;
    int type;
    const char* kind;
};

std::string kindRowName(const ::testing::TestParamInfo<KindRow>& info) { return info.param.name; }

// The rows before the last two name 19 kinds, which is why TDF_OBJECT_KIND_COUNT gives "kind_19".
// Adding a kind needs a row of its own and moves that number up by one.
const KindRow KIND_ROWS[] = {
    { "Generic", TDF_GENERIC, "generic" },
    { "Message", TDF_MESSAGE, "message" },
    { "MessageCall", TDF_MESSAGE_CALL, "message_call" },
    { "Return", TDF_RETURN, "return" },
    { "Instance", TDF_INSTANCE, "instance" },
    { "InstanceDelete", TDF_INSTANCE_DELETE, "instance_delete" },
    { "InstanceDeleteAll", TDF_INSTANCE_DELETE_ALL, "instance_delete_all" },
    { "Note", TDF_NOTE, "note" },
    { "Glyph", TDF_GLYPH, "glyph" },
    { "Synchronisation", TDF_SYNCHRONISATION, "synchronisation" },
    { "Action", TDF_ACTION, "action" },
    { "LoopStart", TDF_LOOP_START, "loop_start" },
    { "LoopEnd", TDF_LOOP_END, "loop_end" },
    { "DefinitionBlock", TDF_DEFINITION_BLOCK, "definition_block" },
    { "Thread", TDF_THREAD, "thread" },
    { "NewTrace", TDF_NEW_TRACE, "new_trace" },
    { "TriggerStart", TDF_TRIGGER_START, "trigger_start" },
    { "TriggerStop", TDF_TRIGGER_STOP, "trigger_stop" },
    { "ExternalTrigger", TDF_EXTERNAL_TRIGGER, "external_trigger" },
    { "PastTheEnumeration", TDF_OBJECT_KIND_COUNT, "kind_19" },
    { "Negative", -1, "kind_-1" },
};

class KindNameTest : public ::testing::TestWithParam<KindRow> { };

// A number outside the enumeration, on either side, still gets a name: "kind_" and the number, as
// "kind_-1" for -1.
TEST_P(KindNameTest, NamesEveryKind)
{
    EXPECT_EQ(tdfObjectKindName(GetParam().type).toStdString(), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindNameTest, ::testing::ValuesIn(KIND_ROWS), kindRowName);

} // namespace
