// The tool shows the library's messages in the user's language when a translation for it exists.
#include "tool_support.h"

#include "../common/translation_files.h"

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

} // namespace
