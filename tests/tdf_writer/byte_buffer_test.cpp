// The number writers of the writer's and the dump's byte buffer: the digits std::to_string and
// printf write, around every length of a number.
#include "tdfbytebuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Around every power of ten and of sixteen, and the ends of each range.
std::vector<unsigned long long> lengthBoundaries()
{
    std::vector<unsigned long long> values = { 0, 1, ULLONG_MAX, ULLONG_MAX - 1, UINT_MAX, UINT_MAX - 1ULL };
    for (unsigned long long power = 1; power <= ULLONG_MAX / 10; power *= 10)
        for (unsigned long long value : { power - 1, power, power + 1, 10 * power - 1 })
            values.push_back(value);
    for (unsigned long long power = 1; power <= ULLONG_MAX / 16; power *= 16)
        for (unsigned long long value : { power - 1, power, power + 1, 10 * power, 16 * power - 1 })
            values.push_back(value);
    return values;
}

TEST(ByteBufferNumbers, DecimalDigitsAreThoseOfToString)
{
    for (unsigned long long value : lengthBoundaries()) {
        char digits[20];
        const char* end = tdfWriteDecimal(digits, value);
        EXPECT_EQ(std::string(static_cast<const char*>(digits), end), std::to_string(value)) << value;
    }
    for (unsigned long long value = 0; value < 100000; ++value) {
        char digits[20];
        const char* end = tdfWriteDecimal(digits, value);
        ASSERT_EQ(std::string(static_cast<const char*>(digits), end), std::to_string(value)) << value;
    }
}

TEST(ByteBufferNumbers, HexadecimalDigitsAreThoseOfPrintf)
{
    for (unsigned long long wide : lengthBoundaries()) {
        const uint32_t value = static_cast<uint32_t>(wide);
        char digits[8];
        const char* end = tdfWriteHexadecimal(digits, value, tdfHexadecimalDigits(value));
        char expected[16];
        std::snprintf(expected, sizeof expected, "%x", static_cast<unsigned>(value));
        EXPECT_EQ(std::string(static_cast<const char*>(digits), end), expected) << value;
    }
}

} // namespace
