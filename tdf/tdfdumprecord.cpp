// Keeping the fields of one dump line until the dump renders them.
#include "tdfdumprecord.h"

#include "qarestext.h"

namespace {

// Room for the fields of any record the dump itself makes.
const size_t FIRST_FIELDS = 16;

} // namespace

// Collects a line's fields in the order they are added, without formatting them. A field holds its
// key, its kind and a number, while strings and lists of references go to side vectors where the
// number gives their position. `clear` therefore empties all three together.
QString tdfDumpQuote(const QString& text)
{
    // With its size: a NUL character must not cut the text short.
    const QByteArray quoted = QAResText::quote(text);
    return QString::fromUtf8(quoted.constData(), quoted.size());
}

void TDFDumpRecord::addString(const char* key, QString value)
{
    if (value.isNull()) {
        addNull(key);
        return;
    }
    add(key, STRING, strings_.size());
    strings_.push_back(std::move(value));
}

void TDFDumpRecord::addWord(const char* key, QString word)
{
    add(key, WORD, strings_.size());
    strings_.push_back(std::move(word));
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

void TDFDumpRecord::growFields() { fields_.resize(fields_.empty() ? FIRST_FIELDS : 2 * fields_.size()); }

void TDFDumpRecord::clear()
{
    field_count_ = 0;
    strings_.clear();
    refs_.clear();
}
