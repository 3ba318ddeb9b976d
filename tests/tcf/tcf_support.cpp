// Helpers for the configuration tests.
#include "tcf_support.h"

#include "naming.h"
#include "qares.h"
#include "qarestext.h"
#include "style.h"
#include "tcf.h"

#include "../common/configuration_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Turns configuration objects into compact text for comparison, and wraps parsing and loading for
// the tests. dumpTCFList calls dumpTCF for each configuration, which uses dumpStyle and dumpNaming
// for its parts. These dumps mostly print only what differs from the initial values, so expected
// strings stay short. RecordingStyle logs each setter call before passing it on to Style. This
// helper keeps a null string, printed as null, apart from an empty one, printed as a pair of
// quotes.
std::string quoted(const QString& text) { return text.isNull() ? "null" : "\"" + text.toStdString() + "\""; }

std::string colour(const RGBValue& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Needs a non-null naming, so callers check first. The format comes before the colon and the
// operations follow in order.
std::string dumpNaming(const Naming* naming)
{
    std::string text = "(" + quoted(naming->format()) + ":";
    naming->ops().forEach([&text](NamingOp* op) {
        // Indexed by the operation type, so the order here must match the enum values. A LITERAL
        // prints its text instead of its name.
        static const char* const NAMES[]
            = { "LITERAL", "D_OCCURENCE", "STATIC_NAME", "LOOP_ID", "LOOP_REPEAT", "LOOP_NUMBER" };
        text += " " + (op->type() == NamingOp::LITERAL ? quoted(op->text()) : std::string(NAMES[op->type()]));
    });
    return text + ")";
}

// The order of the sections and the two-space indent are part of the expected strings in the
// tests. A configuration with only a name prints as one line, such as tcf "a".
void dumpTCF(const TCF* tcf, std::string& out)
{
    out += "tcf " + quoted(tcf->name());
    if (tcf->publicName() != tcf->name())
        out += " public=" + quoted(tcf->publicName());
    if (!tcf->comment().isNull())
        out += " comment=" + quoted(tcf->comment());
    if (tcf->idLength() != 1)
        out += " id_length=" + std::to_string(tcf->idLength());
    if (tcf->nestedControlFlow())
        out += " NESTED";
    if (!tcf->displayWorldActor())
        out += " world=false";
    if (tcf->loopNaming())
        out += " loop_naming=" + dumpNaming(tcf->loopNaming());
    out += "\n";
    tcf->styles().forEach([&out](Style* style) { out += "  " + dumpStyle(*style) + "\n"; });

    std::string defaults;
    // With every slot null the defaults line is left out. As soon as one is set, all slots are
    // printed, with "-" for the null ones, so positions can still be read off.
    bool anyDefault = false;
    for (int i = 0; i < TCF::OBJECT_COUNT; ++i) {
        Style* style = tcf->defaultStyle(TCF::Object(i));
        anyDefault = anyDefault || style;
        defaults += " " + (style ? std::to_string(style->id()) : std::string("-"));
    }
    if (anyDefault)
        out += "  defaults" + defaults + "\n";

    tcf->instanceTypes().forEach([&out](InstanceType* type) {
        out += "  type " + type->name().toStdString();
        if (!type->iconTag().isNull())
            out += " icon=" + quoted(type->iconTag());
        if (type->style())
            out += " style=" + std::to_string(type->style()->id());
        // Printed only for a type with its own flow. A type that follows its configuration shows
        // nothing, even when the followed value is true.
        if (type->hasOwnControlFlow())
            out += type->nestedControlFlow() ? " flow=NESTED" : " flow=FLAT";
        if (type->naming())
            out += " naming=" + dumpNaming(type->naming());
        out += "\n";
    });
    tcf->threadStates().forEach([&out](ThreadState* state) {
        out += "  state " + std::to_string(state->id()) + " " + quoted(state->name());
        out += state->isActiveState() ? " active\n" : "\n";
    });
    tcf->glyphs().forEach([&out](Glyph* glyph) {
        out += "  glyph " + std::to_string(glyph->id()) + " " + quoted(glyph->name());
        if (!glyph->iconTag().isNull())
            out += " icon=" + quoted(glyph->iconTag());
        if (glyph->type() != 0)
            out += " type=" + std::to_string(glyph->type());
        out += "\n";
    });
}

} // namespace

// Counts over the whole test program and is not reset here, so a test must zero it before relying
// on it.
int RecordingStyle::destroyed = 0;

RecordingStyle::~RecordingStyle() { ++destroyed; }

Style* RecordingStyle::make(const QString& name, int id) { return new RecordingStyle(name, id); }

// Logs first and then forwards, as the other setters here do. The call is qualified with Style::
// because an unqualified one would call this override again without end.
void RecordingStyle::setTextColor(const RGBValue& color)
{
    calls.push_back("setTextColor(" + colour(color) + ")");
    Style::setTextColor(color);
}

void RecordingStyle::setBackColor(const RGBValue& color)
{
    calls.push_back("setBackColor(" + colour(color) + ")");
    Style::setBackColor(color);
}

void RecordingStyle::setLineColor(const RGBValue& color)
{
    calls.push_back("setLineColor(" + colour(color) + ")");
    Style::setLineColor(color);
}

void RecordingStyle::setFontStyle(Style::Font font)
{
    calls.push_back("setFontStyle(" + std::to_string(font) + ")");
    Style::setFontStyle(font);
}

void RecordingStyle::setLineStyle(Style::Line line)
{
    calls.push_back("setLineStyle(" + std::to_string(line) + ")");
    Style::setLineStyle(line);
}

void RecordingStyle::setArrowStyle(Style::Arrow arrow)
{
    calls.push_back("setArrowStyle(" + std::to_string(arrow) + ")");
    Style::setArrowStyle(arrow);
}

void RecordingStyle::setFontSize(int size)
{
    calls.push_back("setFontSize(" + std::to_string(size) + ")");
    Style::setFontSize(size);
}

void RecordingStyle::setFontName(const QString& name)
{
    calls.push_back("setFontName(" + quoted(name) + ")");
    Style::setFontName(name);
}

// Expected logs hold no setFontStyle entry after a composed flag, so Style must combine flags
// without calling that virtual setter.
void RecordingStyle::composeFontStyle(Style::Font font)
{
    calls.push_back("composeFontStyle(" + std::to_string(font) + ")");
    Style::composeFontStyle(font);
}

// Returns the tree even when the parse failed, after recording a test failure. EXPECT is used
// because ASSERT returns without a value and so can't be used in a function that returns one. The
// caller owns the tree.
QARes* parseText(const char* text, const QString& fileName)
{
    bool ok = false;
    QARes* tree = QAResText::parse(QByteArray(text), fileName, &ok);
    EXPECT_TRUE(ok) << "fixture does not parse: " << text;
    return tree;
}

// The fixed file name is the prefix seen in expected messages, such as t.tcf:7:42.
TCFList* loadText(const char* text, TCFStyleFactory factory)
{
    return loadConfigurationText(QByteArray(text), "t.tcf", factory);
}

// Searches depth first, finishing a group's children before moving to its next sibling. It returns
// the outermost list it meets and gives null for an empty tree. The result still belongs to the
// tree.
QAResList* firstList(QARes* first)
{
    for (QARes* node = first; node; node = node->next()) {
        if (QAResList* list = node->toResList())
            return list;
        if (QAResGroup* group = node->toResGroup()) {
            if (QAResList* list = firstList(group->first()))
                return list;
        }
    }
    return nullptr;
}

std::string dumpStyle(const Style& style)
{
    // A new style supplies the defaults to compare with, so this dump needs no copy of them. Id
    // and name are always printed.
    const Style plain(QString(), 0);
    std::string out = "style " + std::to_string(style.id()) + " " + quoted(style.name());
    if (style.textColor() != plain.textColor())
        out += " text=" + colour(style.textColor());
    if (style.backColor() != plain.backColor())
        out += " back=" + colour(style.backColor());
    if (style.lineColor() != plain.lineColor())
        out += " line=" + colour(style.lineColor());
    // Tests for null and not for empty, so a font name set to "" is still printed.
    if (!style.fontName().isNull())
        out += " font=" + quoted(style.fontName());
    if (style.fontSize() != plain.fontSize())
        out += " size=" + std::to_string(style.fontSize());
    if (style.fontStyle() != plain.fontStyle())
        out += " font_style=" + std::to_string(style.fontStyle());
    if (style.lineStyle() != plain.lineStyle())
        out += std::string(" line_style=") + Style::strLine(style.lineStyle());
    if (style.arrowStyle() != plain.arrowStyle())
        out += std::string(" arrow=") + Style::strArrow(style.arrowStyle());
    return out;
}

std::string dumpTCFList(const TCFList* list)
{
    std::string out;
    // A null list gives an empty string, so a load that returned nothing can be dumped too.
    if (list)
        list->forEach([&out](TCF* tcf) { dumpTCF(tcf, out); });
    return out;
}
