// The tests' shared report catcher: what it keeps, and how catchers nest.
#include "report_catcher.h"

#include <gtest/gtest.h>

namespace {

// Checks that ReportCatcher keeps reports in order with all their parts, renders them as Error
// would print them, and hands the reports back to the previous handler when it is destroyed. Both
// tests work on Error's program-wide counters and handler, so the scope of each catcher decides
// where a report goes.
TEST(ReportCatcher, KeepsEveryReportAndClearsTheCounters)
{
    // Set to nonzero by hand, so that the zeros below can only come from the catcher's
    // constructor.
    Error::error_count_ = 3;
    Error::warn_count_ = 2;
    ReportCatcher catcher;
    EXPECT_EQ(Error::error_count_, 0);
    EXPECT_EQ(Error::warn_count_, 0);
    Error::error("e", "f.tdf", 4, 2);
    Error::warning("w", QString(), 0, 0);
    ASSERT_EQ(catcher.reports().size(), 2u);
    EXPECT_EQ(catcher.reports()[0].severity, Error::ERROR);
    EXPECT_EQ(catcher.reports()[0].message, "e");
    EXPECT_EQ(catcher.reports()[0].file, "f.tdf");
    EXPECT_EQ(catcher.reports()[0].line, 4);
    EXPECT_EQ(catcher.reports()[0].column, 2);
    EXPECT_EQ(catcher.reports()[1].severity, Error::WARNING);
    EXPECT_TRUE(catcher.reports()[1].file.isNull());
    EXPECT_EQ(catcher.lines(), QStringList({ "f.tdf:4:2:e", "warning:w" }));
    EXPECT_EQ(catcher.text(), "f.tdf:4:2:e\nwarning:w\n");
    EXPECT_EQ(Error::error_count_, 1);
    EXPECT_EQ(Error::warn_count_, 1);

    catcher.clear();
    EXPECT_EQ(catcher.text(), "");
    EXPECT_EQ(Error::error_count_, 1);
}

TEST(ReportCatcher, NestedCatcherGivesBackTheOuterOne)
{
    {
        ReportCatcher outer;
        Error::error("outer", "o", 1, 0);
        {
            // Created later and destroyed earlier than the outer one; giving back the previous
            // handler depends on this order.
            ReportCatcher inner;
            Error::error("inner", "i", 2, 0);
            EXPECT_EQ(inner.text(), "i:2:inner\n");
        }
        Error::error("again", "o", 3, 0);
        EXPECT_EQ(outer.text(), "o:1:outer\no:3:again\n");
    }
    // The last catcher gone, reports are printed again.
    EXPECT_EQ(Error::handler_, nullptr);
    testing::internal::CaptureStderr();
    Error::error("printed", "p", 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "p:printed\n");
}

} // namespace
