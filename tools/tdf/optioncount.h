// Whole numbers given to the tdf command's options.
#ifndef WCET_TOOLS_TDF_OPTIONCOUNT_H
#define WCET_TOOLS_TDF_OPTIONCOUNT_H

#include <QString>

class QCommandLineParser;

/// A whole non-negative decimal number, or -1.
long long wholeNumber(const QString& text);

/// Takes the count `option` gives, from 1 to `most`, into `value` (left as
/// it is when the option is not given); the usage error, naming what is
/// counted, when it gives anything else, else a null string.
QString takeCount(
    const QCommandLineParser& parser, const char* option, const char* counted, long long most, int& value);

#endif
