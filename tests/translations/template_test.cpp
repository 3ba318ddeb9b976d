// The committed translation template holds every text of the sources, under its context with its comments.
#include "../common/translation_files.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// What a translator sees of one text: context, source, comment, and the
// note written for translators beside the code.
using Text = std::tuple<QString, QString, QString, QString>;

std::set<Text> textsOf(const QString& path)
{
    QString error;
    std::set<Text> texts;
    for (const TranslatedText& text : readTranslation(path, &error))
        texts.insert({ text.context, text.source, text.comment, text.extraComment });
    EXPECT_TRUE(error.isEmpty()) << path.toStdString() << ": " << error.toStdString();
    return texts;
}

std::string listed(const std::set<Text>& texts)
{
    std::string list;
    for (const Text& text : texts)
        list += "\n  [" + std::get<0>(text).toStdString() + "] \"" + std::get<1>(text).toStdString() + "\" ("
            + std::get<2>(text).toStdString() + std::get<3>(text).toStdString() + ")";
    return list;
}

TEST(TranslationTemplate, IsWhatLupdateFindsInTheSources)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.ts");
    QProcess lupdate;
    lupdate.setWorkingDirectory(SOURCE_DIR);
    lupdate.start(LUPDATE_PROGRAM,
        QStringList { "-silent", "-locations", "none", "-no-obsolete" }
            + QString(TRANSLATED_SOURCES).split(',') + QStringList { "-ts", fresh });
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().constData();

    const std::set<Text> found = textsOf(fresh);
    const std::set<Text> committed = textsOf(QString(SOURCE_DIR) + "/translations/wcetview.ts");
    ASSERT_FALSE(found.empty());
    std::set<Text> missing, gone;
    std::set_difference(found.begin(), found.end(), committed.begin(), committed.end(),
        std::inserter(missing, missing.end()));
    std::set_difference(
        committed.begin(), committed.end(), found.begin(), found.end(), std::inserter(gone, gone.end()));
    EXPECT_TRUE(missing.empty()) << "not in translations/wcetview.ts (build the target update_translations):"
                                 << listed(missing);
    EXPECT_TRUE(gone.empty()) << "in translations/wcetview.ts but gone from the sources:" << listed(gone);
}

// A translator told what each place marker stands for can move it where the
// language wants it.
TEST(TranslationTemplate, EveryTextWithPlaceMarkersSaysWhatTheyAre)
{
    const QRegularExpression marker("%\\d");
    for (const TranslatedText& text : readTranslation(QString(SOURCE_DIR) + "/translations/wcetview.ts"))
        if (text.source.contains(marker)) {
            EXPECT_FALSE(text.comment.isEmpty() && text.extraComment.isEmpty())
                << "[" << text.context.toStdString() << "] \"" << text.source.toStdString() << "\"";
        }
}

} // namespace
