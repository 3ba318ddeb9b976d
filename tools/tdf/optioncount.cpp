// Whole numbers given to the tdf command's options.
#include "optioncount.h"

#include <QCommandLineParser>

// Turns option text into bounded counts: wholeNumber answers -1 for malformed or negative text, so
// the single lower-bound test in takeCount refuses that and zero alike.
long long wholeNumber(const QString& text)
{
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
}

QString takeCount(
    const QCommandLineParser& parser, const char* option, const char* counted, long long most, int& value)
{
    if (!parser.isSet(option))
        return QString();
    const long long count = wholeNumber(parser.value(option));
    if (count < 1 || count > most)
        return QString("--%1 wants a number of %2, not '%3'").arg(option, counted, parser.value(option));
    // The cast keeps the value only while the caller's limit fits an int.
    value = int(count);
    return QString();
}
