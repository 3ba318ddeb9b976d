// decimalText: the same text as QString::number over the whole range of numbers.
#include "decimaltext.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DecimalTextTest, WritesWhatQStringNumberWrites)
{
    // LLONG_MIN has no positive counterpart in long long, so code that negates a value before
    // taking its digits would overflow here; 99 and 100 lie on both sides of a change in length.
    const long long values[]
        = { 0, 7, -7, 10, -10, 99, 100, 123456789, INT_MAX, INT_MIN, LLONG_MAX, LLONG_MIN };
    for (long long value : values)
        EXPECT_EQ(decimalText(value), QString::number(value)) << value;
    // ASSERT ends the test at the first mismatch, where EXPECT could report up to 2001.
    for (long long value = -1000; value <= 1000; ++value)
        ASSERT_EQ(decimalText(value), QString::number(value)) << value;
}

TEST(DecimalTextTest, DigitsPutTogetherWriteTheSameText)
{
    const long long values[] = { 0, -7, 99, 100, LLONG_MAX, LLONG_MIN };
    for (long long value : values) {
        const DecimalDigits digits(value);
        EXPECT_EQ(QLatin1String("#") + digits.text(), "#" + QString::number(value)) << value;
    }
}

} // namespace
