// The open-addressing tables of the reader and the writer: every entry kept through growth, the last
// value of a key, nothing after clear.
#include "tdfinstanceset.h"
#include "tdfkeytable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ids that share their low bits (multiples of 4096), 0 among them, and
// odd ones one after another: each keeps its own value while the table grows.
TEST(KeyTable, KeepsTheLastValueOfEveryKeyThroughGrowth)
{
    std::vector<int> values(20000);
    TDFKeyTable<unsigned long, int*> table;
    for (unsigned long i = 0; i < 10000; ++i) {
        table.insert(i * 4096, &values[i]);
        table.insert(2 * i + 1, &values[10000 + i]);
    }
    table.insert(0, &values[1]);
    EXPECT_EQ(table.value(0), &values[1]);
    for (unsigned long i = 1; i < 10000; ++i) {
        EXPECT_EQ(table.value(i * 4096), &values[i]) << i;
        EXPECT_EQ(table.value(2 * i + 1), &values[10000 + i]) << i;
    }
    EXPECT_EQ(table.value(20001), nullptr);
    EXPECT_FALSE(table.contains(4094));
}

TEST(KeyTable, HoldsNoEmptyValueAndForgetsAllAtClear)
{
    int a = 0, b = 0;
    TDFKeyTable<int*, bool> table;
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.contains(&a));
    table.insert(&a, false);
    EXPECT_TRUE(table.empty());
    table.insert(&a, true);
    table.insert(&b, true);
    EXPECT_TRUE(table.contains(&a));
    EXPECT_TRUE(table.contains(&b));
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.contains(&a));
    table.insert(&b, true);
    EXPECT_TRUE(table.contains(&b));
    EXPECT_FALSE(table.contains(&a));
}

// Room made ahead keeps every entry put in before and after it.
TEST(KeyTable, ReserveKeepsEveryEntry)
{
    std::vector<int> values(3000);
    TDFKeyTable<unsigned long, int*> table;
    table.insert(7, &values[0]);
    table.reserve(3000);
    for (unsigned long i = 1; i < 3000; ++i)
        table.insert(7 + i * 64, &values[i]);
    table.reserve(10);
    for (unsigned long i = 0; i < 3000; ++i)
        ASSERT_EQ(table.value(7 + i * 64), &values[i]) << i;
}

// A table of a trace that made hundreds of thousands of instances, whose
// array is mapped on its own (see ZeroedMemory), keeps every entry, and
// holds entries again after clear.
TEST(KeyTable, KeepsEveryEntryInALargeArray)
{
    const unsigned long count = 300000;
    std::vector<int> values(count);
    TDFKeyTable<unsigned long, int*> table;
    for (unsigned long i = 0; i < count; ++i)
        table.insert(1000001 + i, &values[i]);
    for (unsigned long i = 0; i < count; ++i)
        ASSERT_EQ(table.value(1000001 + i), &values[i]) << i;
    EXPECT_EQ(table.value(1000001 + count), nullptr);
    table.clear();
    EXPECT_EQ(table.value(1000001), nullptr);
    table.insert(1000001, &values[1]);
    EXPECT_EQ(table.value(1000001), &values[1]);
}

// Instances of one id, the later displacing the earlier by id, all stay in
// the set; another instance of that id, and null, are not in it.
TEST(InstanceSet, KeepsEveryInstanceOfAnId)
{
    TDFInstance first, second, third, other;
    first.id_ = second.id_ = third.id_ = 5;
    other.id_ = 6;
    TDFInstanceSet set;
    EXPECT_TRUE(set.empty());
    set.insert(nullptr);
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(nullptr));
    set.insert(&first);
    set.insert(&second);
    set.insert(&first);
    set.insert(&other);
    EXPECT_TRUE(set.contains(&first));
    EXPECT_TRUE(set.contains(&second));
    EXPECT_TRUE(set.contains(&other));
    EXPECT_FALSE(set.contains(&third));
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(&first));
    EXPECT_FALSE(set.contains(&second));
}

} // namespace
