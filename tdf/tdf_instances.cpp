// Instance and message records: NI, CI, DI, MC, ME and MR.
#include "tdf.h"

#include "tdf_indexes.h"
#include "tdf_records.h"
#include "tdfdelete.h"
#include "tdffactory.h"
#include "tdfmessage.h"

#include <algorithm>

using namespace tdfrecords;

namespace {

// Diagnostics of these records, all in context "Error".
const char CANT_RETRIEVE_STATIC_INSTANCE[] = QT_TRANSLATE_NOOP("Error", "can't retrieve static instance.");
const char CANT_RETRIEVE_INSTANCE_CI[] = QT_TRANSLATE_NOOP("Error", "can't retrieve dynamic instance (CI)");
const char CANT_READ_INSTANCE_ID[] = QT_TRANSLATE_NOOP("Error", "can't read instance id.");
const char CANT_RETRIEVE_INSTANCE_DI[] = QT_TRANSLATE_NOOP("Error", "can't retrieve dynamic instance.");
const char CANT_READ_CALL_ID[] = QT_TRANSLATE_NOOP("Error", "can't read message call identifier.");
const char CANT_READ_CALL_STATIC_ID[] = QT_TRANSLATE_NOOP("Error", "can't read static id of message call.");
const char CALL_WITHOUT_BLOCK[] = QT_TRANSLATE_NOOP("Error", "message call with out definition block.");
const CommentedText CALL_MODEL_UNKNOWN = QT_TRANSLATE_NOOP3(
    "Error", "message call id (%1) doesn't match any one in current definition block.", "%1 is a number");
const char CANT_RETRIEVE_SENDER[] = QT_TRANSLATE_NOOP("Error", "can't retrieve instance.");
const char MESSAGE_WITHOUT_BLOCK[] = QT_TRANSLATE_NOOP("Error", "no definition block while reading message");
const char CANT_READ_MESSAGE_STATIC_ID[] = QT_TRANSLATE_NOOP("Error", "can't read static id of message\n");
const char CANT_READ_TARGET_ID[] = QT_TRANSLATE_NOOP("Error", "can't read instance id of message target\n");
const char CANT_READ_MESSAGE_NAME[] = QT_TRANSLATE_NOOP("Error", "can't read message name");
const char COMPLETION_ON_COMPLETE[] = QT_TRANSLATE_NOOP("Error", "message completion on a complete message.");
const char COMPLETION_WITHOUT_MODEL[] = QT_TRANSLATE_NOOP("Error", "message completion without model.");
const char COMPLETION_MODEL_MISMATCH[]
    = QT_TRANSLATE_NOOP("Error", "message completion model doesn't match call model.");
const char COMPLETION_WITHOUT_CALL[] = QT_TRANSLATE_NOOP("Error", "message completion without message call");
const CommentedText MESSAGE_MODEL_UNKNOWN = QT_TRANSLATE_NOOP3(
    "Error", "message %1 doesn't match any model in definition block.", "%1 is a number");
const char RETURN_WITHOUT_MESSAGE[]
    = QT_TRANSLATE_NOOP("Error", "can't found corresponding message for return.");

// Makes a new instance with `id` that shadows `previous` (a destroyed
// instance with that id, or null) and files it in the object list, the
// instance table and the instance list.
TDFInstance* makeInstance(TDF& reader, unsigned long id, TDFInstance* previous)
{
    TDFInstance* instance = reader.make(&TDFFactory::newTDFInstance);
    // Its activation record goes where it lies, dropped with it.
    instance->activation_region_ = reader.regionHolding(instance);
    instance->id_ = id;
    instance->previous_ = previous;
    reader.appendObject(instance);
    reader.instance_hash_.insert(instance);
    instance->instance_node_ = reader.instances_.append(instance);
    return instance;
}

// The outcome of matching a message record against the open calls.
enum class CallMatch { Found, Failed };

// Reports `text` (context "Error") `count` times, as long as reports are
// shown: past the error limit nothing is built.
void reportRepeated(TDF& reader, const char* text, size_t count)
{
    if (!reader.reporting())
        return;
    const QString message = errorText(text);
    for (size_t n = 0; n < count && reader.reporting(); ++n)
        reader.error(message);
}

// Finds, newest first among `withId` (the calls with the record's call id,
// or null), the open call whose message has the static id `staticId`, and
// marks that message complete. Every unsuitable call met on the way is
// reported; after such a report the match found is still marked complete
// but the record fails. The complete calls above an open one are passed in
// one step, reported one by one while reports are shown; once reports are
// no longer shown, the walk goes straight to the match.
CallMatch completeCall(TDF& reader, TDFCallsWithId* withId, unsigned long staticId, TDFMessage** message)
{
    bool failed = false;
    *message = nullptr;
    size_t position = withId ? withId->size() : 0;
    while (position > 0) {
        if (!reader.reporting()) {
            // What the walk would pass is reported no more: only whether it
            // would pass anything matters. The match lies below `position`.
            const size_t match = withId->newestOpenWithModel(staticId);
            if (match == 0)
                return CallMatch::Failed;
            withId->at(match)->message_->call_pending_ = false;
            withId->complete(match);
            if (failed || match != withId->size())
                return CallMatch::Failed;
            *message = withId->at(match)->message_;
            return CallMatch::Found;
        }
        const size_t open = withId->newestOpen(position);
        if (open < position) {
            reportRepeated(reader, COMPLETION_ON_COMPLETE, position - open);
            failed = true;
        }
        if (open == 0)
            break;
        TDFMessage* candidate = withId->at(open)->message_;
        if (!candidate->model_) {
            reader.error(COMPLETION_WITHOUT_MODEL);
            failed = true;
        } else if (candidate->model_->id_ != staticId) {
            reader.error(COMPLETION_MODEL_MISMATCH);
            failed = true;
        } else {
            candidate->call_pending_ = false;
            withId->complete(open);
            if (failed)
                return CallMatch::Failed;
            *message = candidate;
            return CallMatch::Found;
        }
        position = open - 1;
    }
    if (!failed)
        reader.error(COMPLETION_WITHOUT_CALL);
    return CallMatch::Failed;
}

// The living instance with `id`, or a new modeless one in its place; the
// world (null) for id 0. `*created` tells whether an instance was made.
TDFInstance* messageTarget(TDF& reader, unsigned long id, bool* created)
{
    *created = false;
    if (id == 0)
        return nullptr;
    TDFInstance* found = reader.instance_hash_.search(id);
    if (found && !found->deleter_)
        return found;
    TDFInstance* instance = makeInstance(reader, id, found);
    instance->setModeless(&reader);
    // Reached by a message before being declared: it exists from now on,
    // but takes no time of its own.
    instance->time_ = reader.time_;
    *created = true;
    return instance;
}

// Counts the static message of `message` among those the trace has met and
// gives the message its count.
void countModel(TDF& reader, TDFMessage* message, unsigned long staticId)
{
    TDFDBMessage* model = reader.current_block_->getMessageFromId(staticId);
    message->model_ = model;
    if (!model) {
        reader.error(MESSAGE_MODEL_UNKNOWN, staticId);
    } else if (!model->seen_) {
        model->seen_ = true;
        ++reader.seen_message_count_;
    }
    message->model_count_ = reader.seen_message_count_;
}

// Takes the pending thread-state record, if any, for a message or return.
TDFThreadInfoList::Node* takePendingThreadInfo(TDF& reader)
{
    return std::exchange(reader.pending_thread_info_, nullptr);
}

// Gives the pending note and glyph, which are used up, to a message the
// caller appended, and files them after it.
void attachAnnotations(TDF& reader, TDFMessage* message)
{
    if (TDFNote* note = takeNote(reader)) {
        message->setNote(note);
        appendAnnotation(reader, note);
    }
    if (TDFGlyph* glyph = takeGlyph(reader)) {
        message->setGlyph(glyph);
        appendAnnotation(reader, glyph);
    }
}

} // namespace

TDFObject* TDF::readNI(char* fields, bool* modelChanged, TDF::ModelChangment* changment)
{
    current_instance_ = nullptr;
    char* cursor = fields;
    unsigned long staticId = 0;
    unsigned long id = 0;
    QString name;
    if (!readNumber(&cursor, &staticId) || !readNumber(&cursor, &id) || !readString(&cursor, name, true)
        || !current_block_)
        return nullptr;

    TDFInstance* found = instance_hash_.search(id);
    current_instance_ = found;
    TDFDBInstance* model = current_block_->getInstanceFromId(staticId);
    if (!model) {
        error(CANT_RETRIEVE_STATIC_INSTANCE);
        return nullptr;
    }

    // The style goes only to an instance that takes the record's name; it
    // is used up all the same.
    Style* style = takeStyle(*this);
    bool created = false;
    bool gotFirstModel = false;
    ModelChangment change = NewInstanceModel;
    if (!found || found->deleter_) {
        current_instance_ = makeInstance(*this, id, found);
        current_instance_->setName(name);
        current_instance_->style_ = style;
        created = true;
    } else if (!found->model_) {
        found->setName(name);
        found->style_ = style;
        gotFirstModel = true;
        TDFObject* last = objects_.head ? objects_.last()->value : nullptr;
        if (found->creator_ && last != found->creator_)
            found->bound_after_ = last;
        found->bound_order_ = indexes_->late_bindings_read_++;
    } else {
        change = InstanceModelChanged;
        if (!found->rebindings_)
            found->rebindings_.reset(new TDFInstance::Rebindings { found->model_, {} });
        found->rebindings_->later.push_back(
            { objects_.last()->value, model, indexes_->late_bindings_read_++ });
    }
    if (changment)
        *changment = change;

    TDFInstance* instance = current_instance_;
    instance->setModel(model, this);
    instance->link_ = takeLink(*this);
    if (change == NewInstanceModel)
        stampTime(*this, instance);
    // Now that it has a model, the message that made it counts as the
    // incoming call that keeps it active.
    if (gotFirstModel && activation_ && instance->creator_)
        instance->computeActivation(instance->creator_, true);
    setChanged(modelChanged, created);
    return instance;
}

TDFObject* TDF::readCI(char* fields, bool* modelChanged)
{
    char* cursor = fields;
    unsigned long id = 0;
    if (readNumber(&cursor, &id)) {
        current_instance_ = id ? instance_hash_.search(id) : nullptr;
        if (id && !current_instance_) {
            error(CANT_RETRIEVE_INSTANCE_CI);
            dropPending(*this, PENDING_NOTE | PENDING_GLYPH);
            return nullptr;
        }
    }

    // The note, or else the glyph: "NO" and "GL" never leave both pending.
    TDFObject* annotation = nullptr;
    if (TDFNote* note = takeNote(*this))
        annotation = giveToCurrentInstance(*this, note);
    else if (TDFGlyph* glyph = takeGlyph(*this))
        annotation = giveToCurrentInstance(*this, glyph);
    if (annotation)
        setChanged(modelChanged, true);
    return annotation;
}

TDFObject* TDF::readDI(char* fields, bool* modelChanged)
{
    char* cursor = fields;
    unsigned long id = 0;
    if (!readNumber(&cursor, &id)) {
        error(CANT_READ_INSTANCE_ID);
        return nullptr;
    }
    TDFInstance* instance = instance_hash_.search(id);
    if (!instance) {
        error(CANT_RETRIEVE_INSTANCE_DI);
        return nullptr;
    }

    // The return of the destructor call, when the record names its message:
    // the newest one that no deletion claims yet.
    TDFMessageReturn* destructorReturn = nullptr;
    unsigned long staticId = 0;
    if (readNumber(&cursor, &staticId)) {
        if (std::deque<TDFMessageReturn*>* returns = indexes_->returnsOfModel(staticId, returns_)) {
            // Only the newest unclaimed return is ever claimed, so the claimed
            // ones gather at the end.
            while (!returns->empty() && returns->back()->instance_delete_)
                returns->pop_back();
            if (!returns->empty())
                destructorReturn = returns->back();
        }
    }

    if (instance == current_instance_)
        current_instance_ = nullptr;

    TDFInstanceDelete* deletion = make(&TDFFactory::newTDFInstanceDelete);
    deletion->instance_ = instance;
    // The note stays out of the object list and the note list; the reader
    // still frees it with the trace (releaseUnlistedObjects).
    deletion->setNote(takeNote(*this));
    takeStyleAndLink(*this, deletion);
    // A second deletion may bring an instance that "SA" took for dead back
    // to life before its new time.
    if (instance->deleter_)
        indexes_->sync_stale_ = true;
    instance->deleter_ = deletion;
    deletion->return_ = destructorReturn;
    if (destructorReturn) {
        destructorReturn->instance_delete_ = deletion;
        deletion->time_ = destructorReturn->time_;
    } else {
        stampTime(*this, deletion);
    }
    appendObject(deletion);
    deletion->delete_node_ = deletes_.append(deletion);
    setChanged(modelChanged, true);
    return deletion;
}

TDFObject* TDF::readMC(char* fields, bool* modelChanged)
{
    char* cursor = fields;
    unsigned long callId = 0;
    unsigned long staticId = 0;
    if (!readNumber(&cursor, &callId)) {
        error(CANT_READ_CALL_ID);
        return nullptr;
    }
    if (!readNumber(&cursor, &staticId)) {
        error(CANT_READ_CALL_STATIC_ID);
        return nullptr;
    }
    if (!current_block_) {
        error(CALL_WITHOUT_BLOCK);
        return nullptr;
    }
    TDFDBMessage* model = current_block_->getMessageFromId(staticId);
    if (!model) {
        error(CALL_MODEL_UNKNOWN, staticId);
        return nullptr;
    }
    TDFInstance* sender = current_instance_;
    unsigned long senderId = 0;
    if (readNumber(&cursor, &senderId) && senderId != 0) {
        sender = instance_hash_.search(senderId);
        if (!sender) {
            error(CANT_RETRIEVE_SENDER);
            return nullptr;
        }
    }

    // The message enters the object list only when an "ME" completes it;
    // until then the call holds it (releaseUnlistedObjects frees it if none does).
    TDFMessage* message = make(&TDFFactory::newTDFMessage);
    message->from_ = sender;
    message->model_ = model;
    // The link and the annotations wait for the "ME" that completes it.
    message->style_ = takeStyle(*this);
    TDFMessageCall* call = make(&TDFFactory::newTDFMessageCall);
    call->call_id_ = callId;
    call->message_ = message;
    message->call_ = call;
    message->call_pending_ = true;

    appendObject(call);
    call->call_node_ = calls_.append(call);
    indexes_->calls_by_id_[callId].append(call);
    stampTime(*this, call);
    call->heap_size_ = heap_size_;
    setChanged(modelChanged, true);
    return call;
}

TDFObject* TDF::readME(char* fields, bool* modelChanged)
{
    if (!current_block_) {
        error(MESSAGE_WITHOUT_BLOCK);
        return nullptr;
    }
    char* cursor = fields;
    unsigned long staticId = 0;
    unsigned long targetId = 0;
    unsigned long callId = 0;
    QString name;
    if (!readNumber(&cursor, &staticId)) {
        error(CANT_READ_MESSAGE_STATIC_ID);
        return nullptr;
    }
    readWhite(&cursor);
    if (!readNumber(&cursor, &targetId)) {
        error(CANT_READ_TARGET_ID);
        return nullptr;
    }
    readWhite(&cursor);
    const bool completes = readNumber(&cursor, &callId);
    readWhite(&cursor);
    if (!readString(&cursor, name, true)) {
        error(CANT_READ_MESSAGE_NAME);
        return nullptr;
    }

    TDFMessage* message = nullptr;
    // Only the calls with that id, not the whole call list, are looked at.
    if (completes
        && completeCall(*this, indexes_->callsWithId(callId), staticId, &message) == CallMatch::Failed)
        return nullptr;

    bool targetCreated = false;
    TDFInstance* target = messageTarget(*this, targetId, &targetCreated);
    // A completed call keeps the style its "MC" gave; the pending one is used
    // up all the same.
    Style* style = takeStyle(*this);
    if (!message) {
        message = make(&TDFFactory::newTDFMessage);
        message->from_ = current_instance_;
        message->style_ = style;
    }
    message->to_ = target;
    message->setName(name);

    appendObject(message);
    message->message_node_ = messages_.append(message);
    pending_returns_.append(message);
    if (targetCreated)
        target->creator_ = message;
    if (activation_) {
        if (message->from_)
            message->from_->computeActivation(message, false);
        if (target)
            target->computeActivation(message, true);
    }

    message->link_ = takeLink(*this);
    stampTime(*this, message);
    message->heap_size_ = heap_size_;
    message->thread_ = current_thread_;
    message->thread_info_ = takePendingThreadInfo(*this);
    attachAnnotations(*this, message);
    current_instance_ = target;

    // Reported after the message is made: it stands in the trace all the same.
    countModel(*this, message, staticId);
    setChanged(modelChanged, true);
    return message;
}

TDFObject* TDF::readMR(char* fields, bool* modelChanged)
{
    char* cursor = fields;
    unsigned long staticId = 0;
    const bool anyModel = !readNumber(&cursor, &staticId);

    TDFMessage* message = nullptr;
    TDFMessageList::Node* waiting = pending_returns_.findLast([&](TDFMessage* candidate) {
        return candidate->model_ && (anyModel || candidate->model_->id_ == staticId)
            && candidate->thread_ == current_thread_ && candidate->model_->block_ == current_block_
            && !candidate->return_;
    });

    TDFMessageReturn* ret = nullptr;
    if (waiting) {
        message = waiting->value;
        pending_returns_.unlink(waiting);
        ret = make(&TDFFactory::newTDFMessageReturn);
        ret->message_ = message;
        takeStyleAndLink(*this, ret);
        appendObject(ret);
        ret->return_node_ = returns_.append(ret);
        indexes_->addReturn(ret);
        stampTime(*this, ret);
        ret->heap_size_ = heap_size_;
        ret->thread_info_ = takePendingThreadInfo(*this);
        message->return_ = ret;
        if (activation_) {
            if (message->to_)
                message->to_->computeActivation(ret, false);
            if (message->from_)
                message->from_->computeActivation(ret, true);
        }
        current_instance_ = message->from_;
    }

    // A glyph is filed even when nothing was answered (then it has no owner);
    // a note cannot annotate a return, and a style and link that no return
    // took apply to nothing: all three are dropped.
    if (TDFGlyph* glyph = takeGlyph(*this)) {
        if (ret)
            ret->setGlyph(glyph);
        appendAnnotation(*this, glyph);
    }
    dropPending(*this, PENDING_STYLE | PENDING_LINK | PENDING_NOTE);

    if (!ret) {
        error(RETURN_WITHOUT_MESSAGE);
        return nullptr;
    }
    setChanged(modelChanged, true);
    return ret;
}

std::deque<TDFMessageReturn*>* TDFReaderIndexes::returnsOfModel(
    unsigned long staticId, const TDFMessageReturnList& returns)
{
    const bool indexed = all_models_indexed_
        || std::find(indexed_models_.begin(), indexed_models_.end(), staticId) != indexed_models_.end();
    if (!indexed && indexed_models_.size() < FEW_MODELS) {
        std::deque<TDFMessageReturn*>& ofModel = returns_by_model_[staticId];
        returns.forEach([&ofModel, staticId](TDFMessageReturn* ret) {
            if (ret->message_->model_->id_ == staticId)
                ofModel.push_back(ret);
        });
        indexed_models_.push_back(staticId);
    } else if (!indexed) {
        // Many static ids looked for: every return is filed, once.
        returns_by_model_.clear();
        returns.forEach([this](TDFMessageReturn* ret) { indexReturn(ret); });
        indexed_models_.clear();
        all_models_indexed_ = true;
    }
    auto found = returns_by_model_.find(staticId);
    return found == returns_by_model_.end() ? nullptr : &found->second;
}

void TDFReaderIndexes::indexReturn(TDFMessageReturn* ret)
{
    returns_by_model_[ret->message_->model_->id_].push_back(ret);
}

void TDF::releaseUnlistedObjects()
{
    // A note attached by "DI" and a message whose call no "ME" completed
    // (or whose completion failed) never reach the object list, so the sweep
    // over that list would miss them.
    deletes_.forEachFetchingAhead([](TDFInstanceDeleteAbstract* deletion) {
        TDFInstanceDelete* single = deletion->toInstanceDelete();
        if (single && single->note_ && !single->note_->object_node_)
            delete single->note_;
    });
    calls_.forEachFetchingAhead([](TDFMessageCall* call) {
        if (call->message_ && !call->message_->object_node_)
            delete call->message_;
    });
}
