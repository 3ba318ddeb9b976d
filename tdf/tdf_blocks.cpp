// Block selection (SF, CS), the muting of diagnostics after a failed selection, and action blocks (BA, EA).
#include "tdf.h"

#include "tdf_records.h"
#include "tdffactory.h"
#include "tdftextobjects.h"

#include <QCoreApplication>

namespace {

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
    warning(QCoreApplication::translate("Warning",
        "due to previous error, restart analyzing at this line (%1 lines skipped)",
        "%1 is the number of line skipped")
                .arg(static_cast<long long>(line_) - muted_since_line_));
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
            error(QCoreApplication::translate("Internal Error", "internal error: sf_id overflow"));
            return;
        }
        // An identifier that is not a number names no block: no search.
        if (!readNumber(&fields, &ids[count])) {
            muteAfter(tr("definition block not found (SF)"));
            return;
        }
        ++count;
        readWhite(&fields);
    }
    TDFDefinitionBlock* block = definition_blocks_.search(ids, count);
    if (!block) {
        muteAfter(tr("definition block not found (SF)"));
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
        muteAfter(tr("definition block not found (CS)"));
}

void TDF::readBA(char* fields)
{
    action_text_object_ = nullptr;
    readString(&fields, action_text_, true);
    if (action_text_.isNull()) {
        unsigned long textId;
        if (!readNumber(&fields, &textId)) {
            error(tr("neither string nor number for action."));
            return;
        }
        if (!current_block_) {
            error(tr("can't retrieve text, no definition block set."));
            return;
        }
        action_text_object_ = current_block_->getTextFromId(textId);
        if (!action_text_object_) {
            error(tr("can't retrive text id for action in definition block."));
            return;
        }
    }
    readWhite(&fields);
    unsigned long instanceId;
    if (!readNumber(&fields, &instanceId))
        return;
    action_instance_ = instance_hash_.search(instanceId);
    if (instanceId != 0 && !action_instance_) {
        error(tr("can't find instance for action."));
        return;
    }
    ++action_depth_;
    in_action_block_ = true;
}

TDFObject* TDF::readEA(char*, bool* modelChanged)
{
    // Only the outermost block makes the action, with what the last "BA" read.
    if (--action_depth_ != 0)
        return nullptr;
    in_action_block_ = false;

    TDFAction* action = tdfrecords::makeAction(*this, action_text_object_, action_instance_, action_text_);
    tdfrecords::setChanged(modelChanged, true);
    return action;
}
