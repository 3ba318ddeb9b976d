// SvgPath: the data of an SVG path, written as short as it reads back the same.
#ifndef WCET_RENDER_SVGPATH_H
#define WCET_RENDER_SVGPATH_H

#include <cstddef>
#include <string>

/// The most a written number takes: a sign, twenty digits, a point and a decimal.
const size_t SVG_NUMBER_SIZE = 24;

/// A drawing's coordinate in tenths of a pixel, rounded half away from zero:
/// every number of the SVG is written to this precision.
long long svgTenths(double value);

/// Writes `tenths` from `to` as a number with one decimal at most, a
/// trailing zero dropped, the same text on every machine; returns its end.
char* writeSvgTenths(char* to, long long tenths);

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

    bool isEmpty() const { return data_.empty(); }
    const std::string& data() const { return data_; }
    /// Empties the data and starts again at the origin, keeping the room.
    void clear();

private:
    /// Appends one command of `count` coordinates (x, y or only the one
    /// that changes) to the absolute point (x, y) in tenths.
    void command(char absolute, long long x, long long y, int count);

    std::string data_;
    long long x_ = 0, y_ = 0; ///< the current point
    long long start_x_ = 0, start_y_ = 0; ///< the current subpath's start
    char last_ = 0; ///< the last command's letter
};

#endif
