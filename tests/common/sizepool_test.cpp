// SizePool: slots of every size class, apart and aligned, reused after release.
#include "poolallocator.h"
#include "sanitized.h"
#include "sizepool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct PoolRow {
    const char* name;
    std::size_t size;
    int count; // enough to fill several 64 KiB blocks for the small sizes
};

class SizePoolTest : public ::testing::TestWithParam<PoolRow> { };

// Fills every slot with its own byte pattern, frees every other one, takes
// as many again, and checks that no slot overlaps another and that each
// keeps its pattern until it is freed.
TEST_P(SizePoolTest, SlotsAreDistinctAlignedAndReused)
{
    const PoolRow& row = GetParam();
    std::vector<unsigned char*> slots;
    for (int i = 0; i < row.count; ++i) {
        auto* slot = static_cast<unsigned char*>(SizePool::allocate(row.size));
        // As aligned as an object of that size can need.
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % (row.size % 16 == 0 ? 16 : 8), 0u);
        std::memset(slot, i & 0xff, row.size);
        slots.push_back(slot);
    }
    for (int i = 0; i < row.count; i += 2)
        SizePool::release(slots[i], row.size);
    for (int i = 0; i < row.count; i += 2) {
        slots[i] = static_cast<unsigned char*>(SizePool::allocate(row.size));
        std::memset(slots[i], i & 0xff, row.size);
    }
    std::vector<unsigned char*> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(static_cast<std::size_t>(sorted[i] - sorted[i - 1]), row.size);
    for (int i = 0; i < row.count; ++i) {
        ASSERT_EQ(slots[i][0], i & 0xff);
        ASSERT_EQ(slots[i][row.size - 1], i & 0xff);
        SizePool::release(slots[i], row.size);
    }
}

INSTANTIATE_TEST_SUITE_P(SizePool, SizePoolTest,
    ::testing::Values(PoolRow { "OneByte", 1, 10000 }, PoolRow { "OneGranule", 16, 10000 },
        PoolRow { "JustAboveAGranule", 17, 10000 }, PoolRow { "TraceObject", 152, 20000 },
        PoolRow { "SixteenAligned", 160, 20000 }, PoolRow { "LargestPooled", 512, 2000 },
        PoolRow { "JustTooLarge", 513, 500 }, PoolRow { "Large", 70000, 20 }),
    [](const ::testing::TestParamInfo<PoolRow>& info) { return std::string(info.param.name); });

TEST(SizePoolTest, ReleasingNullDoesNothing)
{
    SizePool::release(nullptr, 64);
    SizePool::releaseBlock(nullptr);
}

// Whole blocks, taken among slots of a size class, never overlap each other
// or the slots, and keep what is written in them until they are given back.
TEST(SizePoolTest, WholeBlocksLieApartFromSlotsAndEachOther)
{
    const int count = 100; // more blocks than an arena holds
    std::vector<unsigned char*> blocks;
    std::vector<void*> slots;
    for (int i = 0; i < count; ++i) {
        auto* block = static_cast<unsigned char*>(SizePool::allocateBlock());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        std::memset(block, i & 0xff, SizePool::WHOLE_BLOCK_BYTES);
        blocks.push_back(block);
        slots.push_back(SizePool::allocate(64));
        std::memset(slots.back(), 0xee, 64);
    }
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(blocks[i][0], i & 0xff);
        ASSERT_EQ(blocks[i][SizePool::WHOLE_BLOCK_BYTES - 1], i & 0xff);
        for (void* slot : slots) {
            auto* byte = static_cast<unsigned char*>(slot);
            ASSERT_TRUE(byte + 64 <= blocks[i] || byte >= blocks[i] + SizePool::WHOLE_BLOCK_BYTES);
        }
    }
    for (int i = 0; i < count; ++i) {
        SizePool::releaseBlock(blocks[i]);
        SizePool::release(slots[i], 64);
    }
}

// The threads of this process, as the system lists them.
std::size_t threadCount()
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

// The pools start no thread of their own until the program asks for arenas
// ahead (a module a host may unload must leave none behind), and then one,
// past a few arenas, whose blocks are as usable as any.
TEST(SizePoolTest, ArenasAreZeroedAheadOnlyWhenAsked)
{
    const int arenas = 5;
    const int blocksPerArena = 32;
    auto takeBlocks = [&](std::vector<void*>& blocks) {
        for (int i = 0; i < arenas * blocksPerArena; ++i) {
            blocks.push_back(SizePool::allocateBlock());
            std::memset(blocks.back(), 0x5a, SizePool::WHOLE_BLOCK_BYTES);
        }
    };
    const std::size_t before = threadCount();
    std::vector<void*> blocks;
    takeBlocks(blocks);
    EXPECT_EQ(threadCount(), before);

    SizePool::prepareArenasAhead();
    takeBlocks(blocks);
    EXPECT_EQ(threadCount(), before + (WCET_SANITIZED ? 0 : 1));
    for (void* block : blocks)
        SizePool::releaseBlock(block);
}

// A region hands out slots of mixed sizes, some too large for a slot, side
// by side and apart, keeps what is written in each, reuses the slots given
// back through the pools' release, and drops the rest at once. Slots of the
// pools themselves are not its own.
TEST(SizePoolRegionTest, MixedSlotsLieApartAndAreReused)
{
    const std::size_t sizes[] = { 1, 8, 24, 120, 160, 192, 512, 600 };
    struct Slot {
        unsigned char* memory;
        std::size_t size;
    };
    SizePool::Region region;
    std::vector<Slot> slots;
    for (int i = 0; i < 8000; ++i) {
        const std::size_t size = sizes[i % 8];
        auto* memory = static_cast<unsigned char*>(region.allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 8, 0u);
        std::memset(memory, i & 0xff, size);
        slots.push_back({ memory, size });
    }
    // Every other slot back; as many again of the same sizes.
    std::vector<unsigned char*> given;
    for (int i = 0; i < 8000; i += 2) {
        given.push_back(slots[i].memory);
        SizePool::release(slots[i].memory, slots[i].size);
        slots[i].memory = static_cast<unsigned char*>(region.allocate(slots[i].size));
        std::memset(slots[i].memory, i & 0xff, slots[i].size);
    }
    std::vector<Slot> sorted = slots;
    std::sort(sorted.begin(), sorted.end(), [](const Slot& a, const Slot& b) { return a.memory < b.memory; });
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(static_cast<std::size_t>(sorted[i].memory - sorted[i - 1].memory), sorted[i - 1].size);
    std::sort(given.begin(), given.end());
    void* poolSlot = SizePool::allocate(64);
    EXPECT_FALSE(region.holds(poolSlot));
    SizePool::release(poolSlot, 64);
    for (int i = 0; i < 8000; ++i) {
        const Slot& slot = slots[i];
        ASSERT_EQ(slot.memory[0], i & 0xff);
        ASSERT_EQ(slot.memory[slot.size - 1], i & 0xff);
        const bool held = region.holds(slot.memory);
        // Under AddressSanitizer no slot is the region's: each is freed alone.
        EXPECT_EQ(held, !WCET_SANITIZED && slot.size <= SizePool::LARGEST_SLOT_BYTES) << slot.size;
        if (held && i % 2 == 0) {
            EXPECT_TRUE(std::binary_search(given.begin(), given.end(), slot.memory)) << "reused";
        }
        if (!held)
            SizePool::release(slot.memory, slot.size);
    }
    region.releaseAll();
    // A region dropped is ready for more.
    void* again = region.allocate(40);
    EXPECT_EQ(region.holds(again), !WCET_SANITIZED);
    if (WCET_SANITIZED)
        SizePool::release(again, 40);
}

// Memory a region keeps, of any size, holds what is written in each piece,
// can be given back early in any order (slots to be reused, larger pieces
// freed at once) and the rest is freed by releaseAll: a sanitizer build,
// which keeps every piece from the global allocator, sees no leak.
TEST(SizePoolRegionTest, KeptMemoryOfAnySizeIsFreedWithTheRegion)
{
    const std::size_t sizes[] = { 24, 160, 512, 513, 800, 4000 };
    SizePool::Region region;
    std::vector<unsigned char*> pieces;
    for (int i = 0; i < 600; ++i) {
        const std::size_t size = sizes[i % 6];
        auto* memory = static_cast<unsigned char*>(region.allocateKept(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 8, 0u);
        std::memset(memory, i & 0xff, size);
        pieces.push_back(memory);
    }
    // The first, the last and every third piece back early.
    for (int i = 599; i >= 0; --i) {
        if (i % 3 == 0 || i == 599) {
            region.releaseKept(pieces[i], sizes[i % 6]);
            pieces[i] = nullptr;
        }
    }
    for (int i = 0; i < 600; ++i) {
        if (!pieces[i])
            continue;
        ASSERT_EQ(pieces[i][0], i & 0xff) << i;
        ASSERT_EQ(pieces[i][sizes[i % 6] - 1], i & 0xff) << i;
    }
    // A slot given back is taken again.
    void* again = region.allocateKept(160);
    EXPECT_EQ(region.holds(again), !WCET_SANITIZED);
    region.releaseAll();
    void* after = region.allocateKept(2000);
    std::memset(after, 1, 2000);
    region.releaseAll();
}

// A hash map of vectors on the pools, its vectors growing past the largest
// pooled size and its buckets rehashed, keeps every element.
TEST(PoolAllocatorTest, ContainersKeepTheirElementsThroughGrowth)
{
    using Values = std::vector<unsigned long, PoolAllocator<unsigned long>>;
    std::unordered_map<unsigned long, Values, std::hash<unsigned long>, std::equal_to<unsigned long>,
        PoolAllocator<std::pair<const unsigned long, Values>>>
        map;
    const unsigned long keys = 5000;
    for (unsigned long key = 0; key < keys; ++key)
        for (unsigned long value = 0; value < key % 100; ++value)
            map[key].push_back(key * 1000 + value);
    for (unsigned long key = 0; key < keys; key += 3)
        map.erase(key);
    for (unsigned long key = 0; key < keys; ++key) {
        const auto found = map.find(key);
        if (key % 3 == 0 || key % 100 == 0) {
            ASSERT_TRUE(found == map.end()) << key; // erased, or never given a value
            continue;
        }
        ASSERT_NE(found, map.end()) << key;
        ASSERT_EQ(found->second.size(), key % 100) << key;
        for (unsigned long value = 0; value < key % 100; ++value)
            ASSERT_EQ(found->second[value], key * 1000 + value) << key;
    }
}

} // namespace
