// Keeping the fields of one dump line until the dump renders them.
#include "tdfdumprecord.h"

#include "qarestext.h"

// Collects a line's fields in the order they are added, without formatting them. A field holds its
// key, its kind and a number, while strings and lists of references go to side vectors where the
// number gives their position. `clear` therefore empties all three together.
QString tdfDumpQuote(const QString& text)
{
    // With its size: a NUL character must not cut the text short.
    const QByteArray quoted = QAResText::quote(text);
    return QString::fromUtf8(quoted.constData(), quoted.size());
}

void TDFDumpRecord::addNumber(const char* key, unsigned long long value) { add(key, UNSIGNED, value); }

void TDFDumpRecord::addSigned(const char* key, long long value)
{
    add(key, SIGNED, static_cast<unsigned long long>(value));
}

void TDFDumpRecord::addString(const char* key, const QString& value)
{
    // A null string is kept apart from an empty one, which stays a string and is rendered as a
    // pair of quotes.
    if (value.isNull()) {
        addNull(key);
        return;
    }
    add(key, STRING, strings_.size());
    strings_.push_back(value);
}

void TDFDumpRecord::addWord(const char* key, const QString& word)
{
    add(key, WORD, strings_.size());
    strings_.push_back(word);
}

void TDFDumpRecord::addBool(const char* key, bool value) { add(key, BOOL, value ? 1 : 0); }

void TDFDumpRecord::addRef(const char* key, int index)
{
    // A negative index survives the unsigned storage: -1 becomes the largest value, and rendering
    // casts it back.
    add(key, REF, static_cast<unsigned long long>(static_cast<long long>(index)));
}

void TDFDumpRecord::addRefs(const char* key, const QVector<int>& indexes)
{
    addRefs(key, indexes.constData(), indexes.size());
}

void TDFDumpRecord::addRefs(const char* key, const int* indexes, int count)
{
    // Records the start before inserting: with four references held, three more get start 4 and
    // count 3.
    add(key, REFS, refs_.size(), count);
    refs_.insert(refs_.end(), indexes, indexes + count);
}

void TDFDumpRecord::addStaticRef(const char* key, int block, unsigned long long id)
{
    add(key, STATIC_REF, id, block);
}

void TDFDumpRecord::addNull(const char* key) { add(key, NULL_VALUE, 0); }

void TDFDumpRecord::clear()
{
    fields_.clear();
    strings_.clear();
    refs_.clear();
}
