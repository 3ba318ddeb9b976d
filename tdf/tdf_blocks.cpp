// Block selection (SF, CS) and the muting of diagnostics after a failed selection.
#include "tdf.h"

#include "tdf_diagnostics.h"

using namespace tdfrecords;

namespace {

// Diagnostics of these records: errors in context "Error", the restart
// warning in "Warning", the overflow in "Internal Error".
const char SF_BLOCK_NOT_FOUND[] = QT_TRANSLATE_NOOP("Error", "definition block not found (SF)");
const char CS_BLOCK_NOT_FOUND[] = QT_TRANSLATE_NOOP("Error", "definition block not found (CS)");
const CommentedText RESTART_WARNING = QT_TRANSLATE_NOOP3("Warning",
    "due to previous error, restart analyzing at this line (%1 lines skipped)",
    "%1 is the number of line skipped");
const char SF_ID_OVERFLOW[] = QT_TRANSLATE_NOOP("Internal Error", "internal error: sf_id overflow");

// An "SF" record carries at most this many identifiers.
const int MAX_SF_IDS = 9;

} // namespace

void TDF::muteAfter(const QString& message)
{
    // Reported first, so that only the first failure of a run is heard.
    error(message);
    muted_ = true;
    muted_since_line_ = static_cast<int>(line_);
}

void TDF::unmute()
{
    if (!muted_)
        return;
    muted_ = false;
    warning(warningText(RESTART_WARNING).arg(static_cast<long long>(line_) - muted_since_line_));
}

void TDF::readSF(char* fields)
{
    current_block_ = nullptr;
    unsigned long traceId;
    if (!readNumber(&fields, &traceId))
        return;
    readWhite(&fields);
    unsigned long ids[MAX_SF_IDS];
    int count = 0;
    while (*fields != '\0') {
        if (count == MAX_SF_IDS) {
            error(translatedText("Internal Error", SF_ID_OVERFLOW));
            return;
        }
        // An identifier that is not a number names no block: no search.
        if (!readNumber(&fields, &ids[count])) {
            muteAfter(errorText(SF_BLOCK_NOT_FOUND));
            return;
        }
        ++count;
        readWhite(&fields);
    }
    TDFDefinitionBlock* block = definition_blocks_.search(ids, count);
    if (!block) {
        muteAfter(errorText(SF_BLOCK_NOT_FOUND));
        return;
    }
    current_block_ = block;
    unmute();

    // A number not bound yet gets a new element: no chain to search for it.
    if (TDF_USE_DBTraceId* bound = trace_ids_.search(traceId))
        bound->block = block;
    else
        trace_ids_.insert(new TDF_USE_DBTraceId { block, traceId });

    // Each block's static messages count once per trace.
    if (!block->counted_) {
        block->counted_ = true;
        static_message_count_ += block->message_count_;
    }
}

void TDF::readCS(char* fields)
{
    current_block_ = nullptr;
    unsigned long traceId;
    if (!readNumber(&fields, &traceId))
        return;
    if (TDF_USE_DBTraceId* bound = trace_ids_.search(traceId))
        current_block_ = bound->block;
    // Reading the number is enough to end the muting, even when it names no block.
    unmute();
    if (!current_block_)
        muteAfter(errorText(CS_BLOCK_NOT_FOUND));
}
