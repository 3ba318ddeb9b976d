// The options of tdf render.
#ifndef WCET_TOOLS_TDF_RENDEROPTIONS_H
#define WCET_TOOLS_TDF_RENDEROPTIONS_H

#include "options.h"

class QCommandLineParser;

/// Declares -o, --page-size, --from, --to, --instances and --scale.
void addRenderOptions(QCommandLineParser& parser);

/// Takes the render options into `options`; a null string when they are
/// sound, else what is wrong with them.
QString takeRenderOptions(const QCommandLineParser& parser, ToolOptions& options);

#endif
