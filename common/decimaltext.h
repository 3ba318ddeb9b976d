// decimalText: a number's decimal digits as a QString, without the locale machinery.
#ifndef WCET_COMMON_DECIMALTEXT_H
#define WCET_COMMON_DECIMALTEXT_H

#include <QLatin1String>
#include <QString>

#include <charconv>

/// The decimal digits of a number, after a minus sign when it is negative,
/// held in a buffer of their own: for a text put together from pieces, into
/// which the digits go without a QString of their own.
class DecimalDigits {
public:
    explicit DecimalDigits(long long value = 0)
        : length_(static_cast<int>(std::to_chars(digits_, digits_ + sizeof(digits_), value).ptr - digits_))
    {
    }
    /// The digits, valid as long as this object lives.
    QLatin1String text() const { return QLatin1String(digits_, length_); }

private:
    char digits_[24];
    int length_;
};

/// The decimal digits of `value`, after a minus sign when it is negative:
/// the text QString::number(value) gives, which goes through the C locale's
/// general number formatting, made straight from the digits. The reader
/// names every instance and loop with numbers.
inline QString decimalText(long long value) { return QString(DecimalDigits(value).text()); }

#endif
