// The pinned fonts as the layout measures them: digits alike, so that texts differing only in their
// numbers are measured once.
#include "render_support.h"

#include "qttextmeasurer.h"
#include "style.h"

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

struct PinnedFont {
    const char* name;
    const char* font; ///< a configuration's font name, mapped onto a pinned family
    Style::Font face;
};

class PinnedDigits : public ::testing::TestWithParam<PinnedFont> { };

// Every digit is as wide as 0, next to every printable ASCII character on
// either side, at a small and a common size.
TEST_P(PinnedDigits, KernLikeZeroBesideEveryPrintableCharacter)
{
    ensureGui();
    QtTextMeasurer measurer;
    for (int size : { 8, 12 }) {
        Style style("pinned", 1);
        style.setFontName(GetParam().font);
        style.setFontStyle(GetParam().face);
        style.setFontSize(size);
        for (ushort c = 0x20; c < 0x7f; ++c)
            for (char digit = '1'; digit <= '9'; ++digit) {
                const QString before = QString(QChar(c)) + QChar(digit),
                              after = QString(QChar(digit)) + QChar(c);
                EXPECT_EQ(measurer.width(before, style), measurer.width(QString(QChar(c)) + '0', style))
                    << before.toStdString() << " at " << size;
                EXPECT_EQ(measurer.width(after, style), measurer.width(QString('0') + QChar(c), style))
                    << after.toStdString() << " at " << size;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, PinnedDigits,
    ::testing::Values(PinnedFont { "sans", "", Style::NORMAL }, PinnedFont { "sans_bold", "", Style::BOLD },
        PinnedFont { "sans_italic", "", Style::ITALIC },
        PinnedFont { "serif_bold_italic", "serif", Style::Font(Style::BOLD | Style::ITALIC) },
        PinnedFont { "serif", "serif", Style::NORMAL }, PinnedFont { "mono", "mono", Style::NORMAL }),
    [](const ::testing::TestParamInfo<PinnedFont>& info) { return info.param.name; });

} // namespace
