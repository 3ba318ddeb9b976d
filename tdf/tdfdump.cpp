// TDFDump: describing definition blocks, static objects and every kind of trace object.
#include "tdfdump.h"

#include "style.h"
#include "tcf.h"
#include "tdf.h"
#include "tdfdumprecord.h"
#include "tdfmodel.h"

#include <algorithm>
#include <cstdint>

// Turns definition blocks, static objects and trace objects into the keyed fields of a record,
// with pointers replaced by numbers. A reference to a trace object becomes its place in the trace,
// which `indexOf` finds in the runs built by `indexObjects`; one to a static object becomes a
// block number, given by `numberBlocks`, and an id. Both tables must match the reader's present
// lists before anything is described, since the describing methods only look things up. They share
// these tables, but take the cache of recent runs as an argument so that each thread can bring its
// own.
QString tdfObjectKindName(int type)
{
    // A null name means the kind is left to the switch below.
    if (const char* name = strTDFObjectType(TDFObjectType(type)))
        return name;
    switch (type) {
    case TDF_INSTANCE_DELETE_ALL:
        return "instance_delete_all";
    case TDF_DEFINITION_BLOCK:
        return "definition_block";
    case TDF_NEW_TRACE:
        return "new_trace";
    case TDF_EXTERNAL_TRIGGER:
        return "external_trigger";
    }
    // Reached by values outside the enumeration too, as `type` is a plain int: 99 gives `kind_99`.
    return QString("kind_%1").arg(type);
}

namespace {

void addStyle(TDFDumpRecord& record, Style* style)
{
    // The key is added either way, so records with and without a style keep the same keys and can
    // share one layout in the formatter.
    if (style)
        record.addSigned("style", style->id());
    else
        record.addNull("style");
}

} // namespace

std::vector<TDFDefinitionBlock*> TDFDump::blocksOldestFirst(const TDF& reader)
{
    // The list runs from the newest block: walk it backwards.
    std::vector<TDFDefinitionBlock*> blocks;
    // The list is circular, so `prev` of the newest node is the oldest. With A newest, then B and
    // C, the walk goes C, B, A and stops when it is back at C. Testing at the end lets a lone
    // block, its own neighbour, be visited once.
    if (TDFDefinitionBlockList::Node* newest = reader.definition_blocks_.head) {
        TDFDefinitionBlockList::Node* node = newest->prev;
        do {
            if (node->value)
                blocks.push_back(node->value);
            node = node->prev;
        } while (node != newest->prev);
    }
    return blocks;
}

// An equal count is taken to mean the same blocks, so this is cheap to call again while no block
// has been added.
void TDFDump::numberBlocks(const TDF& reader)
{
    // Blocks are numbered oldest first, so numbers stay put as newer blocks arrive.
    if (block_numbers_.size() == reader.definition_blocks_.count)
        return;
    block_numbers_.clear();
    int number = 0;
    for (TDFDefinitionBlock* block : blocksOldestFirst(reader))
        block_numbers_.insert(block, number++);
}

// Has to run again whenever the object list changes, as the runs keep raw node addresses and list
// positions.
void TDFDump::indexObjects(const TDF& reader)
{
    // A list takes its nodes from blocks, in order: a run of nodes one
    // after another in memory holds objects one after another in the list.
    runs_.clear();
    const TDFObjectList::Node* head = reader.objects_.head;
    const TDFObjectList::Node* node = head;
    // The circular list leads back to its head, which ends the walk; the test of `index` lets the
    // head through the first time.
    for (int index = 0; node && (index == 0 || node != head); ++index, node = node->next) {
        // A node joins the last run only when it lies directly behind it. If nodes took 32 bytes,
        // a list at 1000, 1032 and 5000 would give one run of two from index 0 and one run of one
        // from index 2.
        if (runs_.empty()
            || address(node) != address(runs_.back().first) + runs_.back().count * sizeof(*node))
            runs_.push_back({ node, index, 0 });
        ++runs_.back().count;
    }
    // The runs were gathered in list order, but `indexOf` searches by address. Each run carries
    // its own starting index, so sorting loses no position.
    std::sort(runs_.begin(), runs_.end(),
        [](const NodeRun& a, const NodeRun& b) { return address(a.first) < address(b.first); });
}

// Updates `recent_runs_` although it is const, so threads formatting at the same time must use the
// overload with a cache of their own.
int TDFDump::indexOf(const TDFObject* object) const { return indexOf(object, recent_runs_); }

int TDFDump::indexOf(const TDFObject* object, RecentRuns& recent_runs) const
{
    if (!object || !object->object_node_)
        return -1;
    // Only the address of the node is used from here on; the node itself is not read.
    const uintptr_t node = address(object->object_node_);
    // One unsigned comparison checks both ends: for a node before the run the subtraction wraps
    // round to a huge number, which fails as well.
    auto within = [node](const NodeRun& run) {
        return node - address(run.first) < run.count * sizeof(TDFObjectList::Node);
    };
    // Objects mostly refer to objects near them, or to the instances made
    // early: the run found last for a node of the same page is mostly it.
    size_t& recent = recent_runs.of_page[(node >> RECENT_PAGE_BITS) % RECENT_PAGES];
    // The slot is only a guess: it starts at 0, may date from a trace with other runs, and is
    // shared by pages 1024 apart, such as 5 and 1029. It is therefore checked against the present
    // runs before use.
    if (recent >= runs_.size() || !within(runs_[recent])) {
        // The last run that starts at or before the node.
        auto after = std::upper_bound(runs_.begin(), runs_.end(), node,
            [](uintptr_t key, const NodeRun& entry) { return key < address(entry.first); });
        // The node lies before every run, or there are no runs.
        if (after == runs_.begin())
            return -1;
        recent = size_t(after - runs_.begin()) - 1;
    }
    // A node within a run is one of the list's, so it holds the object: it
    // is not looked at, which would wait for memory at every reference. A
    // node of another list lies outside every run.
    const NodeRun* run = &runs_[recent];
    // The search may have chosen a run that ends before the node. If nodes took 32 bytes, a run of
    // 3 at address 1000 with index 5 would place 1064 at offset 2, index 7, while 1096 gives
    // offset 3 and so -1.
    const size_t offset = (node - address(run->first)) / sizeof(TDFObjectList::Node);
    if (offset >= run->count)
        return -1;
    return run->index + int(offset);
}

// Gives -1 for null and for a block that `numberBlocks` has not seen.
int TDFDump::blockNumber(const TDFDefinitionBlock* block) const { return block_numbers_.value(block, -1); }

// Spelled as the formatter writes static references, so callbacks can name static objects alike:
// block 2 and id 17 give `2:17`.
QString TDFDump::blockRef(const TDFDefinitionBlock* block, unsigned long id) const
{
    int number = blockNumber(block);
    return number < 0 ? QString("?:%1").arg(id) : QString("%1:%2").arg(number).arg(id);
}

void TDFDump::describeObject(TDFObject* object, TDFDumpRecord& record, RecentRuns& recent) const
{
    record.addNumber("time", object->time_);
    record.addString("name", object->name());
    record.addString("link", object->link());
    addStyle(record, object->style());
    describeKindFields(object, record, recent);
    // A note attached by a deletion is in no list: show its text in place.
    if (object->note_) {
        // A negative index means the note has no entry of its own in the trace to point at.
        int note = indexOf(object->note_, recent);
        if (note >= 0)
            record.addRef("note", note);
        else
            record.addString("note", object->note_->name());
    }
    // The key is not `glyph`, because a glyph object uses that one for the id of its kind.
    if (object->glyph_)
        record.addRef("glyph_ref", indexOf(object->glyph_, recent));
    if (add_fields_)
        add_fields_(*this, object, record);
}

void TDFDump::describeKindFields(TDFObject* object, TDFDumpRecord& record, RecentRuns& recent) const
{
    // A null list gives an empty one. A null instance, or one outside the trace, stays in its
    // place as -1, which the formatter writes as `world`.
    auto addInstanceRefs = [&](const char* key, const List<TDFInstance*>* list) {
        std::vector<int> refs;
        if (list)
            list->forEach(
                [&](TDFInstance* instance) { refs.push_back(instance ? indexOf(instance, recent) : -1); });
        record.addRefs(key, refs.data(), int(refs.size()));
    };
    // Models live in definition blocks, not in the trace, so they are referred to by block and id.
    auto model = [&](const char* key, TDFDBObject* model) {
        if (model)
            record.addStaticRef(key, blockNumber(model->block_), model->id_);
        else
            record.addNull(key);
    };
    // The first cast that is not null chooses the fields; kinds that match none of them add
    // nothing in this chain.
    if (TDFMessage* message = object->toMessage()) {
        record.addRef("from", indexOf(message->from_, recent));
        record.addRef("to", indexOf(message->to_, recent));
        model("model", message->model_);
        record.addRef("call", indexOf(message->call_, recent));
        record.addRef("return", indexOf(message->return_, recent));
        record.addSigned("model_count", message->model_count_);
        // Threads are told apart by their number, not by an index in the trace.
        if (message->thread_)
            record.addNumber("thread", message->thread_->num_);
        else
            record.addNull("thread");
    } else if (TDFMessageCall* call = object->toMessageCall()) {
        record.addNumber("call_id", call->call_id_);
        record.addRef("message", indexOf(call->message_, recent));
    } else if (TDFMessageReturn* ret = object->toMessageReturn()) {
        record.addRef("message", indexOf(ret->message_, recent));
        record.addRef("delete", indexOf(ret->instance_delete_, recent));
    } else if (TDFInstance* instance = object->toInstance()) {
        record.addNumber("id", instance->id_);
        model("model", instance->model_);
        record.addNumber("occurrence", instance->occurrence_);
        record.addBool("named", instance->named_);
        record.addRef("creator", indexOf(instance->creator_, recent));
        record.addRef("previous", indexOf(instance->previous_, recent));
        record.addRef("deleter", indexOf(instance->deleter_, recent));
        record.addSigned("level", instance->activation_level_);
        std::vector<int> activations;
        // An instance without an activation array gets an empty list, as one with an empty array
        // does.
        if (instance->activations_)
            for (int i = 0; i < instance->activations_->size; ++i)
                activations.push_back(indexOf(instance->activations_->data[i], recent));
        record.addRefs("activations", activations.data(), int(activations.size()));
    } else if (TDFInstanceDelete* deletion = object->toInstanceDelete()) {
        record.addRef("instance", indexOf(deletion->instance_, recent));
        record.addRef("return", indexOf(deletion->return_, recent));
    } else if (TDFInstanceDeleteAll* all = object->toInstanceDeleteAll()) {
        addInstanceRefs("instances", all->instances_);
    } else if (TDFLoopStart* start = object->toLoopStart()) {
        record.addString("loop_id", start->loop_id_);
        record.addNumber("iterations", start->iterations_);
        record.addSigned("sequence", start->sequence_);
        record.addRef("instance", indexOf(start->instance_, recent));
        record.addRef("first", indexOf(start->first_object_, recent));
        record.addRef("end", indexOf(start->loop_end_, recent));
    } else if (TDFLoopEnd* end = object->toLoopEnd()) {
        record.addRef("start", indexOf(end->loop_start_, recent));
        record.addRef("last", indexOf(end->last_object_, recent));
        record.addRef("instance", indexOf(end->instance_, recent));
    } else if (TDFThreadInfo* info = object->toThreadInfo()) {
        record.addNumber("state", info->state_id_);
        record.addNumber("priority", info->priority_);
        // Both keys come from the thread, so both are null without one and the record keeps its
        // shape.
        if (info->thread_) {
            record.addNumber("thread", info->thread_->num_);
            record.addSigned("colour", info->thread_->color_index_);
        } else {
            record.addNull("thread");
            record.addNull("colour");
        }
    } else if (TDFTriggerStart* trigger = object->toTriggerStart()) {
        record.addRef("instance", indexOf(trigger->instance_, recent));
    } else if (TDFTriggerStop* trigger = object->toTriggerStop()) {
        record.addRef("instance", indexOf(trigger->instance_, recent));
    }
    // Tested apart from the chain above, with the text reference shared by all text objects before
    // the fields of each kind.
    if (TDFTextObject* textObject = object->toTextObject()) {
        // Without a text the key is left out, not set to null.
        if (textObject->text_)
            record.addStaticRef("text", blockNumber(textObject->text_->block_), textObject->text_->id_);
        if (TDFNote* note = object->toNote())
            record.addRef("owner", indexOf(note->owner_, recent));
        if (TDFGlyph* glyph = object->toGlyph()) {
            record.addRef("owner", indexOf(glyph->owner_, recent));
            if (glyph->kind_)
                record.addSigned("glyph", glyph->kind_->id());
        }
        if (TDFAction* action = object->toAction())
            record.addRef("instance", indexOf(action->instance_, recent));
        if (TDFSynchronisation* sync = object->toSynchronisation())
            addInstanceRefs("participants", sync->participants_);
    }
}

void TDFDump::describeStatic(TDFDBObject* object, TDFDumpRecord& record) const
{
    record.addNumber("id", object->id_);
    record.addString("name", object->name_);
    addStyle(record, object->style());
    record.addString("link", object->sourceLink());
    // `type_` is what allows the cast: the type and super instance are read only from objects
    // marked as instances.
    if (object->type_ == DB_INSTANCE) {
        TDFDBInstance* instance = static_cast<TDFDBInstance*>(object);
        // A missing type is an empty string, whereas a missing super instance is null.
        record.addString("type", instance->instance_type_ ? instance->instance_type_->name() : QString());
        if (instance->super_instance_)
            record.addStaticRef(
                "super", blockNumber(instance->super_instance_->block_), instance->super_instance_->id_);
        else
            record.addNull("super");
    }
    if (add_static_fields_)
        add_static_fields_(*this, object, record);
}

// Call `numberBlocks` first, or the block is shown as -1.
void TDFDump::describeBlock(TDFDefinitionBlock* block, TDFDumpRecord& record) const
{
    record.addSigned("block", blockNumber(block));
    record.addString("tcf", block->tcf_link_ ? block->tcf_link_->name() : QString());
    QStringList ids;
    // The number of ids comes from the `tcf_link_`, so a block without one gets `[]`.
    for (int i = 0; block->tcf_link_ && i < block->tcf_link_->idLength(); ++i)
        ids << QString::number(block->id(i));
    // Ids 4 and 9 become `[4,9]`, unquoted in text but a string, not an array, in JSON.
    record.addWord("ids", "[" + ids.join(",") + "]");
    // Without a source, `date` and `source_type` are left out altogether.
    if (block->source_) {
        record.addString("source", block->source_->source_file_);
        record.addNumber("date", block->source_->date_);
        // Any type other than `XRD` is reported as `txt`.
        record.addWord("source_type", block->source_->type_ == TDFDBSource::XRD ? "xrd" : "txt");
    } else {
        record.addNull("source");
    }
    record.addSigned("messages", block->message_count_);
}
