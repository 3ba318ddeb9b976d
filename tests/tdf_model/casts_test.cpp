// Kinds, kind texts and down-casts of every class of the trace object tree.
#include "model_support.h"
#include "tdfmodel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks what the trace object classes say about themselves: their kind, the text of that kind and
// which down-casts succeed. The cast tests cross two tables: each CastRow creates one object, and
// every entry of castColumns is tried on it, expecting the object itself for the casts listed in
// the row and null for the rest. A second test on the same rows checks that an object deletes its
// client data. Kind texts have their own table, which runs two text functions through one
// signature.
struct CastColumn {
    std::string name;
    // Returns the common base so that casts with different result types fit one table; a null
    // result stays null in that conversion.
    std::function<TDFCast*(TDFCast*)> cast;
};

// Built once on first use and shared by all rows. A new cast added here is at once tried on every
// class, and then must be listed in the rows where it should succeed.
const std::vector<CastColumn>& castColumns()
{
    // `toNewTrace` is not among these columns; a separate test below calls it on a TDFNewTrace.
    static const std::vector<CastColumn> columns = {
        { "toObject", [](TDFCast* o) -> TDFCast* { return o->toObject(); } },
        { "toTextObject", [](TDFCast* o) -> TDFCast* { return o->toTextObject(); } },
        { "toNote", [](TDFCast* o) -> TDFCast* { return o->toNote(); } },
        { "toGlyph", [](TDFCast* o) -> TDFCast* { return o->toGlyph(); } },
        { "toAction", [](TDFCast* o) -> TDFCast* { return o->toAction(); } },
        { "toSynchronisation", [](TDFCast* o) -> TDFCast* { return o->toSynchronisation(); } },
        { "toMessage", [](TDFCast* o) -> TDFCast* { return o->toMessage(); } },
        { "toMessageCall", [](TDFCast* o) -> TDFCast* { return o->toMessageCall(); } },
        { "toMessageReturn", [](TDFCast* o) -> TDFCast* { return o->toMessageReturn(); } },
        { "toInstance", [](TDFCast* o) -> TDFCast* { return o->toInstance(); } },
        { "toInstanceDelete", [](TDFCast* o) -> TDFCast* { return o->toInstanceDelete(); } },
        { "toInstanceDeleteAll", [](TDFCast* o) -> TDFCast* { return o->toInstanceDeleteAll(); } },
        { "toThreadInfo", [](TDFCast* o) -> TDFCast* { return o->toThreadInfo(); } },
        { "toExternalTrigger", [](TDFCast* o) -> TDFCast* { return o->toExternalTrigger(); } },
        { "toTriggerStart", [](TDFCast* o) -> TDFCast* { return o->toTriggerStart(); } },
        { "toTriggerStop", [](TDFCast* o) -> TDFCast* { return o->toTriggerStop(); } },
        { "toLoopStart", [](TDFCast* o) -> TDFCast* { return o->toLoopStart(); } },
        { "toLoopEnd", [](TDFCast* o) -> TDFCast* { return o->toLoopEnd(); } },
        { "toTDFDefinitionBlock", [](TDFCast* o) -> TDFCast* { return o->toTDFDefinitionBlock(); } },
    };
    return columns;
}

struct CastRow {
    std::string name;
    // Gives a new object that the test must delete. Rows for classes created directly with `new`
    // ignore the factory.
    std::function<TDFObject*(TDFFactory&)> make;
    TDFObjectType kind;
    // Names must be spelled as in castColumns. A name that matches no column is never looked at,
    // and the cast it was meant for is then expected to be null.
    std::set<std::string> selfCasts; // the casts that return the object itself; all others are null
};

class CastTest : public ::testing::TestWithParam<CastRow> {
protected:
    // GoogleTest builds a new fixture for each test, so no factory is shared between rows, and it
    // outlives the objects made in the test body.
    TDFFactory factory_;
};

// Tries the forbidden casts as well as the allowed ones. For a note that is 3 casts giving the
// object and 16 giving null.
TEST_P(CastTest, KindAndCasts)
{
    const CastRow& row = GetParam();
    std::unique_ptr<TDFObject> object(row.make(factory_));
    EXPECT_EQ(object->type_, row.kind);
    for (const CastColumn& column : castColumns()) {
        // Called through the base pointer, so the answer has to come from the object's real class.
        TDFCast* result = column.cast(object.get());
        // The row's set decides which of the two results is expected; there is no third outcome,
        // such as a pointer to another object.
        if (row.selfCasts.count(column.name))
            EXPECT_EQ(result, static_cast<TDFCast*>(object.get())) << column.name;
        else
            EXPECT_EQ(result, nullptr) << column.name;
    }
}

// Client data that leaves a mark when it is destroyed, which is the only way for the test to see a
// deletion done by another object.
class Attachment : public TDFClientData {
public:
    explicit Attachment(bool* destroyed)
        : destroyed_(destroyed)
    {
    }
    ~Attachment() override { *destroyed_ = true; }

private:
    // Not owned; the flag must outlive this object, because the destructor writes to it.
    bool* destroyed_;
};

// Run for every class, as each one has to pass the deletion on to its base part.
TEST_P(CastTest, DestructionDeletesTheClientData)
{
    bool destroyed = false;
    // Held as a plain pointer because the deletion itself is the step under test and must happen
    // before the check.
    TDFObject* object = GetParam().make(factory_);
    // Ownership goes to the object here; deleting the attachment in the test as well would free it
    // twice.
    object->client_data_ = new Attachment(&destroyed);
    delete object;
    EXPECT_TRUE(destroyed);
}

// The least that any row expects: each class in the table is an object.
const std::set<std::string> kObject = { "toObject" };
// Starting set for the classes that also carry text.
const std::set<std::string> kText = { "toObject", "toTextObject" };

// Takes the set by value, so the shared constants stay unchanged: `plus(kText, "toNote")` gives
// three names and leaves kText with two.
std::set<std::string> plus(std::set<std::string> base, const std::string& cast)
{
    base.insert(cast);
    return base;
}

// The casts go by exact class for messages and deletions: a MessageCall or MessageReturn answers
// null to `toMessage`, and an InstanceDeleteAll answers null to `toInstanceDelete`. The classes
// made without the factory, such as TDFInstanceDeleteAbstract, report TDF_GENERIC.
INSTANTIATE_TEST_SUITE_P(EveryClass, CastTest,
    ::testing::Values(CastRow { "Object", [](TDFFactory&) { return new TDFObject; }, TDF_GENERIC, kObject },
        CastRow { "TextObject", [](TDFFactory&) { return new TDFTextObject; }, TDF_GENERIC, kText },
        CastRow { "Note", [](TDFFactory& f) { return f.newTDFNote(); }, TDF_NOTE, plus(kText, "toNote") },
        CastRow { "Glyph", [](TDFFactory& f) { return f.newTDFGlyph(); }, TDF_GLYPH, plus(kText, "toGlyph") },
        CastRow {
            "Action", [](TDFFactory& f) { return f.newTDFAction(); }, TDF_ACTION, plus(kText, "toAction") },
        CastRow { "Synchronisation", [](TDFFactory& f) { return f.newTDFSynchronisation(); },
            TDF_SYNCHRONISATION, plus(kText, "toSynchronisation") },
        CastRow { "DefinitionBlock", [](TDFFactory& f) { return f.newTDFDefinitionBlock(); },
            TDF_DEFINITION_BLOCK, plus(kText, "toTDFDefinitionBlock") },
        CastRow { "Message", [](TDFFactory& f) { return f.newTDFMessage(); }, TDF_MESSAGE,
            plus(kObject, "toMessage") },
        CastRow { "MessageCall", [](TDFFactory& f) { return f.newTDFMessageCall(); }, TDF_MESSAGE_CALL,
            plus(kObject, "toMessageCall") },
        CastRow { "MessageReturn", [](TDFFactory& f) { return f.newTDFMessageReturn(); }, TDF_RETURN,
            plus(kObject, "toMessageReturn") },
        CastRow { "Instance", [](TDFFactory& f) { return f.newTDFInstance(); }, TDF_INSTANCE,
            plus(kObject, "toInstance") },
        CastRow { "InstanceDeleteAbstract", [](TDFFactory&) { return new TDFInstanceDeleteAbstract; },
            TDF_GENERIC, kObject },
        CastRow { "InstanceDelete", [](TDFFactory& f) { return f.newTDFInstanceDelete(); },
            TDF_INSTANCE_DELETE, plus(kObject, "toInstanceDelete") },
        CastRow { "InstanceDeleteAll", [](TDFFactory& f) { return f.newTDFInstanceDeleteAll(); },
            TDF_INSTANCE_DELETE_ALL, plus(kObject, "toInstanceDeleteAll") },
        CastRow { "ThreadInfo", [](TDFFactory& f) { return f.newTDFThreadInfo(); }, TDF_THREAD,
            plus(kObject, "toThreadInfo") },
        CastRow { "NewTrace", [](TDFFactory& f) { return f.newTDFNewTrace(); }, TDF_NEW_TRACE, kObject },
        CastRow { "ExternalTrigger", [](TDFFactory& f) { return f.newTDFExternalTrigger(); },
            TDF_EXTERNAL_TRIGGER, plus(kObject, "toExternalTrigger") },
        CastRow { "TriggerStart", [](TDFFactory& f) { return f.newTDFTriggerStart(); }, TDF_TRIGGER_START,
            plus(kObject, "toTriggerStart") },
        CastRow { "TriggerStop", [](TDFFactory& f) { return f.newTDFTriggerStop(); }, TDF_TRIGGER_STOP,
            plus(kObject, "toTriggerStop") },
        CastRow { "LoopStart", [](TDFFactory& f) { return f.newTDFLoopStart(); }, TDF_LOOP_START,
            plus(kObject, "toLoopStart") },
        CastRow { "LoopEnd", [](TDFFactory& f) { return f.newTDFLoopEnd(); }, TDF_LOOP_END,
            plus(kObject, "toLoopEnd") }),
    [](const ::testing::TestParamInfo<CastRow>& info) { return info.param.name; });

// The NewTrace row above expects only `toObject`; this test adds the one cast that has no column.
TEST(NewTraceCastTest, OnlyTheNewTraceCastsToItself)
{
    TDFNewTrace trace;
    EXPECT_EQ(trace.toNewTrace(), &trace);
    TDFObject* object = &trace;
    EXPECT_EQ(object->toObject(), &trace);
}

// The texts of trace object kinds and of static object kinds.
struct KindTextRow {
    std::string name;
    // Takes a plain int so that two enumerations can share one table.
    const char* (*textOf)(int kind);
    int kind;
    const char* text; // null for the kinds without a text
};

// The cast lets a row ask for numbers that name no kind, such as 99 or -1.
const char* objectText(int kind) { return strTDFObjectType(static_cast<TDFObjectType>(kind)); }
const char* statementText(int kind) { return TDFDBstatementTypeString(static_cast<TDFDBObjectType>(kind)); }

class KindTextTest : public ::testing::TestWithParam<KindTextRow> { };

// Null and text need different checks: one compares the pointer, the other the characters, since
// equal texts may lie at different addresses.
TEST_P(KindTextTest, Text)
{
    const KindTextRow& row = GetParam();
    const char* text = row.textOf(row.kind);
    if (row.text)
        EXPECT_STREQ(text, row.text);
    else
        EXPECT_EQ(text, nullptr);
}

// The numbers are written out instead of the enumerators, so inserting or reordering a kind makes
// rows fail. Within 0 to 18 the kinds 6, 13, 15 and 18 have no text and give null. Static kinds
// run from 101 to 103, with 104 and 0 as the values outside.
INSTANTIATE_TEST_SUITE_P(EveryKind, KindTextTest,
    ::testing::Values(KindTextRow { "Generic", objectText, 0, "generic" },
        KindTextRow { "Message", objectText, 1, "message" },
        KindTextRow { "MessageCall", objectText, 2, "message_call" },
        KindTextRow { "Return", objectText, 3, "return" },
        KindTextRow { "Instance", objectText, 4, "instance" },
        KindTextRow { "InstanceDelete", objectText, 5, "instance_delete" },
        KindTextRow { "InstanceDeleteAll", objectText, 6, nullptr },
        KindTextRow { "Note", objectText, 7, "note" }, KindTextRow { "Glyph", objectText, 8, "glyph" },
        KindTextRow { "Synchronisation", objectText, 9, "synchronisation" },
        KindTextRow { "Action", objectText, 10, "action" },
        KindTextRow { "LoopStart", objectText, 11, "loop_start" },
        KindTextRow { "LoopEnd", objectText, 12, "loop_end" },
        KindTextRow { "DefinitionBlock", objectText, 13, nullptr },
        KindTextRow { "Thread", objectText, 14, "thread" },
        KindTextRow { "NewTrace", objectText, 15, nullptr },
        KindTextRow { "TriggerStart", objectText, 16, "trigger_start" },
        KindTextRow { "TriggerStop", objectText, 17, "trigger_stop" },
        KindTextRow { "ExternalTrigger", objectText, 18, nullptr },
        KindTextRow { "OutOfRange", objectText, 99, nullptr },
        KindTextRow { "Negative", objectText, -1, nullptr },
        KindTextRow { "StaticMessage", statementText, 101, "message" },
        KindTextRow { "StaticInstance", statementText, 102, "instance" },
        KindTextRow { "StaticText", statementText, 103, "text" },
        KindTextRow { "StaticAbove", statementText, 104, nullptr },
        KindTextRow { "StaticZero", statementText, 0, nullptr }),
    [](const ::testing::TestParamInfo<KindTextRow>& info) { return info.param.name; });

} // namespace
