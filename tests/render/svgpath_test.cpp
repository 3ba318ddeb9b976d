// Path data: the shorter of absolute and relative commands, read back to the points drawn.
#include "svgpath.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks the path writer by exact text for short paths, by text and length for single numbers, and
// by a round trip for a long path. The round trip records the absolute point after each of 2000
// commands, then lets readBack parse the written data into points of the same kind. Both sides
// round with svgTenths and add whole tenths, so the points can be compared exactly.
struct PathCase {
    const char* name;
    std::function<void(SvgPath&)> draw;
    const char* data;
};

void PrintTo(const PathCase& row, std::ostream* out) { *out << row.name; }

const PathCase pathCases[] = {
    { "FirstMoveAbsolute",
        [](SvgPath& p) {
            p.moveTo(126, 65);
            p.horizontalTo(230.5);
        },
        "M126 65H230.5" },
    { "NextLineRelativeWhenShorter",
        [](SvgPath& p) {
            p.moveTo(126, 65);
            p.horizontalTo(230.5);
            // Relative "m0 31" takes 5 characters against 9 for "M230.5 96".
            p.moveTo(230.5, 96);
            p.horizontalTo(328);
            // "M126 189" and "m-202 93" both take 8 characters; a tie goes to the absolute form.
            p.moveTo(126, 189);
            p.horizontalTo(328);
        },
        "M126 65H230.5m0 31H328M126 189H328" },
    { "RepeatedLetterLeftOutBeforeASign",
        [](SvgPath& p) {
            p.moveTo(221.5, 61);
            p.lineTo(230.5, 65);
            // The step is -9 4: the letter l is still in force and the minus sign separates it
            // from the 4 before.
            p.lineTo(221.5, 69);
        },
        "M221.5 61l9 4-9 4" },
    { "CloseGoesBackToTheStart",
        [](SvgPath& p) {
            p.moveTo(211.5, 96);
            p.horizontalTo(219.5);
            p.verticalTo(127);
            p.horizontalTo(211.5);
            p.close();
            // Closing moves the current point to the start, 211.5 96, so this step is 0 93; from
            // the last corner, at 127, it would be 0 62.
            p.moveTo(211.5, 189);
            p.horizontalTo(219.5);
        },
        "M211.5 96h8v31h-8zm0 93h8" },
    { "NegativeNumbersNeedNoSeparator",
        [](SvgPath& p) {
            p.moveTo(10, 10);
            // "L5-3" beats "l-5-13".
            p.lineTo(5, -3);
        },
        "M10 10L5-3" },
    { "LongNumbersCountedByTheirDigits",
        [](SvgPath& p) {
            p.moveTo(5, 0);
            p.horizontalTo(10004);
            // The step is 100010003 - 10004 = 99999999. Without a letter or sign it needs a space,
            // 9 characters in all against 10 for "H100010003".
            p.horizontalTo(100010003);
        },
        "M5 0h9999 99999999" },
    { "TenthsRoundedHalfAwayFromZero",
        [](SvgPath& p) {
            p.moveTo(0.05, -0.05);
            // 1.25 becomes 1.3. The step from the rounded start would be 1.2 2.1, longer than the
            // absolute 1.3 2.
            p.lineTo(1.25, 2);
        },
        "M0.1-0.1L1.3 2" },
};

class SvgPathData : public ::testing::TestWithParam<PathCase> { };

TEST_P(SvgPathData, IsWrittenAsExpected)
{
    SvgPath path;
    GetParam().draw(path);
    EXPECT_EQ(path.data(), GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(Paths, SvgPathData, ::testing::ValuesIn(pathCases),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

struct NumberCase {
    const char* name;
    long long tenths;
    const char* text;
};

void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }

// Numbers on both sides of every count of digits the writer tells apart.
const NumberCase numberCases[] = {
    { "Zero", 0, "0" },
    { "TenthOnly", 5, "0.5" },
    { "NegativeTenth", -5, "-0.5" },
    { "TrailingZeroDropped", 90, "9" },
    { "LastOfOneDigit", 99, "9.9" },
    { "FirstOfTwoDigits", 100, "10" },
    { "LastOfTwoDigits", 999, "99.9" },
    { "FirstOfThreeDigits", 1000, "100" },
    { "FourDigits", 12345, "1234.5" },
    { "LastOfFiveDigits", 999999, "99999.9" },
    { "FirstOfSixDigits", 1000000, "100000" },
    { "ManyDigits", -12345678901234567, "-1234567890123456.7" },
    { "Smallest", LLONG_MIN, "-922337203685477580.8" },
    { "Largest", LLONG_MAX, "922337203685477580.7" },
};

class SvgNumber : public ::testing::TestWithParam<NumberCase> { };

TEST_P(SvgNumber, IsWrittenAndMeasuredAsExpected)
{
    char text[SVG_NUMBER_SIZE];
    // The text is taken up to the returned end, so no terminating zero is relied on.
    const char* const end = writeSvgTenths(text, GetParam().tenths);
    EXPECT_EQ(std::string(text, size_t(end - text)), GetParam().text);
    // The leading colons reach the writer's type, which the fixture of the same name hides here.
    // The length includes sign and point: -5 tenths is "-0.5", so 4.
    EXPECT_EQ(::SvgNumber(GetParam().tenths).length, std::string_view(GetParam().text).size());
}

INSTANTIATE_TEST_SUITE_P(Numbers, SvgNumber, ::testing::ValuesIn(numberCases),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

struct Point {
    long long x, y; ///< in tenths
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// The absolute end point of every command of path data, in tenths, as an SVG reader finds them.
std::vector<Point> readBack(std::string_view data)
{
    std::vector<Point> points;
    const std::string d(data);
    const char* c = d.c_str();
    Point at { 0, 0 }, start { 0, 0 };
    char command = 0;
    // strtod skips leading spaces and stops where the number ends, so "4-9" reads as 4 and then
    // -9.
    auto number = [&] {
        char* end = nullptr;
        const double value = std::strtod(c, &end);
        c = end;
        return svgTenths(value);
    };
    // A letter replaces the command; without one the last stays in force, so "l9 4-9 4" gives two
    // points.
    while (*c) {
        if (std::isalpha(static_cast<unsigned char>(*c)))
            command = *c++;
        else if (*c == ' ')
            ++c;
        const bool relative = std::islower(static_cast<unsigned char>(command));
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M':
        case 'L': {
            // Declarators are evaluated left to right, so x is read before y; two calls as
            // function arguments would have no fixed order.
            const long long x = number(), y = number();
            at = relative ? Point { at.x + x, at.y + y } : Point { x, y };
            if (std::toupper(static_cast<unsigned char>(command)) == 'M')
                start = at;
            break;
        }
        case 'H':
            at.x = relative ? at.x + number() : number();
            break;
        case 'V':
            at.y = relative ? at.y + number() : number();
            break;
        case 'Z':
            // The next relative command counts from here, so the start of the subpath has to be
            // remembered at each move.
            at = start;
            break;
        default:
            ADD_FAILURE() << "unknown command in " << d;
            // Nothing may have been consumed here, so going on could loop forever.
            return points;
        }
        points.push_back(at);
    }
    return points;
}

// Long runs of relative steps land exactly on the absolute points asked for,
// whatever their fractions and signs.
TEST(SvgPathReadBack, EveryCommandEndsOnThePointDrawn)
{
    SvgPath path;
    std::vector<Point> expected;
    Point at { 0, 0 }, start { 0, 0 };
    // A fixed seed gives the same path on every run.
    unsigned state = 12345;
    auto coordinate = [&] {
        state = state * 1103515245u + 12345u;
        // The shift leaves 24 bits, which fit an int without a sign; the result lies from -10000
        // to 9999.99.
        return double(int(state >> 8) % 2000000 - 1000000) / 100; // hundredths, so that they round
    };
    for (int n = 0; n < 2000; ++n) {
        const double x = coordinate(), y = coordinate();
        // Each round of five begins with a move and ends with a close, so the path starts with a
        // move and every close has its own start.
        switch (n % 5) {
        case 0:
            path.moveTo(x, y);
            start = at = { svgTenths(x), svgTenths(y) };
            break;
        case 1:
            path.lineTo(x, y);
            at = { svgTenths(x), svgTenths(y) };
            break;
        case 2:
            path.horizontalTo(x);
            // Only x changes; the expected y stays that of the command before.
            at.x = svgTenths(x);
            break;
        case 3:
            path.verticalTo(y);
            at.y = svgTenths(y);
            break;
        default:
            path.close();
            at = start;
        }
        expected.push_back(at);
    }
    // Sizes are compared too, so a dropped or extra command fails even if the later points agree.
    EXPECT_EQ(readBack(path.data()), expected);
}

} // namespace
