// SvgPath: the data of an SVG path, written as short as it reads back the same.
#ifndef WCET_RENDER_SVGPATH_H
#define WCET_RENDER_SVGPATH_H

#include "bytebuffer.h"
#include "decimaldigits.h"

#include <cstddef>
#include <string_view>

/// The most a written number takes: a sign, twenty digits, a point and a decimal.
const size_t SVG_NUMBER_SIZE = 24;

/// A drawing's coordinate in tenths of a pixel, rounded half away from zero:
/// every number of the SVG is written to this precision.
inline long long svgTenths(double value)
{
    // Rounded as llround does, without its library call: the fraction of a
    // drawing's coordinate in tenths is exact.
    const double scaled = value * 10;
    const long long tenths = static_cast<long long>(scaled);
    const double fraction = scaled - double(tenths);
    return tenths + (fraction >= 0.5 ? 1 : fraction <= -0.5 ? -1 : 0);
}

/// A number in tenths taken apart once, to measure its text and then write
/// it: one decimal at most, a trailing zero dropped, the same text on every machine.
struct SvgNumber {
    explicit SvgNumber(long long tenths)
        : negative(tenths < 0)
    {
        unsigned long long magnitude = static_cast<unsigned long long>(tenths);
        if (negative)
            magnitude = 0ull - magnitude;
        whole = magnitude / 10;
        tenth = unsigned(magnitude % 10);
        digits = decimalDigitCount(whole);
        length = size_t(negative) + size_t(digits) + (tenth ? 2 : 0);
    }
    /// Writes the number from `to`; returns its end.
    char* write(char* to) const
    {
        if (negative)
            *to++ = '-';
        to = writeDecimalDigits(to, whole, digits);
        if (tenth) {
            to[0] = '.';
            to[1] = char('0' + tenth);
            to += 2;
        }
        return to;
    }

    bool negative;
    unsigned tenth;
    unsigned long long whole;
    int digits;
    size_t length; ///< of its text
};

/// Writes `tenths` from `to` as `SvgNumber` does; returns its end.
inline char* writeSvgTenths(char* to, long long tenths) { return SvgNumber(tenths).write(to); }

/// The `d` attribute of a path of many subpaths (the lines of all arrows of
/// one style, say). Every command is written in the shorter of its absolute
/// and relative forms (the absolute one on a tie), from the current point
/// kept in tenths, so that relative steps add up to exactly the absolute
/// point; a command repeated leaves out its letter where the number's sign
/// separates it. A drawing of many short subpaths costs little more than
/// their numbers.
class SvgPath {
public:
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void horizontalTo(double x);
    void verticalTo(double y);
    /// Closes the subpath: the current point goes back to its start.
    void close();

    bool isEmpty() const { return data_.size() == 0; }
    std::string_view data() const { return data_.view(0, data_.size()); }
    /// Empties the data and starts again at the origin, keeping the room.
    void clear();

private:
    /// Appends one command to the absolute point (x, y) in tenths: of both
    /// coordinates, or for H and V only the one that changes.
    template <char Absolute> void command(long long x, long long y);

    ByteBuffer data_;
    long long x_ = 0, y_ = 0; ///< the current point
    long long start_x_ = 0, start_y_ = 0; ///< the current subpath's start
    char last_ = 0; ///< the last command's letter
};

#endif
