// Robustness of the reader against damaged traces: the example trace and the
// reader fixtures, mutated with fixed seeds, are read line by line and as
// files, with resets in odd places and with adopted blocks, and written back
// and read again. Nothing may crash, hang, leak or touch freed memory (the
// sanitizer build checks the last two). Damaged inputs that once did harm
// are kept in tests/regressions/fixtures, whose suite replays each one, under
// the sanitizers too, through the property of its fuzz target.
#include "mutation_support.h"
#include "reader_support.h"
#include "records_support.h"

#include "../common/configuration_support.h"

#include "qarestext.h"
#include "tcfloader.h"
#include "tdfdelete.h"
#include "tdfloop.h"
#include "tdfmessage.h"
#include "tdftextobjects.h"
#include "tdfthread.h"
#include "tdfwrt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace {

using namespace mutationtest;

TCFList* loadConfig(const std::string& text)
{
    return loadConfigurationText(QByteArray(text.c_str()), "robust.tcf");
}

// A trace to mutate and the configurations it is written for.
struct Corpus {
    const char* name;
    std::string config;
    std::string trace;
};

std::vector<Corpus> corpora()
{
    const std::string examples = EXAMPLES_DIR "/";
    const std::string fixtures = FIXTURE_DIR "/";
    return {
        { "sample", fixtureText(QString::fromStdString(examples + "uml.tcf")),
            fixtureText(QString::fromStdString(examples + "sample_defs.tdf"))
                + fixtureText(QString::fromStdString(examples + "sample.tdf")) },
        { "frame", readertest::readerConfig(), fixtureText(QString::fromStdString(fixtures + "frame.tdf")) },
        { "lifetime", recordtest::recordConfig(),
            fixtureText(QString::fromStdString(fixtures + "records_lifetime.tdf")) },
    };
}

int below(std::mt19937& random, int bound)
{
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
}

// A synchronisation of all living instances holds every instance of the
// reader not deleted at its time, in creation order (the reader skips the
// ones it found dead before; this walks them all).
void expectAllLivingTakePart(const TDF& reader, TDFSynchronisation* sync)
{
    std::vector<TDFInstance*> expected;
    std::vector<TDFInstance*> actual;
    sync->participants_->forEach([&actual](TDFInstance* instance) {
        if (instance)
            actual.push_back(instance);
    });
    reader.instances_.forEach([&](TDFInstance* instance) {
        if (!instance->deleter_ || instance->deleter_->time_ > sync->time_)
            expected.push_back(instance);
    });
    EXPECT_EQ(actual, expected) << "at line " << reader.line_;
}

// After a thread state other than running, the processor is back with the
// nearest earlier running record before the one that ran, going round the
// list of thread states (the reader finds it without the walk).
void expectRunningBefore(const TDF& reader, TDFThreadInfoList::Node* running)
{
    if (reader.thread_infos_.last()->value->state_id_ == 1)
        return;
    TDFThreadInfoList::Node* earlier = running->prev;
    while (earlier->value->state_id_ != 1)
        earlier = earlier->prev;
    EXPECT_EQ(reader.running_thread_info_, earlier) << "at line " << reader.line_;
}

// A deletion that claims a destructor's return takes the newest return of
// that message not claimed before (the reader finds it without a search).
void expectNewestUnclaimedReturn(const TDF& reader, TDFInstanceDelete* deletion)
{
    TDFMessageReturn* claimed = deletion->return_;
    if (!claimed)
        return;
    const unsigned long id = claimed->message_->model_->id_;
    bool newer = false;
    reader.returns_.forEach([&](TDFMessageReturn* ret) {
        if (ret == claimed) {
            newer = true;
        } else if (newer && ret->message_->model_->id_ == id) {
            EXPECT_NE(ret->instance_delete_, nullptr) << "at line " << reader.line_;
        }
    });
}

// Feeds the lines, with now and then a reset of either kind and the optional
// result pointers given or not.
void feed(TDF& reader, const std::vector<std::string>& lines, std::mt19937& random, bool resets)
{
    bool changed = false;
    TDF::ModelChangment changment;
    for (const std::string& line : lines) {
        if (resets && below(random, 150) == 0)
            reader.reset(below(random, 2) == 0);
        const bool pointers = below(random, 2) == 0;
        TDFThreadInfoList::Node* running = reader.running_thread_info_;
        TDFThreadInfoList::Node* newest = reader.thread_infos_.last();
        TDFObject* made
            = reader.read(line.c_str(), pointers ? &changed : nullptr, pointers ? &changment : nullptr);
        if (made && line.compare(0, 2, "SA") == 0 && made->toSynchronisation())
            expectAllLivingTakePart(reader, made->toSynchronisation());
        if (running && reader.running_thread_info_ && reader.thread_infos_.last() != newest)
            expectRunningBefore(reader, running);
        if (made && line.compare(0, 2, "DI") == 0 && made->toInstanceDelete())
            expectNewestUnclaimedReturn(reader, made->toInstanceDelete());
    }
}

// Writes what the reader holds, in both writings, and reads each back.
void writeAndReread(TCFList* list, TDF& reader, std::mt19937& random)
{
    for (int whole = 0; whole < 2; ++whole) {
        std::ostringstream out;
        TDFWriter writer(out);
        writer.setWriteTimes(below(random, 2) == 0);
        if (whole)
            writer.writeTrace(reader);
        else
            writer.writeObjects(reader);
        TDF readBack(list);
        feed(readBack, splitLines(out.str()), random, false);
    }
}

// Formats the times of the first objects, and extreme ones, with a random
// format in every unit.
void formatTimes(TDF& reader, std::mt19937& random)
{
    static const char pieces[] = "%%%0HMsmunpvx :.";
    std::string format;
    const int length = below(random, 12);
    for (int i = 0; i < length; ++i)
        format += pieces[below(random, static_cast<int>(sizeof pieces) - 1)];
    reader.setTimeFormat(QString::fromStdString(format));
    std::vector<unsigned long long> times = { 0, 1, ~0ULL, 3600000000000000ULL };
    int taken = 0;
    reader.objects_.forEach([&](TDFObject* object) {
        if (taken++ < 40)
            times.push_back(object->time_);
    });
    for (unsigned long long time : times) {
        reader.strTime(time);
        for (int unit = NO_UNIT; unit <= PICOSECOND; ++unit)
            TDFTime2StringFormat(QString::fromStdString(format), time, TDFTimeUnitType(unit));
    }
}

// Everything a damaged trace goes through.
void exercise(
    TCFList* list, const std::vector<std::string>& lines, const QString& folder, std::mt19937& random)
{
    TDF lender(list);
    feed(lender, lines, random, true);
    formatTimes(lender, random);
    writeAndReread(list, lender, random);
    {
        // A reader on the lender's blocks reads the trace again, resets, and
        // goes first, as an adopter must.
        TDF adopter(list);
        adopter.setDefinitionBlockList(lender.definition_blocks_);
        feed(adopter, lines, random, true);
        writeAndReread(list, adopter, random);
        adopter.reset(below(random, 2) == 0);
        feed(adopter, std::vector<std::string>(lines.begin(), lines.begin() + lines.size() / 2), random,
            false);
    }
    lender.reset(true);

    const QString name = folder + "/trace.tdf";
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const std::string text = joinLines(lines);
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    TDF fromFile(list);
    fromFile.readFile(name);
    fromFile.readFile(name);
}

// How many mutated traces each corpus gives: a few seconds in the sanitizer
// build. ROBUSTNESS_ITERATIONS and ROBUSTNESS_SEED run a longer hunt by hand.
int iterations()
{
    const char* value = std::getenv("ROBUSTNESS_ITERATIONS");
    return value ? std::atoi(value) : 40;
}

unsigned firstSeed()
{
    const char* value = std::getenv("ROBUSTNESS_SEED");
    return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : 1;
}

TEST(ReaderRobustness, MutatedTracesAreReadWrittenAndReadAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ReportCatcher reports;
    const std::vector<Corpus> all = corpora();
    std::vector<std::string> donor;
    for (const Corpus& corpus : all)
        for (const std::string& line : splitLines(corpus.trace))
            donor.push_back(line);
    for (const Corpus& corpus : all) {
        TCFList* list = loadConfig(corpus.config);
        ASSERT_NE(list, nullptr) << corpus.name;
        const std::vector<std::string> original = splitLines(corpus.trace);
        const int count = iterations();
        for (int i = 0; i < count; ++i) {
            const unsigned seed = firstSeed() + static_cast<unsigned>(i);
            SCOPED_TRACE(std::string(corpus.name) + " seed " + std::to_string(seed));
            std::mt19937 random(seed);
            std::vector<std::string> lines = original;
            mutate(lines, donor, 1 + below(random, 3 + i % 30), random);
            exercise(list, lines, folder.path(), random);
            // Thousands of reports are expected: keep only one round's.
            reports.clear();
        }
        delete list;
    }
}

// Random records alone, without any trace around them.
TEST(ReaderRobustness, RandomRecordsAlone)
{
    ReportCatcher reports;
    TCFList* list = loadConfig(recordtest::recordConfig());
    for (unsigned seed = firstSeed(); seed < firstSeed() + unsigned(iterations()) / 2; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::string> lines;
        for (int i = 0; i < 300; ++i)
            lines.push_back(randomRecord(random));
        TDF reader(list);
        feed(reader, lines, random, true);
        writeAndReread(list, reader, random);
        reports.clear();
    }
    delete list;
}

// Each loop keeps its dotted nesting number ("1.1.1..."): 100,000 nested
// loop starts, a file of 500 kB, once took tens of gigabytes. Past 256
// open loops a start is reported and dropped, and so is its end.
TEST(ReaderRegressions, LoopNestingIsCapped)
{
    recordtest::RecordHarness harness;
    std::string trace = "NI 1 1\nCI 1\n";
    for (int i = 0; i < 258; ++i)
        trace += "LS 1\n";
    for (int i = 0; i < 259; ++i)
        trace += "LE\n";
    trace += "LS 2\n";
    harness.feed(trace);
    EXPECT_EQ(harness.reports(),
        "t.tdf:259:loops nested deeper than 256 levels: loop start ignored.\n"
        "t.tdf:260:loops nested deeper than 256 levels: loop start ignored.\n"
        "t.tdf:519:can't found loop start for this end loop.\n");
    const TDF& reader = harness.reader;
    EXPECT_EQ(reader.loop_starts_.count, 257);
    EXPECT_EQ(reader.loop_ends_.count, 256);
    ASSERT_NE(reader.loop_starts_.last(), nullptr);
    EXPECT_EQ(reader.loop_starts_.last()->value->loop_id_, QStringLiteral("2"));
    EXPECT_EQ(reader.loop_starts_.head->value->loop_end_, reader.loop_ends_.last()->value);
}

// "DI" claims the newest return of the destructor it names that no deletion
// claimed before, and so the older ones in turn.
TEST(ReaderIndexes, DestructorReturnsAreClaimedNewestFirst)
{
    recordtest::RecordHarness harness;
    harness.feed("NI 1 1\nNI 2 2\nNI 2 4\nCI 1\nME 13 2\nMR 13\nCI 1\nME 13 4\nMR 13\n"
                 "DI 4 13\nDI 2 13\nDI 1 13\n");
    EXPECT_EQ(harness.reports(), "");
    const TDF& reader = harness.reader;
    ASSERT_EQ(reader.returns_.count, 2);
    ASSERT_EQ(reader.deletes_.count, 3);
    TDFMessageReturn* older = reader.returns_.head->value;
    TDFMessageReturn* newer = reader.returns_.last()->value;
    TDFInstanceDelete* first = reader.deletes_.head->value->toInstanceDelete();
    TDFInstanceDelete* second = reader.deletes_.head->next->value->toInstanceDelete();
    TDFInstanceDelete* third = reader.deletes_.last()->value->toInstanceDelete();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->return_, newer);
    EXPECT_EQ(second->return_, older);
    EXPECT_EQ(third->return_, nullptr);
}

// An adopter of an empty list builds a ring of its own that its lender
// never sees: it must free those blocks itself (the sanitizer build finds
// the leak), and they serve its own records.
TEST(ReaderRegressions, AdopterOfAnEmptyListOwnsTheBlocksItCompletes)
{
    ReportCatcher reports;
    TCFList* list = loadConfig(recordtest::recordConfig());
    {
        // Lenders go last.
        TDF other(list);
        TDF lender(list);
        TDF adopter(list);
        adopter.setDefinitionBlockList(lender.definition_blocks_);
        feedLines(adopter, recordtest::RECORD_BLOCK);
        ASSERT_EQ(adopter.definition_blocks_.count, 1);
        EXPECT_NE(adopter.current_block_, nullptr);
        EXPECT_EQ(lender.definition_blocks_.head, nullptr);
        // Adopting again retires the own blocks, which a full reset frees.
        feedLines(other, recordtest::RECORD_BLOCK);
        adopter.setDefinitionBlockList(other.definition_blocks_);
        EXPECT_EQ(adopter.definition_blocks_.head, other.definition_blocks_.head);
        adopter.reset(false);
    }
    delete list;
}

} // namespace
