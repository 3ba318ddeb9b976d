// The properties the fuzz targets check on every input; the regression suite replays them on the inputs kept.
#ifndef WCET_TESTS_SUPPORT_FUZZ_PROPERTIES_H
#define WCET_TESTS_SUPPORT_FUZZ_PROPERTIES_H

#include "tcf.h"

#include <string>
#include <vector>

class ReportCatcher;

namespace fuzzcheck {

/// What one input gave: the reports made while it was handled (one line
/// each, `file:line:column:message` as `ReportCatcher::text` writes them)
/// and every property it broke, empty when it kept them all.
struct Outcome {
    std::string reports;
    std::vector<std::string> problems;
    /// The model read, as `TDFDump` writes it as text; empty for the
    /// properties that give none.
    std::string model;
};

/// Whether the properties give the reports they catch as text in
/// `Outcome::reports`: they do unless this switches it off. The fuzz targets
/// switch it off: they look only at the broken properties, and formatting
/// every report of every input would cost them a tenth of their time.
void keepReports(bool kept);

/// `reports` as `Outcome::reports` takes them: their text, or nothing when
/// the reports are not kept (`keepReports`).
std::string reportText(const ReportCatcher& reports);

/// The trace configurations the trace targets read with: those of the
/// examples' `uml.tcf`, loaded on first use and kept for the process.
TCFList* traceConfigurations();

/// `bytes` as a trace file, read by `TDF::readFile` over
/// `traceConfigurations()`. The reports are those of the reading (the file
/// named "input.tdf"); the reader must not crash, hang or leak, which the
/// sanitizers watch. The one property checked: the file can be read. The
/// model is given.
Outcome readTraceFile(const std::string& bytes);

/// `readTraceFile` without the model: the same property, for the fuzz target,
/// where dumping the model would cost more than reading most inputs.
Outcome readTraceFileAlone(const std::string& bytes);

/// `bytes` as trace text, read line by line over `traceConfigurations()`
/// and written back. When the reading reported no error, the model written
/// whole and the text written while read must each read back without a
/// report as an equal model (`roundTripProblems`). Otherwise what was
/// accepted must: its whole writing reads back without a report, and the
/// model read from it writes and reads back equal to itself.
Outcome roundTrip(const std::string& bytes);

/// `bytes` as resource text: parsed; a tree the writer reports expressible
/// must write as text that parses back, without a report, to an equal tree;
/// the configuration loader reads the tree. The reports are those of the
/// parse and the load.
Outcome resourceText(const std::string& bytes);

/// `bytes` as a naming format: the first line is the format; every further
/// line is one operation, its first byte choosing the type (the digits of
/// `NamingOp::NamingType`) and the rest of the line the text of a LITERAL.
/// Instance and loop names are made with it, and with the naming read from
/// the same items as a resource list. Both ways must give the same names.
Outcome namingFormat(const std::string& bytes);

/// `bytes` as trace text read over `traceConfigurations()`; a trace read
/// without an error is laid out (fixed text measures, 40 rows a page) and
/// every page is made. Property: every element lies inside its page.
Outcome renderLayout(const std::string& bytes);

} // namespace fuzzcheck

#endif
