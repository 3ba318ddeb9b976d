// decimalText: a number's decimal digits as a QString, without the locale machinery.
#ifndef WCET_COMMON_DECIMALTEXT_H
#define WCET_COMMON_DECIMALTEXT_H

#include <QString>

#include <charconv>

/// The decimal digits of `value`, after a minus sign when it is negative:
/// the text QString::number(value) gives, which goes through the C locale's
/// general number formatting, made straight from the digits. The reader
/// names every instance and loop with numbers.
inline QString decimalText(long long value)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    return QString::fromLatin1(digits, static_cast<int>(end - digits));
}

#endif
