// The configuration model: default styles, lookups, control flow and ownership.
#include "tcf_support.h"

#include "naming.h"
#include "style.h"
#include "tcf.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every default slot in TCF::Object order, as style ids ("-" for null).
std::string slots(const TCF& tcf)
{
    std::string text;
    for (int i = 0; i < TCF::OBJECT_COUNT; ++i) {
        Style* style = tcf.defaultStyle(TCF::Object(i));
        text += (i ? " " : "") + (style ? std::to_string(style->id()) : std::string("-"));
    }
    return text;
}

TEST(TCFModel, InitialValues)
{
    TCF tcf("uml", 2);
    EXPECT_EQ(tcf.name(), "uml");
    EXPECT_EQ(tcf.idLength(), 2);
    EXPECT_FALSE(tcf.nestedControlFlow());
    EXPECT_TRUE(tcf.displayWorldActor());
    EXPECT_TRUE(tcf.comment().isNull());
    // Until a public name is set, the plain name stands in for it.
    EXPECT_EQ(tcf.publicName(), "uml");
    EXPECT_EQ(tcf.loopNaming(), nullptr);
    EXPECT_EQ(tcf.defaultStyle(), nullptr);
    // Fourteen slots, all null while there are no styles.
    EXPECT_EQ(slots(tcf), "- - - - - - - - - - - - - -");
    tcf.setPublicName("UML");
    tcf.setComment("c");
    EXPECT_EQ(tcf.publicName(), "UML");
    EXPECT_EQ(tcf.comment(), "c");
}

TEST(TCFModel, FirstStyleBecomesEveryDefault)
{
    TCF tcf("a", 1);
    Style* first = new Style("s7", 7);
    EXPECT_TRUE(tcf.addStyle(first));
    EXPECT_TRUE(tcf.addStyle(new Style("s9", 9)));
    // Adding the first style fills every slot with it. The second style is only stored and changes
    // no slot.
    EXPECT_EQ(slots(tcf), "7 7 7 7 7 7 7 7 7 7 7 7 7 7");
    EXPECT_EQ(tcf.defaultStyle(), first);
    EXPECT_EQ(tcf.style(9)->name(), "s9");
    EXPECT_EQ(tcf.style(8), nullptr);
}

TEST(TCFModel, WorldSetBeforeAnyStyleStopsTheFilling)
{
    TCF tcf("a", 1);
    Style outside("outside", 1);
    // A slot only points at its style and doesn't own it. This one lives on the stack, so the
    // configuration must not delete it.
    tcf.setDefaultStyle(TCF::WORLD, &outside);
    tcf.addStyle(new Style("s2", 2));
    EXPECT_EQ(tcf.defaultStyle(TCF::WORLD), &outside);
    // The added style is the first one, yet the other 13 slots stay null because WORLD was already
    // taken.
    EXPECT_EQ(slots(tcf), "1 - - - - - - - - - - - - -");
}

TEST(TCFModel, NullDefaultStyleMeansTheFirstStyle)
{
    TCF empty("e", 1);
    // With no styles there is no first style to fall back on, so the slot stays null.
    empty.setDefaultStyle(TCF::ACTION, nullptr);
    EXPECT_EQ(empty.defaultStyle(TCF::ACTION), nullptr);

    TCF tcf("a", 1);
    tcf.addStyle(new Style("s7", 7));
    tcf.addStyle(new Style("s9", 9));
    tcf.setDefaultStyle(TCF::ACTION, tcf.style(9));
    EXPECT_EQ(tcf.defaultStyle(TCF::ACTION)->id(), 9);
    // The slot goes back to the first style added, id 7, and not to an empty slot.
    tcf.setDefaultStyle(TCF::ACTION, nullptr);
    EXPECT_EQ(tcf.defaultStyle(TCF::ACTION)->id(), 7);
}

TEST(TCFModel, SlotsOutsideTheRangeAreIgnored)
{
    TCF tcf("a", 1);
    tcf.addStyle(new Style("s1", 1));
    Style other("o", 2);
    // Valid slots run from 0 to 13, so -1 and 14 sit just outside each end. Writing there changes
    // nothing and reading gives null.
    tcf.setDefaultStyle(TCF::Object(-1), &other);
    tcf.setDefaultStyle(TCF::Object(14), &other);
    EXPECT_EQ(tcf.defaultStyle(TCF::Object(14)), nullptr);
    EXPECT_EQ(tcf.defaultStyle(TCF::Object(-1)), nullptr);
    EXPECT_EQ(slots(tcf), "1 1 1 1 1 1 1 1 1 1 1 1 1 1");
}

// Each add method refuses null and a key it already holds. The key is the id for styles, glyphs
// and thread states, and the name for instance types. Accepted objects come from new because the
// configuration deletes them. The refused duplicates are on the stack, so taking one by mistake
// would lead to a bad delete.
TEST(TCFModel, AddRefusesNullAndDuplicates)
{
    TCF tcf("a", 1);
    EXPECT_FALSE(tcf.addStyle(nullptr));
    tcf.addStyle(new Style("s1", 1));
    Style again("again", 1);
    EXPECT_FALSE(tcf.addStyle(&again)); // not taken: still ours
    EXPECT_EQ(tcf.styles().count, 1);
    EXPECT_EQ(tcf.style(1)->name(), "s1");

    EXPECT_FALSE(tcf.addGlyph(nullptr));
    EXPECT_TRUE(tcf.addGlyph(new Glyph(&tcf, 3)));
    Glyph glyph(&tcf, 3);
    EXPECT_FALSE(tcf.addGlyph(&glyph));
    EXPECT_EQ(tcf.glyph(3)->tcf(), &tcf);
    EXPECT_EQ(tcf.glyph(4), nullptr);

    EXPECT_FALSE(tcf.addThreadState(nullptr));
    EXPECT_TRUE(tcf.addThreadState(new ThreadState(&tcf, 5)));
    ThreadState state(&tcf, 5);
    EXPECT_FALSE(tcf.addThreadState(&state));
    EXPECT_EQ(tcf.threadState(5)->id(), 5);
    EXPECT_EQ(tcf.threadState(6), nullptr);

    EXPECT_FALSE(tcf.addInstanceType(nullptr));
    EXPECT_TRUE(tcf.addInstanceType(new InstanceType(&tcf, "Task", QString(), nullptr)));
    InstanceType type(&tcf, "Task", "other", nullptr);
    EXPECT_FALSE(tcf.addInstanceType(&type));
    // The refused type had the icon "other", so a null icon shows that the first one was kept.
    // Names match by exact case.
    EXPECT_TRUE(tcf.instanceType("Task")->iconTag().isNull());
    EXPECT_EQ(tcf.instanceType("task"), nullptr);
}

TEST(TCFModel, NewElementsHaveTheirInitialValues)
{
    TCF tcf("a", 1);
    Glyph glyph(&tcf, 2);
    EXPECT_TRUE(glyph.name().isNull());
    EXPECT_TRUE(glyph.iconTag().isNull());
    EXPECT_EQ(glyph.type(), 0);
    ThreadState state(&tcf, 3);
    EXPECT_TRUE(state.name().isNull());
    EXPECT_FALSE(state.isActiveState());
    Style style("s", 1);
    InstanceType type(&tcf, "T", "icon", &style);
    EXPECT_EQ(type.tcf(), &tcf);
    EXPECT_EQ(type.iconTag(), "icon");
    EXPECT_EQ(type.style(), &style);
    EXPECT_EQ(type.naming(), nullptr);
    EXPECT_FALSE(type.hasOwnControlFlow());
}

TEST(TCFModel, InstanceTypeFollowsItsConfigurationUnlessItHasItsOwnFlow)
{
    TCF tcf("a", 1);
    InstanceType follower(&tcf, "f", QString(), nullptr);
    InstanceType own(&tcf, "o", QString(), nullptr);
    // Setting false still counts as having its own flow, even though the configuration has the
    // same value at this point. That is why the later change to true reaches only the follower.
    own.setNestedControlFlow(false);
    EXPECT_FALSE(follower.nestedControlFlow());
    tcf.setNestedControlFlow(true);
    EXPECT_TRUE(follower.nestedControlFlow());
    EXPECT_FALSE(own.nestedControlFlow());
    own.setNestedControlFlow(true);
    tcf.setNestedControlFlow(false);
    EXPECT_TRUE(own.nestedControlFlow());
    // Without a configuration or a flow of its own, a type answers false and must not follow the
    // null pointer.
    InstanceType orphan(nullptr, "x", QString(), nullptr);
    EXPECT_FALSE(orphan.nestedControlFlow());
}

TEST(TCFModel, LookupsReturnTheFirstInInsertionOrder)
{
    TCFList list;
    EXPECT_EQ(list.search("a"), nullptr);
    TCF* first = new TCF("a", 1);
    list.append(first);
    // The list accepts a second configuration of the same name, but search can't reach it.
    list.append(new TCF("a", 2));
    list.append(new TCF("B", 1));
    EXPECT_EQ(list.search("a"), first);
    EXPECT_EQ(list.search("b"), nullptr);
    EXPECT_EQ(list.search("B")->name(), "B");
}

TEST(TCFOwnership, ConfigurationDeletesStylesAsWhatTheyAre)
{
    RecordingStyle::destroyed = 0;
    {
        TCF tcf("a", 1);
        tcf.addStyle(new RecordingStyle("r1", 1));
        tcf.addStyle(new RecordingStyle("r2", 2));
        // The type refers to a style that the configuration owns. Each style must be destroyed
        // once, so the type must not delete it too.
        InstanceType* type = new InstanceType(&tcf, "T", QString(), tcf.style(1));
        type->setNaming(new Naming);
        type->setNaming(new Naming); // the first one is freed
        tcf.addInstanceType(type);
        tcf.setLoopNaming(new Naming);
        tcf.setLoopNaming(new Naming);
        tcf.addGlyph(new Glyph(&tcf, 1));
        tcf.addThreadState(new ThreadState(&tcf, 1));
        EXPECT_EQ(RecordingStyle::destroyed, 0);
    }
    // The configuration has left its scope by now. The counter rises in the RecordingStyle
    // destructor, so 2 means that deleting through Style pointers reached the derived class.
    EXPECT_EQ(RecordingStyle::destroyed, 2);
}

TEST(TCFOwnership, ListDeletesItsConfigurations)
{
    RecordingStyle::destroyed = 0;
    {
        TCFList list;
        TCF* tcf = new TCF("a", 1);
        tcf->addStyle(new RecordingStyle("r", 1));
        // From here the list owns the configuration, which in turn owns its style, so one scope
        // end must free both levels.
        list.append(tcf);
        list.append(new TCF("b", 1));
    }
    EXPECT_EQ(RecordingStyle::destroyed, 1);
}

} // namespace
