// Report display and export: the browser command, its failure box, and copying the current report.
#include "plugin_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <dlfcn.h>

namespace {

// Runs the plug-in's create and exportHTML and compares what reaches the studio's output view and
// the disk. With its open flag set, create starts xdg-open on the report; without it, the report
// is only remembered as the current one, which exportHTML then copies. The view records its lines
// as output or error, so the tests can check both the text and its kind. Files live in the
// fixture's temporary folder, and a changed environment decides whether the browser is found.
TEST_F(PluginTest, BrowserOutputReachesTheViewAndTheCursorIsRestored)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    create({ "/data/my run/a b.tqf.html" }, true);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(browserArguments(), QStringList { "/data/my run/a b.tqf.html" });
    EXPECT_EQ(studio_.view.outputs(),
        (QStringList { "xdg-open /data/my run/a b.tqf.html", "opened: /data/my run/a b.tqf.html" }));
    EXPECT_EQ(studio_.view.errors(), QStringList { "browser: /data/my run/a b.tqf.html" });
}

TEST_F(PluginTest, TwoBrowsersRunningAtOnceAreBothDisposedOf)
{
    QStringList first { "a.tqf.html" };
    QStringList second { "b.tqf.html" };
    // Calls the plug-in directly and settles just once, after both calls, so the second browser is
    // started without waiting for the first.
    plugin_->plugin->create(first, true, nullptr, nullptr);
    plugin_->plugin->create(second, true, nullptr, nullptr);
    EXPECT_TRUE(settle(plugin_->plugin));
    QStringList outputs = studio_.view.outputs();
    // The two processes may finish in either order, so the lines are sorted before they are
    // compared.
    outputs.sort();
    EXPECT_EQ(outputs,
        (QStringList {
            "opened: a.tqf.html", "opened: b.tqf.html", "xdg-open a.tqf.html", "xdg-open b.tqf.html" }));
}

// What the failure box of a browser that cannot start shows, with or without a translator.
struct BrowserBoxRow {
    const char* name;
    // When set, translated texts come back marked with their context and comment, which shows that
    // they went through translation: "[QAStWCETPlugin|]" stands for an empty comment.
    bool marking_translator;
    QString title;
    QString text;
    friend void PrintTo(const BrowserBoxRow& row, std::ostream* out) { *out << row.name; }
};

class MissingBrowser : public PluginTest, public ::testing::WithParamInterface<BrowserBoxRow> { };

TEST_P(MissingBrowser, ShowsACriticalBox)
{
    const BrowserBoxRow& row = GetParam();
    ASSERT_TRUE(QDir(tmp_.path()).mkpath("empty"));
    // With an empty folder as the whole search path, xdg-open cannot be found and starting it
    // fails.
    setEnv("PATH", path("empty"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MarkingTranslator translator;
    if (row.marking_translator) {
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    }

    // Closes the box once it is up, and notes what it showed and what the
    // output view held by then.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    QStringList shownBefore;
    bool closed = false;
    QTimer closer;
    // The test cannot go on while the box is open, so a timer running in the event loop has to
    // read and close it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No message box is up yet, so the next tick tries again.
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // Only the number of buttons is used later, because the pointers belong to the box and may
        // not outlive it.
        buttons = box->buttons();
        // Taken while the box is still open, to prove that the command line was shown before it.
        shownBefore = studio_.view.outputs();
        // Comes after the values are read, since the box may be gone once it is dismissed.
        box->button(QMessageBox::Ok)->click();
        closed = true;
        closer.stop();
    });
    // Must be running before create, which is where the box appears.
    closer.start(20);
    create({ "a.tqf.html" }, true);
    // Removing a translator that was never installed just returns false, so both rows can share
    // this line.
    QCoreApplication::removeTranslator(&translator);

    EXPECT_TRUE(closed);
    EXPECT_EQ(title, row.title);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_EQ(shownBefore, QStringList { "xdg-open a.tqf.html" });
    // The complete record holds the command line alone: the failure is told in the box and adds no
    // line to the view.
    EXPECT_EQ(studio_.view.lines, (std::vector<ViewLine> { { false, "xdg-open a.tqf.html" } }));
    // The cursor is left as it was.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // Removes the cursor set above, which would otherwise carry over into later tests.
    QApplication::restoreOverrideCursor();
}

const BrowserBoxRow browserBoxRows[] = {
    { "plain", false, "Help Module Error", "xdg-open a.tqf.html\nUnable to run command" },
    // The caption has no comment; the command fills every %1 of the marked
    // text, the one in the comment too.
    { "translated", true, "[QAStWCETPlugin|]Help Module Error",
        "[QAStWCETPlugin|#1 is a command]xdg-open a.tqf.html\nUnable to run command" },
};

INSTANTIATE_TEST_SUITE_P(Boxes, MissingBrowser, ::testing::ValuesIn(browserBoxRows),
    [](const ::testing::TestParamInfo<BrowserBoxRow>& info) { return std::string(info.param.name); });

// How the current report was set before the export, and what the export must do.
struct ExportRow {
    const char* name;
    QStringList files; ///< handed to create (without open flag); "@" stands for the temporary folder
    // Given without the ending, which the export appends itself.
    const char* export_name;
    bool target_folder_exists;
    const char* copied_as; ///< file expected in the target folder; null: the copy fails
    // The report path the error message must name, with "@" for the temporary folder; null where
    // the copy succeeds.
    const char* source_in_message;
    friend void PrintTo(const ExportRow& row, std::ostream* out) { *out << row.name; }
};

class ReportExport : public PluginTest, public ::testing::WithParamInterface<ExportRow> { };

TEST_P(ReportExport, CopiesTheCurrentReportOrSaysWhyNot)
{
    const ExportRow& row = GetParam();
    // Exists in every row, so a copy fails only because of what the row itself changes.
    QFile report(path("r.tqf.html"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("<html>r</html>\n");
    report.close();
    if (row.target_folder_exists) {
        ASSERT_TRUE(QDir(tmp_.path()).mkpath("out"));
    }
    QStringList files;
    // Works on a copy, because replace changes the string in place and the row is const.
    for (const QString& file : row.files)
        files << QString(file).replace('@', tmp_.path());
    create(files, false);
    // Drops what create may have written, so that only lines from the export are compared.
    studio_.view.lines.clear();

    ::testing::internal::CaptureStdout();
    plugin_->plugin->exportHTML(path("out"), row.export_name, nullptr, nullptr);
    const std::string printed = ::testing::internal::GetCapturedStdout();

    // The ending is added even if the name has one, so "copy.html" becomes "copy.html.html".
    const QString target = path("out") + "/" + row.export_name + ".html";
    // The target path is printed without a line break, and also when the copy fails.
    EXPECT_EQ(printed, target.toStdString());
    if (row.copied_as) {
        QFile copy(path("out/") + row.copied_as);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), "<html>r</html>\n");
        EXPECT_TRUE(studio_.view.lines.empty());
    } else {
        const QString source = QString(row.source_in_message).replace('@', tmp_.path());
        // The flag true marks an error line. Both paths are filled in by one arg call, so a
        // percent sign in the first is not taken for a placeholder.
        EXPECT_EQ(studio_.view.lines,
            (std::vector<ViewLine> {
                { true, QString("Unable to copy the report \"%1\" to \"%2\"").arg(source, target) } }));
    }
}

// In "noReportMet" the only file is no report, so the message names an empty source.
// "missingTargetFolder" has a good source but no folder to copy into.
const ExportRow exportRows[] = {
    { "storedReportCopied", { "@/r.tqf.html" }, "copy", true, "copy.html", nullptr },
    { "htmlNameGetsASecondHtml", { "@/r.tqf.html" }, "copy.html", true, "copy.html.html", nullptr },
    { "missingSource", { "@/gone.tqf.html" }, "copy", true, nullptr, "@/gone.tqf.html" },
    { "missingTargetFolder", { "@/r.tqf.html" }, "copy", false, nullptr, "@/r.tqf.html" },
    { "noReportMet", { "c.txt" }, "copy", true, nullptr, "" },
    // Printed and used as they are, never as a format.
    { "formatCharactersInName", { "@/r.tqf.html" }, "%s%n%x", true, "%s%n%x.html", nullptr },
};

INSTANTIATE_TEST_SUITE_P(Reports, ReportExport, ::testing::ValuesIn(exportRows),
    [](const ::testing::TestParamInfo<ExportRow>& info) { return std::string(info.param.name); });

TEST_F(PluginTest, ExportAfterAScriptRunCopiesTheBareReportName)
{
    const QString before = QDir::currentPath();
    // The report has a bare name without a folder, so both the script run and the export depend on
    // the current folder.
    ASSERT_TRUE(QDir::setCurrent(tmp_.path()));
    setEnv("MERGEWCET_WRITE_REPORT", "1");
    create({ "x.tqf", "y.tsf" }, true);
    ASSERT_TRUE(QDir(tmp_.path()).mkpath("out"));
    plugin_->plugin->exportHTML(path("out"), "wcet", nullptr, nullptr);
    // Restored only after the export, which still has to find the report by its bare name.
    QDir::setCurrent(before);
    QFile copy(path("out/wcet.html"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "<html>report of x.tqf y.tsf -report=\"GroupWCETreport.html\"</html>\n");
    EXPECT_EQ(studio_.view.errors(), QStringList {});
}

TEST_F(PluginTest, ExportReplacesAnEarlierExport)
{
    QFile report(path("r.tqf.html"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("new");
    report.close();
    QFile earlier(path("copy.html"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // Longer than the new report on purpose: overwriting without truncation would leave its tail
    // behind "new".
    earlier.write("old report, longer than the new one");
    earlier.close();
    create({ path("r.tqf.html") }, false);
    plugin_->plugin->exportHTML(tmp_.path(), "copy", nullptr, nullptr);
    // Opens the path again after the export, so it reads the file that is there now.
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "new");
    EXPECT_TRUE(studio_.view.lines.empty());
}

// A second copy of the module starts with fresh shared state, as the studio
// sees the plug-in right after loading it.
TEST_F(PluginTest, FreshlyLoadedModuleHasNoIconAndNoReport)
{
    // The loader hands out an already loaded module again for the same file, so only a copy gets
    // static data of its own.
    const QString copyPath = path("libwcetview-fresh.so");
    ASSERT_TRUE(QFile::copy(WCETVIEW_LIBRARY, copyPath));
    PluginLibrary fresh = PluginLibrary::load(copyPath.toLocal8Bit().constData());
    ASSERT_NE(fresh.instantiate, nullptr);
    {
        // The inner block destroys the plug-in before dlclose, as its code lives in the module
        // being unloaded.
        PluginHandle handle(fresh);
        ASSERT_NE(handle.plugin, nullptr);
        EXPECT_TRUE(handle.plugin->pluginIcon().isNull());
        // Gives the fresh plug-in a view to write to, so the error can be checked.
        handle.plugin->initialize(&studio_, nullptr);
        ASSERT_TRUE(QDir(tmp_.path()).mkpath("out"));
        ::testing::internal::CaptureStdout();
        handle.plugin->exportHTML(path("out"), "copy", nullptr, nullptr);
        ::testing::internal::GetCapturedStdout();
        // No report was ever set in this copy, so the source in the message is empty, whatever
        // earlier tests did in the other module.
        EXPECT_EQ(studio_.view.errors(),
            QStringList { QString("Unable to copy the report \"\" to \"%1\"").arg(path("out/copy.html")) });
        // Takes the studio away again while the plug-in still exists.
        handle.plugin->initialize(nullptr, nullptr);
    }
    EXPECT_EQ(dlclose(fresh.handle), 0);
}

} // namespace
