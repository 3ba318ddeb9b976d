// Helpers for the reader tests: a reader over a small configuration, the
// reports it makes as Error prints them, and the library dump of what it read.
#ifndef WCET_TESTS_TDF_READER_READER_SUPPORT_H
#define WCET_TESTS_TDF_READER_READER_SUPPORT_H

#include "../common/line_feeder.h"
#include "../common/report_catcher.h"
#include "tcf.h"
#include "tdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Everything here lives in its own namespace: other helpers of the reader
// suite are linked into the same program.
namespace readertest {

/// Two configurations in resource text (fixtures/reader.tcf): "sdl" (identification of 2 numbers,
/// nested control flow, styles 1 and 2, instance types "process" and
/// "procedure", thread state 1, glyph 1) and "flat" (identification of 1).
const char* readerConfig();

/// A reader named "t.tdf" over the configurations of `config`, catching the
/// reports it makes.
class ReaderHarness {
public:
    explicit ReaderHarness(const char* config = readerConfig());
    ~ReaderHarness();
    ReaderHarness(const ReaderHarness&) = delete;
    ReaderHarness& operator=(const ReaderHarness&) = delete;

    /// `feedLines` on the harness's reader.
    std::vector<TDFObject*> feed(const std::string& text, bool* modelChanged = nullptr)
    {
        return feedLines(reader, text, modelChanged);
    }
    /// The reports so far.
    std::string reports() const { return reports_.text(); }

    ReportCatcher reports_;
    TCFList* list;
    TDF reader;
};

/// The definition blocks of the library dump (`TDFDump`, text): one line per
/// completed block, oldest first, and one per static object in it, each
/// static object with its `line` and `link_text` where set. Empty without
/// blocks.
std::string dumpBlocks(const TDF& reader);

/// The objects of the library dump, one line per trace object in reading
/// order, each followed by what the tests check beyond the documented
/// fields: `own_name`, `own_link` and `own_style` where the object's own
/// field differs from what its accessor shows, `heap` when not 0, `info`
/// (the thread record of a message or return), `activation_record=none`
/// for an instance without one, `message_listed=no` for a call whose
/// message is not in the object list.
std::string dumpObjects(const TDF& reader);

/// A trace and what reading it must give: the exact reports, and the dumps
/// of the blocks and objects (null: not checked).
struct TraceRow {
    const char* name;
    const char* trace;
    const char* reports;
    const char* blocks;
    const char* objects;
};

/// The name generator of tables of TraceRow.
std::string traceRowName(const ::testing::TestParamInfo<TraceRow>& info);

/// Reads the row's trace with a fresh harness and checks what the row expects.
void expectTrace(const TraceRow& row);

/// A string for display in test output: null, or the text in quotes.
std::string quoted(const QString& text);

} // namespace readertest

#endif
