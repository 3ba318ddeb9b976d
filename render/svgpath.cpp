// Path data in the shorter of absolute and relative commands.
#include "svgpath.h"

#include <charconv>

long long svgTenths(double value)
{
    // Rounded half away from zero as llround does, without its library call:
    // the fraction of a drawing's coordinate in tenths is exact.
    const double scaled = value * 10;
    long long tenths = static_cast<long long>(scaled);
    const double fraction = scaled - double(tenths);
    return tenths + (fraction >= 0.5 ? 1 : fraction <= -0.5 ? -1 : 0);
}

char* writeSvgTenths(char* to, long long tenths)
{
    unsigned long long magnitude = static_cast<unsigned long long>(tenths);
    if (tenths < 0) {
        *to++ = '-';
        magnitude = 0ull - magnitude;
    }
    char* end = std::to_chars(to, to + SVG_NUMBER_SIZE - 3, magnitude / 10).ptr;
    if (const int tenth = int(magnitude % 10)) {
        *end++ = '.';
        *end++ = char('0' + tenth);
    }
    return end;
}

namespace {

// The length of the text writeSvgTenths writes for `tenths`.
size_t tenthsLength(long long tenths)
{
    unsigned long long magnitude = static_cast<unsigned long long>(tenths);
    size_t length = 1;
    if (tenths < 0) {
        ++length;
        magnitude = 0ull - magnitude;
    }
    if (magnitude % 10)
        length += 2;
    // A drawing's numbers mostly have four digits or fewer before the point.
    unsigned long long whole = magnitude / 10;
    for (; whole >= 10000; whole /= 10000)
        length += 4;
    return length + (whole >= 1000 ? 3 : whole >= 100 ? 2 : whole >= 10 ? 1 : 0);
}

// The length of the form of a command writeCommand writes.
size_t commandLength(char letter, char last, long long a, long long b, int count)
{
    size_t length = (letter != last || letter == 'M' || letter == 'm' || a >= 0) ? 1 : 0;
    length += tenthsLength(a);
    if (count == 2)
        length += (b >= 0 ? 1 : 0) + tenthsLength(b);
    return length;
}

// Writes one form of a command from `to`: its letter, or where the letter
// repeats the last command's (a moveto's never does, as it would mean a
// lineto), only a separator, and none before a sign; returns its end.
char* writeCommand(char* to, char letter, char last, long long a, long long b, int count)
{
    if (letter != last || letter == 'M' || letter == 'm')
        *to++ = letter;
    else if (a >= 0)
        *to++ = ' ';
    to = writeSvgTenths(to, a);
    if (count == 2) {
        if (b >= 0)
            *to++ = ' ';
        to = writeSvgTenths(to, b);
    }
    return to;
}

} // namespace

void SvgPath::command(char absolute, long long x, long long y, int count)
{
    const char relative = char(absolute + ('a' - 'A'));
    // The one coordinate of H is x, of V is y.
    const long long a = absolute == 'V' ? y : x, b = y;
    const long long da = absolute == 'V' ? y - y_ : x - x_, db = y - y_;
    // Both forms measured, only the shorter written: the numbers are most of a drawing's cost.
    const bool shorter
        = commandLength(relative, last_, da, db, count) < commandLength(absolute, last_, a, b, count);
    char form[2 * SVG_NUMBER_SIZE + 4];
    const char* const end = shorter ? writeCommand(form, relative, last_, da, db, count)
                                    : writeCommand(form, absolute, last_, a, b, count);
    data_.append(form, size_t(end - form));
    last_ = shorter ? relative : absolute;
    x_ = x;
    y_ = y;
}

void SvgPath::moveTo(double x, double y)
{
    command('M', svgTenths(x), svgTenths(y), 2);
    start_x_ = x_;
    start_y_ = y_;
}

void SvgPath::lineTo(double x, double y) { command('L', svgTenths(x), svgTenths(y), 2); }

void SvgPath::horizontalTo(double x) { command('H', svgTenths(x), y_, 1); }

void SvgPath::verticalTo(double y) { command('V', x_, svgTenths(y), 1); }

void SvgPath::close()
{
    data_ += 'z';
    last_ = 'z';
    x_ = start_x_;
    y_ = start_y_;
}

void SvgPath::clear()
{
    data_.clear();
    x_ = y_ = start_x_ = start_y_ = 0;
    last_ = 0;
}
