// TDFWriter: the static model (definition blocks and their static objects) and whole traces.
#include "tdfwrt.h"

#include "style.h"
#include "tcf.h"
#include "tdf.h"
#include "tdfwrt_fields.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

void TDFWriter::writeStaticAttributes(TDFDBObject* object, QString* pendingLink)
{
    // Inside a block a link text stays pending for the next "IN" and "MS"
    // until another "LK" or a "TX", so it is written only when it changes;
    // "LK 0" clears it.
    if (object->source_line_ > 0) {
        begin("LK");
        fieldDecimal(static_cast<unsigned long>(object->source_line_));
        end();
        *pendingLink = QString();
    } else if (object->source_link_text_.isNull() != pendingLink->isNull()
        || object->source_link_text_ != *pendingLink) {
        begin("LK");
        if (object->source_link_text_.isNull())
            fieldDecimal(0);
        else
            fieldText(object->source_link_text_);
        end();
        *pendingLink = object->source_link_text_;
    }
    if (object->style_) {
        begin("ST");
        fieldInt(object->style_->id());
        end();
    }
}

void TDFWriter::writeSuperInstance(TDFDBInstance* instance)
{
    TDFDBInstance* super = instance->super_instance_;
    TDFDefinitionBlock* block = instance->block_;
    if (!super || !super->block_ || !super->block_->tcf_link_)
        return;
    // A reference the reader cannot resolve would discard the whole block:
    // one in the same block must name an instance defined before; one in
    // another block needs an identification to find that block by.
    if (super->block_ == block) {
        bool before = false;
        block->db_instances_.findFirst([&](TDFDBInstance* value) {
            before = value == super;
            return value == super || value == instance;
        });
        if (!before)
            return;
        begin("SI");
        fieldHexa(super->id_);
        end();
        return;
    }
    const int length = super->block_->tcf_link_->idLength();
    if (length <= 0)
        return;
    begin("SI");
    fieldHexa(super->id_);
    for (int i = 0; i < length; ++i)
        fieldHexa(super->block_->id(i));
    end();
}

void TDFWriter::writeDefinitionBlock(TDFDefinitionBlock* block)
{
    if (!block || !block->tcf_link_)
        return;
    TCF* tcf = block->tcf_link_;
    // "SF" finds the newest block with an identification: records of the
    // older one, read before this block, name it by a number bound now.
    std::vector<unsigned long> identification;
    for (int i = 0; i < tcf->idLength(); ++i)
        identification.push_back(block->id(i));
    TDFDefinitionBlock*& newest = blocks_by_identification_[identification];
    if (newest && newest != block && !block_refs_.searchDefinitionBlock(newest))
        changeDefinitionBlock(newest);
    newest = block;
    begin("DB");
    fieldText(tcf->name());
    end();
    begin("ID");
    for (unsigned long id : identification)
        fieldHexa(id);
    end();
    if (block->source_ && !block->source_->source_file_.isNull()) {
        begin("SO");
        fieldText(block->source_->source_file_);
        fieldHexa(block->source_->date_);
        fieldText(block->source_->type_ == TDFDBSource::XRD ? QStringLiteral("xrd") : QStringLiteral("txt"));
        end();
    }

    QString pendingLink;
    block->db_instances_.forEach([&](TDFDBInstance* instance) {
        if (!instance || !instance->instance_type_ || instance->name_.isNull())
            return;
        writeSuperInstance(instance);
        writeStaticAttributes(instance, &pendingLink);
        begin("IN");
        fieldText(instance->instance_type_->name());
        fieldHexa(instance->id_);
        fieldText(instance->name_);
        end();
    });

    for (TDFDBMessage* message : block->messagesById()) {
        if (!message || message->name_.isNull())
            continue;
        writeStaticAttributes(message, &pendingLink);
        begin("MS");
        fieldHexa(message->id_);
        fieldText(message->name_);
        end();
    }

    block->db_texts_.forEach([&](TDFDBText* text) {
        if (!text || text->name_.isNull())
            return;
        writeStaticAttributes(text, &pendingLink);
        begin("TX");
        fieldHexa(text->id_);
        fieldText(text->name_);
        end();
        pendingLink = QString();
    });

    // A link text left pending would outlive the block and go to the next
    // trace object.
    if (!pendingLink.isNull()) {
        begin("LK");
        fieldDecimal(0);
        end();
    }
    begin("ED");
    end();
    last_block_ = block;
}

void TDFWriter::writeDefinitionBlocks(const TDFDefinitionBlockList& list)
{
    // The list runs from the newest block to the oldest.
    std::vector<TDFDefinitionBlock*> blocks;
    list.forEach([&](TDFDefinitionBlock* block) { blocks.push_back(block); });
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        writeDefinitionBlock(*it);
}

void TDFWriter::writeTrace(TDF& reader)
{
    writeDefinitionBlocks(reader.definition_blocks_);
    writeObjects(reader);
}

void TDFWriter::writeObjects(TDF& reader)
{
    if (!last_block_ && reader.definition_blocks_.head)
        last_block_ = reader.definition_blocks_.last()->value;
    // Room for every instance and deletion of the trace at once.
    instances_by_id_.reserve(size_t(reader.instances_.count));
    deleted_.reserve(size_t(reader.deletes_.count));
    // The bindings read after other events, by the object they follow: the
    // first of an instance made by a message, and every later one. The
    // pending link goes to the last binding of an instance.
    struct Binding {
        TDFInstance* instance;
        TDFDBInstance* model;
        bool first;
        bool last;
        unsigned long order; // its place among the late bindings read
    };
    std::unordered_map<TDFObject*, std::vector<Binding>> bindings;
    reader.instances_.forEach([&](TDFInstance* instance) {
        if (instance->bound_after_)
            bindings[instance->bound_after_].push_back(
                { instance, firstModel(instance), true, true, instance->bound_order_ });
        if (instance->rebindings_) {
            const std::vector<TDFInstance::Rebinding>& later = instance->rebindings_->later;
            for (size_t i = 0; i < later.size(); ++i)
                bindings[later[i].after].push_back(
                    { instance, later[i].model, false, i + 1 == later.size(), later[i].order });
        }
    });
    // A first binding read at once after its creating message goes with the
    // message; when bindings again were read after that message too, it
    // takes its place among them.
    bound_among_others_.clear();
    if (!bindings.empty())
        reader.instances_.forEach([&](TDFInstance* instance) {
            if (!instance->creator_ || instance->bound_after_ || !firstModel(instance))
                return;
            auto there = bindings.find(instance->creator_);
            if (there == bindings.end())
                return;
            there->second.push_back({ instance, firstModel(instance), true, true, instance->bound_order_ });
            bound_among_others_.insert(instance);
        });
    bool unitWritten = false;
    reader.objects_.forEach([&](TDFObject* o) {
        if (!unitWritten && o->type_ != TDF_NEW_TRACE) {
            writeTimeUnit(reader.time_unit_name_);
            unitWritten = true;
        }
        // The list holds no null object.
        o->write(*this);
        auto bound = bindings.empty() ? bindings.end() : bindings.find(o);
        if (bound != bindings.end()) {
            // In reading order.
            std::stable_sort(bound->second.begin(), bound->second.end(),
                [](const Binding& a, const Binding& b) { return a.order < b.order; });
            for (const Binding& binding : bound->second)
                writeBinding(binding.instance, binding.model, binding.first, binding.last);
        }
    });
    if (!unitWritten)
        writeTimeUnit(reader.time_unit_name_);
    bound_among_others_.clear();
}
