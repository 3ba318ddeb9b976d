// Titles escaped for XML whatever the place of the character that needs it, in a long title as in a short
// one.
#include "renderelement.h"
#include "style.h"
#include "svgwriter.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>

namespace {

struct EscapeCase {
    const char* name;
    const char* character; ///< in UTF-8
    const char* written; ///< as the document holds it
};

void PrintTo(const EscapeCase& row, std::ostream* out) { *out << row.name; }

const EscapeCase escapeCases[] = {
    { "Ampersand", "&", "&amp;" },
    { "LessThan", "<", "&lt;" },
    { "GreaterThan", ">", "&gt;" },
    { "ControlCharacter", "\x01", " " },
    { "Tab", "\t", "\t" },
    { "NoncharacterFFFE", "\xef\xbf\xbe", "\xef\xbf\xbd" },
    { "NoncharacterFFFF", "\xef\xbf\xbf", "\xef\xbf\xbd" },
    { "OtherCharacterOfTheSameLead", "\xef\xbc\xa1", "\xef\xbc\xa1" },
};

// The document of a page of one note whose title is `title` and text `text`.
std::string documentOf(const std::string& title, const QString& text)
{
    const Style style("note", 1);
    RenderPage page;
    page.width = page.height = 100;
    RenderElement note;
    note.kind = RenderKind::Note;
    note.x = note.y = 10;
    note.x2 = note.y2 = 20;
    note.style = &style;
    note.title_size = unsigned(title.size());
    page.titles.append(title.data(), title.size());
    note.text_size = unsigned(text.size());
    page.texts.append(text.constData(), size_t(text.size()));
    page.elements.push_back(note);
    QByteArray document;
    QBuffer out(&document);
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(SvgWriter::writePage(page, out));
    return document.toStdString();
}

class TitleEscape : public ::testing::TestWithParam<EscapeCase> { };

// Plain bytes are taken many at a time: the character is found at every
// place of such a run, and at its end.
TEST_P(TitleEscape, IsWrittenAtEveryPlace)
{
    for (size_t before = 0; before <= 40; ++before) {
        const std::string plain(before, 'a'), after(before % 7, 'b');
        const std::string document = documentOf(plain + GetParam().character + after, QString());
        EXPECT_NE(
            document.find("<title>" + plain + GetParam().written + after + "</title>"), std::string::npos)
            << before << " bytes before it";
    }
}

class TextEscape : public ::testing::TestWithParam<EscapeCase> { };

// Texts are UTF-16, their plain units also taken many at a time.
TEST_P(TextEscape, IsWrittenAtEveryPlace)
{
    for (int before = 0; before <= 40; ++before) {
        const std::string plain(size_t(before), 'a'), after(size_t(before % 7), 'b');
        const std::string document
            = documentOf("title", QString::fromStdString(plain + GetParam().character + after));
        EXPECT_NE(document.find(">" + plain + GetParam().written + after + "</text>"), std::string::npos)
            << before << " units before it";
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, TextEscape, ::testing::ValuesIn(escapeCases),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Characters, TitleEscape, ::testing::ValuesIn(escapeCases),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

} // namespace
