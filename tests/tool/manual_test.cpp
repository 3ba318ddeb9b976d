// The manual page: it renders cleanly and names every command and option of the help.
#include "tool_support.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The page as man(1) shows it, on lines long enough not to break words;
// groff's warnings (all of them) go to `warnings`.
QString renderedPage(QByteArray* warnings)
{
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MANWIDTH", "200");
    environment.insert("MANPAGER", "cat");
    environment.remove("MAN_KEEP_FORMATTING");
    man.setProcessEnvironment(environment);
    man.start("man", { "--warnings=w", "--no-hyphenation", "--no-justification", "-l", MANUAL_PAGE });
    if (!man.waitForFinished(60000) || man.exitCode() != 0)
        ADD_FAILURE() << "man failed: " << man.readAllStandardError().constData();
    *warnings = man.readAllStandardError();
    return QString::fromLocal8Bit(man.readAllStandardOutput());
}

bool namesWord(const QString& page, const QString& word)
{
    return page.contains(
        QRegularExpression("(^|[^\\w-])" + QRegularExpression::escape(word) + "($|[^\\w-])"));
}

TEST(ManualPage, RendersWithoutWarnings)
{
    QByteArray warnings;
    const QString page = renderedPage(&warnings);
    EXPECT_EQ(warnings, "");
    for (const char* section :
        { "SYNOPSIS", "COMMANDS", "OPTIONS", "EXIT STATUS", "DUMP FORMAT", "EXAMPLES" })
        EXPECT_TRUE(page.contains(QString("\n") + section + "\n")) << section;
}

// What the help lists is what the page must cover: a command or option
// added to the help and not to the page fails here.
TEST(ManualPage, NamesEveryCommandAndOptionOfTheHelp)
{
    QByteArray warnings;
    const QString page = renderedPage(&warnings);
    const QStringList commands = listedCommands();
    ASSERT_FALSE(commands.isEmpty());
    for (const QString& option : listedOptions())
        EXPECT_TRUE(namesWord(page, option)) << option.toStdString();
    for (const QString& command : commands) {
        EXPECT_TRUE(page.contains("\n   tdf " + command)) << "no subsection for " << command.toStdString();
        for (const QString& option : listedOptions(command))
            EXPECT_TRUE(namesWord(page, option)) << command.toStdString() << " " << option.toStdString();
    }
}

} // namespace
