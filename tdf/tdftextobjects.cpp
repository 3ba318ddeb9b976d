// Notes, glyphs, actions and synchronisations.
#include "tdftextobjects.h"

#include "tdfinstance.h"

TDFNote::TDFNote() { type_ = TDF_NOTE; }

TDFNote* TDFNote::toNote() { return this; }

// Overload resolution picks this version for a non-const TDFNote; a const note, or a call through
// a base pointer, gets the static text's name alone.
QString TDFNote::name() { return annotatedName(); }

TDFGlyph::TDFGlyph() { type_ = TDF_GLYPH; }

TDFGlyph* TDFGlyph::toGlyph() { return this; }

QString TDFGlyph::name() { return annotatedName(); }

TDFAction::TDFAction() { type_ = TDF_ACTION; }

TDFAction* TDFAction::toAction() { return this; }

TDFSynchronisation::TDFSynchronisation() { type_ = TDF_SYNCHRONISATION; }

// Only the list goes; the instances in it stay alive.
TDFSynchronisation::~TDFSynchronisation() { delete participants_; }

TDFSynchronisation* TDFSynchronisation::toSynchronisation() { return this; }
