// Coloured diagnostics: on a terminal unless told otherwise, and the same text.
#include "tool_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Files giving one diagnostic of each shape: a configuration error with line
// and column, reader warnings and errors with a line, an unopenable file
// without any location.
class ColourInput {
public:
    ColourInput()
    {
        write("bad.tcf", "tcf {\n  name = \"x\"\n}\n");
        write("run.tdf", "NO \"a\"\nNO \"b\"\nXX 1\n");
    }
    // Options go between the command and the inputs, and may be one argument or two, as with
    // "--color" and "always".
    QStringList arguments(const QStringList& options) const
    {
        return QStringList { "check" } + options
            + QStringList { "-c", dir_.filePath("bad.tcf"), dir_.filePath("run.tdf"),
                  dir_.filePath("missing.tdf") };
    }
    // The diagnostics, with `bold`, `red` and `plain` around their parts.
    QByteArray diagnostics(const char* bold, const char* red, const char* plain, const char* end) const
    {
        // The directory's name differs from run to run, so the expected paths are built here.
        const QByteArray config = dir_.filePath("bad.tcf").toLocal8Bit();
        const QByteArray trace = dir_.filePath("run.tdf").toLocal8Bit();
        const QByteArray missing = dir_.filePath("missing.tdf").toLocal8Bit();
        // A location is bold; "error:" is red and appears only where there is no location. The
        // message itself is plain. With empty markers the same expression gives the uncoloured
        // text, so both variants are held to identical wording.
        return bold + config + ":3:1:" + plain + "Expected \";\" but found \"}\"" + end + bold + trace
            + ":2:" + plain + "pending note while reading new one (ignore previous)." + end + bold + trace
            + ":3:" + plain + "unknown opcode or unexpected opcode" + end + red + "error:" + plain
            + "Can't open file \"" + missing + "\"" + end;
    }

private:
    void write(const QString& name, const QByteArray& content)
    {
        // The file is closed, and its content flushed, when this object goes out of scope, before
        // the tool runs.
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    // Removes the directory on destruction, so the `ColourInput` has to outlive the run.
    QTemporaryDir dir_;
};

// The errors are the configuration, the opcode and the missing trace; the warning is the replaced
// note. The line end is left out because it depends on the terminal.
const char summary[] = "0 objects, 0 definition blocks, 3 errors, 1 warnings";

struct ColourCase {
    const char* name;
    QStringList options;
    QStringList variables;
    bool terminal;
    bool coloured;
};

class ColourTest : public ::testing::TestWithParam<ColourCase> { };

TEST_P(ColourTest, DiagnosticsColouredOnlyWhenWanted)
{
    const ColourCase& c = GetParam();
    ColourInput input;
    const QStringList arguments = input.arguments(c.options);
    // A terminal turns a line feed into carriage return and line feed on output.
    const char* end = c.terminal ? "\r\n" : "\n";
    const QByteArray expected = c.coloured ? input.diagnostics("\033[1m", "\033[1;31m", "\033[0m", end)
                                           : input.diagnostics("", "", "", end);
    if (c.terminal) {
        // A terminal receives both output streams as one, so diagnostics and summary are compared
        // together; on pipes they are checked separately.
        ToolRun run = runToolOnTerminal(arguments, c.variables);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, expected + summary + end);
    } else {
        ToolRun run = runTool(arguments, QByteArray(), c.variables);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, expected);
        EXPECT_EQ(run.out, QByteArray(summary) + end);
    }
}

// An explicit "always" or "never" wins over both the terminal and NO_COLOR. Otherwise colour needs
// a terminal that is not "dumb" and a NO_COLOR that is absent or empty.
INSTANTIATE_TEST_SUITE_P(Choices, ColourTest,
    ::testing::Values(ColourCase { "AutoOnATerminal", {}, { "NO_COLOR" }, true, true },
        ColourCase { "AutoNamedOnATerminal", { "--color=auto" }, { "NO_COLOR" }, true, true },
        ColourCase { "AutoOnAPipe", {}, { "NO_COLOR" }, false, false },
        ColourCase { "NoColorOnATerminal", {}, { "NO_COLOR=1" }, true, false },
        ColourCase { "EmptyNoColorIsUnset", {}, { "NO_COLOR=" }, true, true },
        ColourCase { "DumbTerminal", {}, { "NO_COLOR", "TERM=dumb" }, true, false },
        ColourCase { "NeverOnATerminal", { "--color=never" }, { "NO_COLOR" }, true, false },
        ColourCase { "AlwaysOnAPipe", { "--color=always" }, { "NO_COLOR" }, false, true },
        ColourCase { "AlwaysOverNoColor", { "--color", "always" }, { "NO_COLOR=1" }, false, true },
        ColourCase { "NeverOnAPipe", { "--color=never" }, {}, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourChoice, UnknownChoiceIsAUsageError)
{
    // Nothing creates "x.tdf", and no complaint about it is expected, so the choice must be
    // refused before any input is opened.
    ToolRun run = runTool({ "check", "--color=sometimes", "x.tdf" });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tdf: check: --color takes auto, always or never, not 'sometimes'\n");
}

} // namespace
