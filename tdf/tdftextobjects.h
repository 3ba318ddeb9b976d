// Text objects of a trace: notes, glyphs, actions and synchronisations.
#ifndef WCET_TDF_TDFTEXTOBJECTS_H
#define WCET_TDF_TDFTEXTOBJECTS_H

#include "tdfobject.h"

class Glyph;
class TDFInstanceList;

/// A note attached to an event (`owner_`), or to no instance when the owner
/// is null.
class TDFNote : public TDFTextObject {
public:
    TDFNote();

    TDFNote* toNote() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    using TDFTextObject::name;
    /// The shown text: `name_` without a static text; with one, the static
    /// text's name, then a space and `name_` when `name_` is not null. The
    /// const `name()` gives the static text's name alone.
    virtual QString name();

    TDFObject* owner_ = nullptr;
    TDFNoteList::Node* note_node_ = nullptr;
};

/// A glyph (a configured marker, `kind_`) attached to an event.
class TDFGlyph : public TDFTextObject {
public:
    TDFGlyph();

    TDFGlyph* toGlyph() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    using TDFTextObject::name;
    /// As `TDFNote::name()`.
    virtual QString name();

    TDFObject* owner_ = nullptr;
    TDFGlyphList::Node* glyph_node_ = nullptr;
    Glyph* kind_ = nullptr;
};

/// An action of an instance, or of the world when `instance_` is null.
class TDFAction : public TDFTextObject {
public:
    TDFAction();

    TDFAction* toAction() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFInstance* instance_ = nullptr;
    TDFActionList::Node* action_node_ = nullptr;
};

/// A synchronisation of several instances. `participants_` is owned by the
/// synchronisation (the list, not the instances); a null entry stands for
/// the world. The list is null until the reader gives it one; the reader's
/// lists take their nodes from the reader, so they live no longer than the
/// trace.
class TDFSynchronisation : public TDFTextObject {
public:
    TDFSynchronisation();
    /// Deletes `participants_`.
    ~TDFSynchronisation() override;

    TDFSynchronisation* toSynchronisation() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFInstanceList* participants_ = nullptr;
    TDFSynchronisationList::Node* synchronisation_node_ = nullptr;
};

#endif
