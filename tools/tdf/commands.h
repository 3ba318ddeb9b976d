// The tdf commands: one function per command, each returning the exit code.
#ifndef WCET_TOOLS_TDF_COMMANDS_H
#define WCET_TOOLS_TDF_COMMANDS_H

#include "options.h"

/// Runs the command `options` names and returns the process exit code.
int runCommand(const ToolOptions& options);

#endif
