// Rendering dump fields as text and JSON.
#include "tdfdumprecord.h"

#include "qarestext.h"

#include <QJsonArray>

namespace {

// JSON numbers are doubles: larger values are kept exact as strings.
QJsonValue jsonNumber(unsigned long long value)
{
    if (value <= (1ULL << 53))
        return QJsonValue(double(value));
    return QJsonValue(QString::number(value));
}

QString refText(int index) { return index < 0 ? QString("-") : QString("#%1").arg(index); }

} // namespace

QString tdfDumpQuote(const QString& text) { return QString::fromUtf8(QAResText::quote(text)); }

void TDFDumpRecord::addNumber(const char* key, unsigned long long value)
{
    fields_.append({ key, QString::number(value), jsonNumber(value) });
}

void TDFDumpRecord::addSigned(const char* key, long long value)
{
    fields_.append({ key, QString::number(value), QJsonValue(double(value)) });
}

void TDFDumpRecord::addString(const char* key, const QString& value)
{
    if (value.isNull())
        addNull(key);
    else
        fields_.append({ key, tdfDumpQuote(value), QJsonValue(value) });
}

void TDFDumpRecord::addWord(const char* key, const QString& word)
{
    fields_.append({ key, word, QJsonValue(word) });
}

void TDFDumpRecord::addBool(const char* key, bool value)
{
    fields_.append({ key, value ? "yes" : "no", QJsonValue(value) });
}

void TDFDumpRecord::addRef(const char* key, int index)
{
    fields_.append({ key, refText(index), index < 0 ? QJsonValue() : QJsonValue(index) });
}

void TDFDumpRecord::addRefs(const char* key, const QVector<int>& indexes)
{
    QStringList texts;
    QJsonArray array;
    for (int index : indexes) {
        texts << (index < 0 ? QString("world") : refText(index));
        array.append(index < 0 ? QJsonValue(QString("world")) : QJsonValue(index));
    }
    fields_.append({ key, "[" + texts.join(",") + "]", array });
}

void TDFDumpRecord::addNull(const char* key) { fields_.append({ key, "-", QJsonValue() }); }

QString TDFDumpRecord::text() const
{
    QString out;
    for (const Field& field : fields_) {
        if (&field != fields_.constData())
            out += ' ';
        out += QLatin1String(field.key);
        out += '=';
        out += field.text;
    }
    return out;
}

QJsonObject TDFDumpRecord::json() const
{
    QJsonObject object;
    for (const Field& field : fields_)
        object.insert(QLatin1String(field.key), field.json);
    return object;
}
