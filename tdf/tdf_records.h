// Helpers shared by the record readers that build trace objects (instances, loops, threads).
#ifndef WCET_TDF_TDF_RECORDS_H
#define WCET_TDF_TDF_RECORDS_H

#include "tdf.h"
#include "tdffactory.h"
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

/// Gives `object` the pending style and link, which are used up.
inline void takeStyleAndLink(TDF& reader, TDFObject* object)
{
    object->style_ = reader.pending_style_;
    object->link_ = reader.pending_link_;
    reader.pending_style_ = nullptr;
    reader.pending_link_ = QString();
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

/// Makes an action of `instance` (null: the world) showing `text` or
/// `name`, with the pending style and link, which are used up; files and
/// stamps it. Shared by "AC" and the action blocks.
inline TDFAction* makeAction(TDF& reader, TDFDBText* text, TDFInstance* instance, const QString& name)
{
    TDFAction* action = reader.factory()->newTDFAction();
    action->text_ = text;
    action->instance_ = instance;
    action->setName(name);
    takeStyleAndLink(reader, action);
    reader.appendObject(action);
    action->action_node_ = reader.actions_.append(action);
    stampTime(reader, action);
    return action;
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
