// Helpers shared by the trace model tests.
#ifndef WCET_TESTS_TDF_MODEL_MODEL_SUPPORT_H
#define WCET_TESTS_TDF_MODEL_MODEL_SUPPORT_H

#include <QString>

#include <ostream>

/// Prints a string in failure messages as "text", or as null for a null string.
void PrintTo(const QString& text, std::ostream* out);

#endif
