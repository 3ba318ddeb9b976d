// Coloured diagnostics: the library's line with ANSI colour codes.
#include "colour.h"

#include "error.h"

#include <iostream>
#include <unistd.h>

namespace {

// Replaces the library's error handler with one that writes the same line to standard error,
// wrapped in ANSI codes. The choice and the installation are separate steps: coloursWanted() only
// answers, and printDiagnosticsInColour() has to be called for the colours to appear.
const char bold[] = "\033[1m";
const char boldRed[] = "\033[1;31m";
const char boldMagenta[] = "\033[1;35m";
const char plain[] = "\033[0m";

void printColoured(
    Error::Severity severity, const QString& message, const QString& file, int line, int column)
{
    std::string location = Error::location(severity, file, line, column);
    std::string text;
    if (file.isNull()) {
        // Without a file name the location starts with the severity word.
        const size_t word = location.find(':') + 1;
        // The colon belongs to the coloured word: for "error:" find gives 5, so word is 6 and
        // those six characters go out in red.
        text += (severity == Error::ERROR ? boldRed : boldMagenta) + location.substr(0, word) + plain;
        location.erase(0, word);
    }
    // With a file name this is the whole location; without one it is what follows the severity
    // word, possibly nothing, and then no empty bold pair is written.
    if (!location.empty())
        text += bold + location + plain;
    text += message.toLocal8Bit().toStdString();
    text += '\n';
    std::cerr << text << std::flush;
}

} // namespace

bool coloursWanted(ToolOptions::Colour choice)
{
    switch (choice) {
    case ToolOptions::COLOUR_ALWAYS:
        return true;
    case ToolOptions::COLOUR_NEVER:
        return false;
    case ToolOptions::COLOUR_AUTO:
        break;
    }
    // The test is on standard error, where the reports go, so piping standard output elsewhere
    // leaves the colours on.
    return isatty(STDERR_FILENO) && qEnvironmentVariableIsEmpty("NO_COLOR") && qgetenv("TERM") != "dumb";
}

void printDiagnosticsInColour() { Error::setHandler(printColoured); }
