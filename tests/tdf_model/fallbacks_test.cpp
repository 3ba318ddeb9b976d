// Name, link and style fallbacks of text objects, notes, glyphs, messages,
// instances and thread information, and the attachment of notes and glyphs.
#include "model_support.h"
#include "style.h"
#include "tcf.h"
#include "tdfmodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A block whose source is the text file a.c, holding one static object of
// each kind, each at line 12 and (instances through their type) styled.
class StaticModel {
public:
    // The initialisers run in the order in which the members are declared, so tcf_ and modelStyle_
    // are ready when the instance type takes them. Reordering the members would break this.
    StaticModel()
        : tcf_("cfg", 1)
        , modelStyle_(new Style("model", 2))
        , type_(new InstanceType(&tcf_, "Task", "task", modelStyle_))
    {
        tcf_.addStyle(modelStyle_);
        tcf_.addInstanceType(type_);
        block_.setTCF(&tcf_);
        // The source and the three static objects are made with new and handed to block_. This
        // class keeps plain pointers to them and deletes none.
        block_.source_ = new TDFDBSource;
        block_.source_->init("a.c", 0, TDFDBSource::TXT);
        text_ = new TDFDBText(5, "Hello");
        message_ = new TDFDBMessage(6, "ping");
        instance_ = new TDFDBInstance(7, type_, "Cls");
        text_->style_ = modelStyle_;
        message_->style_ = modelStyle_;
        for (TDFDBObject* object : { static_cast<TDFDBObject*>(text_), static_cast<TDFDBObject*>(message_),
                 static_cast<TDFDBObject*>(instance_) })
            object->source_line_ = 12;
        block_.addText(text_);
        block_.addMessage(message_);
        block_.addInstance(instance_);
    }

    // Destruction runs in reverse order, so block_, which refers to tcf_, goes first.
    TCF tcf_;
    Style* modelStyle_;
    InstanceType* type_;
    TDFDefinitionBlock block_;
    TDFDBText* text_;
    TDFDBMessage* message_;
    TDFDBInstance* instance_;
};

// Which class backs the object under test with a static object.
enum class Backed { TEXT_OBJECT, MESSAGE, INSTANCE };

// The result becomes part of a test name, so it must stay alphanumeric and differ for each value.
// The return after the switch only serves values outside the enum.
std::string backedName(Backed backed)
{
    switch (backed) {
    case Backed::TEXT_OBJECT:
        return "TextObject";
    case Backed::MESSAGE:
        return "Message";
    case Backed::INSTANCE:
        return "Instance";
    }
    return "";
}

// The expected style is given as a symbol because the table is built before any fixture, and so
// before the Style objects it refers to exist.
enum class Which { NONE, OWN, MODEL };

// A null link and an empty one are different cases: null means that nothing was set and the model
// may step in, while an empty string counts as a link of the object's own.
struct LinkStyleRow {
    std::string name;
    bool hasModel;
    const char* ownLink; // null: no link of its own
    bool ownStyle;
    const char* link; // expected link; null for a null link
    Which style; // expected style
};

// Each combination of a class and a row is one test, so three classes and five rows give fifteen.
class LinkStyleTest : public ::testing::TestWithParam<std::tuple<Backed, LinkStyleRow>> {
protected:
    // The object under test, bound to the static object of its class when asked.
    std::unique_ptr<TDFObject> make(Backed backed, bool hasModel)
    {
        // The static object sits in text_ for text objects but in model_ for messages and
        // instances. Hiding that here lets the test body work through TDFObject alone.
        switch (backed) {
        case Backed::TEXT_OBJECT: {
            auto object = std::make_unique<TDFTextObject>();
            object->text_ = hasModel ? model_.text_ : nullptr;
            return object;
        }
        case Backed::MESSAGE: {
            auto object = std::make_unique<TDFMessage>();
            object->model_ = hasModel ? model_.message_ : nullptr;
            return object;
        }
        case Backed::INSTANCE: {
            auto object = std::make_unique<TDFInstance>();
            object->model_ = hasModel ? model_.instance_ : nullptr;
            return object;
        }
        }
        return nullptr;
    }

    StaticModel model_;
    // Comparing pointers is enough to tell this style from the model's, since they are separate
    // objects.
    Style ownStyle_ { "own", 9 };
};

TEST_P(LinkStyleTest, Fallback)
{
    Backed backed = std::get<0>(GetParam());
    const LinkStyleRow& row = std::get<1>(GetParam());
    std::unique_ptr<TDFObject> object = make(backed, row.hasModel);
    // A null const char* becomes a null QString, whereas "" becomes an empty one that is not null.
    object->link_ = QString(row.ownLink);
    if (row.ownStyle)
        object->style_ = &ownStyle_;

    QString link = object->link();
    // QString treats null and empty as equal in ==, so the comparison below could not tell them
    // apart without this check.
    EXPECT_EQ(link.isNull(), row.link == nullptr);
    EXPECT_EQ(link, QString(row.link));
    Style* expected = row.style == Which::OWN ? &ownStyle_
        : row.style == Which::MODEL           ? model_.modelStyle_
                                              : nullptr;
    EXPECT_EQ(object->style(), expected);
}

// Link and style fall back separately. In the last row the object's own empty link hides "a.c:12",
// yet the style still comes from the model because none was set on the object.
INSTANTIATE_TEST_SUITE_P(BackedObjects, LinkStyleTest,
    ::testing::Combine(::testing::Values(Backed::TEXT_OBJECT, Backed::MESSAGE, Backed::INSTANCE),
        ::testing::Values(LinkStyleRow { "Nothing", false, nullptr, false, nullptr, Which::NONE },
            LinkStyleRow { "OwnOnly", false, "own.c:1", true, "own.c:1", Which::OWN },
            LinkStyleRow { "ModelOnly", true, nullptr, false, "a.c:12", Which::MODEL },
            LinkStyleRow { "OwnBeatsModel", true, "own.c:1", true, "own.c:1", Which::OWN },
            LinkStyleRow { "EmptyOwnLinkBeatsModel", true, "", false, "", Which::MODEL })),
    [](const ::testing::TestParamInfo<std::tuple<Backed, LinkStyleRow>>& info) {
        // Joins the two parts into a name such as "Message_OwnOnly", which stays unique across the
        // combinations.
        return backedName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

// The two expected names differ only when there is both a text and a name of its own: with "Hello"
// and "own", the const name is "Hello" and the other is "Hello own".
struct TextNameRow {
    std::string name;
    bool hasText;
    const char* ownName; // null: no name of its own
    const char* constName; // expected const name(); null for a null name
    const char* annotatedName; // expected non-const name() of notes and glyphs
};

class TextNameTest : public ::testing::TestWithParam<TextNameRow> {
protected:
    StaticModel model_;
};

// The const name of every text object, through the base class.
TEST_P(TextNameTest, ConstName)
{
    const TextNameRow& row = GetParam();
    TDFTextObject text;
    TDFAction action;
    TDFSynchronisation synchronisation;
    TDFNote note;
    TDFGlyph glyph;
    for (TDFTextObject* object :
        { &text, static_cast<TDFTextObject*>(&action), static_cast<TDFTextObject*>(&synchronisation),
            static_cast<TDFTextObject*>(&note), static_cast<TDFTextObject*>(&glyph) }) {
        object->text_ = row.hasText ? model_.text_ : nullptr;
        object->setName(QString(row.ownName));
        // The pointer to const selects the const overload of name(), even for the note and the
        // glyph, whose non-const overload gives a different result.
        const TDFObject* constObject = object;
        QString name = constObject->name();
        // The printed type tells which of the five objects failed, since they share one loop.
        EXPECT_EQ(name.isNull(), row.constName == nullptr) << object->type_;
        EXPECT_EQ(name, QString(row.constName)) << object->type_;
    }
}

TEST_P(TextNameTest, AnnotationName)
{
    const TextNameRow& row = GetParam();
    TDFNote note;
    TDFGlyph glyph;
    note.text_ = glyph.text_ = row.hasText ? model_.text_ : nullptr;
    note.setName(QString(row.ownName));
    glyph.setName(QString(row.ownName));
    // The objects are not const here, so this calls the overload that joins the static text and
    // the name of its own.
    EXPECT_EQ(note.name().isNull(), row.annotatedName == nullptr);
    EXPECT_EQ(note.name(), QString(row.annotatedName));
    EXPECT_EQ(glyph.name().isNull(), row.annotatedName == nullptr);
    EXPECT_EQ(glyph.name(), QString(row.annotatedName));
}

// In the last row an empty name still counts as given, so the joining space is added and the
// result is "Hello " with a trailing blank. A null name adds nothing.
INSTANTIATE_TEST_SUITE_P(Names, TextNameTest,
    ::testing::Values(TextNameRow { "NoTextNoName", false, nullptr, nullptr, nullptr },
        TextNameRow { "NoTextOwnName", false, "own", "own", "own" },
        TextNameRow { "TextNoOwnName", true, nullptr, "Hello", "Hello" },
        TextNameRow { "TextAndOwnName", true, "own", "Hello", "Hello own" },
        TextNameRow { "TextAndEmptyName", true, "", "Hello", "Hello " }),
    [](const ::testing::TestParamInfo<TextNameRow>& info) { return info.param.name; });

TEST(MessageNameTest, NameIsOwnNameEvenWithAModel)
{
    StaticModel model;
    TDFMessage message;
    message.model_ = model.message_;
    // Unlike a text object, a message does not borrow the name of its static object, so "ping"
    // does not appear.
    EXPECT_TRUE(message.name().isNull());
    message.setName("call");
    EXPECT_EQ(message.name(), "call");
}

TEST(AttachmentTest, NoteAndGlyphGetTheirOwner)
{
    TDFMessage message;
    TDFNote first;
    TDFNote second;
    TDFGlyph glyph;
    message.setNote(&first);
    message.setNote(&second);
    message.setGlyph(&glyph);
    EXPECT_EQ(message.note_, &second);
    EXPECT_EQ(second.owner_, &message);
    // The note attached before is not detached.
    EXPECT_EQ(first.owner_, &message);
    EXPECT_EQ(message.glyph_, &glyph);
    EXPECT_EQ(glyph.owner_, &message);
    // Null is accepted and clears the message's pointer, with no owner to set.
    message.setNote(nullptr);
    message.setGlyph(nullptr);
    EXPECT_EQ(message.note_, nullptr);
    EXPECT_EQ(message.glyph_, nullptr);
}

TEST(ThreadInfoTest, WithoutThreadNamesAndNumbersNothing)
{
    TDFThreadInfo info;
    info.setName("worker");
    info.setNum(3);
    info.setColorIndex(4);
    // With no thread to pass them to, the values are dropped. The name is not kept in the info's
    // own name_ for later either.
    EXPECT_TRUE(info.name().isNull());
    EXPECT_TRUE(info.name_.isNull());
}

TEST(ThreadInfoTest, NamesAndNumbersItsThreadButNeverWithZero)
{
    TDFThread thread;
    TDFThreadInfo info;
    // From here on the setters write through to the thread, and name() reads it back from there.
    info.thread_ = &thread;
    info.setName("worker");
    EXPECT_EQ(thread.name_, "worker");
    EXPECT_EQ(info.name(), "worker");
    info.setNum(3);
    info.setColorIndex(4);
    // Zero is ignored rather than stored, so the earlier 3 and 4 remain.
    info.setNum(0);
    info.setColorIndex(0);
    EXPECT_EQ(thread.num_, 3u);
    EXPECT_EQ(thread.color_index_, 4);
}

} // namespace
