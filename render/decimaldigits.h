// Decimal digits written in place: a page's titles and times hold thousands of numbers.
#ifndef WCET_RENDER_DECIMALDIGITS_H
#define WCET_RENDER_DECIMALDIGITS_H

#include <cstring>

namespace decimaldigits {

/// "00", "01", ... "99": two digits at a time halve the divisions.
inline constexpr char PAIRS[]
    = "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
      "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
/// 10 to the power of its index.
inline constexpr unsigned long long POWERS[] = { 1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull,
    1000000ull, 10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
    10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
    1000000000000000000ull, 10000000000000000000ull };

} // namespace decimaldigits

/// The number of decimal digits of `value` (1 for 0).
inline int decimalDigitCount(unsigned long long value)
{
    // A drawing's coordinates mostly have five digits or fewer: comparisons
    // a branch predictor gets right. Longer ones (indexes, times) from the
    // number of bits, times log10(2), and one more when the power of ten it
    // reaches says so.
    if (value < 100000)
        return 1 + (value >= 10) + (value >= 100) + (value >= 1000) + (value >= 10000);
    const int guess = ((64 - __builtin_clzll(value)) * 1233) >> 12;
    return guess + (value >= decimaldigits::POWERS[guess]);
}

namespace decimaldigits {

/// Writes the digits of `value` backwards, ending at `end`.
template <typename Unit, typename Value> void writeBackwards(Unit* end, Value value)
{
    Unit* at = end;
    while (value >= 100) {
        const char* pair = PAIRS + 2 * (value % 100);
        value /= 100;
        at -= 2;
        if constexpr (sizeof(Unit) == 1) {
            std::memcpy(at, pair, 2);
        } else {
            at[0] = Unit(pair[0]);
            at[1] = Unit(pair[1]);
        }
    }
    if (value >= 10) {
        *--at = Unit(PAIRS[2 * value + 1]);
        *--at = Unit(PAIRS[2 * value]);
    } else {
        *--at = Unit(char('0' + value));
    }
}

} // namespace decimaldigits

/// Writes the `count` digits of `value` (its `decimalDigitCount`) from `to`
/// on, as characters of `Unit` (char or QChar); returns their end.
template <typename Unit> Unit* writeDecimalDigits(Unit* to, unsigned long long value, int count)
{
    Unit* const end = to + count;
    // Most numbers are indexes and times that 32 bits hold, whose divisions cost less.
    if (value <= 0xffffffffu)
        decimaldigits::writeBackwards(end, unsigned(value));
    else
        decimaldigits::writeBackwards(end, value);
    return end;
}

#endif
