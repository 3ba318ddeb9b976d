// Helpers shared by the record readers that build trace objects (instances, loops, threads).
#ifndef WCET_TDF_TDF_RECORDS_H
#define WCET_TDF_TDF_RECORDS_H

#include "tdf.h"
#include "tdf_diagnostics.h"
#include "tdffactory.h"
#include "tdftextobjects.h"

#include <climits>
#include <utility>

namespace tdfrecords {

/// Gives `object` the reader's current time, then moves the clock on by the
/// time step.
inline void stampTime(TDF& reader, TDFObject* object)
{
    object->time_ = reader.time_;
    reader.time_ += reader.time_step_;
}

// The attributes "ST", "LK", "NO" and "GL" leave for the next trace object.
// Each record either gives one to the object it makes (take), or uses it up
// for nothing (drop), or leaves it for a later record; the helpers below
// state that rule in one call.

/// The pending attributes, as flags for `dropPending`.
enum PendingAttribute : unsigned {
    PENDING_STYLE = 1u << 0, ///< `pending_style_`
    PENDING_LINK = 1u << 1, ///< `pending_link_`
    PENDING_NOTE = 1u << 2, ///< `pending_note_`, destroyed when dropped
    PENDING_GLYPH = 1u << 3, ///< `pending_glyph_`, destroyed when dropped
};

/// The pending style, which is used up.
inline Style* takeStyle(TDF& reader) { return std::exchange(reader.pending_style_, nullptr); }

/// The pending link text, which is used up.
inline QString takeLink(TDF& reader) { return std::exchange(reader.pending_link_, QString()); }

/// The pending note, which is used up: the caller owns it until it is filed.
inline TDFNote* takeNote(TDF& reader) { return std::exchange(reader.pending_note_, nullptr); }

/// The pending glyph, which is used up: the caller owns it until it is filed.
inline TDFGlyph* takeGlyph(TDF& reader) { return std::exchange(reader.pending_glyph_, nullptr); }

/// Uses up the pending attributes named by `attributes` (flags of
/// `PendingAttribute`) for nothing: no object gets them, and a note or glyph
/// dropped is destroyed. The others stay pending.
inline void dropPending(TDF& reader, unsigned attributes)
{
    if (attributes & PENDING_STYLE)
        reader.pending_style_ = nullptr;
    if (attributes & PENDING_LINK)
        reader.pending_link_ = QString();
    if (attributes & PENDING_NOTE)
        delete takeNote(reader);
    if (attributes & PENDING_GLYPH)
        delete takeGlyph(reader);
}

/// Gives `object` the pending style and link, which are used up; a pending
/// note or glyph stays for a later record.
inline void takeStyleAndLink(TDF& reader, TDFObject* object)
{
    object->style_ = takeStyle(reader);
    object->link_ = takeLink(reader);
}

/// Sets the flag behind `read`'s `modelChanged` when the caller gave one.
inline void setChanged(bool* modelChanged, bool value)
{
    if (modelChanged)
        *modelChanged = value;
}

/// Puts an attached note into the note list (the caller appends it to the
/// object list first).
inline void fileAnnotation(TDF& reader, TDFNote* note) { note->note_node_ = reader.notes_.append(note); }

/// Puts an attached glyph into the glyph list (the caller appends it to the
/// object list first).
inline void fileAnnotation(TDF& reader, TDFGlyph* glyph)
{
    glyph->glyph_node_ = reader.glyphs_.append(glyph);
}

/// Puts an attached note or glyph into the object list and its own list.
template <class Annotation> void appendAnnotation(TDF& reader, Annotation* annotation)
{
    reader.appendObject(annotation);
    fileAnnotation(reader, annotation);
}

/// Gives an annotation to the current instance (which does not point back
/// at it) and files it: what "CI" does with a pending note or glyph.
template <class Annotation> Annotation* giveToCurrentInstance(TDF& reader, Annotation* annotation)
{
    annotation->owner_ = reader.current_instance_;
    appendAnnotation(reader, annotation);
    return annotation;
}

/// The configuration of the current block, for the records that look up
/// configured kinds in it; null, with the error `noBlock` or `noConfiguration`
/// (texts of the context "Error") reported, when there is no block or the
/// block has no configuration.
inline TCF* currentConfiguration(TDF& reader, const char* noBlock, const char* noConfiguration)
{
    if (!reader.current_block_) {
        reader.error(noBlock);
        return nullptr;
    }
    TCF* tcf = reader.current_block_->tcf_link_;
    if (!tcf)
        reader.error(noConfiguration);
    return tcf;
}

/// What `lookup`, one of the configuration's lookups by `int` id, finds for
/// an id a trace gave, or null. Ids past the range of those `int` keys name
/// nothing (they must not wrap onto a defined id).
template <class T> T* configured(TCF* tcf, T* (TCF::*lookup)(int) const, unsigned long id)
{
    return id <= static_cast<unsigned long>(INT_MAX) ? (tcf->*lookup)(static_cast<int>(id)) : nullptr;
}

/// The configured glyph with the id a trace gave, or null; see `configured`.
inline Glyph* configuredGlyph(TCF* tcf, unsigned long id) { return configured(tcf, &TCF::glyph, id); }

/// The configured thread state with the id a trace gave, or null; see `configured`.
inline ThreadState* configuredThreadState(TCF* tcf, unsigned long id)
{
    return configured(tcf, &TCF::threadState, id);
}

/// The configured style with the number a trace gave, or null; see `configured`.
inline Style* configuredStyle(TCF* tcf, unsigned long number) { return configured(tcf, &TCF::style, number); }

} // namespace tdfrecords

#endif
