// Bash completion: loaded in bash and asked for a few prefixes, in a folder of sample files.
#include "tool_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A folder with traces, a resource file, another file and a subfolder.
class CompletionFolder {
public:
    // Fills the folder afresh for each object, so what one test is offered never depends on
    // another test. The files stay empty because the expected offers depend on names alone.
    CompletionFolder()
    {
        // "my run.tdf" is there for its blank: an offer split at blanks would come out as two.
        // Each QFile is a temporary, closed again at the end of its statement.
        for (const char* name : { "run.tdf", "defs.tdf", "my run.tdf", "uml.tcf", "notes.txt" })
            QFile(dir_.filePath(name)).open(QIODevice::WriteOnly);
        // The subfolder is expected next to the traces and also next to the resource file, since
        // the file wanted may lie below it.
        QDir(dir_.path()).mkdir("traces");
    }
    // What the completion offers after `words` (the program first, the word
    // being completed last), sorted.
    QStringList complete(const QStringList& words) const
    {
        QProcess bash;
        // The words hold relative names such as "r", so bash has to stand in the sample folder to
        // match them.
        bash.setWorkingDirectory(dir_.path());
        // After -c and its script, bash takes the next argument as $0 and the rest as "$@". The
        // completion script is therefore $0 and the words become COMP_WORDS. For tdf, "check", "n"
        // there are three words, and COMP_CWORD is 2, the index of "n".
        bash.start("bash",
            QStringList { "--norc", "--noprofile", "-c",
                // The function's own status is that of its last step; only its offers count.
                "source \"$0\" && complete -p tdf >&2 && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && "
                "{ _tdf; printf '%s\\n' \"${COMPREPLY[@]}\"; }",
                BASH_COMPLETION }
                + words);
        bash.waitForFinished(60000);
        // The steps are chained with &&, so a script that fails to load or registers nothing for
        // tdf gives a nonzero status here and not just an empty offer.
        EXPECT_EQ(bash.exitCode(), 0);
        // The registration is printed on standard error to keep it apart from the offers.
        // Comparing the whole stream also catches complaints from bash or the script.
        EXPECT_EQ(bash.readAllStandardError(), "complete -F _tdf tdf\n");
        // Offers come one to a line, which keeps "my run.tdf" whole. With no offers printf still
        // prints one empty line, and skipping empty parts turns that into an empty list.
        QStringList offered
            = QString::fromLocal8Bit(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        std::sort(offered.begin(), offered.end());
        return offered;
    }

private:
    QTemporaryDir dir_;
};

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

struct CompletionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    QStringList words; ///< after the program, the word being completed last
    QStringList offered; ///< sorted
};

class CompletionTest : public ::testing::TestWithParam<CompletionCase> { };

TEST_P(CompletionTest, Offers)
{
    const CompletionCase& c = GetParam();
    CompletionFolder folder;
    // Joined text makes a failure readable; the bar keeps offers apart that contain blanks
    // themselves.
    EXPECT_EQ(folder.complete(QStringList { TDF_TOOL } + c.words).join(" | ").toStdString(),
        c.offered.join(" | ").toStdString());
}

// Bash breaks words at "=" by default, so "--color=a" arrives as "--color", "=", "a", and right
// after the sign "=" itself is the word being completed.
INSTANTIATE_TEST_SUITE_P(Prefixes, CompletionTest,
    ::testing::Values(CompletionCase { "CommandPrefix", { "c" }, { "cat", "check", "config" } },
        CompletionCase {
            "TraceFilesAndFolders", { "check", "" }, { "defs.tdf", "my run.tdf", "run.tdf", "traces" } },
        CompletionCase { "TracePrefix", { "dump", "--json", "r" }, { "run.tdf" } },
        CompletionCase { "OtherFilesWhenNoTraceMatches", { "check", "n" }, { "notes.txt" } },
        CompletionCase { "ResourceFileAfterShortConfig", { "check", "-c", "" }, { "traces", "uml.tcf" } },
        CompletionCase {
            "ResourceFileAfterLongConfig", { "stats", "run.tdf", "--config", "" }, { "traces", "uml.tcf" } },
        CompletionCase { "ColourWords", { "check", "--color", "" }, { "always", "auto", "never" } },
        CompletionCase { "ColourAfterEquals", { "check", "--color", "=", "a" }, { "always", "auto" } },
        CompletionCase { "ColourRightAfterEquals", { "cat", "--color", "=" }, { "always", "auto", "never" } },
        CompletionCase { "OptionPrefix", { "stats", "--j" }, { "--json" } },
        CompletionCase {
            "OutputKinds", { "render", "-o", "out." }, { "out.html", "out.pdf", "out.png", "out.svg" } },
        CompletionCase { "OutputKindPrefix", { "render", "run.tdf", "--output", "diagram.p" },
            { "diagram.pdf", "diagram.png" } },
        CompletionCase { "OutputWithoutExtensionOffersFiles", { "render", "-o", "d" }, { "defs.tdf" } },
        CompletionCase { "ScaleWords", { "render", "--scale", "" }, { "compressed", "logical", "time" } },
        CompletionCase { "ConfigTakesNoFile", { "config", "" }, {} },
        CompletionCase { "UnknownCommandOffersFiles", { "frob", "u" }, { "uml.tcf" } }),
    [](const auto& info) { return std::string(info.param.name); });

// The commands and options come from the help: whatever it lists completes.
TEST(CompletionFromHelp, OffersEveryCommandOfTheHelp)
{
    CompletionFolder folder;
    EXPECT_EQ(
        folder.complete({ TDF_TOOL, "" }), sorted(listedCommands() + QStringList { "--help", "--version" }));
}

TEST(CompletionFromHelp, OffersEveryOptionOfEachCommand)
{
    CompletionFolder folder;
    for (const QString& command : listedCommands())
        EXPECT_EQ(folder.complete({ TDF_TOOL, command, "-" }).join(' ').toStdString(),
            sorted(listedOptions(command)).join(' ').toStdString());
}

} // namespace
