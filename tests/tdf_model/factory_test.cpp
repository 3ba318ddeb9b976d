// A host factory substitutes every class it makes; objects own exactly what they should.
#include "model_support.h"

#include "../common/report_catcher.h"
#include "style.h"
#include "tcf.h"
#include "tdf.h"
#include "tdfmodel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Objects of the host's classes alive now, and how many of each were made.
int g_alive = 0;
// Keyed by the name each slot passes to make(). Counts only rise here: destroying an object lowers
// g_alive but leaves its entry, so a test can still see how many were made.
std::map<std::string, int> g_made;
// A host class derived from `Base` that carries data of its own and counts
// itself while it lives.
template <class Base> class Hosted : public Base {
public:
    // Forwards any argument list to Base, so one template serves the slots without arguments as
    // well as the static objects, which need an id and a name.
    template <class... Args>
    explicit Hosted(Args&&... args)
        : Base(std::forward<Args>(args)...)
    {
        ++g_alive;
    }
    // The override compiles only while Base has a virtual destructor. That is also what brings a
    // delete through a base pointer here, so an object released by a reader that knows only the
    // base still lowers the count.
    ~Hosted() override { --g_alive; }

    QString host_data_ = QStringLiteral("host data that must be released");
};

// Replaces the slots of TDFFactory, each going through make() with a name of its own. The names
// must stay distinct: two slots sharing one would merge their counts and fail the check for 24
// names.
class CountingFactory : public TDFFactory {
public:
    TDFNote* newTDFNote() override { return make<TDFNote>("note"); }
    TDFGlyph* newTDFGlyph() override { return make<TDFGlyph>("glyph"); }
    TDFSynchronisation* newTDFSynchronisation() override
    {
        return make<TDFSynchronisation>("synchronisation");
    }
    TDFAction* newTDFAction() override { return make<TDFAction>("action"); }
    TDFLoopStart* newTDFLoopStart() override { return make<TDFLoopStart>("loop_start"); }
    TDFLoopEnd* newTDFLoopEnd() override { return make<TDFLoopEnd>("loop_end"); }
    TDFInstance* newTDFInstance() override { return make<TDFInstance>("instance"); }
    TDFInstanceDelete* newTDFInstanceDelete() override { return make<TDFInstanceDelete>("instance_delete"); }
    TDFInstanceDeleteAll* newTDFInstanceDeleteAll() override
    {
        return make<TDFInstanceDeleteAll>("instance_delete_all");
    }
    TDFMessageReturn* newTDFMessageReturn() override { return make<TDFMessageReturn>("return"); }
    TDFMessageCall* newTDFMessageCall() override { return make<TDFMessageCall>("message_call"); }
    TDFMessage* newTDFMessage() override { return make<TDFMessage>("message"); }
    TDFDefinitionBlock* newTDFDefinitionBlock() override { return make<TDFDefinitionBlock>("block"); }
    TDFThreadInfo* newTDFThreadInfo() override { return make<TDFThreadInfo>("thread_info"); }
    TDFThread* newTDFThread() override { return make<TDFThread>("thread"); }
    TDFNewTrace* newTDFNewTrace() override { return make<TDFNewTrace>("new_trace"); }
    TDFExternalTrigger* newTDFExternalTrigger() override
    {
        return make<TDFExternalTrigger>("external_trigger");
    }
    TDFTriggerStart* newTDFTriggerStart() override { return make<TDFTriggerStart>("trigger_start"); }
    TDFTriggerStop* newTDFTriggerStop() override { return make<TDFTriggerStop>("trigger_stop"); }
    TDFDBSource* newTDFDBSource() override { return make<TDFDBSource>("source"); }
    // The kind comes from the caller here, while the message, instance and text slots below take
    // none.
    TDFDBObject* newTDFDBObject(TDFDBObjectType type, unsigned long id, const QString& name) override
    {
        return make<TDFDBObject>("db_object", type, id, name);
    }
    TDFDBMessage* newTDFDBMessage(unsigned long id, const QString& name) override
    {
        return make<TDFDBMessage>("db_message", id, name);
    }
    TDFDBInstance* newTDFDBInstance(unsigned long id, InstanceType* type, const QString& name) override
    {
        return make<TDFDBInstance>("db_instance", id, type, name);
    }
    TDFDBText* newTDFDBText(unsigned long id, const QString& name) override
    {
        return make<TDFDBText>("db_text", id, name);
    }

private:
    // T is named by the slot and the rest is deduced: make<TDFDBText>("db_text", id, name)
    // forwards id and name as references to the constructor of Hosted<TDFDBText>. The result is
    // returned as a plain T*, and whoever called the slot has to delete it.
    template <class T, class... Args> T* make(const std::string& what, Args&&... args)
    {
        ++g_made[what];
        return new Hosted<T>(std::forward<Args>(args)...);
    }
};

class FactoryTest : public ::testing::Test {
protected:
    // The counters are globals that outlive a test, so without this reset the numbers of one test
    // would leak into the next when both run in one process.
    void SetUp() override
    {
        g_alive = 0;
        g_made.clear();
    }
};

// Every slot, called through the base class, makes the host's class; every
// object, deleted through the class the reader knows, is destroyed whole.
TEST_F(FactoryTest, EverySlotMakesTheHostClass)
{
    CountingFactory counting;
    // Calling through the base reference goes by virtual dispatch, as for a reader that was handed
    // the factory by setFactory.
    TDFFactory& factory = counting;
    // Each entry makes one object and deletes it at once. The casts force the delete through the
    // common base, TDFObject or TDFDBObject; thread, source and plain static object are deleted as
    // the type their slot returns.
    std::vector<std::function<void()>> slots = {
        [&] { delete static_cast<TDFObject*>(factory.newTDFNote()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFGlyph()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFSynchronisation()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFAction()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFLoopStart()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFLoopEnd()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFInstance()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFInstanceDelete()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFInstanceDeleteAll()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFMessageReturn()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFMessageCall()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFMessage()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFDefinitionBlock()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFThreadInfo()); },
        [&] { delete factory.newTDFThread(); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFNewTrace()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFExternalTrigger()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFTriggerStart()); },
        [&] { delete static_cast<TDFObject*>(factory.newTDFTriggerStop()); },
        [&] { delete factory.newTDFDBSource(); },
        [&] { delete factory.newTDFDBObject(DB_TEXT, 1, "o"); },
        [&] { delete static_cast<TDFDBObject*>(factory.newTDFDBMessage(2, "m")); },
        [&] { delete static_cast<TDFDBObject*>(factory.newTDFDBInstance(3, nullptr, "i")); },
        [&] { delete static_cast<TDFDBObject*>(factory.newTDFDBText(4, "t")); },
    };
    for (const std::function<void()>& slot : slots)
        slot();
    // One name for each of the 24 lambdas above. A new slot needs a lambda here and a higher
    // number.
    EXPECT_EQ(g_made.size(), 24u);
    for (const auto& made : g_made)
        EXPECT_EQ(made.second, 1) << made.first;
    // Every constructor counted was matched by a destructor, so no delete stopped at the base
    // part.
    EXPECT_EQ(g_alive, 0);
}

// Uses the plain TDFFactory, so this checks the default slots; the counters play no part.
TEST_F(FactoryTest, StaticObjectsAreMadeWithTheirArguments)
{
    TDFFactory factory;
    // Declared before the objects made below, so it is destroyed after them: the instance keeps a
    // pointer to a type registered here.
    TCF tcf("cfg", 1);
    InstanceType* type = new InstanceType(&tcf, "Task", "task", nullptr);
    tcf.addInstanceType(type);
    std::unique_ptr<TDFDBInstance> instance(factory.newTDFDBInstance(3, type, "Cls"));
    EXPECT_EQ(instance->id_, 3u);
    EXPECT_EQ(instance->instance_type_, type);
    EXPECT_EQ(instance->name_, "Cls");
    // The plain object reports the kind it was given; the text and message objects below report
    // theirs without being given one.
    std::unique_ptr<TDFDBObject> object(factory.newTDFDBObject(DB_MESSAGE, 4, "plain"));
    EXPECT_EQ(object->type_, DB_MESSAGE);
    EXPECT_EQ(object->id_, 4u);
    std::unique_ptr<TDFDBText> text(factory.newTDFDBText(5, "hello"));
    EXPECT_EQ(text->type_, DB_TEXT);
    EXPECT_EQ(text->name_, "hello");
    std::unique_ptr<TDFDBMessage> message(factory.newTDFDBMessage(6, "ping"));
    EXPECT_EQ(message->type_, DB_MESSAGE);
    EXPECT_EQ(message->name_, "ping");
}

// The reader makes a definition block and its static objects through the
// host's factory, keeps the valid block and destroys everything it made.
TEST_F(FactoryTest, TheReaderBuildsAndReleasesTheHostClasses)
{
    // The list, the factory and the catcher are declared outside the inner scope because the
    // reader works with them until it is destroyed.
    TCFList configurations;
    TCF* tcf = new TCF("cfg", 1);
    tcf->addInstanceType(new InstanceType(tcf, "Task", "task", nullptr));
    configurations.append(tcf);
    CountingFactory factory;
    ReportCatcher reports;
    {
        TDF reader(&configurations);
        // Set before the first line is read, so that even the first block comes from the host's
        // factory.
        reader.setFactory(&factory);
        const char* lines[] = {
            "DB \"cfg\"\n",
            "ID 1\n",
            "SO \"a.c\" 0 \"txt\"\n",
            "IN \"Task\" 1 \"Cls\"\n",
            "MS 2 \"ping\"\n",
            "TX 3 \"hello\"\n",
            "ED\n",
            // A block without identification is discarded at its end.
            "DB \"cfg\"\n",
            "MS 4 \"lost\"\n",
            "ED\n",
        };
        TDFObject* completed = nullptr;
        // Keeps the last object returned. The discarded block ends after the valid one, so had its
        // ED returned it, the lookups of ids 1 to 3 below would fail.
        for (const char* line : lines)
            if (TDFObject* object = reader.read(line, nullptr, nullptr))
                completed = object;
        ASSERT_NE(completed, nullptr);
        TDFDefinitionBlock* block = completed->toTDFDefinitionBlock();
        ASSERT_NE(block, nullptr);
        // dynamic_cast gives null unless the object really is the host's class. It also gives null
        // for a null pointer, so an id that is not found fails the check instead of crashing.
        EXPECT_NE(dynamic_cast<Hosted<TDFDefinitionBlock>*>(block), nullptr);
        EXPECT_NE(dynamic_cast<Hosted<TDFDBSource>*>(block->source_), nullptr);
        EXPECT_NE(dynamic_cast<Hosted<TDFDBInstance>*>(block->getInstanceFromId(1)), nullptr);
        EXPECT_NE(dynamic_cast<Hosted<TDFDBMessage>*>(block->getMessageFromId(2)), nullptr);
        EXPECT_NE(dynamic_cast<Hosted<TDFDBText>*>(block->getTextFromId(3)), nullptr);
        // The block names a source, but no LK line precedes its IN line, so the instance has no
        // link.
        EXPECT_EQ(block->getInstanceFromId(1)->sourceLink().isNull(), true);
        // Both blocks count, the kept one and the one without an ID line; likewise the messages
        // "ping" and "lost".
        EXPECT_EQ(g_made["block"], 2);
        EXPECT_EQ(g_made["db_message"], 2);
        // The discarded block and its message are gone already.
        EXPECT_EQ(g_alive, 5);
    }
    // The reader's destruction at the end of the scope released the five left: block, source,
    // instance, message and text.
    EXPECT_EQ(g_alive, 0);
    // The number is the line of the last ED, the tenth string fed, so lines are counted across the
    // separate read calls.
    EXPECT_EQ(reports.text(), "<tdf>:10:definition block has no id\n");
}

// The instances, the note and the style live on the stack, so an owner that wrongly deleted one
// would free memory that never came from new.
TEST(OwnershipTest, AnObjectDeletesItsOwnListsOnly)
{
    TDFInstance first;
    TDFInstance second;
    TDFNote note;
    Style style("s", 1);
    {
        TDFSynchronisation synchronisation;
        // Never deleted in the test: the list belongs to the synchronisation from here on.
        synchronisation.participants_ = new TDFInstanceList;
        synchronisation.participants_->append(&first);
        // A null participant is allowed, and the destructor has to cope with it.
        synchronisation.participants_->append(nullptr);
        synchronisation.participants_->append(&second);
        synchronisation.setNote(&note);
        synchronisation.style_ = &style;

        TDFInstanceDeleteAll all;
        all.instances_ = new TDFInstanceList;
        all.instances_->append(&first);
        all.instances_->append(&second);
        // Links the instances back to an object that goes out of scope before them, so instances
        // outliving their deleter are covered too.
        first.deleter_ = second.deleter_ = &all;
    }
    // What the objects pointed at is untouched (the sanitizer build sees any
    // double deletion or leak of the lists).
    EXPECT_EQ(first.type_, TDF_INSTANCE);
    EXPECT_EQ(note.type_, TDF_NOTE);
    EXPECT_EQ(style.id(), 1);
}

TEST(OwnershipTest, InstanceListsFindOldestAndTablesNewest)
{
    TDFInstance older;
    TDFInstance newer;
    TDFInstance other;
    // Two instances share id 7 to show which one each container prefers; the third, with id 620,
    // must stay apart from them.
    older.id_ = newer.id_ = 7;
    other.id_ = 7 + 613;
    TDFInstanceList list;
    TDFInstanceHash table;
    EXPECT_EQ(list.search(7), nullptr);
    EXPECT_EQ(table.search(7), nullptr);
    // A null entry at the front, which the list search has to step over to reach the instances.
    list.append(nullptr);
    for (TDFInstance* instance : { &older, &newer, &other }) {
        // append returns the new node, and the instance remembers it; the check on
        // newer.instance_node_ below relies on this.
        instance->instance_node_ = list.append(instance);
        table.insert(instance);
    }
    // The list is searched from its oldest entry, so it finds older; in the table, the later
    // insert of the same id hides the earlier one.
    EXPECT_EQ(list.search(7), &older);
    EXPECT_EQ(table.search(7), &newer);
    EXPECT_EQ(table.search(7 + 613), &other);
    EXPECT_EQ(table.search(8), nullptr);
    EXPECT_EQ(newer.instance_node_->value, &newer);
    // Empties the table only: the instances are locals and stay valid.
    table.clean();
    EXPECT_EQ(table.search(7), nullptr);
}

} // namespace
