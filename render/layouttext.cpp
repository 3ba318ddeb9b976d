// Numbers and row times as the layout writes them into its texts.
#include "layoutmodel.h"

#include "tdf.h"

namespace {

void appendAscii(QString& out, const char* text, int size) { out.append(QLatin1String(text, size)); }

void appendAscii(std::string& out, const char* text, int size) { out.append(text, size_t(size)); }

template <typename Text> void appendDigits(Text& out, unsigned long long value)
{
    char digits[24];
    int n = sizeof digits;
    do {
        digits[--n] = char('0' + value % 10);
        value /= 10;
    } while (value);
    appendAscii(out, digits + n, int(sizeof digits) - n);
}

} // namespace

void appendLayoutNumber(QString& out, unsigned long long value) { appendDigits(out, value); }

void appendLayoutNumber(std::string& out, unsigned long long value) { appendDigits(out, value); }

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
    QString text;
    text.reserve(time_prefix_.size() + 20 + time_suffix_.size());
    text += time_prefix_;
    appendLayoutNumber(text, time);
    text += time_suffix_;
    return text;
}
