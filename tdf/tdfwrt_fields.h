// TDFWriter's record pieces (opcode, fields, line end) and the checks made for every record, inline.
#ifndef WCET_TDF_TDFWRT_FIELDS_H
#define WCET_TDF_TDFWRT_FIELDS_H

#include "tdfmodel.h"
#include "tdfwrt.h"
#include "tdfwrtoutput.h"

// Every record goes through these, most of them several times: inline in
// the writer's sources, they cost a few instructions each instead of a call.

inline void TDFWriter::begin(const char* opcode) { out_->append(opcode, 2); }

inline void TDFWriter::begin(const char* opcode, unsigned long first)
{
    out_->appendRecordStart(opcode, first);
}

inline void TDFWriter::begin(const char* opcode, unsigned long first, unsigned long second)
{
    out_->appendRecordStart(opcode, first, second);
}

inline void TDFWriter::end()
{
    out_->append('\n');
    out_->settle();
}

inline void TDFWriter::fieldHexa(unsigned long value) { out_->appendNumber(value, true); }

inline bool TDFWriter::nameable(TDFInstance* instance) const
{
    if (!instance)
        return true;
    TDFInstance* found = instances_by_id_.value(instance->id_);
    if (found && found != instance)
        return false;
    // Mostly none is unwritten: no need to look.
    return unwritten_.empty() || !unwritten_.contains(instance);
}

inline unsigned long TDFWriter::participantId(TDFInstance* instance) const
{
    if (instance)
        return instance->id_;
    // An id that names no instance stands for the world, like 0.
    unsigned long id = 0;
    while (instances_by_id_.contains(id))
        ++id;
    return id;
}

inline void TDFWriter::fieldInstance(TDFInstance* instance)
{
    // Under another instance's id the record would reach that one.
    fieldHexa(instance && nameable(instance) ? instance->id_ : 0);
}

inline void TDFWriter::writeContext(TDFObject* o, bool style)
{
    // Most objects have neither link nor style.
    if (!o->link_.isNull())
        writeLink(o);
    if (style && o->style_)
        writeStyle(o);
    if (write_times_)
        writeTime(o);
}

inline bool TDFWriter::selectBlock(TDFDefinitionBlock* block)
{
    return block != current_block_ && changeDefinitionBlock(block);
}

inline void TDFWriter::writeAnnotation(TDFObject* o, bool note, bool glyph)
{
    if ((note && o->note_) || (glyph && o->glyph_))
        writePendingAnnotation(o, note, glyph);
}

inline void TDFWriter::writeHeapSize(TDFObject* o)
{
    // Heap sizes travel with the time records.
    if (write_times_ && o->heap_size_ != heap_size_)
        writeHeapSizeRecord(o->heap_size_);
}

#endif
