// The tool shows the library's messages in the user's language when a translation for it exists.
#include "tool_support.h"

#include "../common/translation_files.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two reader messages, one with a place marker; the reader's third message
// of the run below has no translation and stays as written.
const std::vector<TranslatedText> madeUpTexts = {
    { "Load TDF", "Can't open file \"%1\"", "%1 is the trace file name", QString(),
        "Ne malfermeblas <<%1>>" },
    { "Error", "unknown opcode or unexpected opcode", QString(), QString(), "nekonata kodo" },
};

struct LanguageCase {
    const char* name;
    QStringList variables; ///< on top of a locale of nothing but LANG=C
    bool translationsNamed; ///< WCETVIEW_TRANSLATIONS names the made-up translation's folder
    bool translated;
};

class ToolLanguage : public ::testing::TestWithParam<LanguageCase> { };

TEST_P(ToolLanguage, MessagesInTheUsersLanguage)
{
    const LanguageCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(buildTranslation(LRELEASE_PROGRAM, dir.path(), "xx", madeUpTexts));
    QFile trace(dir.filePath("run.tdf"));
    ASSERT_TRUE(trace.open(QIODevice::WriteOnly));
    trace.write("XX 1\nSF 1 9\n");
    trace.close();
    const QString missing = dir.filePath("missing.tdf");

    QStringList variables = { "LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG=C", "WCETVIEW_TRANSLATIONS" };
    if (c.translationsNamed)
        variables << "WCETVIEW_TRANSLATIONS=" + dir.path();
    ToolRun run = runTool({ "check", trace.fileName(), missing }, QByteArray(), variables + c.variables);

    const QString file = trace.fileName();
    const QString expected = c.translated ? file + ":1:nekonata kodo\n" + file
            + ":2:definition block not found (SF)\nerror:Ne malfermeblas <<" + missing + ">>\n"
                                          : file + ":1:unknown opcode or unexpected opcode\n" + file
            + ":2:definition block not found (SF)\nerror:Can't open file \"" + missing + "\"\n";
    EXPECT_EQ(QString::fromLocal8Bit(run.err).toStdString(), expected.toStdString());
    EXPECT_EQ(run.exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(Locales, ToolLanguage,
    ::testing::Values(LanguageCase { "LanguageAndCountry", { "LANG=xx_YY.UTF-8" }, true, true },
        LanguageCase { "LanguageAlone", { "LANG=xx" }, true, true },
        LanguageCase { "MessagesCategory", { "LC_MESSAGES=xx_YY.UTF-8" }, true, true },
        LanguageCase { "LanguageList", { "LANGUAGE=zz:xx" }, true, true },
        LanguageCase { "OtherLanguage", { "LANG=zz_ZZ.UTF-8" }, true, false },
        LanguageCase { "InstalledFolderHasNone", { "LANG=xx_YY.UTF-8" }, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Every diagnostic the reader gives is looked up under the context, text
// and comment the template files it under: with every text of the template
// translated, none comes out as written.
TEST(ToolTranslation, EveryReaderDiagnosticIsInTheTemplate)
{
    QTemporaryDir dir;
    std::vector<TranslatedText> texts = readTranslation(TRANSLATION_TEMPLATE);
    ASSERT_FALSE(texts.empty());
    for (TranslatedText& text : texts)
        text.translation = "{" + text.source + "}";
    ASSERT_TRUE(buildTranslation(LRELEASE_PROGRAM, dir.path(), "xx", texts));

    // Every opcode alone and with a field no record takes, outside and
    // inside a definition block; a run at a time stays under the reader's
    // limit of reported errors.
    QStringList records;
    for (char first = 'A'; first <= 'Z'; ++first)
        for (char second = 'A'; second <= 'Z'; ++second)
            records << QString("%1%2").arg(first).arg(second) << QString("%1%2 x").arg(first).arg(second);
    const QRegularExpression diagnostic("^<stdin>:\\d+:(.*)$");
    for (const QString& start : { QString(), QString("DB \"uml\"\n") })
        for (int at = 0; at < records.size(); at += 90) {
            const QByteArray input = (start + records.mid(at, 90).join('\n') + '\n').toUtf8();
            ToolRun run = runTool({ "check", "-" }, input,
                { "LC_ALL", "LC_MESSAGES", "LANG=xx", "LANGUAGE", "WCETVIEW_TRANSLATIONS=" + dir.path() });
            for (const QString& line : QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts)) {
                const QString message = diagnostic.match(line).captured(1);
                EXPECT_TRUE(message.startsWith('{') && message.endsWith('}')) << line.toStdString();
            }
        }
}

} // namespace
