// Helpers for the tests of the instance, message, loop, annotation, thread and
// trigger records: a configuration, a definition block, and a dump of the model.
#ifndef WCET_TESTS_TDF_READER_RECORDS_SUPPORT_H
#define WCET_TESTS_TDF_READER_RECORDS_SUPPORT_H

#include "reader_support.h"
#include "tdffactory.h"

#include <gtest/gtest.h>

#include <string>

// Its own namespace: the other helpers of the reader suite live in the same program.
namespace recordtest {

/// Configuration "uml" in resource text (fixtures/records.tcf): identification of 1 number, nested
/// control flow, styles 1 "plain" and 2 "hot", instance types "Class"
/// (naming "%1-%2" of STATIC_NAME and D_OCCURENCE) and "Task" (flat control
/// flow, built-in naming), thread states 1 "running", 2 "ready" and
/// 3 "blocked", glyphs 1 "unexpected" and 2 "check", loop naming
/// "L%1/%2x%3" of LOOP_ID, LOOP_NUMBER and LOOP_REPEAT.
const char* recordConfig();

/// Configuration "uml" with the world actor hidden (fixtures/hidden_world.tcf), no loop naming and one
/// instance type "Class" without naming.
const char* hiddenWorldConfig();

/// The block every trace of these tests starts with, selected as trace id 1:
/// static instances 1 "Ctrl" and 2 "Sensor" (Class), 3 "Worker" (Task);
/// messages 10 "start", 11 "read", 12 "stop", 13 "~Sensor"; texts
/// 100 "ready", 101 "sync point". Its ten lines occupy lines 1 to 12 of a
/// trace (DB to ED, then "SF 1 1").
extern const char* const RECORD_BLOCK;

/// The objects read, as `readertest::dumpObjects` shows them.
std::string dumpModel(const TDF& reader);

/// A trace read after RECORD_BLOCK and what it must give: the exact reports
/// (with line numbers counted from the line after the block) and the model
/// dump (null: not checked). The configuration is recordConfig() unless the
/// row names another.
struct RecordRow {
    const char* name;
    const char* trace;
    const char* reports;
    const char* model;
    const char* config = nullptr;
};

/// The name generator of tables of RecordRow.
std::string recordRowName(const ::testing::TestParamInfo<RecordRow>& info);

/// The test of every RecordRow table: reads RECORD_BLOCK and the row's trace
/// with a fresh harness and checks the reports and the model. Each test file
/// instantiates it over its own tables.
class RecordTableTest : public ::testing::TestWithParam<RecordRow> { };

/// A harness over recordConfig() that has read RECORD_BLOCK.
class RecordHarness : public readertest::ReaderHarness {
public:
    explicit RecordHarness(const char* config = recordConfig());
    /// Feeds `text` and returns what the last line returned.
    TDFObject* feedLast(const std::string& text, bool* modelChanged = nullptr);
};

/// A factory whose trace objects count themselves in `alive` while they
/// live; static objects and threads are made as usual.
class CountingFactory : public TDFFactory {
public:
    TDFNote* newTDFNote() override;
    TDFGlyph* newTDFGlyph() override;
    TDFSynchronisation* newTDFSynchronisation() override;
    TDFAction* newTDFAction() override;
    TDFLoopStart* newTDFLoopStart() override;
    TDFLoopEnd* newTDFLoopEnd() override;
    TDFInstance* newTDFInstance() override;
    TDFInstanceDelete* newTDFInstanceDelete() override;
    TDFInstanceDeleteAll* newTDFInstanceDeleteAll() override;
    TDFMessageReturn* newTDFMessageReturn() override;
    TDFMessageCall* newTDFMessageCall() override;
    TDFMessage* newTDFMessage() override;
    TDFThreadInfo* newTDFThreadInfo() override;
    TDFNewTrace* newTDFNewTrace() override;
    TDFExternalTrigger* newTDFExternalTrigger() override;
    TDFTriggerStart* newTDFTriggerStart() override;
    TDFTriggerStop* newTDFTriggerStop() override;

    /// Trace objects made by any counting factory and not yet destroyed.
    static int alive;
};

} // namespace recordtest

#endif
