// Path data in the shorter of absolute and relative commands.
#include "svgpath.h"

namespace {

// The length of one form of a command: its letter, unless it repeats the
// last command's (a moveto's never does, as repeated it would mean a lineto)
// and the number's sign separates it, and its numbers.
template <int Count> size_t formLength(char letter, char last, const SvgNumber& a, const SvgNumber& b)
{
    size_t length = (letter != last || letter == 'M' || letter == 'm' || !a.negative ? 1 : 0) + a.length;
    if (Count == 2)
        length += (b.negative ? 0 : 1) + b.length;
    return length;
}

// Writes one form of a command from `to`: its letter, or where the letter
// is left out only a separator, and none before a sign; returns its end.
template <int Count> char* writeForm(char* to, char letter, char last, const SvgNumber& a, const SvgNumber& b)
{
    if (letter != last || letter == 'M' || letter == 'm')
        *to++ = letter;
    else if (!a.negative)
        *to++ = ' ';
    to = a.write(to);
    if (Count == 2) {
        if (!b.negative)
            *to++ = ' ';
        to = b.write(to);
    }
    return to;
}

// Whether a step is a whole number of pixels from -9 to 9 (in tenths), by
// a table: its relative form then takes two bytes at most.
struct ShortSteps {
    constexpr ShortSteps()
    {
        for (int d = -90; d <= 90; d += 10)
            whole[d + 90] = true;
    }
    bool whole[181] = {};
};
constexpr ShortSteps SHORT_STEPS;

bool isShortStep(long long tenths) { return tenths >= -90 && tenths <= 90 && SHORT_STEPS.whole[tenths + 90]; }

} // namespace

template <char Absolute> void SvgPath::command(long long x, long long y)
{
    // The forms are measured and written for their count of coordinates.
    constexpr int count = Absolute == 'M' || Absolute == 'L' ? 2 : 1;
    constexpr char relative = char(Absolute + ('a' - 'A'));
    // The one coordinate of H is x, of V is y.
    const long long a = Absolute == 'V' ? y : x, b = y;
    const long long da = Absolute == 'V' ? y - y_ : x - x_, db = y - y_;
    // A short step (an arrow head's, a bar's width) from a point at least a
    // hundred pixels right of and below the origin is shorter relative: its
    // form takes six bytes at most, the absolute one eight at least (four and
    // three for one coordinate). Any other command has both forms measured.
    // Either way only the shorter is written, straight into the data, and
    // each number is taken apart once, to measure and to write it.
    char* const to = data_.room(2 * SVG_NUMBER_SIZE + 4);
    const SvgNumber stepA(da), stepB(count == 2 ? db : 0);
    bool relativeForm = a >= 1000 && isShortStep(da) && (count == 1 || (b >= 1000 && isShortStep(db)));
    if (!relativeForm) {
        const SvgNumber pointA(a), pointB(count == 2 ? b : 0);
        relativeForm = formLength<count>(relative, last_, stepA, stepB)
            < formLength<count>(Absolute, last_, pointA, pointB);
        if (!relativeForm)
            data_.commit(writeForm<count>(to, Absolute, last_, pointA, pointB));
    }
    if (relativeForm)
        data_.commit(writeForm<count>(to, relative, last_, stepA, stepB));
    last_ = relativeForm ? relative : Absolute;
    x_ = x;
    y_ = y;
}

void SvgPath::moveTo(double x, double y)
{
    command<'M'>(svgTenths(x), svgTenths(y));
    start_x_ = x_;
    start_y_ = y_;
}

void SvgPath::lineTo(double x, double y) { command<'L'>(svgTenths(x), svgTenths(y)); }

void SvgPath::horizontalTo(double x) { command<'H'>(svgTenths(x), y_); }

void SvgPath::verticalTo(double y) { command<'V'>(x_, svgTenths(y)); }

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
