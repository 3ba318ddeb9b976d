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
/// the caller), or null. A syntax error is reported once through
/// Error::error (context "Resource") with the file name and the line and
/// column of the offending token (for an unclosed string, group or list: of
/// its opening token), and yields null with `*ok` false. A file that cannot
/// be opened is reported as "Can't open file \"NAME\"" with a null file
/// name, line 0 and column 0, like the trace reader does, and also yields
/// null with `*ok` false. A file with no entries yields null with `*ok` true.
/// Lines and columns count from 1, columns in characters; a leading UTF-8
/// byte order mark is skipped. Groups and lists nest at most 1000 deep.
QARes* parseFile(const QString& fileName, bool* ok = nullptr);

/// Parses `text` as if read from `fileName`; same results as parseFile.
QARes* parse(const QByteArray& text, const QString& fileName, bool* ok = nullptr);

/// Writes the chain starting at `first` as resource text that parses back
/// to an equal tree, one entry a line, groups indented by four spaces. A
/// tree the text cannot express (a missing or malformed tag, a tagged list
/// element, an identifier that is not of tag shape or is "true"/"false", a
/// colour component outside 0 to 255) is still written, but `*ok` becomes
/// false; otherwise it becomes true. A null string is written as "".
QByteArray write(const QARes* first, bool* ok = nullptr);

/// A string as resource text writes it: between double quotes, with `"`
/// and `\` escaped by a backslash and line feeds and tabs as \n and \t.
QByteArray quote(const QString& text);

/// True when two chains hold the same tags, kinds and values in the same
/// shape (positions and file names are not compared, nor is a null string
/// told from an empty one).
bool equal(const QARes* a, const QARes* b);

} // namespace QAResText

#endif
