// Rendering dump fields as text and JSON.
#include "dumprecord.h"

#include "qarestext.h"

#include <QJsonArray>

namespace {

// JSON numbers are doubles: larger values are kept exact as strings.
QJsonValue jsonNumber(unsigned long long value)
{
    // A double holds each whole number up to 2^53 exactly. 9007199254740992 is still written as a
    // number; 9007199254740993 would be rounded and becomes a string.
    if (value <= (1ULL << 53))
        return QJsonValue(double(value));
    return QJsonValue(QString::number(value));
}

// Object 12 becomes "#12", the same form that starts the object's own line, so a reference can be
// searched for.
QString refText(int index) { return index < 0 ? QString("-") : QString("#%1").arg(index); }

} // namespace

QString dumpQuote(const QString& text) { return QString::fromUtf8(QAResText::quote(text)); }

void DumpRecord::addNumber(const char* key, unsigned long long value)
{
    fields_.append({ key, QString::number(value), jsonNumber(value) });
}

void DumpRecord::addSigned(const char* key, long long value)
{
    fields_.append({ key, QString::number(value), QJsonValue(double(value)) });
}

// Null and empty stay apart: a null string becomes "-" in text and null in JSON, an empty one is
// written as a string.
void DumpRecord::addString(const char* key, const QString& value)
{
    if (value.isNull())
        addNull(key);
    else
        fields_.append({ key, dumpQuote(value), QJsonValue(value) });
}

// The word goes into the text without quotes, so it suits references and fixed words such as "2:7"
// or "xrd", not free text.
void DumpRecord::addWord(const char* key, const QString& word)
{
    fields_.append({ key, word, QJsonValue(word) });
}

void DumpRecord::addBool(const char* key, bool value)
{
    fields_.append({ key, value ? "yes" : "no", QJsonValue(value) });
}

void DumpRecord::addRef(const char* key, int index)
{
    fields_.append({ key, refText(index), index < 0 ? QJsonValue() : QJsonValue(index) });
}

// Unlike in addRef(), a negative index here is written as "world": 3 and -1 give [#3,world] in
// text and [3,"world"] in JSON.
void DumpRecord::addRefs(const char* key, const QVector<int>& indexes)
{
    QStringList texts;
    QJsonArray array;
    for (int index : indexes) {
        texts << (index < 0 ? QString("world") : refText(index));
        array.append(index < 0 ? QJsonValue(QString("world")) : QJsonValue(index));
    }
    fields_.append({ key, "[" + texts.join(",") + "]", array });
}

void DumpRecord::addNull(const char* key) { fields_.append({ key, "-", QJsonValue() }); }

// Fields keep the order in which they were added. One with an empty key is written as its bare
// text, without "=".
QString DumpRecord::text() const
{
    QStringList parts;
    for (const Field& field : fields_)
        parts << (field.key.isEmpty() ? field.text : field.key + "=" + field.text);
    return parts.join(' ');
}

// The order of adding is lost here, as QJsonObject sorts by key, and a key added twice keeps only
// its last value.
QJsonObject DumpRecord::json() const
{
    QJsonObject object;
    for (const Field& field : fields_)
        object[field.key] = field.json;
    return object;
}
