// TDFWriter: the record sequence of each kind of trace object, and the objects' write overrides.
#include "tdfwrt.h"

#include "tcf.h"
#include "tdfwrt_fields.h"

namespace {

// Whether a static object can be named in a record: the reader resolves it
// in its block, which must be selectable.
bool resolvable(TDFDBObject* model) { return model && model->block_ && model->block_->tcf_link_; }

} // namespace

void TDFWriter::writeInstance(TDFInstance* instance)
{
    if (TDFMessage* creator = instance->creator_) {
        // The message writes itself only through its target.
        instance->creator_ = nullptr;
        creator->write(*this);
        instance->creator_ = creator;
    }
    // A binding read after other events, or after bindings of other
    // instances, is written after them (`writeObjects`).
    if (!instance->bound_after_ && (bound_among_others_.empty() || !bound_among_others_.contains(instance)))
        writeBinding(instance, firstModel(instance), true, true);
    // Neither its message nor a model made it: no record may name it.
    if (instances_by_id_.value(instance->id_) != instance)
        unwritten_.insert(instance);
}

void TDFWriter::writeModelChangment(TDFInstance* instance)
{
    writeBinding(instance, instance->model_, true, true);
}

TDFDBInstance* TDFWriter::firstModel(TDFInstance* instance)
{
    return instance->rebindings_ ? instance->rebindings_->first_model : instance->model_;
}

void TDFWriter::writeBinding(TDFInstance* instance, TDFDBInstance* model, bool first, bool link)
{
    if (!resolvable(model))
        return;
    // A binding again takes the pending link (the instance keeps the last
    // one's), and neither style nor time.
    if (first)
        writeContext(instance);
    else if (link)
        writeLink(instance);
    selectBlock(model->block_);
    begin("NI", model->id_, instance->id_);
    if (instance->named_ && !instance->name().isNull())
        fieldText(instance->name());
    end();
    current_instance_ = instance;
    instances_by_id_.insert(instance->id_, instance);
}

void TDFWriter::writeMessage(TDFMessage* message)
{
    if (message->to_ && message->to_->creator_ == message)
        return;
    if (!resolvable(message->model_))
        return;
    changeInstance(message->from_);
    writeAnnotation(message, true, true);
    // A message opened by a call takes its style at the call.
    writeContext(message, !message->call_);
    writeHeapSize(message);
    selectBlock(message->model_->block_);
    // The reader takes the living instance with the target's id, or makes
    // one: the id itself names the target, even one not written yet.
    begin("ME", message->model_->id_, message->to_ ? message->to_->id_ : 0);
    if (message->call_)
        fieldDecimal(message->call_->call_id_);
    if (!message->name().isNull())
        fieldText(message->name());
    end();
    current_instance_ = message->to_;
    if (message->to_)
        instances_by_id_.insert(message->to_->id_, message->to_);
}

void TDFWriter::writeMessageCall(TDFMessageCall* call)
{
    TDFMessage* message = call->message_;
    if (!message || !resolvable(message->model_))
        return;
    // Without a sender field, or with 0, the reader takes the current
    // instance as sender: a call from the world needs no instance current.
    if (!message->from_)
        changeInstance(nullptr);
    writeStyle(message);
    writeTime(call);
    writeHeapSize(call);
    selectBlock(message->model_->block_);
    begin("MC");
    fieldDecimal(call->call_id_);
    fieldDecimal(message->model_->id_);
    if (message->from_ != current_instance_)
        fieldInstance(message->from_);
    end();
}

void TDFWriter::writeMessageReturn(TDFMessageReturn* ret)
{
    TDFMessage* message = ret->message_;
    if (!message || !resolvable(message->model_))
        return;
    // A return takes a pending glyph; the reader drops a pending note.
    writeAnnotation(ret, false, true);
    writeContext(ret);
    writeHeapSize(ret);
    selectBlock(message->model_->block_);
    begin("MR", message->model_->id_);
    end();
    current_instance_ = message->from_;
}

void TDFWriter::writeInstanceDelete(TDFInstanceDelete* deletion)
{
    // Under another instance's id the record would delete that one.
    if (!deletion->instance_ || !nameable(deletion->instance_))
        return;
    TDFMessageReturn* ret = deletion->return_;
    TDFDBMessage* destructor = ret && ret->message_ ? ret->message_->model_ : nullptr;
    if (!resolvable(destructor))
        destructor = nullptr;
    // A deletion takes the pending note and link, but not a pending glyph.
    writeAnnotation(deletion, true, false);
    writeContext(deletion);
    if (destructor)
        selectBlock(destructor->block_);
    begin("DI", deletion->instance_->id_);
    if (destructor)
        fieldDecimal(destructor->id_);
    end();
    deleted_.insert(deletion->instance_);
    if (deletion->instance_ == current_instance_)
        current_instance_ = nullptr;
}

void TDFWriter::writeInstanceDeleteAll(TDFInstanceDeleteAll* deletion)
{
    writeStyle(deletion);
    writeTime(deletion);
    begin("DA");
    end();
    if (deletion->instances_)
        deletion->instances_->forEach([this](TDFInstance* instance) {
            if (!unwritten_.contains(instance))
                deleted_.insert(instance);
        });
    current_instance_ = nullptr;
}

void TDFWriter::attachToOwner(TDFObject* owner)
{
    // "CI" attaches the pending annotation to its instance, even to the one
    // already current.
    TDFInstance* instance = owner ? owner->toInstance() : nullptr;
    begin("CI");
    if (nameable(instance))
        fieldInstance(instance);
    else if (instance != current_instance_)
        fieldInstance(instance = nullptr);
    // Otherwise a bare "CI": it attaches to the current instance, which its
    // id no longer names.
    end();
    current_instance_ = instance;
}

void TDFWriter::writeNoteObject(TDFNote* note)
{
    if ((note->owner_ && !note->owner_->toInstance()) || !hasTextField(note))
        return;
    writeNote(note);
    attachToOwner(note->owner_);
}

void TDFWriter::writeGlyphObject(TDFGlyph* glyph)
{
    if ((glyph->owner_ && !glyph->owner_->toInstance()) || !glyphWritable(glyph))
        return;
    writeGlyph(glyph);
    attachToOwner(glyph->owner_);
}

bool TDFWriter::beginTextRecord(const char* opcode, TDFTextObject* o)
{
    if (!hasTextField(o))
        return false;
    if (o->text_)
        selectBlock(o->text_->block_);
    writeContext(o);
    begin(opcode);
    textField(o);
    return true;
}

void TDFWriter::writeSynchronisation(TDFSynchronisation* synchronisation)
{
    // The reader makes no synchronisation of an empty list.
    if (!synchronisation->participants_ || synchronisation->participants_->isEmpty())
        return;
    // "SY" refuses an instance already deleted; "SA" took it because its
    // deletion lies after the current time, and takes it again.
    if (holdsDeletedInstance(synchronisation)) {
        if (beginTextRecord("SA", synchronisation))
            end();
        return;
    }
    if (!beginTextRecord("SY", synchronisation))
        return;
    synchronisation->participants_->forEach([this](TDFInstance* instance) {
        if (nameable(instance))
            fieldHexa(participantId(instance));
    });
    end();
}

bool TDFWriter::holdsDeletedInstance(TDFSynchronisation* synchronisation) const
{
    return !deleted_.empty() && synchronisation->participants_->findFirst([this](TDFInstance* instance) {
        return instance && deleted_.contains(instance);
    }) != nullptr;
}

void TDFWriter::writeAction(TDFAction* action)
{
    // "AC" reads an empty name as none and goes on to a static text id;
    // an action block keeps the empty name.
    const bool block = !action->text_ && action->name().isEmpty();
    if (!beginTextRecord(block ? "BA" : "AC", action))
        return;
    fieldInstance(action->instance_);
    end();
    if (block) {
        begin("EA");
        end();
    }
}

void TDFWriter::writeLoopStart(TDFLoopStart* start)
{
    writeContext(start);
    // The reader names a loop only while a block is current; a bare "SF"
    // leaves none current.
    if (!start->name_.isNull()) {
        ensureBlock(nullptr);
    } else if (current_block_) {
        begin("SF");
        end();
        current_block_ = nullptr;
    }
    changeInstance(start->instance_);
    begin("LS");
    fieldDecimal(start->iterations_);
    end();
}

void TDFWriter::writeLoopEnd(TDFLoopEnd* loopEnd)
{
    writeContext(loopEnd);
    changeInstance(loopEnd->instance_);
    begin("LE");
    end();
}

void TDFWriter::writeThreadInfo(TDFThreadInfo* info)
{
    // Thread states are looked up in the current block's configuration.
    if (!info->thread_ || !ensureBlock(nullptr))
        return;
    writeTime(info);
    begin("TI", info->thread_->num_, info->state_id_);
    fieldHexa(info->priority_);
    if (!info->thread_->name_.isNull())
        fieldText(info->thread_->name_);
    end();
}

void TDFWriter::writeNewTrace(TDFNewTrace*)
{
    begin("NT");
    end();
    // The reader's reset forgets its trace ids, block, instance and heap size.
    forgetBlocks();
    instances_by_id_.clear();
    unwritten_.clear();
    deleted_.clear();
    current_instance_ = nullptr;
    heap_size_ = 0;
}

void TDFWriter::writeExternalTrigger(TDFExternalTrigger* trigger)
{
    writeTime(trigger);
    begin("ET");
    end();
}

void TDFWriter::writeTrigger(const char* opcode, TDFObject* trigger, TDFInstance* instance)
{
    writeTime(trigger);
    // The reader gives the trigger the current instance.
    changeInstance(instance);
    begin(opcode);
    end();
}

void TDFWriter::writeTriggerStart(TDFTriggerStart* trigger)
{
    writeTrigger("GA", trigger, trigger->instance_);
}

void TDFWriter::writeTriggerStop(TDFTriggerStop* trigger) { writeTrigger("GS", trigger, trigger->instance_); }

// Each object writes itself through the sequence of its kind.

void TDFInstance::write(TDFWriter& writer) { writer.writeInstance(this); }
void TDFInstance::writeModelChangment(TDFWriter& writer) { writer.writeModelChangment(this); }
void TDFMessage::write(TDFWriter& writer) { writer.writeMessage(this); }
void TDFMessageCall::write(TDFWriter& writer) { writer.writeMessageCall(this); }
void TDFMessageReturn::write(TDFWriter& writer) { writer.writeMessageReturn(this); }
void TDFInstanceDelete::write(TDFWriter& writer) { writer.writeInstanceDelete(this); }
void TDFInstanceDeleteAll::write(TDFWriter& writer) { writer.writeInstanceDeleteAll(this); }
void TDFNote::write(TDFWriter& writer) { writer.writeNoteObject(this); }
void TDFGlyph::write(TDFWriter& writer) { writer.writeGlyphObject(this); }
void TDFSynchronisation::write(TDFWriter& writer) { writer.writeSynchronisation(this); }
void TDFAction::write(TDFWriter& writer) { writer.writeAction(this); }
void TDFLoopStart::write(TDFWriter& writer) { writer.writeLoopStart(this); }
void TDFLoopEnd::write(TDFWriter& writer) { writer.writeLoopEnd(this); }
void TDFThreadInfo::write(TDFWriter& writer) { writer.writeThreadInfo(this); }
void TDFNewTrace::write(TDFWriter& writer) { writer.writeNewTrace(this); }
void TDFExternalTrigger::write(TDFWriter& writer) { writer.writeExternalTrigger(this); }
void TDFTriggerStart::write(TDFWriter& writer) { writer.writeTriggerStart(this); }
void TDFTriggerStop::write(TDFWriter& writer) { writer.writeTriggerStop(this); }
