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

void RenderLayout::Model::appendTimeText(TextBuffer& out, unsigned long long time) const
{
    if (!time_plain_) {
        const QString text = reader.strTime(time);
        out.append(text.constData(), size_t(text.size()));
        return;
    }
    // Written in place: a long trace has hundreds of thousands.
    char digits[DIGITS];
    const char* const end = std::to_chars(digits, digits + DIGITS, time).ptr;
    QChar* to = out.room(size_t(time_prefix_.size() + int(end - digits) + time_suffix_.size()));
    to = std::copy(time_prefix_.begin(), time_prefix_.end(), to);
    for (const char* digit = digits; digit != end; ++digit)
        *to++ = QLatin1Char(*digit);
    out.commit(std::copy(time_suffix_.begin(), time_suffix_.end(), to));
}

QString RenderLayout::Model::timeText(unsigned long long time) const
{
    TextBuffer text;
    appendTimeText(text, time);
    return QString(text.data(), int(text.size()));
}
