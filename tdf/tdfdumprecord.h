// One line of the model dump: named fields rendered as text or as JSON.
#ifndef WCET_TDF_TDFDUMPRECORD_H
#define WCET_TDF_TDFDUMPRECORD_H

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVector>

/// Fields in the order they were added. Each field keeps its text form
/// (`key=value`, strings quoted, absent values as "-", object references
/// as "#index") and its JSON form (references are indexes, absent values
/// null), so both renderings come from one description. Keys are kept as
/// the pointers given: pass texts that outlive the record (literals).
class TDFDumpRecord {
public:
    void addNumber(const char* key, unsigned long long value);
    void addSigned(const char* key, long long value);
    /// A string, or an absent value when `value` is null.
    void addString(const char* key, const QString& value);
    void addWord(const char* key, const QString& word); ///< unquoted in text
    void addBool(const char* key, bool value);
    /// A reference to another line by its index; negative for none.
    void addRef(const char* key, int index);
    /// A list of references (negative entries stand for the world).
    void addRefs(const char* key, const QVector<int>& indexes);
    void addNull(const char* key);

    /// The fields as text, `key=value` separated by single spaces.
    QString text() const;
    /// The fields as a JSON object (keys in JSON's own order).
    QJsonObject json() const;

private:
    struct Field {
        const char* key;
        QString text;
        QJsonValue json;
    };
    QVector<Field> fields_;
};

/// A quoted text with " and \ escaped and line feeds and tabs as \n and \t,
/// as resource text quotes it.
QString tdfDumpQuote(const QString& text);

#endif
