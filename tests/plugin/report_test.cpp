// Report generation as the studio drives it: sorting the documents, the script's command line and its output.
#include "plugin_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// What one file list handed to create should lead to.
struct SortingRow {
    // Becomes the test's name suffix through the generator at INSTANTIATE_TEST_SUITE_P, so it must
    // be unique and made of letters, digits or underscores.
    const char* name;
    QStringList files;
    bool open_report;
    QStringList browser; ///< arguments of xdg-open; empty: not started
    QStringList script; ///< script arguments after its path; empty: not run
    QStringList shown; ///< the output view's ordinary lines
    friend void PrintTo(const SortingRow& row, std::ostream* out) { *out << row.name; }
};

// Takes the environment of PluginTest and adds a table row as parameter. Each row runs with a
// fresh folder, so the record files can only come from its own call.
class ReportSorting : public PluginTest, public ::testing::WithParamInterface<SortingRow> { };

TEST_P(ReportSorting, StartsTheExpectedCommand)
{
    const SortingRow& row = GetParam();
    create(row.files, row.open_report);
    // A record file exists only if its helper ran, and a missing one reads as an empty list.
    // Comparing both lists for each row therefore also proves that the other command was not
    // started.
    EXPECT_EQ(browserArguments(), row.browser);
    EXPECT_EQ(scriptArguments(), row.script);
    EXPECT_EQ(studio_.view.outputs(), row.shown);
    // The first three entries exist only when the script ran. They show that it is started by its
    // full path, while the view shows just its file name.
    if (!row.script.isEmpty()) {
        EXPECT_EQ(scriptCommandLine().mid(0, 3), (QStringList { PERL_PROGRAM, "-w", script_path_ }));
    }
}

// The rows pin these rules together. One distinct report is opened if the flag is set, and two
// distinct ones cancel each other. The script needs at least one .tqf and one .tsf file, and runs
// beside a single report only when there is more than one .tqf. An exact repeat of a .tqf is
// dropped, while X.TQF beside x.tqf and a repeated .tsf are kept. With the flag the report is
// called GroupWCETreport.html; without it indexWCETreport.html, and -silent is passed but not
// shown in the view.
const SortingRow sortingRows[] = {
    { "reportOpened", { "a.tqf.html" }, true, { "a.tqf.html" }, {},
        { "xdg-open a.tqf.html", "opened: a.tqf.html" } },
    { "reportWithoutOpenFlag", { "a.tqf.html" }, false, {}, {}, {} },
    // A file name that looks like an option is passed as a path.
    { "reportNamedLikeAnOption", { "--help.tqf.html" }, true, { "./--help.tqf.html" }, {},
        { "xdg-open ./--help.tqf.html", "opened: ./--help.tqf.html" } },
    { "tracesNamedLikeOptions", { "-report=x.tqf", "-silent.tsf" }, false, {},
        { "-silent", "./-report=x.tqf", "./-silent.tsf", "-report=\"indexWCETreport.html\"" },
        { "mergewcet.pl ./-report=x.tqf ./-silent.tsf -report=\"indexWCETreport.html\"" } },
    { "reportBeatsOneTraceOfEachKind", { "a.tqf.html", "x.tqf", "y.tsf" }, true, { "a.tqf.html" }, {},
        { "xdg-open a.tqf.html", "opened: a.tqf.html" } },
    { "reportAndTracesWithoutOpenFlag", { "a.tqf.html", "x.tqf", "y.tsf" }, false, {}, {}, {} },
    { "twoReports", { "a.tqf.html", "b.tqf.html" }, true, {}, {}, {} },
    { "twoReportsLetTheScriptRun", { "a.tqf.html", "x.tqf", "b.tqf.html", "y.tsf" }, true, {},
        { "x.tqf", "y.tsf", "-report=\"GroupWCETreport.html\"" },
        { "mergewcet.pl x.tqf y.tsf -report=\"GroupWCETreport.html\"" } },
    { "sameReportTwiceCountsOnce", { "a.tqf.html", "a.tqf.html" }, true, { "a.tqf.html" }, {},
        { "xdg-open a.tqf.html", "opened: a.tqf.html" } },
    { "reportInUpperCase", { "/data/A.TQF.HTML" }, true, { "/data/A.TQF.HTML" }, {},
        { "xdg-open /data/A.TQF.HTML", "opened: /data/A.TQF.HTML" } },
    { "reportWithSpaces", { "/data/my run/a b.tqf.html" }, true, { "/data/my run/a b.tqf.html" }, {},
        { "xdg-open /data/my run/a b.tqf.html", "opened: /data/my run/a b.tqf.html" } },
    { "twoTqfBeatAReport", { "a.tqf.html", "x.tqf", "w.tqf", "y.tsf" }, false, {},
        { "-silent", "x.tqf", "w.tqf", "y.tsf", "-report=\"indexWCETreport.html\"" },
        { "mergewcet.pl x.tqf w.tqf y.tsf -report=\"indexWCETreport.html\"" } },
    { "caseFoldedDuplicates", { "x.tqf", "X.TQF", "x.tqf", "y.tsf" }, false, {},
        { "-silent", "x.tqf", "X.TQF", "y.tsf", "-report=\"indexWCETreport.html\"" },
        { "mergewcet.pl x.tqf X.TQF y.tsf -report=\"indexWCETreport.html\"" } },
    { "tsfTwicePassedTwice", { "x.tqf", "y.tsf", "y.tsf" }, false, {},
        { "-silent", "x.tqf", "y.tsf", "y.tsf", "-report=\"indexWCETreport.html\"" },
        { "mergewcet.pl x.tqf y.tsf y.tsf -report=\"indexWCETreport.html\"" } },
    { "orderKept", { "b.tsf", "x.tqf", "a.tsf" }, false, {},
        { "-silent", "b.tsf", "x.tqf", "a.tsf", "-report=\"indexWCETreport.html\"" },
        { "mergewcet.pl b.tsf x.tqf a.tsf -report=\"indexWCETreport.html\"" } },
    { "openFlagDropsSilent", { "x.tqf", "y.tsf" }, true, {},
        { "x.tqf", "y.tsf", "-report=\"GroupWCETreport.html\"" },
        { "mergewcet.pl x.tqf y.tsf -report=\"GroupWCETreport.html\"" } },
    { "jsonIgnored", { "x.tqf", "x.tqf.json", "y.tsf" }, false, {},
        { "-silent", "x.tqf", "y.tsf", "-report=\"indexWCETreport.html\"" },
        { "mergewcet.pl x.tqf y.tsf -report=\"indexWCETreport.html\"" } },
    { "onlyTsf", { "y.tsf", "z.tsf" }, true, {}, {}, {} },
    { "onlyTqf", { "x.tqf", "w.tqf" }, true, {}, {}, {} },
    { "onlyJson", { "x.tqf.json" }, true, {}, {}, {} },
    { "nothing", {}, true, {}, {}, {} },
    { "pathsWithSpacesAndShellCharacters", { "/data/run 1/X.TQF", "/data/$(touch pwned);'q\".tsf" }, false,
        {},
        { "-silent", "/data/run 1/X.TQF", "/data/$(touch pwned);'q\".tsf",
            "-report=\"indexWCETreport.html\"" },
        { "mergewcet.pl /data/run 1/X.TQF /data/$(touch pwned);'q\".tsf -report=\"indexWCETreport.html\"" } },
};

INSTANTIATE_TEST_SUITE_P(Files, ReportSorting, ::testing::ValuesIn(sortingRows),
    [](const ::testing::TestParamInfo<SortingRow>& info) { return std::string(info.param.name); });

TEST_F(PluginTest, CreatePrintsEachNameWithoutSeparator)
{
    // Format characters are printed as they are.
    QStringList files { "a.tqf.html", "b.tqf.html", "c.txt", "%s%n%x.tsf" };
    ::testing::internal::CaptureStdout();
    // Called directly instead of through the fixture's create, so that the capture encloses just
    // this call. Two distinct reports and no .tqf file start no command. The last name would be
    // altered if it were used as a printf format.
    plugin_->plugin->create(files, true, nullptr, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a.tqf.htmlb.tqf.htmlc.txt%s%n%x.tsf");
}

TEST_F(PluginTest, CreateWithoutOpenFlagIsTheClosedCall)
{
    QStringList files { "x.tqf", "y.tsf" };
    // The overload without the flag must behave like openReport set to false, which shows in
    // -silent and the index report name.
    EXPECT_EQ(plugin_->plugin->create(files, nullptr, nullptr), nullptr);
    EXPECT_TRUE(settle(plugin_->plugin));
    EXPECT_EQ(
        scriptArguments(), (QStringList { "-silent", "x.tqf", "y.tsf", "-report=\"indexWCETreport.html\"" }));
}

// Which node the studio offers, and how.
enum class NodeSetup {
    // The values go step by step along the chain from studio to provider, item, node and
    // configuration, and each names the point where it ends. PLAIN_NODE steps aside: its node is a
    // QANode but not a QAStNode, so it has a name to offer but no configuration.
    NO_PROVIDER,
    NO_ITEM,
    NO_NODE,
    PLAIN_NODE,
    NODE_WITHOUT_CONFIGURATION,
    CONFIGURED_NODE
};

struct SettingsRow {
    const char* name;
    NodeSetup setup;
    QString node_name;
    QVariantMap settings;
    bool open_report;
    // Starts with the report argument, followed by the options that come from settings. The test
    // puts the trace files, and -silent for a closed call, in front of it.
    QStringList tail; ///< script arguments after the trace files
    friend void PrintTo(const SettingsRow& row, std::ostream* out) { *out << row.name; }
};

class ReportSettings : public PluginTest, public ::testing::WithParamInterface<SettingsRow> { };

TEST_P(ReportSettings, ReportNameAndOptions)
{
    const SettingsRow& row = GetParam();
    TestNodeProvider provider;
    QAConfiguration configuration;
    // Filled for each row, even where the configuration is never attached. Rows such as
    // noProviderOpen carry all settings and so prove that none of them leaks into the command
    // line.
    for (auto it = row.settings.begin(); it != row.settings.end(); ++it)
        configuration.setSetting(it.key(), it.value());
    QAStNode stNode(row.node_name);
    QANode plainNode(row.node_name);
    // Picks the plain node, no node, or the studio node for the remaining setups. The cast gives
    // the branches of the conditional a common pointer type.
    QANodeItem item(row.setup == NodeSetup::PLAIN_NODE ? static_cast<QANode*>(&plainNode)
            : row.setup == NodeSetup::NO_NODE          ? nullptr
                                                       : &stNode);
    if (row.setup == NodeSetup::CONFIGURED_NODE)
        stNode.setCurrentConfiguration(&configuration);
    if (row.setup != NodeSetup::NO_ITEM)
        provider.item_ = &item;
    if (row.setup != NodeSetup::NO_PROVIDER)
        studio_.provider = &provider;

    create({ "x.tqf", "y.tsf" }, row.open_report);

    QStringList expected { "x.tqf", "y.tsf" };
    if (!row.open_report)
        expected.prepend("-silent");
    expected << row.tail;
    EXPECT_EQ(scriptArguments(), expected);
    // The view's text leaves out -silent, so this list is built apart from the expected arguments
    // instead of being derived from them.
    QStringList shown { "mergewcet.pl", "x.tqf", "y.tsf" };
    shown << row.tail;
    EXPECT_EQ(studio_.view.outputs(), QStringList { shown.join(' ') });
    // References the plug-in took while looking up the node must all have been returned once
    // create is over.
    EXPECT_EQ(provider.refs, 0);
    // The provider is a local of this test, and TearDown reads studio_.provider, so the pointer
    // must be cleared before the function returns.
    studio_.provider = nullptr;
}

// QVariantMap sorts by key, which puts zmk_entrypoints first, while the expected arguments start
// with zmv_template. The order on the command line thus has to come from the plug-in and not from
// the map.
const QVariantMap allSettings { { "zmv_template", "tpl a" }, { "zmv_exttime", "ext \"t\"" },
    { "zmk_entrypoints", "main,init" }, { "zmv_compute_minmax", 3 } };

// A node's name enters the report name only on an open call; a closed call keeps
// indexWCETreport.html but still passes the settings. The quotes around values are literal
// characters of the argument, and quotes inside are not escaped: ext "t" becomes -zmv_exttime="ext
// "t"". The level is read as a number and left out when zero, so "7" gives -level=7 and -2 is
// passed on, while "3; rm" does not convert and adds nothing.
const SettingsRow settingsRows[] = {
    { "noProviderOpen", NodeSetup::NO_PROVIDER, "Board", allSettings, true,
        { "-report=\"GroupWCETreport.html\"" } },
    { "noProviderClosed", NodeSetup::NO_PROVIDER, "Board", allSettings, false,
        { "-report=\"indexWCETreport.html\"" } },
    { "providerWithoutItem", NodeSetup::NO_ITEM, "Board", allSettings, true,
        { "-report=\"GroupWCETreport.html\"" } },
    { "itemWithoutNode", NodeSetup::NO_NODE, "Board", allSettings, true,
        { "-report=\"GroupWCETreport.html\"" } },
    { "namedNodeOpen", NodeSetup::NODE_WITHOUT_CONFIGURATION, "Board", {}, true,
        { "-report=\"Board.WCETreport.html\"" } },
    { "namedNodeClosed", NodeSetup::NODE_WITHOUT_CONFIGURATION, "Board", {}, false,
        { "-report=\"indexWCETreport.html\"" } },
    { "nodeWithNullName", NodeSetup::NODE_WITHOUT_CONFIGURATION, QString(), {}, true,
        { "-report=\"GroupWCETreport.html\"" } },
    { "nodeWithEmptyName", NodeSetup::NODE_WITHOUT_CONFIGURATION, "", {}, true,
        { "-report=\".WCETreport.html\"" } },
    { "allSettingsInTableOrder", NodeSetup::CONFIGURED_NODE, "Board", allSettings, true,
        { "-report=\"Board.WCETreport.html\"", "-zmv_template=\"tpl a\"", "-zmv_exttime=\"ext \"t\"\"",
            "-entrypoints=main,init", "-level=3" } },
    { "settingsOnClosedCall", NodeSetup::CONFIGURED_NODE, "Board", { { "zmk_entrypoints", "main" } }, false,
        { "-report=\"indexWCETreport.html\"", "-entrypoints=main" } },
    { "emptyAndZeroSettingsAddNothing", NodeSetup::CONFIGURED_NODE, "Board",
        { { "zmv_template", "" }, { "zmv_exttime", "" }, { "zmk_entrypoints", "" },
            { "zmv_compute_minmax", 0 } },
        true, { "-report=\"Board.WCETreport.html\"" } },
    { "unsetSettingsAddNothing", NodeSetup::CONFIGURED_NODE, "Board", {}, true,
        { "-report=\"Board.WCETreport.html\"" } },
    { "negativeLevel", NodeSetup::CONFIGURED_NODE, "Board", { { "zmv_compute_minmax", -2 } }, true,
        { "-report=\"Board.WCETreport.html\"", "-level=-2" } },
    { "levelGivenAsText", NodeSetup::CONFIGURED_NODE, "Board", { { "zmv_compute_minmax", "7" } }, true,
        { "-report=\"Board.WCETreport.html\"", "-level=7" } },
    { "nodeThatIsNoStudioNode", NodeSetup::PLAIN_NODE, "Board", allSettings, true,
        { "-report=\"Board.WCETreport.html\"" } },
    // Each value stays inside its one argument; no shell splits or runs it.
    { "shellCharactersStayInTheirArguments", NodeSetup::CONFIGURED_NODE, "$(touch n) b",
        { { "zmv_template", "`touch t`;x" }, { "zmv_exttime", "a' \"b" },
            { "zmk_entrypoints", "main;touch e|f" }, { "zmv_compute_minmax", "3; rm" } },
        true,
        { "-report=\"$(touch n) b.WCETreport.html\"", "-zmv_template=\"`touch t`;x\"",
            "-zmv_exttime=\"a' \"b\"", "-entrypoints=main;touch e|f" } },
};

INSTANTIATE_TEST_SUITE_P(Nodes, ReportSettings, ::testing::ValuesIn(settingsRows),
    [](const ::testing::TestParamInfo<SettingsRow>& info) { return std::string(info.param.name); });

// What the script writes, and what the output view must show of it.
struct StreamRow {
    const char* name;
    const char* mode;
    QStringList outputs; ///< after the command text
    QStringList errors;
    friend void PrintTo(const StreamRow& row, std::ostream* out) { *out << row.name; }
};

// Counts from 1 to count inclusive: numbered("tick %d", 3) gives "tick 1", "tick 2" and "tick 3".
// The format must hold exactly one int conversion.
QStringList numbered(const char* format, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QString::asprintf(format, i);
    return lines;
}

// Each line has 101 characters for the prefix "out" (3 + 1 + 6 + 1 + 90), so 40000 of them come to
// about 4 MB per stream. That is far more than a pipe holds, so the script can finish only if both
// streams are read while it runs.
QStringList floodLines(const char* prefix)
{
    QStringList lines;
    const QString pad(90, 'x');
    for (int i = 1; i <= 40000; ++i)
        lines << QString::asprintf("%s %06d ", prefix, i) + pad;
    return lines;
}

class ScriptOutput : public PluginTest, public ::testing::WithParamInterface<StreamRow> {
protected:
    // Runs the script in the row's mode and compares what the view shows.
    void expectRowLines()
    {
        const StreamRow& row = GetParam();
        // Has to happen before create, because the script inherits the environment at the moment
        // it is started.
        setEnv("MERGEWCET_MODE", row.mode);
        create({ "x.tqf", "y.tsf" }, true);
        QStringList outputs = studio_.view.outputs();
        // Fatal on purpose: takeFirst on an empty list is not allowed. The command text must be
        // the first ordinary line, ahead of anything the script writes.
        ASSERT_FALSE(outputs.isEmpty());
        EXPECT_EQ(outputs.takeFirst(), "mergewcet.pl x.tqf y.tsf -report=\"GroupWCETreport.html\"");
        // Compared as a whole only when short, so a failure stays readable.
        EXPECT_EQ(outputs.size(), row.outputs.size());
        EXPECT_EQ(studio_.view.errors().size(), row.errors.size());
        // Compares inside EXPECT_TRUE so that googletest does not print both lists, which hold
        // 40000 lines in the flood row; the first 30 are enough to see what went wrong. Output and
        // error lines are checked separately, so their order relative to each other is left open.
        EXPECT_TRUE(outputs == row.outputs) << outputs.mid(0, 30).join('\n').toStdString();
        EXPECT_TRUE(studio_.view.errors() == row.errors)
            << studio_.view.errors().mid(0, 30).join('\n').toStdString();
    }
};

TEST_P(ScriptOutput, EveryLineOnceAndInOrder) { expectRowLines(); }

// A view that keeps the studio responsive lets events run inside each line
// it shows, deferred deletions included: notifications of both streams and
// the script's end then arrive while a line is being passed on.
TEST_P(ScriptOutput, EveryLineOnceAndInOrderWhenTheViewLetsEventsRun)
{
    // Makes appendOutput and appendError re-enter the plug-in's own handlers. A line taken from a
    // buffer only after it was shown would then appear twice or out of order, and a process
    // deleted in between must not be used afterwards.
    studio_.view.on_line = [](const ViewLine&) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    expectRowLines();
}

// The empty string in linesOnBothStreams is an empty line that must reach the view as a line of
// its own. In lastLineWithoutNewline the unfinished rest of each stream must be delivered when the
// script ends, and in killedScript what was written before the kill must not be lost.
const StreamRow streamRows[] = {
    { "quiet", "", {}, {} },
    { "linesOnBothStreams", "lines",
        numbered("out %d", 20) << ""
                               << "out crlf",
        numbered("err %d", 20) << "err end" },
    { "linesArrivingTogether", "burst", numbered("burst out %d", 100), numbered("burst err %d", 100) },
    { "lastLineWithoutNewline", "nonl", { "out 1", "out last" }, { "err 1", "err last" } },
    { "megabytesOnBothStreams", "flood", floodLines("out"), floodLines("err") },
    { "runningForSeconds", "slow", numbered("tick %d", 3) << "done", numbered("tock %d", 3) },
    { "killedScript", "killed", { "before" }, {} },
    // The script's standard input is closed: a script that reads it ends.
    { "scriptReadingItsInput", "stdin", { "read 0 lines" }, {} },
};

INSTANTIATE_TEST_SUITE_P(Modes, ScriptOutput, ::testing::ValuesIn(streamRows),
    [](const ::testing::TestParamInfo<StreamRow>& info) { return std::string(info.param.name); });

// Proves streaming by a handshake: the view's callback creates a file when it sees "waiting", and
// the script waits for that file before it writes "go seen". If lines were held back until the
// script ended, the file would not appear in time and the expected lines could not come out.
TEST_F(PluginTest, LinesReachTheViewWhileTheScriptRuns)
{
    const QString go = path("go");
    setEnv("MERGEWCET_MODE", "handshake");
    setEnv("MERGEWCET_GO", go);
    // The script goes on only after the view has shown its first line.
    studio_.view.on_line = [go](const ViewLine& line) {
        if (line.text == "waiting")
            QFile(go).open(QIODevice::WriteOnly);
    };
    create({ "x.tqf", "y.tsf" }, true);
    EXPECT_EQ(studio_.view.outputs(),
        (QStringList { "mergewcet.pl x.tqf y.tsf -report=\"GroupWCETreport.html\"", "waiting", "go seen" }));
}

TEST_F(PluginTest, FailingScriptStillDeliversItsOutput)
{
    setEnv("MERGEWCET_MODE", "nonl");
    setEnv("MERGEWCET_EXIT", "3");
    create({ "x.tqf", "y.tsf" }, false);
    // mid(1) skips the command text, which is the first ordinary line. The exit code of 3 must
    // neither suppress output nor add an error line.
    EXPECT_EQ(studio_.view.outputs().mid(1), (QStringList { "out 1", "out last" }));
    EXPECT_EQ(studio_.view.errors(), (QStringList { "err 1", "err last" }));
}

TEST_F(PluginTest, InterpreterThatCannotStartShowsOnlyTheCommand)
{
    // Replaces the interpreter after initialize, with a path inside the temporary folder where no
    // such program exists.
    studio_.interpreter = QStringList { path("no-such-perl") };
    create({ "x.tqf", "y.tsf" }, true);
    // Compares the full record and not just the outputs, so an error line about the failed start
    // would be noticed too. The wait inside create also requires the process object to be disposed
    // of although it never ran.
    EXPECT_EQ(studio_.view.lines,
        (std::vector<ViewLine> { { false, "mergewcet.pl x.tqf y.tsf -report=\"GroupWCETreport.html\"" } }));
    EXPECT_TRUE(scriptCommandLine().isEmpty());
}

TEST_F(PluginTest, ScriptRunsInTheHostsWorkingDirectory)
{
    // The working directory belongs to the whole process, so it is put back before the check, and
    // a failing expectation cannot affect later tests. The report name is relative and therefore
    // lands in the temporary folder only if the script inherits this directory.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp_.path()));
    setEnv("MERGEWCET_WRITE_REPORT", "1");
    create({ "x.tqf", "y.tsf" }, true);
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(path("GroupWCETreport.html")));
}

TEST_F(PluginTest, ShellCharactersRunNothing)
{
    const QString before = QDir::currentPath();
    // A shell would run the touch commands in the current directory, so the test moves to the
    // temporary folder, where the checks below look for the files.
    ASSERT_TRUE(QDir::setCurrent(tmp_.path()));
    // The names still end in .tqf and .tsf, so they count as one trace of each kind and the script
    // does run; otherwise the missing files would prove nothing.
    create({ "$(touch pwned).tqf", "`touch pwned2`;touch pwned3.tsf" }, false);
    QDir::setCurrent(before);
    EXPECT_EQ(scriptArguments(),
        (QStringList { "-silent", "$(touch pwned).tqf", "`touch pwned2`;touch pwned3.tsf",
            "-report=\"indexWCETreport.html\"" }));
    EXPECT_FALSE(QFile::exists(path("pwned")));
    EXPECT_FALSE(QFile::exists(path("pwned2")));
    // The suffix belongs to the last word of the name, so a shell would have created pwned3.tsf
    // and not pwned3.
    EXPECT_FALSE(QFile::exists(path("pwned3.tsf")));
}

} // namespace
