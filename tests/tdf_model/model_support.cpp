// Helpers shared by the trace model tests.
#include "model_support.h"

void PrintTo(const QString& text, std::ostream* out)
{
    if (text.isNull())
        *out << "null";
    else
        *out << '"' << text.toStdString() << '"';
}
