// tdf's command line: help, version, usage errors and unreadable inputs.
#include "tool_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks tdf's command line from outside, by the exit code and the two output streams. UsageTest
// passes each row of a UsageCase table to runTool, and the row says what each stream must hold.
// The ToolUsage tests cover what a row can't express: the help of each command the tool itself
// lists, and runs that need files written to a temporary folder first. The exit codes expected
// here are 0 for success and 2 for a refused command line or an input that can't be opened or
// parsed.
struct UsageCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* outContains; ///< on standard output; null for nothing at all
    const char* errLine; ///< the whole standard error; null for nothing
};

class UsageTest : public ::testing::TestWithParam<UsageCase> { };

TEST_P(UsageTest, ExitCodeAndOutput)
{
    const UsageCase& c = GetParam();
    ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Silence is asked for with a null pointer, not an empty string: contains("") is true of
    // whatever was printed.
    if (c.outContains)
        EXPECT_TRUE(run.out.contains(c.outContains)) << run.out.constData();
    else
        EXPECT_EQ(run.out, "");
    if (c.errLine)
        EXPECT_EQ(run.err, c.errLine);
    else
        EXPECT_EQ(run.err, "");
}

// The x.tdf in the usage errors need not exist: the command line is refused before a trace is
// opened, so its message is the whole of standard error. Only the last row expects text on both
// streams, as check prints its summary even after a file failed to open.
INSTANTIATE_TEST_SUITE_P(CommandLine, UsageTest,
    ::testing::Values(UsageCase { "Help", { "--help" }, 0, "Usage: tdf COMMAND [OPTIONS] FILE...", nullptr },
        UsageCase { "ShortHelp", { "-h" }, 0, "Commands:", nullptr },
        UsageCase { "Version", { "--version" }, 0, "tdf 1.0.0\n", nullptr },
        UsageCase { "CommandHelp", { "stats", "--help" }, 0, "--time-format <format>", nullptr },
        UsageCase { "CatHelp", { "cat", "--help" }, 0, "--definitions", nullptr },
        UsageCase { "UnknownCommand", { "frobnicate" }, 2, nullptr,
            "tdf: unknown command 'frobnicate' (see 'tdf --help')\n" },
        UsageCase { "UnknownOption", { "check", "--frob", "x.tdf" }, 2, nullptr,
            "tdf: check: Unknown option 'frob'.\n" },
        UsageCase { "OptionOfAnotherCommand", { "check", "--json", "x.tdf" }, 2, nullptr,
            "tdf: check: Unknown option 'json'.\n" },
        UsageCase {
            "MissingOptionValue", { "check", "-c" }, 2, nullptr, "tdf: check: Missing value after '-c'.\n" },
        UsageCase { "NoTraceFile", { "stats" }, 2, nullptr, "tdf: stats: no trace file given\n" },
        UsageCase { "DumpJobsZero", { "dump", "--jobs", "0", "x.tdf" }, 2, nullptr,
            "tdf: dump: --jobs wants a number of threads from 1 to 1024, not '0'\n" },
        UsageCase { "DumpJobsWord", { "dump", "--jobs", "all", "x.tdf" }, 2, nullptr,
            "tdf: dump: --jobs wants a number of threads from 1 to 1024, not 'all'\n" },
        UsageCase { "ConfigTakesNoFile", { "config", "x" }, 2, nullptr, "tdf: config: takes no file\n" },
        UsageCase { "MissingTraceFile", { "check", "/nonexistent/run.tdf" }, 2,
            "0 objects, 0 definition blocks, 1 errors, 0 warnings\n",
            "error:Can't open file \"/nonexistent/run.tdf\"\n" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolUsage, NoArgumentsShowsHelpAndFails)
{
    ToolRun run = runTool({});
    EXPECT_EQ(run.exitCode, 2);
    // Without arguments the help goes to standard error, whereas "--help" prints it on standard
    // output and exits with 0.
    EXPECT_TRUE(run.err.startsWith("Usage: tdf COMMAND"));
}

// Each command's help starts with the command line as the user types it,
// whatever the path the program was started with.
TEST(ToolUsage, CommandHelpStartsWithItsUsageLine)
{
    const QStringList commands = listedCommands();
    // Guards the loop below: if the help's layout no longer fitted listedCommands, an empty list
    // would let the test pass without checking anything.
    ASSERT_TRUE(commands.contains("check") && commands.contains("config"))
        << commands.join(' ').toStdString();
    for (const QString& command : commands) {
        ToolRun run = runTool({ command, "--help" });
        EXPECT_EQ(run.exitCode, 0) << command.toStdString();
        const QString usage = QString::fromLocal8Bit(run.out).section('\n', 0, 0);
        // config is the one command that takes no trace file, so its usage line ends after the
        // options.
        const QString files = command == "config" ? "" : " FILE...";
        EXPECT_EQ(usage, "Usage: tdf " + command + " [options]" + files);
    }
}

TEST(ToolUsage, UnparsableConfigurationIsOneDiagnosticAndExitTwo)
{
    QTemporaryDir dir;
    QString config = dir.filePath("bad.tcf");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("tcf {\n  name = \"x\"\n}\n");
    file.close();
    QString trace = dir.filePath("empty.tdf");
    // Creates an empty file, closed again at the end of the statement. An empty trace leaves the
    // configuration as the only source of diagnostics.
    QFile(trace).open(QIODevice::WriteOnly);

    ToolRun run = runTool({ "check", "-c", config, trace });
    EXPECT_EQ(run.exitCode, 2);
    // Each report ends its line, so one newline means that the parser did not go on to report
    // follow-up errors.
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
    EXPECT_TRUE(run.err.startsWith((config + ":3:1:").toLocal8Bit())) << run.err.constData();
}

TEST(ToolUsage, BuiltInConfigurationParsesBack)
{
    ToolRun config = runTool({ "config" });
    ASSERT_EQ(config.exitCode, 0);
    QTemporaryDir dir;
    QFile file(dir.filePath("default.tcf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(config.out);
    // Closing writes the buffered bytes out before the tool opens the file.
    file.close();

    // The two records on standard input create no objects, so the summary is all zeros and a fault
    // in parsing the configuration would stand out.
    ToolRun run = runTool({ "check", "-c", file.fileName(), "-" }, "TU \"us\"\nTM 5\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "0 objects, 0 definition blocks, 0 errors, 0 warnings\n");
}

} // namespace
