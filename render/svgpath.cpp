// Path data in the shorter of absolute and relative commands.
#include "svgpath.h"

namespace {

// The length of one form of a command: its letter, unless it repeats the
// last command's (a moveto's never does, as repeated it would mean a lineto)
// and the number's sign separates it, and its numbers.
template <int Count> size_t commandLength(char letter, char last, long long a, long long b)
{
    size_t length = (letter != last || letter == 'M' || letter == 'm' || a >= 0 ? 1 : 0) + svgTenthsLength(a);
    if (Count == 2)
        length += (b < 0 ? 0 : 1) + svgTenthsLength(b);
    return length;
}

// Writes one form of a command from `to`: its letter, or where the letter
// is left out only a separator, and none before a sign; returns its end.
template <int Count> char* writeCommand(char* to, char letter, char last, long long a, long long b)
{
    if (letter != last || letter == 'M' || letter == 'm')
        *to++ = letter;
    else if (a >= 0)
        *to++ = ' ';
    to = writeSvgTenths(to, a);
    if (Count == 2) {
        if (b >= 0)
            *to++ = ' ';
        to = writeSvgTenths(to, b);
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
    // Either way only the shorter is written, straight into the data.
    const bool shorter = (a >= 1000 && isShortStep(da) && (count == 1 || (b >= 1000 && isShortStep(db))))
        || commandLength<count>(relative, last_, da, db) < commandLength<count>(Absolute, last_, a, b);
    char* const to = data_.room(2 * SVG_NUMBER_SIZE + 4);
    data_.commit(shorter ? writeCommand<count>(to, relative, last_, da, db)
                         : writeCommand<count>(to, Absolute, last_, a, b));
    last_ = shorter ? relative : Absolute;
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
