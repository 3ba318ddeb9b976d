// Helpers shared by the record readers that build trace objects (instances, loops, threads).
#ifndef WCET_TDF_TDF_RECORDS_H
#define WCET_TDF_TDF_RECORDS_H

#include "tdf.h"
#include "tdftextobjects.h"

#include <QCoreApplication>

#include <climits>

namespace tdfrecords {

/// `text` translated in the reader's error context "Error".
inline QString errorText(const char* text) { return QCoreApplication::translate("Error", text); }

/// `text` translated in context "Error" with its one place marker filled by
/// `number` in decimal.
inline QString errorText(const char* text, unsigned long number)
{
    return QCoreApplication::translate("Error", text, "%1 is a number").arg(number);
}

/// `text` translated in the reader's warning context "Warning".
inline QString warningText(const char* text) { return QCoreApplication::translate("Warning", text); }

/// Gives `object` the reader's current time, then moves the clock on by the
/// time step.
inline void stampTime(TDF& reader, TDFObject* object)
{
    object->time_ = reader.time_;
    reader.time_ += reader.time_step_;
}

/// Sets the flag behind `read`'s `modelChanged` when the caller gave one.
inline void setChanged(bool* modelChanged, bool value)
{
    if (modelChanged)
        *modelChanged = value;
}

/// Destroys the pending note, which no record will attach any more.
inline void discardPendingNote(TDF& reader)
{
    delete reader.pending_note_;
    reader.pending_note_ = nullptr;
}

/// Destroys the pending glyph, which no record will attach any more.
inline void discardPendingGlyph(TDF& reader)
{
    delete reader.pending_glyph_;
    reader.pending_glyph_ = nullptr;
}

/// Puts an attached note into the object list and the note list.
inline void fileNote(TDF& reader, TDFNote* note)
{
    reader.appendObject(note);
    note->note_node_ = reader.notes_.append(note);
}

/// Puts an attached glyph into the object list and the glyph list.
inline void fileGlyph(TDF& reader, TDFGlyph* glyph)
{
    reader.appendObject(glyph);
    glyph->glyph_node_ = reader.glyphs_.append(glyph);
}

/// The configured glyph with the id a trace gave, or null. Ids past the
/// range of the configuration's `int` keys name nothing (they must not wrap
/// onto a defined id).
inline Glyph* configuredGlyph(TCF* tcf, unsigned long id)
{
    return id <= static_cast<unsigned long>(INT_MAX) ? tcf->glyph(static_cast<int>(id)) : nullptr;
}

/// The configured thread state with the id a trace gave, or null; as
/// `configuredGlyph`.
inline ThreadState* configuredThreadState(TCF* tcf, unsigned long id)
{
    return id <= static_cast<unsigned long>(INT_MAX) ? tcf->threadState(static_cast<int>(id)) : nullptr;
}

} // namespace tdfrecords

#endif
