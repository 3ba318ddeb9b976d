// Error: counters, handler and the standard-error line format.
#include "error.h"

#include "report_catcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks that Error counts what is reported and passes it to the installed handler or, without
// one, prints it as a line on standard error. Counters and handler are shared by the whole
// program, so the fixture resets them and the recorded list before each test and removes the
// handler afterwards. Each row of the format table runs through three tests, which expect the same
// text from the printed output, from ReportCatcher and from the location helper.
struct Report {
    Error::Severity severity;
    QString message, file;
    int line, column;
};
std::vector<Report> reports;

// The handler is a plain function pointer and can carry no state, which is why the reports go to a
// list at file level.
void recordReport(Error::Severity s, const QString& m, const QString& f, int l, int c)
{
    reports.push_back({ s, m, f, l, c });
}

class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error::setHandler(nullptr);
        Error::reset();
        reports.clear();
    }
    // Keeps a handler set by one test from swallowing the output of later tests in the same
    // program.
    void TearDown() override { Error::setHandler(nullptr); }
};

struct LineCase {
    const char* name;
    bool warning;
    QString message, file;
    int line, column;
    const char* printed;
};

// GoogleTest finds this by the argument's type and shows the row's name in messages instead of its
// raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ErrorLineTest : public ErrorTest, public ::testing::WithParamInterface<LineCase> { };

TEST_P(ErrorLineTest, PrintsOneLineOnStandardError)
{
    const LineCase& c = GetParam();
    testing::internal::CaptureStderr();
    if (c.warning)
        Error::warning(c.message, c.file, c.line, c.column);
    else
        Error::error(c.message, c.file, c.line, c.column);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    // Both counters were 0 after SetUp, so one report must raise exactly one of them.
    EXPECT_EQ(Error::error_count_, c.warning ? 0 : 1);
    EXPECT_EQ(Error::warn_count_, c.warning ? 1 : 0);
}

// The tests' shared catcher keeps the very line Error prints.
TEST_P(ErrorLineTest, ReportCatcherKeepsThePrintedLine)
{
    const LineCase& c = GetParam();
    ReportCatcher catcher;
    testing::internal::CaptureStderr();
    if (c.warning)
        Error::warning(c.message, c.file, c.line, c.column);
    else
        Error::error(c.message, c.file, c.line, c.column);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(catcher.text(), c.printed);
}

// A handler that prints in its own way rebuilds the line from the location.
TEST_P(ErrorLineTest, LocationIsThePrintedLineBeforeTheMessage)
{
    const LineCase& c = GetParam();
    const Error::Severity severity = c.warning ? Error::WARNING : Error::ERROR;
    EXPECT_EQ(
        Error::location(severity, c.file, c.line, c.column) + c.message.toStdString() + "\n", c.printed);
}

INSTANTIATE_TEST_SUITE_P(Formats, ErrorLineTest,
    ::testing::Values(LineCase { "FileAndLine", false, "x", "a.tdf", 12, 0, "a.tdf:12:x\n" },
        LineCase { "WarningWithoutPosition", true, "y", QString(), 0, 0, "warning:y\n" },
        LineCase { "ErrorWithoutPosition", false, "y", QString(), 0, 0, "error:y\n" },
        LineCase { "ColumnOnly", false, "m", "f", 0, 7, "f:7:m\n" },
        LineCase { "FileLineColumn", false, "bad", "c.tcf", 3, 9, "c.tcf:3:9:bad\n" },
        LineCase { "EmptyFileNamePrintsColonOnly", true, "w", QString(""), 0, 0, ":w\n" },
        LineCase { "NullMessagePrintsNothing", false, QString(), "a", 1, 0, "a:1:\n" },
        LineCase { "OwnNewlineLeavesEmptyLine", false, "limit\n", "a", 2, 0, "a:2:limit\n\n" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorTest, HandlerReceivesReportsAndNothingIsPrinted)
{
    Error::setHandler(recordReport);
    testing::internal::CaptureStderr();
    Error::error("e", "f.tdf", 4, 2);
    Error::warning("w", QString(), 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].severity, Error::ERROR);
    EXPECT_EQ(int(Error::ERROR), 1);
    EXPECT_EQ(reports[0].message, "e");
    EXPECT_EQ(reports[0].file, "f.tdf");
    EXPECT_EQ(reports[0].line, 4);
    EXPECT_EQ(reports[0].column, 2);
    EXPECT_EQ(reports[1].severity, Error::WARNING);
    // Null must reach the handler as null, not as an empty name, because the two print
    // differently.
    EXPECT_TRUE(reports[1].file.isNull());
    EXPECT_EQ(Error::error_count_, 1);
    EXPECT_EQ(Error::warn_count_, 1);
}

TEST_F(ErrorTest, ResetClearsCountersAndKeepsHandler)
{
    Error::setHandler(recordReport);
    for (int i = 0; i < 3; ++i)
        Error::error("e", "f", 1, 0);
    Error::warning("w", "f", 1, 0);
    Error::warning("w", "f", 1, 0);
    Error::reset();
    EXPECT_EQ(Error::error_count_, 0);
    EXPECT_EQ(Error::warn_count_, 0);
    EXPECT_EQ(Error::handler_, &recordReport);

    Error::setHandler(nullptr);
    testing::internal::CaptureStderr();
    Error::error("back", "f", 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "f:back\n");
    // Three errors and two warnings were recorded. Resetting Error did not touch this list, and
    // the last error was printed instead of recorded.
    EXPECT_EQ(reports.size(), 5u);
}

} // namespace
