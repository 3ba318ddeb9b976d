// The static model: source links, identifications, lookups by id and ownership of definition blocks.
#include "model_support.h"
#include "style.h"
#include "tcf.h"
#include "tdfmodel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds static trace model objects in memory, without reading any trace text, and checks what
// they answer. Source links and block identifications are each driven by a table of rows; plain
// tests cover caching, lookups, ownership, the block list, styles and the hash of block records.
// Objects added to a TDFDefinitionBlock come from new, since the block deletes them with itself. A
// configuration must be given to the block before its ids are set, because setTCF starts a new,
// zeroed identification.
struct SourceLinkRow {
    std::string name;
    TDFDBSource::Type type;
    const char* file; // null: the source names no file
    int line;
    const char* text; // null: no link text
    const char* link; // expected; null for a null link
};

class SourceLinkTest : public ::testing::TestWithParam<SourceLinkRow> { };

TEST_P(SourceLinkTest, Link)
{
    const SourceLinkRow& row = GetParam();
    TDFDefinitionBlock block;
    block.source_ = new TDFDBSource;
    block.source_->init(QString(row.file), 20260101, row.type);
    TDFDBInstance* instance = new TDFDBInstance(1, nullptr, "Cls");
    instance->source_line_ = row.line;
    instance->setSourceLinkText(QString(row.text));
    block.addInstance(instance);

    QString link = instance->sourceLink();
    // QString treats null and empty as equal under ==, so nullness needs its own check:
    // TxtEmptyTextWithoutFile must give an empty link, TxtNothing a null one.
    EXPECT_EQ(link.isNull(), row.link == nullptr);
    EXPECT_EQ(link, QString(row.link));
    EXPECT_EQ(instance->source_link_, link);
}

INSTANTIATE_TEST_SUITE_P(TxtAndXrd, SourceLinkTest,
    ::testing::Values(SourceLinkRow { "TxtLine", TDFDBSource::TXT, "a.c", 12, nullptr, "a.c:12" },
        SourceLinkRow { "TxtLineBeatsText", TDFDBSource::TXT, "a.c", 12, "L1", "a.c:12" },
        SourceLinkRow { "TxtLineWithoutFile", TDFDBSource::TXT, nullptr, 12, nullptr, ":12" },
        SourceLinkRow { "TxtText", TDFDBSource::TXT, "a.c", 0, "#main", "a.c#main" },
        SourceLinkRow { "TxtTextWithoutFile", TDFDBSource::TXT, nullptr, 0, "main", "main" },
        SourceLinkRow { "TxtEmptyTextWithoutFile", TDFDBSource::TXT, nullptr, 0, "", "" },
        SourceLinkRow { "TxtNothing", TDFDBSource::TXT, "a.c", 0, nullptr, nullptr },
        SourceLinkRow { "TxtNegativeLine", TDFDBSource::TXT, "a.c", -3, nullptr, nullptr },
        SourceLinkRow { "XrdText", TDFDBSource::XRD, "a.xrd", 0, "L12", "xrd#a.xrd#L12" },
        SourceLinkRow { "XrdLineIgnored", TDFDBSource::XRD, "a.xrd", 12, "L12", "xrd#a.xrd#L12" },
        SourceLinkRow { "XrdNothing", TDFDBSource::XRD, "a.xrd", 0, nullptr, "xrd#a.xrd#" },
        SourceLinkRow { "XrdWithoutFile", TDFDBSource::XRD, nullptr, 0, "L1", "xrd##L1" }),
    [](const ::testing::TestParamInfo<SourceLinkRow>& info) { return info.param.name; });

TEST(SourceLinkCacheTest, WithoutBlockOrSourceNullAndNotKept)
{
    TDFDBMessage loose(1, "ping");
    loose.source_line_ = 3;
    EXPECT_TRUE(loose.sourceLink().isNull());

    TDFDefinitionBlock block;
    TDFDBMessage* message = new TDFDBMessage(2, "pong");
    message->source_line_ = 4;
    block.addMessage(message);
    EXPECT_TRUE(message->sourceLink().isNull());
    // Nothing was kept: once the block has a source, the link is computed.
    block.source_ = new TDFDBSource;
    block.source_->init("b.c", 0, TDFDBSource::TXT);
    EXPECT_EQ(message->sourceLink(), "b.c:4");
}

// The first sourceLink call freezes the answer, so the link text and the source must both be final
// before it. Here both change afterwards, and the link still names a.xrd and L1.
TEST(SourceLinkCacheTest, FirstLinkIsKept)
{
    TDFDefinitionBlock block;
    block.source_ = new TDFDBSource;
    block.source_->init("a.xrd", 0, TDFDBSource::XRD);
    TDFDBText* text = new TDFDBText(1, "hello");
    text->setSourceLinkText("L1");
    block.addText(text);
    EXPECT_EQ(text->sourceLink(), "xrd#a.xrd#L1");
    text->setSourceLinkText("L2");
    block.source_->init("b.xrd", 0, TDFDBSource::XRD);
    EXPECT_EQ(text->sourceLink(), "xrd#a.xrd#L1");
}

struct IdentificationRow {
    std::string name;
    int idLength;
    std::vector<unsigned long> blockIds; // set with setId at positions 0, 1, ...
    std::vector<unsigned long> asked;
    // Passed to cmpId as it stands, independent of how many ids asked holds.
    int count;
    bool matches;
};

class IdentificationTest : public ::testing::TestWithParam<IdentificationRow> { };

TEST_P(IdentificationTest, CmpId)
{
    const IdentificationRow& row = GetParam();
    TCF tcf("cfg", row.idLength);
    TDFDefinitionBlock block;
    block.setTCF(&tcf);
    for (size_t i = 0; i < row.blockIds.size(); ++i)
        block.setId(static_cast<int>(i), row.blockIds[i]);
    std::vector<unsigned long> asked = row.asked;
    // An empty list is passed as null, so NullIdsWithCount checks that a count of 1 with no ids is
    // refused without reading through the pointer.
    EXPECT_EQ(block.cmpId(asked.empty() ? nullptr : asked.data(), row.count), row.matches);
}

// A match needs count to equal the configured length and each id to be equal: { 7, 8 } is not
// found by { 7 } with count 1. Ids that were not set compare as 0.
INSTANTIATE_TEST_SUITE_P(Identifications, IdentificationTest,
    ::testing::Values(IdentificationRow { "EmptyIdentificationMatchesCountZero", 0, {}, {}, 0, true },
        IdentificationRow { "EmptyIdentificationRejectsCountOne", 0, {}, { 7 }, 1, false },
        IdentificationRow { "Equal", 2, { 7, 0x12345678ul }, { 7, 0x12345678ul }, 2, true },
        IdentificationRow { "FreshBlockIsAllZeros", 2, {}, { 0, 0 }, 2, true },
        IdentificationRow { "SecondDiffers", 2, { 7, 8 }, { 7, 9 }, 2, false },
        IdentificationRow { "ShorterCount", 2, { 7, 8 }, { 7 }, 1, false },
        IdentificationRow { "LongerCount", 1, { 7 }, { 7, 8 }, 2, false },
        IdentificationRow { "NullIdsWithCount", 1, { 7 }, {}, 1, false }),
    [](const ::testing::TestParamInfo<IdentificationRow>& info) { return info.param.name; });

TEST(DefinitionBlockTest, IdsOutsideTheIdentificationAreZeroAndIgnored)
{
    TCF tcf("cfg", 2);
    TDFDefinitionBlock block;
    EXPECT_EQ(block.type_, TDF_DEFINITION_BLOCK);
    EXPECT_TRUE(block.valid_);
    EXPECT_FALSE(block.identified_);
    block.setId(0, 5);
    EXPECT_EQ(block.id(0), 0u);
    // Without a configuration even an empty request fails, whereas a block under a configuration
    // of length 0 matches count 0.
    EXPECT_FALSE(block.cmpId(nullptr, 0));

    block.setTCF(&tcf);
    block.setId(0, 5);
    block.setId(1, 6);
    // With length 2 only positions 0 and 1 exist; writes to 2 and -1 are dropped and reading them
    // gives 0.
    block.setId(2, 7);
    block.setId(-1, 8);
    EXPECT_EQ(block.id(0), 5u);
    EXPECT_EQ(block.id(1), 6u);
    EXPECT_EQ(block.id(2), 0u);
    EXPECT_EQ(block.id(-1), 0u);

    // A new configuration brings a fresh identification.
    block.setTCF(&tcf);
    EXPECT_EQ(block.id(0), 0u);
    block.setTCF(nullptr);
    EXPECT_EQ(block.tcf_link_, nullptr);
    EXPECT_EQ(block.ids_, nullptr);
    EXPECT_EQ(block.id(0), 0u);
}

TEST(DefinitionBlockTest, ConfigurationGrowingLaterNeverReadsPastTheIdentification)
{
    TCF tcf("cfg", 1);
    TDFDefinitionBlock block;
    block.setTCF(&tcf);
    block.setId(0, 5);
    // The block keeps the room for one id that it got at setTCF, though its configuration now says
    // 3.
    tcf.setIdLength(3);
    block.setId(2, 9);
    EXPECT_EQ(block.id(0), 5u);
    EXPECT_EQ(block.id(2), 0u);
    // If the missing ids counted as zeros, { 5, 0, 0 } would match.
    unsigned long ids[] = { 5, 0, 0 };
    EXPECT_FALSE(block.cmpId(ids, 3));
}

TEST(DefinitionBlockTest, LookupsById)
{
    TDFDefinitionBlock block;
    TDFDBInstance* instance = new TDFDBInstance(1, nullptr, "Cls");
    // A second instance with id 1: lookups return the one added first.
    TDFDBInstance* laterTwin = new TDFDBInstance(1, nullptr, "Twin");
    TDFDBText* sharedId = new TDFDBText(1, "shares the instance's id");
    TDFDBText* text = new TDFDBText(3, "text");
    TDFDBMessage* message = new TDFDBMessage(2, "ping");
    block.addInstance(instance);
    block.addInstance(laterTwin);
    block.addText(sharedId);
    block.addText(text);
    block.addMessage(message);
    block.addMessage(message);

    EXPECT_EQ(instance->block_, &block);
    EXPECT_EQ(text->block_, &block);
    EXPECT_EQ(message->block_, &block);
    EXPECT_EQ(block.db_messages_.count, 1);

    EXPECT_EQ(block.getInstanceFromId(1), instance);
    // Instance and text both have id 1; getObjectFromId gives the instance, while getTextFromId
    // still reaches the text.
    EXPECT_EQ(block.getObjectFromId(1), instance);
    EXPECT_EQ(block.getObjectFromId(2), message);
    EXPECT_EQ(block.getObjectFromId(3), text);
    EXPECT_EQ(block.getObjectFromId(4), nullptr);
    EXPECT_EQ(block.getTextFromId(1), sharedId);
    EXPECT_EQ(block.getMessageFromId(1), nullptr);
    // 53 lies 51 past id 2, the step that puts two messages in the same bucket, so the id itself
    // must be compared.
    EXPECT_EQ(block.getMessageFromId(2 + 51), nullptr);
    EXPECT_EQ(block.getInstanceFromId(2), nullptr);

    TDFDefinitionBlock empty;
    EXPECT_EQ(empty.getInstanceFromId(1), nullptr);
    EXPECT_EQ(empty.getTextFromId(1), nullptr);
    EXPECT_EQ(empty.getObjectFromId(1), nullptr);
}

int g_deaths = 0;

// Adds a counted destructor to a model class and inherits its constructors. The override compiles
// only because the base destructor is virtual, so deletion through a base pointer is counted too.
template <class Base> class Mortal : public Base {
public:
    using Base::Base;
    ~Mortal() override { ++g_deaths; }
};

TEST(DefinitionBlockTest, DestroysItsStaticObjectsAndNothingElse)
{
    g_deaths = 0;
    TCF tcf("cfg", 1);
    Mortal<TDFDBInstance> outsider(9, nullptr, "outsider");
    {
        TDFDefinitionBlock block;
        block.setTCF(&tcf);
        block.source_ = new TDFDBSource;
        Mortal<TDFDBInstance>* instance = new Mortal<TDFDBInstance>(1, nullptr, "Cls");
        // The super instance is a reference, not ownership: deleting the block must leave outsider
        // alone.
        instance->setSuperInstance(&outsider);
        block.addInstance(instance);
        block.addText(new Mortal<TDFDBText>(2, "text"));
        block.addMessage(new Mortal<TDFDBMessage>(3, "a"));
        block.addMessage(new Mortal<TDFDBMessage>(3 + 51, "same bucket"));
        block.addMessage(new Mortal<TDFDBMessage>(4, "b"));
    }
    // One instance, one text and three messages, two of them in one bucket; outsider would have
    // made it six.
    EXPECT_EQ(g_deaths, 5);
    EXPECT_EQ(tcf.idLength(), 1);
}

TEST(DefinitionBlockListTest, SearchFindsTheNewestMatchingBlock)
{
    TCF tcf("cfg", 1);
    TDFDefinitionBlock older;
    TDFDefinitionBlock newer;
    TDFDefinitionBlock other;
    for (TDFDefinitionBlock* block : { &older, &newer, &other })
        block->setTCF(&tcf);
    older.setId(0, 7);
    newer.setId(0, 7);
    other.setId(0, 8);

    TDFDefinitionBlockList list;
    unsigned long seven = 7;
    EXPECT_EQ(list.search(&seven, 1), nullptr);
    // Completed blocks go in front, so the list runs newest first.
    list.prepend(&older);
    list.prepend(nullptr);
    list.prepend(&newer);
    list.prepend(&other);
    EXPECT_EQ(list.search(&seven, 1), &newer);
    unsigned long eight = 8;
    EXPECT_EQ(list.search(&eight, 1), &other);
    unsigned long nine = 9;
    // No block has id 9, so this search runs through the whole list, past the point of the null
    // prepend.
    EXPECT_EQ(list.search(&nine, 1), nullptr);
    // Only one id is behind the pointer: the count of 2 must be refused before a second is read.
    EXPECT_EQ(list.search(&seven, 2), nullptr);
}

TEST(StaticObjectTest, ConstructionAndStyles)
{
    TCF tcf("cfg", 1);
    Style* typeStyle = new Style("type", 1);
    tcf.addStyle(typeStyle);
    InstanceType* type = new InstanceType(&tcf, "Task", "task", typeStyle);
    tcf.addInstanceType(type);
    Style own("own", 2);

    TDFDBInstance instance(4, type, "Cls");
    EXPECT_EQ(instance.type_, DB_INSTANCE);
    EXPECT_EQ(instance.id_, 4u);
    EXPECT_EQ(instance.name_, "Cls");
    EXPECT_EQ(instance.block_, nullptr);
    EXPECT_EQ(instance.source_line_, 0);
    EXPECT_TRUE(instance.source_link_text_.isNull());
    EXPECT_EQ(instance.occurrence_count_, 0u);
    EXPECT_EQ(instance.super_instance_, nullptr);
    // Without a style of its own an instance shows its type's style; setting style_ overrides it,
    // and with neither the result is null.
    EXPECT_EQ(instance.style(), typeStyle);
    instance.style_ = &own;
    EXPECT_EQ(instance.style(), &own);

    TDFDBInstance untyped(5, nullptr, "Free");
    EXPECT_EQ(untyped.style(), nullptr);

    TDFDBMessage message(6, "ping");
    EXPECT_EQ(message.type_, DB_MESSAGE);
    EXPECT_FALSE(message.seen_);
    EXPECT_EQ(message.style(), nullptr);
    TDFDBText text(7, "hello");
    EXPECT_EQ(text.type_, DB_TEXT);
    TDFDBObject plain(DB_TEXT, 8, "plain");
    EXPECT_EQ(plain.type_, DB_TEXT);

    TDFDBSource source;
    EXPECT_TRUE(source.source_file_.isNull());
    EXPECT_EQ(source.date_, 0u);
    EXPECT_EQ(source.type_, TDFDBSource::TXT);
}

TEST(BlockRefHashTest, FindsTheRecordOfEachBlock)
{
    // All three blocks are equally empty, so only their addresses tell them apart.
    TDFDefinitionBlock first;
    TDFDefinitionBlock second;
    TDFDefinitionBlock undeclared;
    TDFDBRef firstRef { &first, 1 };
    TDFDBRef secondRef { &second, 2 };
    TDFDBRefHash refs;
    EXPECT_EQ(refs.size, 101u);
    refs.intern(&firstRef, nullptr);
    refs.intern(&secondRef, nullptr);
    EXPECT_EQ(refs.searchDefinitionBlock(&first), &firstRef);
    EXPECT_EQ(refs.searchDefinitionBlock(&second), &secondRef);
    EXPECT_EQ(refs.searchDefinitionBlock(&undeclared), nullptr);
    EXPECT_EQ(refs.searchDefinitionBlock(nullptr), nullptr);
}

} // namespace
