// Writing a resource tree as resource text, and comparing two trees.
#include "qarestext.h"
#include "qarestextsyntax.h"

#include <cstring>

namespace {

// True when `word` reads back as a tag (and, unless `tagOnly`, as an identifier).
bool isWord(const char* word, bool tagOnly)
{
    // The first character is checked before the loop, so an empty string fails here and index 1
    // below is at worst the terminating NUL.
    if (!word || !QAResText::isTagStart(*word))
        return false;
    size_t length = 1;
    while (word[length]) {
        if (!QAResText::isTagChar(word[length]))
            return false;
        ++length;
    }
    // "true" is accepted as a tag, because the parser takes any word at the start of an entry, but
    // as a value it would come back as a boolean.
    return tagOnly || !QAResText::isBooleanWord(word, length);
}

// The same bounds that parseColour enforces when reading.
bool isComponent(int value) { return value >= 0 && value <= 255; }

// Entries go one a line, indented by group level; inside lists everything
// goes on one line. Siblings are written in a loop, nesting by recursion.
class Writer {
public:
    QByteArray out;
    // Starts true and is only ever and-ed or cleared, so one inexpressible node anywhere marks the
    // whole text while writing carries on.
    bool ok = true;

    // `level` < 0 writes the entries on the current line.
    void entries(const QARes* node, int level)
    {
        for (; node; node = node->next()) {
            if (level < 0) {
                out += ' ';
            } else {
                out.append(level * 4, ' ');
            }
            ok = ok && isWord(node->tag(), true);
            // A null tag is written as nothing; the check above has already cleared ok for it.
            out += node->tag() ? node->tag() : "";
            // A group takes neither "=" nor ";". With level 0, a group A holding the integer B = 1
            // becomes "A {", then "    B = 1;", then "}", each on its own line.
            if (const QAResGroup* group = node->toResGroup()) {
                out += ' ';
                groupBody(group, level);
            } else {
                out += " = ";
                value(node);
                out += ';';
            }
            if (level >= 0)
                out += '\n';
        }
    }

private:
    // Leaves the output right after "}", so the caller decides whether a line feed, a comma or a
    // closing parenthesis follows.
    void groupBody(const QAResGroup* group, int level)
    {
        out += '{';
        if (!group->first()) {
            out += " }";
        } else if (level < 0) {
            // Each entry brings its own leading space, giving "{ B = 1; C = 2; }".
            entries(group->first(), -1);
            out += " }";
        } else {
            out += '\n';
            entries(group->first(), level + 1);
            out.append(level * 4, ' ');
            out += '}';
        }
    }

    void value(const QARes* node)
    {
        if (const QAResString* string = node->toResString()) {
            out += QAResText::quote(string->value());
        } else if (const QAResInt* integer = node->toResInt()) {
            out += QByteArray::number(integer->value());
        } else if (const QAResBoolean* boolean = node->toResBoolean()) {
            out += boolean->value() ? "true" : "false";
        } else if (const QAResIdentifier* identifier = node->toResIdentifier()) {
            ok = ok && isWord(identifier->value(), false);
            out += identifier->value();
        } else if (const QAResRGB* colour = node->toResRGB()) {
            RGBValue c = colour->value();
            ok = ok && isComponent(c.red) && isComponent(c.green) && isComponent(c.blue);
            out += "rgb(" + QByteArray::number(c.red) + ", " + QByteArray::number(c.green) + ", "
                + QByteArray::number(c.blue) + ')';
        } else if (const QAResGroup* group = node->toResGroup()) {
            // Reached only for a group that is a list element, since entries() handles tagged
            // groups itself; hence the one-line form.
            groupBody(group, -1);
        } else if (const QAResList* list = node->toResList()) {
            out += '(';
            for (const QARes* element = list->first(); element; element = element->next()) {
                // The text has no place for an element's tag.
                ok = ok && !element->tag();
                // The comma goes before each element but the first, because the parser rejects a
                // trailing one.
                if (element != list->first())
                    out += ", ";
                value(element);
            }
            out += ')';
        } else {
            ok = false;
        }
    }
};

} // namespace

QByteArray QAResText::quote(const QString& text)
{
    QByteArray out = "\"";
    // Working on bytes is enough: in UTF-8 every byte of a multi-byte character is 0x80 or above,
    // so none can be mistaken for a character escaped here.
    for (char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        // The reader ends a string with an error at a raw line feed, so it must be escaped.
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + '"';
}

QByteArray QAResText::write(const QARes* first, bool* ok)
{
    Writer writer;
    // A null chain writes nothing and leaves ok true.
    writer.entries(first, 0);
    if (ok)
        *ok = writer.ok;
    return writer.out;
}

bool QAResText::equal(const QARes* a, const QARes* b)
{
    for (; a && b; a = a->next(), b = b->next()) {
        // The kinds must match before the switch, which converts both nodes according to the kind
        // of a alone.
        if (!a->isTag(b->tag()) || a->type() != b->type())
            return false;
        bool same = true;
        switch (a->type()) {
        case QARes::GROUP:
            // Recursion follows nesting only; siblings are handled by the loop.
            same = equal(a->toResGroup()->first(), b->toResGroup()->first());
            break;
        case QARes::LIST:
            same = equal(a->toResList()->first(), b->toResList()->first());
            break;
        case QARes::INTEGER:
            same = a->toResInt()->value() == b->toResInt()->value();
            break;
        case QARes::BOOLEAN:
            same = a->toResBoolean()->value() == b->toResBoolean()->value();
            break;
        case QARes::RGB:
            same = a->toResRGB()->value() == b->toResRGB()->value();
            break;
        case QARes::STRING:
            same = a->toResString()->value() == b->toResString()->value();
            break;
        case QARes::IDENTIFIER:
            same = std::strcmp(a->toResIdentifier()->value(), b->toResIdentifier()->value()) == 0;
            break;
        }
        if (!same)
            return false;
    }
    // The loop stops when either chain ends, so a chain that is merely a prefix of the other
    // compares unequal, while two null chains are equal.
    return !a && !b;
}
