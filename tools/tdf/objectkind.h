// Display names of trace object kinds.
#ifndef WCET_TOOLS_TDF_OBJECTKIND_H
#define WCET_TOOLS_TDF_OBJECTKIND_H

#include <QString>

/// The library's name of a kind, or a name of our own for the kinds it
/// leaves unnamed ("instance_delete_all", "definition_block", "new_trace",
/// "external_trigger").
QString objectKindName(int type);

/// Number of object kinds (they run from 0 to kindCount - 1).
const int objectKindCount = 19;

#endif
