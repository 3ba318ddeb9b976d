// One line of the model dump: named fields, rendered as text or as JSON by the dump.
#ifndef WCET_TDF_TDFDUMPRECORD_H
#define WCET_TDF_TDFDUMPRECORD_H

#include <QString>
#include <QVector>

#include <vector>

class TDFDumpFormatter;

/// Fields in the order they were added. The dump renders each field in its
/// text form (`key=value`, strings quoted, absent values as "-", object
/// references as "#index") or its JSON form (references are indexes, absent
/// values null, keys in JSON's own order, the last of equal keys kept), so
/// both renderings come from one description. Keys are kept as the
/// pointers given, and the dump lays out the keys of a pointer once for
/// all records: pass literals, never a buffer whose text changes.
class TDFDumpRecord {
public:
    void addNumber(const char* key, unsigned long long value) { add(key, UNSIGNED, value); }
    void addSigned(const char* key, long long value)
    {
        add(key, SIGNED, static_cast<unsigned long long>(value));
    }
    /// A string, or an absent value when `value` is null. Taken by value, so
    /// that a temporary moves in.
    void addString(const char* key, QString value);
    void addWord(const char* key, QString word); ///< unquoted in text
    void addBool(const char* key, bool value) { add(key, BOOL, value ? 1 : 0); }
    /// A reference to another line by its index; negative for none.
    void addRef(const char* key, int index)
    {
        add(key, REF, static_cast<unsigned long long>(static_cast<long long>(index)));
    }
    /// A list of references (negative entries stand for the world).
    void addRefs(const char* key, const QVector<int>& indexes);
    /// The same for `count` indexes from `indexes`.
    void addRefs(const char* key, const int* indexes, int count);
    /// A static object's reference `BLOCK:ID` (`?:ID` for a negative
    /// block), unquoted in text like a word.
    void addStaticRef(const char* key, int block, unsigned long long id) { add(key, STATIC_REF, id, block); }
    void addNull(const char* key) { add(key, NULL_VALUE, 0); }

    /// Drops every field, keeping the room they took for the next record.
    void clear();

private:
    friend class TDFDumpFormatter;
    enum Kind : unsigned char { UNSIGNED, SIGNED, STRING, WORD, BOOL, REF, REFS, STATIC_REF, NULL_VALUE };
    struct Field {
        const char* key;
        Kind kind;
        int count; ///< references of REFS; block of STATIC_REF
        /// The number, bool, reference or static id; the index in
        /// `strings_` of STRING and WORD; the first in `refs_` of REFS.
        unsigned long long value;
    };
    void add(const char* key, Kind kind, unsigned long long value, int count = 0)
    {
        // Written in place: a field built aside and copied in one piece
        // would be read back before the writes of its parts are done, which
        // stalls the processor at every field.
        if (field_count_ == fields_.size())
            growFields();
        Field& field = fields_[field_count_++];
        field.key = key;
        field.kind = kind;
        field.count = count;
        field.value = value;
    }
    void growFields();

    std::vector<Field> fields_; ///< room for fields, the first `field_count_` of them the record's
    size_t field_count_ = 0;
    std::vector<QString> strings_;
    std::vector<int> refs_;
};

/// A quoted text with " and \ escaped and line feeds and tabs as \n and \t,
/// as resource text quotes it.
QString tdfDumpQuote(const QString& text);

#endif
