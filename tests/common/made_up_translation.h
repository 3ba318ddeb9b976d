// A made-up translation for tests: a few texts of a language no one speaks, built with lrelease.
#ifndef WCET_TESTS_COMMON_MADE_UP_TRANSLATION_H
#define WCET_TESTS_COMMON_MADE_UP_TRANSLATION_H

#include <QFile>
#include <QProcess>
#include <QString>
#include <QXmlStreamWriter>

#include <vector>

/// One translated text: where the program looks it up, and what it becomes.
struct MadeUpText {
    const char* context;
    const char* source;
    const char* comment; ///< null for none
    const char* translation;
};

/// Writes `folder`/wcetview_`language`.ts holding `texts` and builds it with
/// the lrelease program at `lrelease` into wcetview_`language`.qm beside it,
/// the name under which the tool and the plug-in look for a language's
/// translation. False when lrelease fails.
inline bool buildMadeUpTranslation(const QString& lrelease, const QString& folder, const QString& language,
    const std::vector<MadeUpText>& texts)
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
    for (const MadeUpText& text : texts) {
        xml.writeStartElement("context");
        xml.writeTextElement("name", text.context);
        xml.writeStartElement("message");
        xml.writeTextElement("source", QString::fromUtf8(text.source));
        if (text.comment)
            xml.writeTextElement("comment", QString::fromUtf8(text.comment));
        xml.writeTextElement("translation", QString::fromUtf8(text.translation));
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
