// Time units of a trace and the formatting of trace times for display.
#ifndef WCET_TDF_TDFTIME_H
#define WCET_TDF_TDFTIME_H

#include <QString>

/// The unit of every time and time step of a trace,
/// as named by a "TU" record. `NO_UNIT` stands for a missing or unknown unit.
enum TDFTimeUnitType {
    NO_UNIT = 0,
    HOUR = 1,
    MINUTE = 2,
    SECOND = 3,
    MILLISECOND = 4,
    MICROSECOND = 5,
    NANOSECOND = 6,
    PICOSECOND = 7
};

/// The time in decimal without separators ("0" for 0).
QString TDFTime2String(const unsigned long long& time);

/// The time formatted for display. `format` holds literal text and
/// directives: %H, %M, %s, %m, %u, %n print the hours, minutes, seconds,
/// milli-, micro- and nanoseconds left by the larger components before them;
/// a zero component is dropped together with the literal text after it up to
/// the next %, unless written %0H, %0M, ...; %p prints the picoseconds left,
/// %v the raw time in its own unit, and % followed by any other character that
/// character. The result is trimmed; when every component was dropped it is
/// "0" followed by the text after the last dropped one. An empty format or
/// the unit `NO_UNIT` gives the plain number (`TDFTime2String`). Arithmetic is
/// unsigned 64-bit and wraps for times too large to express in picoseconds.
QString TDFTime2StringFormat(const QString& format, const unsigned long long& time, TDFTimeUnitType unit);

#endif
