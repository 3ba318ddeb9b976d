// Numbers and row times as the layout writes them into its texts.
#include "layoutmodel.h"

#include "tdf.h"

#include <algorithm>

namespace {

// The most digits a number has.
const int DIGITS = 20;

// "00" to "99", two digits a pair.
struct DigitPairs {
    char digits[200];
    constexpr DigitPairs()
        : digits()
    {
        for (int i = 0; i < 100; ++i) {
            digits[2 * i] = char('0' + i / 10);
            digits[2 * i + 1] = char('0' + i % 10);
        }
    }
};
constexpr DigitPairs PAIRS;

// A digit as a unit of a byte buffer or of UTF-16 text.
template <typename Unit> Unit digitUnit(char digit) { return Unit(digit); }
template <> QChar digitUnit<QChar>(char digit) { return QLatin1Char(digit); }

// Writes the decimal digits of `value` from `to` on, two at a time from the
// last: titles and time labels hold hundreds of thousands of small numbers,
// for which the general conversion spent most of its time finding the length.
template <typename Unit> Unit* writeDecimal(Unit* to, unsigned long long value)
{
    int length = 1;
    for (unsigned long long rest = value; rest >= 10; rest /= 10)
        ++length;
    Unit* at = to + length;
    for (; value >= 100; value /= 100) {
        const char* pair = PAIRS.digits + 2 * (value % 100);
        *--at = digitUnit<Unit>(pair[1]);
        *--at = digitUnit<Unit>(pair[0]);
    }
    if (value >= 10) {
        *--at = digitUnit<Unit>(PAIRS.digits[2 * value + 1]);
        *--at = digitUnit<Unit>(PAIRS.digits[2 * value]);
    } else {
        *--at = digitUnit<Unit>(char('0' + value));
    }
    return to + length;
}

} // namespace

void appendLayoutNumber(ByteBuffer& out, unsigned long long value)
{
    out.commit(writeDecimal(out.room(DIGITS), value));
}

void RenderLayout::Model::prepareTimeText()
{
    // Without a format that applies, strTime puts the plain number into one
    // translated pattern with the unit's text: the text before and after the
    // number is found once, from a probe, and confirmed by a second one, so
    // that a row's time costs no translation and no pattern pass.
    time_plain_ = false;
    if (!reader.time_format_.isEmpty() && reader.time_unit_ != NO_UNIT)
        return;
    const unsigned long long probe = 9876543210123ull, check = 7;
    const QString text = reader.strTime(probe), number = QString::number(probe);
    const int at = text.indexOf(number);
    if (at < 0)
        return;
    time_prefix_ = text.left(at);
    time_suffix_ = text.mid(at + number.size());
    time_plain_ = time_prefix_ + QString::number(check) + time_suffix_ == reader.strTime(check);
}

void RenderLayout::Model::appendTimeText(TextBuffer& out, unsigned long long time) const
{
    if (!time_plain_) {
        const QString text = reader.strTime(time);
        out.append(text.constData(), size_t(text.size()));
        return;
    }
    // Written in place: a long trace has hundreds of thousands.
    QChar* to = out.room(size_t(time_prefix_.size() + DIGITS + time_suffix_.size()));
    to = std::copy(time_prefix_.begin(), time_prefix_.end(), to);
    to = writeDecimal(to, time);
    out.commit(std::copy(time_suffix_.begin(), time_suffix_.end(), to));
}

QString RenderLayout::Model::timeText(unsigned long long time) const
{
    TextBuffer text;
    appendTimeText(text, time);
    return QString(text.data(), int(text.size()));
}
