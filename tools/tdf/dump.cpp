// tdf dump: describing blocks, static objects and every kind of trace object.
#include "dump.h"

#include "dumprecord.h"
#include "objectkind.h"
#include "style.h"
#include "tcf.h"
#include "tdf.h"
#include "tdfmodel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

// Builds a dump in two stages. addTrace() turns the objects of the current trace into records
// while the reader still holds them, and keeps them as text or JSON. text() and json() later
// describe the definition blocks and put the kept traces after them. References rest on two
// tables: index_ gives an object's position and is rebuilt for each trace, while block_numbers_
// gives a block's number and is brought up to date by numberBlocks() before any reference is
// written.
void addStyle(DumpRecord& record, Style* style)
{
    if (style)
        record.addSigned("style", style->id());
    else
        record.addNull("style");
}

// The list is a ring, entered at the node before the head and followed backwards. With C as the
// newest and head, head->prev is A, then come B and C, and the next step is back at A, which ends
// the loop. `f` must not remove the node it is given, because its prev is read afterwards.
template <class T, class F> void forEachOldestFirst(const List<T>& list, F f)
{
    // An empty list has no head, and the loop below visits a node before it tests anything.
    if (!list.head)
        return;
    typename List<T>::Node* node = list.head->prev;
    do {
        f(node->value);
        node = node->prev;
    } while (node != list.head->prev);
}

} // namespace

// Must run before blockRef() or describeBlock(), which only look numbers up. An unchanged count is
// taken to mean that no block arrived, which spares the walk for most traces of one configuration.
void ModelDump::numberBlocks(TDF& reader)
{
    // Blocks are numbered oldest first, so numbers stay put as newer blocks arrive.
    if (block_numbers_.size() == reader.definition_blocks_.count)
        return;
    // Numbering starts again from 0: with A and B known and C new, A and B get 0 and 1 as before
    // and C gets 2. References in traces already kept therefore stay right.
    block_numbers_.clear();
    int number = 0;
    forEachOldestFirst(reader.definition_blocks_, [&](TDFDefinitionBlock* block) {
        if (block)
            block_numbers_.insert(block, number++);
    });
}

// Gives -1 both for a null pointer and for an object that is not in the current trace's list.
// addRef() then shows "-" in text and null in JSON.
int ModelDump::indexOf(const TDFObject* object) const { return object ? index_.value(object, -1) : -1; }

// Names a static object by its block and its id within it: id 7 of block 2 is "2:7". A block
// without a number, a null one included, gives "?:7".
QString ModelDump::blockRef(TDFDefinitionBlock* block, unsigned long id)
{
    int number = block_numbers_.value(block, -1);
    return number < 0 ? QString("?:%1").arg(id) : QString("%1:%2").arg(number).arg(id);
}

// Call it while the reader still holds the trace's objects, since nothing can be looked up in them
// later. The kept records are plain text or JSON and hold no pointers to them.
void ModelDump::addTrace(TDF& reader)
{
    numberBlocks(reader);
    // Entries of the trace before would point to objects that are gone, and a new object could
    // reuse such an address.
    index_.clear();
    int index = 0;
    // A full pass comes before any object is described, because objects refer forwards too: a
    // message names its return, which stands later in the list.
    reader.objects_.forEach([&](TDFObject* object) { index_.insert(object, index++); });

    // Traces are numbered from 1, by the count of those kept so far, whereas objects are numbered
    // from 0.
    QString text = QString("trace %1\n").arg(trace_texts_.size() + 1);
    QJsonArray objects;
    // The same order as the index: an object's own number is its position.
    int position = 0;
    reader.objects_.forEach([&](TDFObject* object) {
        const int own = position++;
        DumpRecord record;
        record.addNumber("time", object->time_);
        record.addString("name", object->name());
        record.addString("link", object->link());
        addStyle(record, object->style());
        describeObject(object, record);
        const QString kind = objectKindName(object->type_);
        // Only the form asked for: a long trace in both took twice the time
        // and the memory.
        if (!as_json_) {
            // Kind and record go in with a single arg() call, so a "%1" inside a name or text is
            // not taken for a place marker.
            text += QString("#%1 %2 %3\n").arg(own).arg(kind, record.text());
            return;
        }
        QJsonObject json = record.json();
        // Index and kind stand at the head of the line in text form; in JSON they become two more
        // keys of the object.
        json["index"] = own;
        json["kind"] = kind;
        objects.append(json);
    });
    if (as_json_)
        trace_json_.append(objects);
    else
        trace_texts_ << text;
}

// Adds the fields that depend on the kind of object; addTrace() has already added the common ones.
// The first chain picks at most one kind. Text objects are handled after it on their own, and an
// attached note or glyph last, as objects of different kinds can carry one.
void ModelDump::describeObject(TDFObject* object, DumpRecord& record)
{
    // A missing list gives an empty one, while a null instance in a list becomes -1, which
    // addRefs() writes as "world".
    auto instanceRefs = [&](const List<TDFInstance*>* list) {
        QVector<int> refs;
        if (list)
            list->forEach([&](TDFInstance* instance) { refs << (instance ? indexOf(instance) : -1); });
        return refs;
    };
    if (TDFMessage* message = object->toMessage()) {
        record.addRef("from", indexOf(message->from_));
        record.addRef("to", indexOf(message->to_));
        if (message->model_)
            record.addWord("model", blockRef(message->model_->block_, message->model_->id_));
        else
            record.addNull("model");
        record.addRef("call", indexOf(message->call_));
        record.addRef("return", indexOf(message->return_));
        record.addSigned("model_count", message->model_count_);
        if (message->thread_)
            record.addNumber("thread", message->thread_->num_);
        else
            record.addNull("thread");
    } else if (TDFMessageCall* call = object->toMessageCall()) {
        record.addNumber("call_id", call->call_id_);
        record.addRef("message", indexOf(call->message_));
    } else if (TDFMessageReturn* ret = object->toMessageReturn()) {
        record.addRef("message", indexOf(ret->message_));
        record.addRef("delete", indexOf(ret->instance_delete_));
    } else if (TDFInstance* instance = object->toInstance()) {
        record.addNumber("id", instance->id_);
        if (instance->model_)
            record.addWord("model", blockRef(instance->model_->block_, instance->model_->id_));
        else
            record.addNull("model");
        record.addNumber("occurrence", instance->occurrence_);
        record.addBool("named", instance->named_);
        record.addRef("creator", indexOf(instance->creator_));
        record.addRef("previous", indexOf(instance->previous_));
        record.addRef("deleter", indexOf(instance->deleter_));
        record.addSigned("level", instance->activation_level_);
        QVector<int> activations;
        if (instance->activations_)
            for (int i = 0; i < instance->activations_->size; ++i)
                activations << indexOf(instance->activations_->data[i]);
        record.addRefs("activations", activations);
    } else if (TDFInstanceDelete* deletion = object->toInstanceDelete()) {
        record.addRef("instance", indexOf(deletion->instance_));
        record.addRef("return", indexOf(deletion->return_));
    } else if (TDFInstanceDeleteAll* all = object->toInstanceDeleteAll()) {
        record.addRefs("instances", instanceRefs(all->instances_));
    } else if (TDFLoopStart* start = object->toLoopStart()) {
        record.addString("loop_id", start->loop_id_);
        record.addNumber("iterations", start->iterations_);
        record.addSigned("sequence", start->sequence_);
        record.addRef("instance", indexOf(start->instance_));
        record.addRef("first", indexOf(start->first_object_));
        record.addRef("end", indexOf(start->loop_end_));
    } else if (TDFLoopEnd* end = object->toLoopEnd()) {
        record.addRef("start", indexOf(end->loop_start_));
        record.addRef("last", indexOf(end->last_object_));
        record.addRef("instance", indexOf(end->instance_));
    } else if (TDFThreadInfo* info = object->toThreadInfo()) {
        record.addNumber("state", info->state_id_);
        record.addNumber("priority", info->priority_);
        // Both keys are written either way, so a record of this kind has the same fields with or
        // without a thread.
        if (info->thread_) {
            record.addNumber("thread", info->thread_->num_);
            record.addSigned("colour", info->thread_->color_index_);
        } else {
            record.addNull("thread");
            record.addNull("colour");
        }
    } else if (TDFTriggerStart* trigger = object->toTriggerStart()) {
        record.addRef("instance", indexOf(trigger->instance_));
    } else if (TDFTriggerStop* trigger = object->toTriggerStop()) {
        record.addRef("instance", indexOf(trigger->instance_));
    }
    // Fields shared by text objects come first, then those of the particular kind. A missing text
    // or glyph kind leaves its key out instead of writing null.
    if (TDFTextObject* textObject = object->toTextObject()) {
        if (textObject->text_)
            record.addWord("text", blockRef(textObject->text_->block_, textObject->text_->id_));
        if (TDFNote* note = object->toNote())
            record.addRef("owner", indexOf(note->owner_));
        if (TDFGlyph* glyph = object->toGlyph()) {
            record.addRef("owner", indexOf(glyph->owner_));
            if (glyph->kind_)
                record.addSigned("glyph", glyph->kind_->id());
        }
        if (TDFAction* action = object->toAction())
            record.addRef("instance", indexOf(action->instance_));
        if (TDFSynchronisation* sync = object->toSynchronisation())
            record.addRefs("participants", instanceRefs(sync->participants_));
    }
    // A note attached by a deletion is in no list: show its text in place.
    if (object->note_) {
        // -1 means the note has no position in this trace, so its name is written as a quoted
        // string. A listed note is written as a reference such as "#12".
        int note = indexOf(object->note_);
        if (note >= 0)
            record.addRef("note", note);
        else
            record.addString("note", object->note_->name());
    }
    // The key appears only on objects that have a glyph, which keeps the other lines short.
    if (object->glyph_)
        record.addRef("glyph_ref", indexOf(object->glyph_));
}

// Writes the fields common to instances, messages and texts, and for an instance also its type and
// super instance. The super instance is given through blockRef(), as it may lie in another block
// than the object itself.
void ModelDump::describeStatic(TDFDBObject* object, DumpRecord& record)
{
    record.addNumber("id", object->id_);
    record.addString("name", object->name_);
    addStyle(record, object->style());
    record.addString("link", object->sourceLink());
    // The type is checked before the cast, because static_cast itself checks nothing.
    if (object->type_ == DB_INSTANCE) {
        TDFDBInstance* instance = static_cast<TDFDBInstance*>(object);
        // The null string for a missing type becomes a null field in addString(), which differs
        // from a type with an empty name.
        record.addString("type", instance->instance_type_ ? instance->instance_type_->name() : QString());
        if (instance->super_instance_)
            record.addWord(
                "super", blockRef(instance->super_instance_->block_, instance->super_instance_->id_));
        else
            record.addNull("super");
    }
}

// Describes the block itself, without its static objects, which describeBlocks() adds. The block
// shows -1 if it was not numbered beforehand.
void ModelDump::describeBlock(TDFDefinitionBlock* block, DumpRecord& record)
{
    record.addSigned("block", block_numbers_.value(block, -1));
    record.addString("tcf", block->tcf_link_ ? block->tcf_link_->name() : QString());
    QStringList ids;
    // The link is tested in the loop condition as well, so a block without one gets "[]".
    for (int i = 0; block->tcf_link_ && i < block->tcf_link_->idLength(); ++i)
        ids << QString::number(block->id(i));
    record.addWord("ids", "[" + ids.join(",") + "]");
    if (block->source_) {
        record.addString("source", block->source_->source_file_);
        record.addNumber("date", block->source_->date_);
        // Any source type other than XRD is shown as "txt".
        record.addWord("source_type", block->source_->type_ == TDFDBSource::XRD ? "xrd" : "txt");
    } else {
        record.addNull("source");
    }
    record.addSigned("messages", block->message_count_);
}

namespace {

// Pairs an object with the word for its kind. The object is only borrowed from the block, and the
// word is a string literal, so its pointer stays valid when copied into the records.
struct StaticEntry {
    const char* kind;
    TDFDBObject* object;
};

// The static objects of a block: instances and texts in definition order,
// messages (kept in a hash) by id.
std::vector<StaticEntry> staticEntries(TDFDefinitionBlock* block)
{
    std::vector<StaticEntry> entries;
    block->db_instances_.forEach([&](TDFDBInstance* i) { entries.push_back({ "instance", i }); });
    for (TDFDBMessage* message : block->messagesById())
        entries.push_back({ "message", message });
    block->db_texts_.forEach([&](TDFDBText* t) { entries.push_back({ "text", t }); });
    return entries;
}

} // namespace

// Serves both output forms, so text and JSON show the same blocks in the same order. The records
// passed to `visit` live only for that call; a visitor has to copy what it wants to keep.
void ModelDump::describeBlocks(TDF& reader, const BlockVisitor& visit)
{
    // Blocks may have arrived since the last addTrace(), or no trace may have been added at all.
    numberBlocks(reader);
    forEachOldestFirst(reader.definition_blocks_, [&](TDFDefinitionBlock* block) {
        DumpRecord record;
        describeBlock(block, record);
        std::vector<std::pair<const char*, DumpRecord>> statics;
        for (const StaticEntry& entry : staticEntries(block)) {
            // The record is created in place and then filled through back(). That reference is
            // used before the next emplace_back(), which may move the elements.
            statics.emplace_back(entry.kind, DumpRecord());
            describeStatic(entry.object, statics.back().second);
        }
        visit(record, statics);
    });
}

// The reader must still hold its definition blocks, for they are described only now. Repeated
// calls give the same result as long as neither the blocks nor the kept traces change.
QString ModelDump::text(TDF& reader)
{
    QString out;
    describeBlocks(reader, [&](const DumpRecord& block, const StaticRecords& statics) {
        out += block.text() + "\n";
        for (const auto& entry : statics)
            out += QString("  %1 %2\n").arg(entry.first, entry.second.text());
    });
    // The kept traces already end in line breaks, so they are joined with nothing between them.
    return out + trace_texts_.join(QString());
}

// Follows the same order as text(), but nests the static objects of a block under "statics" and
// gives each a "kind" key in place of the word at the start of its line.
QByteArray ModelDump::json(TDF& reader)
{
    QJsonArray blocks;
    describeBlocks(reader, [&](const DumpRecord& block, const StaticRecords& statics) {
        QJsonObject json = block.json();
        QJsonArray objects;
        for (const auto& entry : statics) {
            QJsonObject object = entry.second.json();
            object["kind"] = entry.first;
            objects.append(object);
        }
        json["statics"] = objects;
        blocks.append(json);
    });
    // Both keys are written even when empty, so a dump without traces still has a "traces" array.
    QJsonObject root;
    root["definition_blocks"] = blocks;
    root["traces"] = trace_json_;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
