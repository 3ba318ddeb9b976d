// Thread and trigger records: TI, NT, DA, ET, GA and GS.
#include "tdf.h"

#include "tdf_indexes.h"
#include "tdf_records.h"
#include "tdfdelete.h"
#include "tdffactory.h"
#include "tdfthread.h"

using namespace tdfrecords;

namespace {

// Diagnostics of these records, all in context "Error".
const char THREAD_WITHOUT_BLOCK[] = QT_TRANSLATE_NOOP("Error", "no current definition block defined");
const char THREAD_WITHOUT_TCF[] = QT_TRANSLATE_NOOP("Error", "no tcf defined in current definition");
const char THREAD_ID_FORMAT[] = QT_TRANSLATE_NOOP("Error", "wrong Thread id format");
const char THREAD_STATE_FORMAT[] = QT_TRANSLATE_NOOP("Error", "wrong Thread state id format");
const char THREAD_PRIORITY_FORMAT[] = QT_TRANSLATE_NOOP("Error", "wrong Thread priority format");
const char THREAD_MODEL_UNKNOWN[] = QT_TRANSLATE_NOOP("Error", "can't retrieve thread model");
const char ET_TWICE[] = QT_TRANSLATE_NOOP("Error", "ET opcode already seen in traces");
const char GA_WITHOUT_ET[]
    = QT_TRANSLATE_NOOP("Error", "GA opcode cannot be used: not in external trigger mode (ET)");
const char GA_TWICE[] = QT_TRANSLATE_NOOP("Error", "GA opcode already seen in traces");
const char GS_WITHOUT_ET[]
    = QT_TRANSLATE_NOOP("Error", "GS opcode cannot be used: not in external trigger mode (ET)");
const char GS_TWICE[] = QT_TRANSLATE_NOOP("Error", "GS opcode already seen in traces");
const char GS_BEFORE_GA[] = QT_TRANSLATE_NOOP("Error", "GS opcode cannot be used prior GA one");

// The state id of the running state: its thread holds the processor.
const unsigned long RUNNING_STATE = 1;

// Thread colours cycle through this many indexes.
const int THREAD_COLOURS = 11;

// The thread numbered `num` met since the last reset, or a new one with the
// next colour.
TDFThread* threadNumbered(TDF& reader, unsigned long num)
{
    TDFThreadList::Node* node
        = reader.threads_.findFirst([num](TDFThread* thread) { return thread->num_ == num; });
    if (node)
        return node->value;
    TDFThread* thread = reader.factory()->newTDFThread();
    thread->thread_node_ = reader.threads_.append(thread);
    reader.made_threads_.append(thread);
    thread->num_ = num;
    thread->color_index_ = reader.thread_colour_counter_;
    reader.thread_colour_counter_ = (reader.thread_colour_counter_ + 1) % THREAD_COLOURS;
    return thread;
}

// What the three trigger records do once their checks passed: the pending
// style and annotations cannot apply to a trigger, so they are dropped; the
// link waits for the next object.
void fileTrigger(TDF& reader, TDFObject* trigger)
{
    dropPending(reader, PENDING_STYLE | PENDING_NOTE | PENDING_GLYPH);
    stampTime(reader, trigger);
    reader.appendObject(trigger);
}

} // namespace

void TDF::readTI(char* fields, bool* modelChanged)
{
    TCF* tcf = currentConfiguration(*this, THREAD_WITHOUT_BLOCK, THREAD_WITHOUT_TCF);
    if (!tcf)
        return;
    char* cursor = fields;
    unsigned long num = 0;
    unsigned long stateId = 0;
    unsigned long priority = 0;
    if (!readNumber(&cursor, &num)) {
        error(THREAD_ID_FORMAT);
        return;
    }
    readWhite(&cursor);
    if (!readNumber(&cursor, &stateId)) {
        error(THREAD_STATE_FORMAT);
        return;
    }
    readWhite(&cursor);
    if (!readNumber(&cursor, &priority)) {
        error(THREAD_PRIORITY_FORMAT);
        return;
    }
    readWhite(&cursor);
    QString name;
    readString(&cursor, name, true);
    ThreadState* state = configuredThreadState(tcf, stateId);
    if (!state) {
        error(THREAD_MODEL_UNKNOWN);
        return;
    }

    TDFThreadInfo* info = make(&TDFFactory::newTDFThreadInfo);
    info->thread_ = threadNumbered(*this, num);
    if (!name.isNull())
        info->setName(name);
    info->state_ = state;
    info->state_id_ = stateId;
    info->priority_ = priority;
    stampTime(*this, info);
    TDFThreadInfoList::Node* node = thread_infos_.append(info);
    info->thread_info_node_ = node;
    pending_thread_info_ = node;
    appendObject(info);
    setChanged(modelChanged, true);

    if (stateId == RUNNING_STATE) {
        current_thread_ = info->thread_;
        running_thread_info_ = node;
        std::vector<TDFThreadInfoList::Node*>& running = indexes_->running_infos_;
        running.push_back(node);
        indexes_->running_index_ = running.size() - 1;
    } else if (!running_thread_info_) {
        current_thread_ = nullptr;
    } else {
        // The processor goes back to the thread that ran before: the nearest
        // earlier running record, going round the ring, which ends at the
        // remembered record itself when no other thread ran. The running
        // records are kept in order, so that is the one before the
        // remembered one, or else the newest; walking the ring past every
        // other record made a long trace of state changes quadratic.
        const std::vector<TDFThreadInfoList::Node*>& running = indexes_->running_infos_;
        size_t& index = indexes_->running_index_;
        index = index > 0 ? index - 1 : running.size() - 1;
        running_thread_info_ = running[index];
        current_thread_ = running_thread_info_->value->thread_;
    }
}

TDFObject* TDF::readNT(char*, bool*)
{
    if (on_trace_end_)
        on_trace_end_(*this);
    reset(true);
    TDFNewTrace* newTrace = make(&TDFFactory::newTDFNewTrace);
    appendObject(newTrace);
    return newTrace;
}

TDFObject* TDF::readDA(char*, bool* modelChanged)
{
    TDFInstanceDeleteAll* deletion = make(&TDFFactory::newTDFInstanceDeleteAll);
    deletion->style_ = takeStyle(*this);
    stampTime(*this, deletion);

    // Sweep the instances still living since the last sweep or new trace,
    // newest first, so that prepending leaves the list oldest first.
    TDFInstanceList* swept = new TDFInstanceList(owned_list_nodes_);
    deletion->instances_ = swept;
    TDFObjectList::Node* last = objects_.last();
    for (TDFObjectList::Node* node = last; node; node = node->prev == last ? nullptr : node->prev) {
        TDFObject* object = node->value;
        if (object->toInstanceDeleteAll() || object->type_ == TDF_NEW_TRACE)
            break;
        TDFInstance* instance = object->toInstance();
        if (instance && !instance->deleter_) {
            instance->deleter_ = deletion;
            swept->prepend(instance);
        }
    }

    current_instance_ = nullptr;
    dropPending(*this, PENDING_LINK | PENDING_NOTE | PENDING_GLYPH);
    appendObject(deletion);
    deletion->delete_node_ = deletes_.append(deletion);
    setChanged(modelChanged, true);
    return deletion;
}

TDFObject* TDF::readET(char*, bool* modelChanged)
{
    if (external_trigger_) {
        error(ET_TWICE);
        return nullptr;
    }
    external_trigger_ = make(&TDFFactory::newTDFExternalTrigger);
    fileTrigger(*this, external_trigger_);
    setChanged(modelChanged, true);
    return external_trigger_;
}

TDFObject* TDF::readGA(char*, bool* modelChanged)
{
    if (!external_trigger_) {
        error(GA_WITHOUT_ET);
        return nullptr;
    }
    if (trigger_start_) {
        error(GA_TWICE);
        return nullptr;
    }
    trigger_start_ = make(&TDFFactory::newTDFTriggerStart);
    trigger_start_->instance_ = current_instance_;
    fileTrigger(*this, trigger_start_);
    setChanged(modelChanged, true);
    return trigger_start_;
}

TDFObject* TDF::readGS(char*, bool* modelChanged)
{
    if (!external_trigger_) {
        error(GS_WITHOUT_ET);
        return nullptr;
    }
    if (trigger_stop_) {
        error(GS_TWICE);
        return nullptr;
    }
    if (!trigger_start_) {
        error(GS_BEFORE_GA);
        return nullptr;
    }
    trigger_stop_ = make(&TDFFactory::newTDFTriggerStop);
    trigger_stop_->instance_ = current_instance_;
    fileTrigger(*this, trigger_stop_);
    setChanged(modelChanged, true);
    return trigger_stop_;
}

void TDF::releaseThreads()
{
    made_threads_.forEach([](TDFThread* thread) { delete thread; });
    made_threads_.clear();
    current_thread_ = nullptr;
}
