// Translation files in tests: reading a .ts, and building a made-up translation with lrelease.
#ifndef WCET_TESTS_COMMON_TRANSLATION_FILES_H
#define WCET_TESTS_COMMON_TRANSLATION_FILES_H

#include <QFile>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

/// One text of a translation: where the program looks it up, the notes a
/// translator gets, and what it becomes.
struct TranslatedText {
    QString context;
    QString source;
    QString comment; ///< the comment of the lookup; null for none
    QString extraComment; ///< a note for translators written beside the code; null for none
    QString translation;
};

/// Every text of the .ts file at `path`, in its order; empty when the file
/// cannot be read. `error` gets the parser's complaint, if any.
inline std::vector<TranslatedText> readTranslation(const QString& path, QString* error = nullptr)
{
    std::vector<TranslatedText> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == "name")
            context = xml.readElementText();
        else if (name == "message")
            texts.push_back({ context, QString(), QString(), QString(), QString() });
        else if (name == "source")
            texts.back().source = xml.readElementText();
        else if (name == "comment")
            texts.back().comment = xml.readElementText();
        else if (name == "extracomment")
            texts.back().extraComment = xml.readElementText();
        else if (name == "translation")
            texts.back().translation = xml.readElementText();
    }
    if (error && xml.hasError())
        *error = xml.errorString();
    return texts;
}

/// Writes `folder`/wcetview_`language`.ts holding `texts` and builds it with
/// the lrelease program at `lrelease` into wcetview_`language`.qm beside it,
/// the name under which the tool and the plug-in look for a language's
/// translation. False when lrelease fails.
inline bool buildTranslation(const QString& lrelease, const QString& folder, const QString& language,
    const std::vector<TranslatedText>& texts)
{
    const QString base = folder + "/wcetview_" + language;
    QFile ts(base + ".ts");
    if (!ts.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&ts);
    xml.writeStartDocument();
    xml.writeDTD("<!DOCTYPE TS>");
    xml.writeStartElement("TS");
    xml.writeAttribute("version", "2.1");
    xml.writeAttribute("language", language);
    for (const TranslatedText& text : texts) {
        xml.writeStartElement("context");
        xml.writeTextElement("name", text.context);
        xml.writeStartElement("message");
        xml.writeTextElement("source", text.source);
        if (!text.comment.isNull())
            xml.writeTextElement("comment", text.comment);
        xml.writeTextElement("translation", text.translation);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    ts.close();
    QProcess process;
    process.start(lrelease, { "-silent", ts.fileName(), "-qm", base + ".qm" });
    return process.waitForFinished(60000) && process.exitCode() == 0 && QFile::exists(base + ".qm");
}

#endif
