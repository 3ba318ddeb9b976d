// Coloured diagnostics on a terminal, as compilers print them.
#ifndef WCET_TOOLS_TDF_COLOUR_H
#define WCET_TOOLS_TDF_COLOUR_H

#include "options.h"

/// Whether diagnostics are to be coloured: `always` and `never` as they say;
/// `auto` only when standard error is a terminal, NO_COLOR is unset or empty
/// and TERM is not "dumb".
bool coloursWanted(ToolOptions::Colour choice);

/// Installs an Error handler that prints every report as the library does,
/// byte for byte, with colour codes around its parts: the location in bold,
/// the word "error:" in red and "warning:" in magenta (the library prints
/// that word for a report without a file name).
void printDiagnosticsInColour();

#endif
