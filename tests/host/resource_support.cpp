// Helpers for the resource tree tests.
#include "resource_support.h"

namespace {

// Renders a resource chain as one line of text so that a test can compare a whole tree with a
// string literal. A loop follows the siblings, and recursion goes into groups and lists, all
// appending to the same string. The expected file name is handed down unchanged, so nested nodes
// are checked against it too.
void dumpChain(QString& out, const QARes* first, const QString& fileName)
{
    for (const QARes* node = first; node; node = node->next()) {
        if (node != first)
            out += ' ';
        // An untagged node has a null tag, which becomes an empty string, so an untagged
        // identifier A built in code prints as "@0:0=A".
        out += QStringLiteral("%1@%2:%3")
                   .arg(QString::fromUtf8(node->tag()))
                   .arg(node->line())
                   .arg(node->column());
        if (const QAResGroup* group = node->toResGroup()) {
            out += '{';
            dumpChain(out, group->first(), fileName);
            out += '}';
        } else if (const QAResList* list = node->toResList()) {
            out += '(';
            dumpChain(out, list->first(), fileName);
            out += ')';
        } else if (const QAResString* string = node->toResString()) {
            // The value goes in unescaped, so a quote inside it looks like the closing one.
            out += "=\"" + string->value() + '"';
        } else if (const QAResInt* integer = node->toResInt()) {
            out += '=' + QString::number(integer->value());
        } else if (const QAResBoolean* boolean = node->toResBoolean()) {
            out += boolean->value() ? "=true" : "=false";
        } else if (const QAResIdentifier* identifier = node->toResIdentifier()) {
            out += '=' + QString::fromUtf8(identifier->value());
        } else if (const QAResRGB* colour = node->toResRGB()) {
            RGBValue c = colour->value();
            out += QStringLiteral("=rgb(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue);
        }
        // Comes after the value or closing bracket, so a marked group reads "g@1:1{...}!file".
        if (node->srcFileName() != fileName)
            out += "!file";
    }
}

} // namespace

QString dumpResources(const QARes* first, const QString& fileName)
{
    QString out;
    dumpChain(out, first, fileName);
    return out;
}

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Two strings print as { "a" "b" } and an empty list as { }.
void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (const QString& text : list) {
        *out << ' ';
        PrintTo(text, out);
    }
    *out << " }";
}
