// Helpers for the writer tests and the fuzz properties: reading trace text, writing a whole trace, comparing
// two read models.
#ifndef WCET_TESTS_SUPPORT_MODEL_COMPARE_SUPPORT_H
#define WCET_TESTS_SUPPORT_MODEL_COMPARE_SUPPORT_H

#include "../common/configuration_support.h"
#include "../common/line_feeder.h"
#include "../common/report_catcher.h"
#include "tcf.h"
#include "tdf.h"

#include <string>
#include <vector>

namespace writertest {

/// The configurations of a resource-text file, owned by the caller; null,
/// with the reports on standard error, when the file does not load cleanly.
TCFList* loadConfiguration(const char* fileName);

/// What `TDFWriter::writeTrace` writes for `reader`, with time records on.
std::string writeTrace(TDF& reader);

/// Reads `text` into `reader` line by line and writes, with time records
/// on, what a host writing while reading would: every block "ED" completes,
/// a time unit when one is read, every object as soon as the reader has appended it, and the model binding
/// of an instance that a line bound without making it. Returns the writing.
std::string streamTrace(TDF& reader, const std::string& text);

/// Reads `text` into `reader` line by line as `streamTrace` does, without
/// writing.
void readTrace(TDF& reader, const std::string& text);

/// Whether a model read from `text` may start with a new trace: only a
/// new-trace record ("NT") starts one, and a text without those two letters
/// anywhere holds none.
bool mayStartNewTrace(const std::string& text);

/// Reads `text` into `reader` line by line and returns the writing of the
/// model read that a round trip reads back: the one `streamTrace` gives
/// when the model starts with a new trace (see `roundTripProblems`), the
/// one `writeTrace` gives otherwise.
std::string readAndWrite(TDF& reader, const std::string& text);

/// Every difference between the models of two readers, one line each, empty
/// when they are equal: the definition blocks with their static objects, and
/// the trace objects in order with their kinds, names, links, styles, times,
/// heap sizes, notes, glyphs, static models, the objects they point at (by
/// their place in the object list), threads, deleters and activation records.
std::vector<std::string> compareModels(TDF& expected, TDF& actual);

/// Whether the model of `reader` starts with a new trace: a model that the
/// whole writing cannot give back (see `roundTripProblems`).
bool startsWithNewTrace(const TDF& reader);

/// The round trip of a model read from `text` by `original` (over `list`):
/// the model written whole (`writeTrace`) and `text` written while read
/// (`streamTrace`), each read back by a new reader over `list`. Returns the
/// problems, empty when there is none: what reading a writing reported, and
/// every difference of a model read back from `original`, each with the
/// writing it came from. A model that begins with a new trace is checked
/// only as written while read: thread colours, instance occurrences and
/// modeless names after a new trace depend on the traces before it.
std::vector<std::string> roundTripProblems(TCFList* list, TDF& original, const std::string& text);

/// `roundTripProblems` with `streamed`, what `streamTrace` wrote while
/// `original` read its text: for a caller that read it so, which saves
/// reading the text again.
std::vector<std::string> roundTripProblemsWithStream(
    TCFList* list, TDF& original, const std::string& streamed);

} // namespace writertest

#endif
