// Progress of reading a large file: shown only on a terminal, and erased.
#include "tool_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A trace of time records alone, large enough for progress to be shown.
QString writeLargeTrace(QTemporaryDir& dir)
{
    QFile file(dir.filePath("large.tdf"));
    file.open(QIODevice::WriteOnly);
    QByteArray chunk;
    for (int i = 0; i < 1000; ++i)
        chunk += "TM " + QByteArray::number(i) + "\n";
    while (file.size() < 48LL * 1024 * 1024)
        file.write(chunk);
    return file.fileName();
}

class LargeTrace : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        trace_ = writeLargeTrace(*dir_);
    }
    static void TearDownTestSuite() { delete dir_; }
    static QTemporaryDir* dir_;
    static QString trace_;
};

QTemporaryDir* LargeTrace::dir_ = nullptr;
QString LargeTrace::trace_;

TEST_F(LargeTrace, NoProgressWhenStandardErrorIsNotATerminal)
{
    ToolRun run = runTool({ "check", trace_ });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "0 objects, 0 definition blocks, 0 errors, 0 warnings\n");
}

TEST_F(LargeTrace, ProgressOnATerminalIsErasedBeforeTheSummary)
{
    QString screen = QString::fromLocal8Bit(runToolOnTerminal({ "check", trace_ }).out);
    // Every progress line drawn is taken back with "\r" and an erase.
    screen.remove(QRegularExpression("\r[^\r\n]*bytes \\(\\d+%\\)"));
    screen.remove("\r\033[K");
    EXPECT_EQ(screen, "0 objects, 0 definition blocks, 0 errors, 0 warnings\r\n");
}

} // namespace
