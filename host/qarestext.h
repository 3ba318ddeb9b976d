// Resource text: the file format the host parses into a resource tree, both ways.
#ifndef WCET_HOST_QARESTEXT_H
#define WCET_HOST_QARESTEXT_H

#include "qares.h"

#include <QByteArray>
#include <QString>

/// Reading and writing resource text (UTF-8): entries `TAG = VALUE ;` and
/// `TAG { ENTRIES }`, values string, integer, boolean, identifier,
/// `rgb(R, G, B)`, group and list `( VALUE, ... )`, `#` comments. Every node
/// remembers the file name and the line and column of its first token.
namespace QAResText {

/// Parses the file; returns the first node of its top-level chain (owned by
/// the caller), or null. A file that cannot be opened or holds a syntax error
/// is reported once through Error::error (context "Resource") and yields
/// null with `*ok` false; an empty file yields null with `*ok` true.
QARes* parseFile(const QString& fileName, bool* ok = nullptr);

/// Parses `text` as if read from `fileName`; same results as parseFile.
QARes* parse(const QByteArray& text, const QString& fileName, bool* ok = nullptr);

/// Writes the chain starting at `first` as resource text that parses back
/// to an equal tree.
QByteArray write(const QARes* first);

/// True when two chains hold the same tags, kinds and values in the same
/// shape (positions and file names are not compared).
bool equal(const QARes* a, const QARes* b);

} // namespace QAResText

#endif
