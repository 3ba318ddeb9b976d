// Numbers and row times as the layout writes them into its texts.
#include "layoutmodel.h"

#include "tdf.h"

#include <algorithm>
#include <charconv>

namespace {

// The most digits a number has.
const int DIGITS = 20;

} // namespace

void appendLayoutNumber(ByteBuffer& out, unsigned long long value)
{
    char* const to = out.room(DIGITS);
    out.commit(std::to_chars(to, to + DIGITS, value).ptr);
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

QString RenderLayout::Model::timeText(unsigned long long time) const
{
    if (!time_plain_)
        return reader.strTime(time);
    // Made at its size at once: a long trace has hundreds of thousands.
    char digits[DIGITS];
    const char* const end = std::to_chars(digits, digits + DIGITS, time).ptr;
    QString text(time_prefix_.size() + int(end - digits) + time_suffix_.size(), Qt::Uninitialized);
    QChar* out = std::copy(time_prefix_.begin(), time_prefix_.end(), text.data());
    for (const char* digit = digits; digit != end; ++digit)
        *out++ = QLatin1Char(*digit);
    std::copy(time_suffix_.begin(), time_suffix_.end(), out);
    return text;
}
