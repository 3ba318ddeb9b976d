// Helpers for the resource tree tests: a compact dump of a tree, and the
// shared catcher for the errors reported while parsing.
#ifndef WCET_TESTS_HOST_RESOURCE_SUPPORT_H
#define WCET_TESTS_HOST_RESOURCE_SUPPORT_H

#include "../common/report_catcher.h"
#include "qares.h"

#include <QString>
#include <QStringList>

#include <ostream>

/// Lets test failures show strings and string lists as text.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& list, std::ostream* out);

/// The chain starting at `first` as one line: `tag@line:column` followed by
/// `=value` ("text" for strings, digits, true/false, identifiers bare,
/// rgb(r,g,b)), `{children}` for groups or `(elements)` for lists; siblings
/// apart by one space. A node whose file name is not `fileName` is marked
/// with a trailing "!file".
QString dumpResources(const QARes* first, const QString& fileName);

#endif
