// The numbers of tooltips: decimal digits for every value a field can hold.
#include "layoutmodel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NumberCase {
    const char* name;
    unsigned long long value;
    const char* text;
};

void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }

const NumberCase numberCases[] = {
    { "zero", 0, "0" },
    { "one_digit", 7, "7" },
    { "two_digits", 10, "10" },
    { "largest_pair", 99, "99" },
    { "three_digits", 100, "100" },
    { "odd_count", 12345, "12345" },
    { "even_count", 987654, "987654" },
    { "largest", 18446744073709551615ull, "18446744073709551615" },
};

class LayoutNumber : public ::testing::TestWithParam<NumberCase> { };

TEST_P(LayoutNumber, IsWrittenInDecimalAfterWhatCameBefore)
{
    ByteBuffer out;
    out += "t=";
    appendLayoutNumber(out, GetParam().value);
    EXPECT_EQ(std::string(out.view(0, out.size())), std::string("t=") + GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, LayoutNumber, ::testing::ValuesIn(numberCases),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

} // namespace
