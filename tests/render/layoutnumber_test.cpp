// The numbers of tooltips: decimal digits for every value a field can hold.
#include "layoutmodel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row pairs a value with its decimal text, and the test appends the value to a buffer that
// already holds text, then compares the whole buffer.
struct NumberCase {
    const char* name;
    unsigned long long value;
    const char* text;
};

// GoogleTest finds this by argument type and shows the row's name in messages instead of its raw
// bytes.
void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }

// Neighbouring rows straddle a change in digit count, as 99 and 100 do; the last is 2^64-1, with
// 20 digits.
const NumberCase numberCases[] = {
    { "zero", 0, "0" },
    { "one_digit", 7, "7" },
    { "two_digits", 10, "10" },
    { "largest_pair", 99, "99" },
    { "three_digits", 100, "100" },
    { "odd_count", 12345, "12345" },
    { "largest_of_five_digits", 99999, "99999" },
    { "smallest_of_six_digits", 100000, "100000" },
    { "even_count", 987654, "987654" },
    { "largest_of_32_bits", 4294967295ull, "4294967295" },
    { "smallest_beyond_32_bits", 4294967296ull, "4294967296" },
    { "largest_of_ten_digits", 9999999999ull, "9999999999" },
    { "smallest_of_eleven_digits", 10000000000ull, "10000000000" },
    { "largest", 18446744073709551615ull, "18446744073709551615" },
};

class LayoutNumber : public ::testing::TestWithParam<NumberCase> { };

TEST_P(LayoutNumber, IsWrittenInDecimalAfterWhatCameBefore)
{
    ByteBuffer out;
    // The prefix shows that appending keeps earlier bytes and starts right after them.
    out += "t=";
    appendLayoutNumber(out, GetParam().value);
    EXPECT_EQ(std::string(out.view(0, out.size())), std::string("t=") + GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, LayoutNumber, ::testing::ValuesIn(numberCases),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

} // namespace
