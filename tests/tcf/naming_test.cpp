// Naming formats: reading them from resource lists and naming instances and loops.
#include "tcf_support.h"

#include "naming.h"
#include "qares.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks how a list of resource elements becomes a Naming and how that naming produces instance
// and loop names. The table tests parse a small resource text, build a naming from its first list
// and compare either the two resulting names or the error report. Later tests build namings by
// hand with setFormat and addOp, to compare them with plain marker filling, change them after use
// and push them past the length limit. Naming starts from the format; the operations after the
// first then fill its lowest-numbered remaining marker in list order, and those meant for the
// other kind of name are skipped.
struct NamingCase {
    const char* name;
    const char* list; // the resource list, or null for a null naming
    int occurrence;
    const char* staticName;
    // The loop number, id and iteration reach processLoop alone, as the occurrence and static name
    // reach processInstance alone, so one row checks both names from the same list.
    int loopNumber;
    const char* loopId;
    int iteration;
    const char* instanceName; // null: a null string
    const char* loopName;
};

// GoogleTest builds the test's name from this, so each row's name must be unique and made of
// letters and digits.
std::string namingCaseName(const ::testing::TestParamInfo<NamingCase>& info) { return info.param.name; }

// Keeps a null pointer apart from an empty text: null gives a null QString, "" an empty one that
// is not null.
QString orNull(const char* text) { return text ? QString(text) : QString(); }

class NamingProcessTest : public ::testing::TestWithParam<NamingCase> { };

TEST_P(NamingProcessTest, NamesInstancesAndLoops)
{
    const NamingCase& c = GetParam();
    ReportCatcher catcher;
    std::unique_ptr<Naming> naming;
    if (c.list) {
        // The tree is freed at the end of this block but the naming is used after it, so a naming
        // must not depend on the tree it was read from.
        std::unique_ptr<QARes> tree(parseText((std::string("n = ") + c.list + ";").c_str()));
        naming.reset(_TCFFromResources_Naming(firstList(tree.get()), "tcf.loop_naming"));
        ASSERT_NE(naming, nullptr);
    }
    QString instance = Naming::processInstance(naming.get(), c.occurrence, orNull(c.staticName));
    QString loop = Naming::processLoop(naming.get(), c.loopNumber, orNull(c.loopId), c.iteration);
    EXPECT_EQ(instance, orNull(c.instanceName));
    // QString compares null and empty as equal, so the comparison above cannot tell them apart;
    // this check does.
    EXPECT_EQ(instance.isNull(), c.instanceName == nullptr);
    EXPECT_EQ(loop, orNull(c.loopName));
    EXPECT_EQ(loop.isNull(), c.loopName == nullptr);
    // Lists that give null names, such as "()" or one starting with an identifier, are still
    // accepted without a report.
    EXPECT_EQ(catcher.text(), "");
}

// A filling may bring in a marker that the next operation then fills: the built-in loop name with
// id "%1" and iteration 4 holds "%1" again after the id, which 4 replaces, giving "Loop4:%2". A
// skipped operation uses up no marker: in "%1 %2" with LOOP_ID and D_OCCURENCE, an instance's
// occurrence 3 goes to %1 and gives "3 %2". Markers left without a filling stay in the name as
// written.
INSTANTIATE_TEST_SUITE_P(Naming, NamingProcessTest,
    ::testing::Values(NamingCase { "BuiltIn", nullptr, 2, "Cls", 1, "3.2.8", 4, "obj2:Cls", "Loop3.2.8:4" },
        NamingCase {
            "BuiltInWithMarkersInTheFillings", nullptr, -3, "%1", 1, "%1", 4, "obj-3:%1", "Loop4:%2" },
        NamingCase { "BuiltInWithNullFillings", nullptr, 0, nullptr, 1, nullptr, 0, "obj0:", "Loop:0" },
        NamingCase { "OccurrenceAndStaticName", "(\"T%1-%2\", D_OCCURENCE, STATIC_NAME)", 3, "Cls", 1, "1", 1,
            "T3-Cls", "T%1-%2" },
        NamingCase { "LiteralAfterTheFormat", "(\"[%1] %2\", \"x\", D_OCCURENCE)", 5, "Cls", 1, "1", 9,
            "[x] 5", "[x] %2" },
        NamingCase { "LoopOperationSkippedForInstances", "(\"%1 %2\", LOOP_ID, D_OCCURENCE)", 3, "Cls", 6,
            "2.1", 4, "3 %2", "2.1 %2" },
        NamingCase { "EveryLoopOperation", "(\"%3/%1/%2\", LOOP_ID, LOOP_REPEAT, LOOP_NUMBER)", 1, "Cls", 12,
            "3.2.8", 4, "%3/%1/%2", "12/3.2.8/4" },
        NamingCase {
            "FirstElementNotAString", "(D_OCCURENCE, \"x\")", 1, "Cls", 1, "1", 1, nullptr, nullptr },
        NamingCase { "EmptyList", "()", 1, "Cls", 1, "1", 1, nullptr, nullptr },
        NamingCase { "FormatWithoutMarkers", "(\"task\", D_OCCURENCE)", 4, "Cls", 1, "1", 1, "task", "task" },
        NamingCase { "LocalizedMarker", "(\"50% of %L1\", D_OCCURENCE)", 3, "Cls", 1, "1", 1, "50% of 3",
            "50% of %L1" },
        NamingCase { "PercentSignBeforeAMarker", "(\"%%1\", D_OCCURENCE)", 3, "Cls", 1, "1", 1, "%3", "%%1" },
        NamingCase { "PercentSignsWithoutMarker", "(\"%x %L %Lx1 %\", D_OCCURENCE)", 3, "Cls", 1, "1", 1,
            "%x %L %Lx1 %", "%x %L %Lx1 %" },
        NamingCase { "NullStaticNameFillsItsMarker", "(\"<%1>%2\", STATIC_NAME, D_OCCURENCE)", 4, nullptr, 1,
            "1", 1, "<>4", "<%1>%2" }),
    namingCaseName);

struct NamingErrorCase {
    const char* name;
    const char* text;
    const char* report;
};

std::string namingErrorName(const ::testing::TestParamInfo<NamingErrorCase>& info) { return info.param.name; }

class NamingErrorTest : public ::testing::TestWithParam<NamingErrorCase> { };

TEST_P(NamingErrorTest, ReportsAtTheElementAndGivesNull)
{
    const NamingErrorCase& c = GetParam();
    ReportCatcher catcher;
    std::unique_ptr<QARes> tree(parseText(c.text));
    // One bad element rejects the whole list: the result is null, not a naming of the elements
    // before it.
    EXPECT_EQ(_TCFFromResources_Naming(firstList(tree.get()), "tcf.instance_type.naming"), nullptr);
    EXPECT_EQ(catcher.text(), c.report);
    EXPECT_EQ(Error::error_count_, 1);
}

// Reports give line and column of the offending element, both counted from 1: OCCURENCE after a
// line break and two spaces is at 2:3. The number in parentheses follows the element's type: 3 for
// the integer 7, 4 for true, 5 for a colour.
INSTANTIATE_TEST_SUITE_P(Naming, NamingErrorTest,
    ::testing::Values(NamingErrorCase { "UnknownIdentifier", "n = (\"%1\",\n  OCCURENCE);",
                          "t.tcf:2:3:unknown identifier into tcf.instance_type.naming list\n" },
        NamingErrorCase { "IdentifiersAreCaseSensitive", "n = (\"%1\", d_occurence);",
            "t.tcf:1:12:unknown identifier into tcf.instance_type.naming list\n" },
        NamingErrorCase { "IntegerElement", "n = (\"%1\", STATIC_NAME, 7);",
            "t.tcf:1:25:unhandled resource type (3) into tcf.instance_type.naming list\n" },
        NamingErrorCase { "ColourElement", "n = (\"%1\", rgb(1, 2, 3));",
            "t.tcf:1:12:unhandled resource type (5) into tcf.instance_type.naming list\n" },
        NamingErrorCase { "OnlyTheFirstBadElementIsReported", "n = (\"%1\", true, BAD);",
            "t.tcf:1:12:unhandled resource type (4) into tcf.instance_type.naming list\n" }),
    namingErrorName);

TEST(NamingRead, KeepsEveryElementAsAnOperation)
{
    ReportCatcher catcher;
    std::unique_ptr<QARes> tree(parseText("n = (\"%1:%2\", STATIC_NAME, \"lit\", LOOP_NUMBER);"));
    std::unique_ptr<Naming> naming(_TCFFromResources_Naming(firstList(tree.get()), "k"));
    ASSERT_NE(naming, nullptr);
    EXPECT_EQ(naming->format(), "%1:%2");
    ASSERT_EQ(naming->ops().count, 4);
    std::vector<std::pair<NamingOp::NamingType, QString>> ops;
    naming->ops().forEach([&ops](NamingOp* op) { ops.emplace_back(op->type(), op->text()); });
    // The format is stored twice, as format() and as the first operation, which is why the namings
    // built by hand below pass it to both setFormat and addOp.
    EXPECT_EQ(ops[0], std::make_pair(NamingOp::LITERAL, QString("%1:%2")));
    EXPECT_EQ(ops[1].first, NamingOp::STATIC_NAME);
    EXPECT_TRUE(ops[1].second.isNull());
    EXPECT_EQ(ops[2], std::make_pair(NamingOp::LITERAL, QString("lit")));
    EXPECT_EQ(ops[3].first, NamingOp::LOOP_NUMBER);
}

// A null list gives an empty naming, which is not the same as a null naming: the latter makes
// processInstance and processLoop use the built-in names.
TEST(NamingRead, NullListGivesAnEmptyNaming)
{
    std::unique_ptr<Naming> naming(_TCFFromResources_Naming(nullptr, "k"));
    ASSERT_NE(naming, nullptr);
    EXPECT_TRUE(naming->format().isNull());
    EXPECT_TRUE(naming->ops().isEmpty());
}

// The name as its operations fill it one after the other, each marker by
// QString::arg (skipped when the text holds no marker of ASCII digits, as
// the naming does): what every name must equal, however it is made.
QString filledOneByOne(const QString& format, const std::vector<QString>& fillings)
{
    QString text = format;
    for (const QString& filling : fillings) {
        // QString::arg warns when its text has no marker left, hence the test before each call.
        static const QRegularExpression marker("%L?[0-9]");
        if (text.contains(marker))
            text = text.arg(filling);
    }
    return text;
}

// Every format of up to five symbols among those that make or break a
// marker, with fillings that hold digits, percent signs, an L, a non-ASCII
// digit or nothing, names as the markers filled one by one would; twice
// over, since the second name of a naming is put together from its plan.
TEST(NamingProcess, EveryShortFormatNamesAsMarkersFilledOneByOne)
{
    const QStringList symbols { "%", "L", "1", "2", "x" };
    const QStringList fillings { "", "5", "%1", "L", QString(QChar(0x0663)), "ab" };
    QStringList formats { "" };
    for (int length = 0, from = 0; length < 5; ++length) {
        // The end is fixed before appending, so each pass extends just the formats of the previous
        // length. Five passes give 1 + 5 + 25 + 125 + 625 + 3125 = 3906 formats, two-digit markers
        // such as "%12" among them.
        const int to = formats.size();
        for (int i = from; i < to; ++i)
            for (const QString& symbol : symbols)
                formats.append(formats[i] + symbol);
        from = to;
    }
    int disagreements = 0;
    for (const QString& format : formats) {
        Naming naming;
        naming.setFormat(format);
        naming.addOp(new NamingOp(format));
        naming.addOp(new NamingOp(NamingOp::STATIC_NAME));
        // This literal puts a marker back for the occurrence to fill: format "%2%1" with filling
        // "%1" stays "%2%1", becomes "%2%2" here and ends as "77".
        naming.addOp(new NamingOp(QString("%2")));
        naming.addOp(new NamingOp(NamingOp::D_OCCURENCE));
        // Must be skipped for an instance, so the expected name has no filling for it.
        naming.addOp(new NamingOp(NamingOp::LOOP_ID));
        for (const QString& filling : fillings) {
            for (int round = 0; round < 2; ++round) {
                const QString expected = filledOneByOne(format, { filling, "%2", "7" });
                const QString name = Naming::processInstance(&naming, 7, filling);
                EXPECT_EQ(name, expected)
                    << "format [" << format.toStdString() << "] filling [" << filling.toStdString() << "]";
                // Stops at the fifth disagreement, since one fault could otherwise fail thousands
                // of combinations.
                if (name != expected && ++disagreements == 5)
                    return;
            }
        }
    }
}

// A naming changed after use names by its new format and operations.
TEST(NamingProcess, ChangedNamingNamesByItsNewOperations)
{
    Naming naming;
    naming.setFormat("%1-%2");
    naming.addOp(new NamingOp(QString("%1-%2")));
    naming.addOp(new NamingOp(NamingOp::STATIC_NAME));
    EXPECT_EQ(Naming::processInstance(&naming, 3, "Cls"), "Cls-%2");
    naming.addOp(new NamingOp(NamingOp::D_OCCURENCE));
    EXPECT_EQ(Naming::processInstance(&naming, 3, "Cls"), "Cls-3");
    // The first operation still holds "%1-%2", so the result shows that the name starts from the
    // format and that this operation's text fills nothing.
    naming.setFormat("[%2|%1]");
    EXPECT_EQ(Naming::processInstance(&naming, 4, "Cls"), "[4|Cls]");
    EXPECT_EQ(Naming::processLoop(&naming, 1, "2.1", 5), "[%2|%1]");
}

// Literals holding markers double the name at every operation: a name
// stops at 4,096 characters, and no later operation applies.
TEST(NamingProcess, NameDoubledByEveryLiteralStopsAtItsLongestLength)
{
    Naming naming;
    naming.setFormat("%1");
    naming.addOp(new NamingOp(QString("%1")));
    for (int i = 0; i < 64; ++i)
        naming.addOp(new NamingOp(QString("%1%1")));
    naming.addOp(new NamingOp(NamingOp::D_OCCURENCE));
    // The name starts with 2 characters and doubles with each literal, reaching 2 * 2^11 = 4096
    // after eleven of them. The other 53 and the occurrence must leave it alone, so no marker
    // turns into 3.
    const QString cut = QString("%1").repeated(2048);
    EXPECT_EQ(Naming::processInstance(&naming, 3, "Cls"), cut);
    EXPECT_EQ(Naming::processLoop(&naming, 1, "2.1", 5), cut);
}

// A long filling is cut at the same length, whether or not it holds a
// percent sign.
TEST(NamingProcess, LongFillingsStopAtTheLongestLength)
{
    Naming naming;
    naming.setFormat("%1%1");
    naming.addOp(new NamingOp(QString("%1%1")));
    naming.addOp(new NamingOp(NamingOp::STATIC_NAME));
    // Both markers take the 3000 characters, which would make 6000.
    EXPECT_EQ(Naming::processInstance(&naming, 0, QString(3000, 'x')), QString(4096, 'x'));
    const QString percent = QString(2999, 'x') + "%";
    EXPECT_EQ(Naming::processInstance(&naming, 0, percent), (percent + percent).left(4096));
}

TEST(NamingBuild, ByHand)
{
    Naming naming;
    naming.setFormat("#%1 of %2");
    naming.addOp(new NamingOp(QString("#%1 of %2")));
    naming.addOp(new NamingOp(NamingOp::LOOP_REPEAT));
    naming.addOp(new NamingOp(NamingOp::LOOP_ID));
    // A null operation is ignored, so the count stays at three.
    naming.addOp(nullptr);
    EXPECT_EQ(naming.ops().count, 3);
    EXPECT_EQ(Naming::processLoop(&naming, 1, "4.1", 2), "#2 of 4.1");
}

} // namespace
