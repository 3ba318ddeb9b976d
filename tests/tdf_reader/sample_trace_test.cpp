// The bundled sample trace: read with the sample configuration, it yields no
// diagnostics and the model its records describe.
#include "records_support.h"

#include "error.h"
#include "style.h"
#include "tdfmodel.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

const char* const SAMPLE_CONFIG = EXAMPLES_DIR "/uml.tcf";
const char* const SAMPLE_DEFS = EXAMPLES_DIR "/sample_defs.tdf";
const char* const SAMPLE_TRACE = EXAMPLES_DIR "/sample.tdf";

std::string fileText(const char* name)
{
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// A reader over the sample configuration that has read the sample definitions.
class SampleTraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config_ = fileText(SAMPLE_CONFIG);
        harness_.reset(new readertest::ReaderHarness(config_.c_str()));
        ASSERT_TRUE(reader().readFile(SAMPLE_DEFS));
        ASSERT_EQ(harness_->reports(), "");
        ASSERT_EQ(reader().definition_blocks_.count, 2);
    }

    TDF& reader() { return harness_->reader; }

    // Reads the sample trace up to, not including, its "NT" record.
    void readFirstTrace()
    {
        const std::string trace = fileText(SAMPLE_TRACE);
        reader().setTDFFileName(SAMPLE_TRACE);
        harness_->feed(trace.substr(0, trace.find("\nNT\n") + 1));
        EXPECT_EQ(harness_->reports(), "");
    }

    // How many objects of each kind the object list holds.
    std::map<int, int> kinds()
    {
        std::map<int, int> counts;
        reader().objects_.forEach([&counts](TDFObject* object) { ++counts[object->type_]; });
        return counts;
    }

    // The newest instance with `id`.
    TDFInstance* instance(unsigned long id)
    {
        TDFInstance* found = reader().instance_hash_.search(id);
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    std::string config_;
    std::unique_ptr<readertest::ReaderHarness> harness_;
};

TEST_F(SampleTraceTest, ReadsWithoutDiagnostics)
{
    Error::reset();
    ASSERT_TRUE(reader().readFile(SAMPLE_TRACE));
    EXPECT_EQ(harness_->reports(), "");
    EXPECT_EQ(Error::error_count_, 0);
    EXPECT_EQ(Error::warn_count_, 0);
}

TEST_F(SampleTraceTest, FirstTraceObjects)
{
    readFirstTrace();
    EXPECT_EQ(reader().objects_.count, 270);
    EXPECT_EQ(kinds(),
        (std::map<int, int> { { TDF_MESSAGE, 99 }, { TDF_MESSAGE_CALL, 4 }, { TDF_RETURN, 98 },
            { TDF_INSTANCE, 8 }, { TDF_INSTANCE_DELETE, 1 }, { TDF_NOTE, 2 }, { TDF_GLYPH, 3 },
            { TDF_SYNCHRONISATION, 9 }, { TDF_ACTION, 5 }, { TDF_LOOP_START, 8 }, { TDF_LOOP_END, 8 },
            { TDF_THREAD, 25 } }));
    // Only the asynchronous report waits for a return.
    ASSERT_EQ(reader().pending_returns_.count, 1);
    EXPECT_EQ(reader().pending_returns_.head->value->name_, "async report");
}

TEST_F(SampleTraceTest, FirstTraceInstances)
{
    readFirstTrace();
    EXPECT_EQ(instance(1)->name(), "Controller#0");
    EXPECT_EQ(instance(3)->name(), "filter");
    EXPECT_EQ(instance(4)->name(), "ISR TimerIsr [0]");
    EXPECT_EQ(instance(5)->name(), "proxy0:Logger");
    EXPECT_EQ(instance(10)->name(), "Writer#0");
    EXPECT_EQ(instance(11)->name(), "obj0:Storage");
    EXPECT_EQ(instance(10)->link(), "xrd#firmware/logger.xrd#L10");
    EXPECT_EQ(instance(1)->style()->name(), "instance title");

    // The sensor is destroyed after its destructor returned, then re-created
    // by its constructor call before it is declared again.
    TDFInstance* sensor = instance(2);
    TDFInstance* old = sensor->previous_;
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->name(), "obj0:Sensor");
    EXPECT_EQ(old->occurrence_, 0u);
    TDFInstanceDelete* deletion = old->instanceDelete();
    ASSERT_NE(deletion, nullptr);
    ASSERT_NE(deletion->return_, nullptr);
    EXPECT_EQ(deletion->return_->message_->model_->name_, "~Sensor");
    EXPECT_EQ(deletion->time_, deletion->return_->time_);
    ASSERT_NE(deletion->note_, nullptr);
    EXPECT_EQ(deletion->note_->name_, "sensor removed");
    EXPECT_EQ(sensor->name(), "obj1:Sensor");
    EXPECT_EQ(sensor->occurrence_, 1u);
    ASSERT_NE(sensor->creator_, nullptr);
    EXPECT_EQ(sensor->creator_->model_->name_, "Sensor");
    EXPECT_EQ(reader().instances_.search(2), old);
}

TEST_F(SampleTraceTest, FirstTraceActivations)
{
    readFirstTrace();
    // Per (size, level): the controller became active at its first return
    // and stays so; the filter and both sensors are active only during
    // their calls (two entries per call).
    std::map<std::string, std::pair<int, int>> records;
    reader().instances_.forEach([&records](TDFInstance* instance) {
        records[instance->name().toStdString()]
            = { instance->activations_ ? instance->activations_->size : -1, instance->activation_level_ };
    });
    EXPECT_EQ(records,
        (std::map<std::string, std::pair<int, int>> { { "Controller#0", { 1, 1 } },
            { "obj0:Sensor", { 28, 0 } }, { "obj1:Sensor", { 25, 0 } }, { "filter", { 50, 0 } },
            { "ISR TimerIsr [0]", { -1, 0 } }, { "proxy0:Logger", { 11, 1 } }, { "Writer#0", { 1, 1 } },
            { "obj0:Storage", { 10, 0 } } }));
}

TEST_F(SampleTraceTest, FirstTraceMessagesCallsAndReturns)
{
    readFirstTrace();
    std::map<TDFObject*, int> place;
    int index = 0;
    reader().objects_.forEach([&](TDFObject* object) { place[object] = index++; });
    // Every call was completed by its message, to the logger, after it.
    EXPECT_EQ(reader().calls_.count, 4);
    reader().calls_.forEach([&place](TDFMessageCall* call) {
        ASSERT_NE(call->message_->object_node_, nullptr) << call->call_id_;
        EXPECT_FALSE(call->message_->call_pending_);
        EXPECT_EQ(call->message_->to_->name(), "proxy0:Logger");
        EXPECT_LT(place[call], place[call->message_]);
    });
    // Every return answers its message, of the same block and thread.
    EXPECT_EQ(reader().returns_.count, 98);
    reader().returns_.forEach([](TDFMessageReturn* ret) {
        EXPECT_EQ(ret->message_->return_, ret);
        EXPECT_GE(ret->time_, ret->message_->time_);
    });
    // The first init keeps the link the trace gave, the second falls back
    // on its static message's line.
    TDFMessage* first = reader().messages_.head->value;
    TDFMessage* second = reader().messages_.head->next->value;
    EXPECT_EQ(first->link(), "firmware/controller.c:14");
    EXPECT_EQ(second->link(), "firmware/controller.c:20");
    // Nine static messages of the first block and two of the second are met.
    EXPECT_EQ(reader().seen_message_count_, 11);
    EXPECT_EQ(reader().static_message_count_, 11);
}

TEST_F(SampleTraceTest, FirstTraceLoopsAnnotationsAndThreads)
{
    readFirstTrace();
    int sequence = 0;
    reader().loop_starts_.forEach([&sequence](TDFLoopStart* loop) {
        EXPECT_EQ(loop->loop_id_, QString::number(sequence + 1));
        EXPECT_EQ(loop->name(), QString("Loop %1 (pass 3, #%2)").arg(sequence + 1).arg(sequence));
        ASSERT_NE(loop->loop_end_, nullptr);
        EXPECT_EQ(loop->first_object_->type_, TDF_MESSAGE);
        EXPECT_EQ(loop->loop_end_->last_object_->type_, TDF_RETURN);
        ++sequence;
    });
    EXPECT_EQ(sequence, 8);

    TDFNote* boot = reader().notes_.head->value;
    EXPECT_EQ(boot->name(), "boot sequence");
    EXPECT_EQ(boot->owner_, instance(1));
    TDFNote* replacement = reader().notes_.head->next->value;
    EXPECT_EQ(replacement->name(), "sample ready before replacement");
    EXPECT_EQ(replacement->owner_->toMessage()->model_->name_, "~Sensor");

    TDFGlyph* spike = reader().glyphs_.head->value;
    EXPECT_EQ(spike->name(), "threshold exceeded spike");
    EXPECT_EQ(spike->kind_->type(), 3);
    EXPECT_EQ(spike->owner_->toMessage()->model_->name_, "filter");

    // The action block is the one action that shows a static text.
    TDFActionList::Node* blockNode
        = reader().actions_.findFirst([](TDFAction* action) { return action->text_; });
    ASSERT_NE(blockNode, nullptr);
    TDFAction* block = blockNode->value;
    EXPECT_EQ(block->name(), "buffer flushed");
    EXPECT_EQ(block->instance_, instance(5));
    EXPECT_EQ(block->style()->name(), "deleted");

    TDFSynchronisationList::Node* backNode = reader().synchronisations_.findFirst(
        [](TDFSynchronisation* sync) { return sync->name() == "sensor back"; });
    ASSERT_NE(backNode, nullptr);
    TDFSynchronisation* back = backNode->value;
    EXPECT_EQ(back->participants_->count, 3);
    EXPECT_EQ(reader().synchronisations_.head->value->participants_->count, 7);

    ASSERT_EQ(reader().threads_.count, 2);
    EXPECT_EQ(reader().threads_.head->value->name_, "main");
    EXPECT_EQ(reader().threads_.head->next->value->name_, "timer");
    EXPECT_EQ(reader().threads_.head->next->value->color_index_, 1);
    EXPECT_EQ(reader().current_thread_, reader().threads_.head->value);
}

TEST_F(SampleTraceTest, ObjectsDieWithTheTrace)
{
    recordtest::CountingFactory factory;
    recordtest::CountingFactory::alive = 0;
    reader().setFactory(&factory);
    ASSERT_TRUE(reader().readFile(SAMPLE_TRACE));
    // The second trace, all that is left, has nothing outside the list.
    EXPECT_EQ(recordtest::CountingFactory::alive, reader().objects_.count);
    reader().reset(true);
    EXPECT_EQ(recordtest::CountingFactory::alive, 0);
    readFirstTrace();
    // The note of the sensor's deletion is owned outside the list.
    EXPECT_EQ(recordtest::CountingFactory::alive, reader().objects_.count + 1);
    harness_.reset();
    EXPECT_EQ(recordtest::CountingFactory::alive, 0);
}

TEST_F(SampleTraceTest, SecondTraceReplacesTheFirst)
{
    ASSERT_TRUE(reader().readFile(SAMPLE_TRACE));
    EXPECT_EQ(reader().objects_.count, 78);
    EXPECT_EQ(reader().objects_.head->value->type_, TDF_NEW_TRACE);
    EXPECT_EQ(reader().definition_blocks_.count, 2);

    EXPECT_EQ(instance(1)->name(), "Controller#1");
    EXPECT_EQ(instance(5)->name(), "proxy1:Logger");
    TDFInstance* filter = instance(7);
    EXPECT_EQ(filter->name(), "obj1:Filter");
    EXPECT_EQ(filter->previous_, nullptr);
    ASSERT_NE(filter->creator_, nullptr);
    EXPECT_EQ(reader().instance_hash_.search(2), nullptr);

    int sequence = 0;
    reader().loop_starts_.forEach([&sequence](TDFLoopStart* loop) {
        const int outer = sequence / 2 + 1;
        EXPECT_EQ(loop->loop_id_, sequence % 2 ? QString("%1.1").arg(outer) : QString::number(outer));
        EXPECT_EQ(loop->sequence_, sequence);
        EXPECT_EQ(loop->iterations_, 2u);
        ++sequence;
    });
    EXPECT_EQ(sequence, 10);

    ASSERT_NE(reader().external_trigger_, nullptr);
    ASSERT_NE(reader().trigger_start_, nullptr);
    ASSERT_NE(reader().trigger_stop_, nullptr);
    EXPECT_EQ(reader().trigger_start_->instance_, instance(1));
    EXPECT_EQ(reader().trigger_stop_->instance_, instance(5));

    // The sweep at the end takes the three instances of this trace, oldest first.
    TDFInstanceDeleteAll* sweep = reader().objects_.last()->value->toInstanceDeleteAll();
    ASSERT_NE(sweep, nullptr);
    ASSERT_EQ(sweep->instances_->count, 3);
    EXPECT_EQ(sweep->instances_->head->value, instance(1));
    EXPECT_EQ(sweep->instances_->head->next->value, instance(5));
    EXPECT_EQ(sweep->instances_->head->prev->value, filter);
    EXPECT_EQ(reader().synchronisations_.last()->value->participants_->count, 3);

    // New threads after the new trace go on with the colours.
    ASSERT_EQ(reader().threads_.count, 2);
    EXPECT_EQ(reader().threads_.head->value->color_index_, 2);
    EXPECT_EQ(reader().threads_.head->next->value->name_, "worker");
    EXPECT_EQ(reader().threads_.head->next->value->color_index_, 3);
    EXPECT_EQ(reader().made_threads_.count, 4);
    EXPECT_EQ(reader().notes_.last()->value->owner_, nullptr);
}

} // namespace
