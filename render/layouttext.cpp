// Numbers and row times as the layout writes them into its texts.
#include "layoutmodel.h"

#include "tdf.h"

#include <algorithm>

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
    const int digits = decimalDigitCount(time);
    const size_t prefix = size_t(time_prefix_.size()), suffix = size_t(time_suffix_.size());
    QChar* to = out.room(prefix + size_t(digits) + suffix);
    // The texts around are short, mostly a unit after the number alone:
    // copied a unit at a time, without a call to copy them.
    for (size_t i = 0; i < prefix; ++i)
        *to++ = time_prefix_.constData()[i];
    to = writeDecimalDigits(to, time, digits);
    for (size_t i = 0; i < suffix; ++i)
        *to++ = time_suffix_.constData()[i];
    out.commit(to);
}

QString RenderLayout::Model::timeText(unsigned long long time) const
{
    TextBuffer text;
    appendTimeText(text, time);
    return QString(text.data(), int(text.size()));
}
