// ZeroedMemory: zero bytes of every size, small or mapped on their own, writable to the end.
#include "zeroedmemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct ZeroedRow {
    const char* name;
    std::size_t bytes;
};

class ZeroedMemoryTest : public ::testing::TestWithParam<ZeroedRow> { };

// Two arrays of the size at once: each comes zeroed and aligned on 16, and
// filling one to its last byte leaves the other zero, also after the first
// was given back and its memory taken again.
TEST_P(ZeroedMemoryTest, ComesZeroedAndHoldsEveryByte)
{
    const std::size_t bytes = GetParam().bytes;
    auto* first = static_cast<unsigned char*>(ZeroedMemory::allocate(bytes));
    auto* second = static_cast<unsigned char*>(ZeroedMemory::allocate(bytes));
    for (unsigned char* array : { first, second }) {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(array) % 16, 0u);
        EXPECT_TRUE(std::all_of(array, array + bytes, [](unsigned char b) { return b == 0; }));
    }
    std::memset(first, 0xa5, bytes);
    EXPECT_TRUE(std::all_of(second, second + bytes, [](unsigned char b) { return b == 0; }));
    ZeroedMemory::release(first, bytes);
    auto* again = static_cast<unsigned char*>(ZeroedMemory::allocate(bytes));
    EXPECT_TRUE(std::all_of(again, again + bytes, [](unsigned char b) { return b == 0; }));
    ZeroedMemory::release(again, bytes);
    ZeroedMemory::release(second, bytes);
}

const std::size_t LARGE = ZeroedMemory::LARGE_BYTES;

INSTANTIATE_TEST_SUITE_P(Sizes, ZeroedMemoryTest,
    ::testing::Values(ZeroedRow { "OneSlot", 16 }, ZeroedRow { "JustBelowLarge", LARGE - 16 },
        ZeroedRow { "Large", LARGE }, ZeroedRow { "PastALargePage", LARGE + 16 },
        ZeroedRow { "SeveralLargePages", 4 * LARGE }),
    [](const ::testing::TestParamInfo<ZeroedRow>& info) { return std::string(info.param.name); });

TEST(ZeroedMemory, ReleaseOfNullDoesNothing) { ZeroedMemory::release(nullptr, LARGE); }

} // namespace
