// Time records TU, TM, TS and HS, and the formatting of trace times for display.
#include "tdf.h"

#include "tdf_diagnostics.h"

using namespace tdfrecords;

namespace {

// Diagnostics of these records, all in context "Error".
const char UNIT_NOT_STRING[] = QT_TRANSLATE_NOOP("Error", "Can't read time unit.");
const char TIME_FORMAT[] = QT_TRANSLATE_NOOP("Error", "can't read time.");
const char TIME_STEP_FORMAT[] = QT_TRANSLATE_NOOP("Error", "can't read time step.");
const char HEAP_SIZE_FORMAT[] = QT_TRANSLATE_NOOP("Error", "can't read heap size.");

// A time followed by the unit text read, for a time that no format applies to.
const CommentedText TIME_WITH_UNIT = QT_TRANSLATE_NOOP3(
    "TDF", "%1 %2", "%1 is a time number and %2 the time unit; used when there are no time format selected");

const unsigned long long PS_PER_HOUR = 3600000000000000ULL;
const unsigned long long PS_PER_MINUTE = 60000000000000ULL;
const unsigned long long PS_PER_SECOND = 1000000000000ULL;
const unsigned long long PS_PER_MILLISECOND = 1000000000ULL;
const unsigned long long PS_PER_MICROSECOND = 1000000ULL;
const unsigned long long PS_PER_NANOSECOND = 1000ULL;

// Picoseconds in one unit, indexed by TDFTimeUnitType.
const unsigned long long PS_PER_UNIT[] = {
    1,
    PS_PER_HOUR,
    PS_PER_MINUTE,
    PS_PER_SECOND,
    PS_PER_MILLISECOND,
    PS_PER_MICROSECOND,
    PS_PER_NANOSECOND,
    1,
};

// The keyword of each unit in a "TU" record, indexed by TDFTimeUnitType.
const char* const UNIT_KEYWORDS[] = { nullptr, "h", "mn", "s", "ms", "us", "ns", "ps" };

// The picoseconds of the component a directive letter prints, or 0.
unsigned long long componentDivisor(QChar letter)
{
    switch (letter.unicode()) {
    case 'H':
        return PS_PER_HOUR;
    case 'M':
        return PS_PER_MINUTE;
    case 's':
        return PS_PER_SECOND;
    case 'm':
        return PS_PER_MILLISECOND;
    case 'u':
        return PS_PER_MICROSECOND;
    case 'n':
        return PS_PER_NANOSECOND;
    default:
        return 0;
    }
}

} // namespace

QString TDFTime2String(const unsigned long long& time)
{
    return QString::number(static_cast<qulonglong>(time));
}

QString TDFTime2StringFormat(const QString& format, const unsigned long long& time, TDFTimeUnitType unit)
{
    // Values outside the eight units print plainly too.
    const int unitIndex = unit;
    if (format.isEmpty() || unitIndex <= NO_UNIT || unitIndex > PICOSECOND)
        return TDFTime2String(time);
    // What the components printed so far have left, in picoseconds.
    unsigned long long remainder = time * PS_PER_UNIT[unitIndex];

    QString result;
    QString suffix; // literal text after the last dropped component
    bool directive = false; // a % was just read
    bool suppressing = false; // literal text goes to the suffix
    bool zeroSuppression = true;
    for (const QChar c : format) {
        if (!directive) {
            if (c == QLatin1Char('%')) {
                suffix.clear();
                suppressing = false;
                directive = true;
            } else if (suppressing) {
                suffix += c;
            } else {
                result += c;
            }
            continue;
        }
        if (c == QLatin1Char('0')) {
            // %0 prints the next component even when it is zero.
            zeroSuppression = false;
            suppressing = false;
            continue;
        }
        directive = false;
        if (const unsigned long long divisor = componentDivisor(c)) {
            const unsigned long long component = remainder / divisor;
            if (zeroSuppression && component == 0) {
                suppressing = true;
                continue;
            }
            remainder %= divisor;
            result += QString::number(static_cast<qulonglong>(component));
            zeroSuppression = true;
        } else if (c == QLatin1Char('p')) {
            result += QString::number(static_cast<qulonglong>(remainder));
            remainder = 0;
        } else if (c == QLatin1Char('v')) {
            result += TDFTime2String(time);
            remainder = 0;
        } else {
            result += c;
        }
        suppressing = false;
    }
    if (directive)
        result += QLatin1Char('%');
    if (!result.isEmpty())
        return result.trimmed();
    return QLatin1Char('0') + suffix;
}

QString TDF::strTime(const unsigned long long& time)
{
    QString text = TDFTime2StringFormat(time_format_, time, time_unit_);
    if ((time_format_.isEmpty() || time_unit_ == NO_UNIT) && !time_unit_name_.isNull())
        text = translatedText("TDF", TIME_WITH_UNIT).arg(text, time_unit_name_);
    return text;
}

bool TDF::readTimeValue(char** cursor, unsigned long long* value)
{
    unsigned long high;
    if (!readNumber(cursor, &high))
        return false;
    *value = high;
    // The low half is seen only right after the one separator the first
    // number consumed.
    unsigned long low;
    if (readNumber(cursor, &low))
        *value = (static_cast<unsigned long long>(high) << 32) | low;
    return true;
}

void TDF::readTU(char* fields)
{
    time_unit_ = NO_UNIT;
    if (!readString(&fields, time_unit_name_, false)) {
        error(UNIT_NOT_STRING);
        return;
    }
    // Exact keywords only; any other text is kept as the unit's name.
    for (int unit = HOUR; unit <= PICOSECOND; ++unit) {
        if (time_unit_name_ == QLatin1String(UNIT_KEYWORDS[unit])) {
            time_unit_ = static_cast<TDFTimeUnitType>(unit);
            return;
        }
    }
}

void TDF::readTM(char* fields)
{
    unsigned long long time;
    if (!readTimeValue(&fields, &time)) {
        error(TIME_FORMAT);
        return;
    }
    time_ = time;
    if (!has_first_time_) {
        first_time_ = time;
        min_time_ = time;
        has_first_time_ = true;
        has_min_time_ = true;
    } else if (time < min_time_) {
        min_time_ = time;
        has_min_time_ = true;
    }
}

void TDF::readTS(char* fields)
{
    unsigned long long step;
    if (!readTimeValue(&fields, &step)) {
        error(TIME_STEP_FORMAT);
        return;
    }
    time_step_ = step;
    if (time_step_ < min_time_step_) {
        min_time_step_ = time_step_;
        has_min_time_step_ = true;
    }
}

void TDF::readHS(char* fields)
{
    unsigned long long size;
    if (!readTimeValue(&fields, &size)) {
        error(HEAP_SIZE_FORMAT);
        return;
    }
    heap_size_ = size;
    if (heap_size_ > max_heap_size_)
        max_heap_size_ = heap_size_;
    has_heap_size_ = true;
}
