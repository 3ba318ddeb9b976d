// The plug-in shows its texts in the user's language when a translation for it exists.
#include "plugin_support.h"

#include "../common/translation_files.h"

#include <QDir>

namespace {

// The plug-in's description and its export failure, with two place markers.
const std::vector<TranslatedText> madeUpTexts = {
    { "QAStWCETPlugin", "The Max Time Viewer", "Max Time Plugin Description", QString(), "La Vidilo" },
    { "QAStWCETPlugin", "Unable to copy the report \"%1\" to \"%2\"",
        "%1 is the report file, %2 the export target", QString(), "Ne kopieblas <<%1>> al <<%2>>" },
};

TEST_F(PluginTest, TextsInTheUsersLanguageUntilItHasNoTranslation)
{
    ASSERT_TRUE(QDir(tmp_.path()).mkpath("translations"));
    ASSERT_TRUE(buildTranslation(LRELEASE_PROGRAM, path("translations"), "xx", madeUpTexts));
    // Qt reads the locale variables once per process, LANGUAGE when the
    // languages are first asked for: the fixture's C locale leaves that to us.
    setEnv("LANGUAGE", "xx");
    setEnv("WCETVIEW_TRANSLATIONS", path("translations"));
    plugin_->plugin->initialize(&studio_, nullptr);

    EXPECT_EQ(plugin_->plugin->description(), "La Vidilo");
    // Not translated: as written.
    EXPECT_EQ(plugin_->plugin->author(), "Pelorin Quorvel Ostraval Gui Team");
    ::testing::internal::CaptureStdout();
    create({ path("gone.tqf.html") }, false);
    plugin_->plugin->exportHTML(path("out"), "copy", nullptr, nullptr);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(studio_.view.errors(),
        QStringList {
            "Ne kopieblas <<" + path("gone.tqf.html") + ">> al <<" + path("out/copy.html") + ">>" });

    // None installed for the language: the translation goes and the texts are as written.
    setEnv("WCETVIEW_TRANSLATIONS", QString());
    plugin_->plugin->initialize(&studio_, nullptr);
    EXPECT_EQ(plugin_->plugin->description(), "The Max Time Viewer");
}

} // namespace
