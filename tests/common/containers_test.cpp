// List, Hash and Array: ring links, stack use, interning and growth.
#include "array.h"
#include "hash.h"
#include "list.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks a ring-linked list, a chained hash table and a growing array through their public fields
// as well as their methods, so that a change to links, counts or growth steps shows at once. The
// hash tests own their Items, on the stack or in a vector, and the table holds only pointers to
// them. Larger runs are parameterised: one body repeats for each way of allocating list nodes or
// each pattern of ids. Expected orders are built separately in plain vectors and compared with a
// walk of the container.
struct Item {
    unsigned long id;
};

class ItemHash : public Hash<Item*> {
public:
    ItemHash()
        : Hash<Item*>(613)
    {
    }
    unsigned long code(Item* item) override { return item->id % size; }
    Item* search(unsigned long id) const
    {
        for (Node* node = chain(id); node; node = node->next)
            if (node->value->id == id)
                return node->value;
        return nullptr;
    }
};

std::vector<int> forward(const List<int>& list)
{
    // Collects from the head onwards, so that order and length are compared in one step.
    std::vector<int> values;
    list.forEach([&](int v) { values.push_back(v); });
    return values;
}

// The 0 is what an empty list gives for an int, so a caller can't tell it from a stored 0 by the
// result alone. The count must not drop below 0 either.
TEST(ListTest, PopOnEmptyListReturnsZero)
{
    List<int> list;
    EXPECT_EQ(list.pop(), 0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST(ListTest, AppendLinksARing)
{
    List<int> list;
    List<int>::Node* first = list.append(1);
    // A lone node is its own neighbour on both sides; no link in the ring is null.
    EXPECT_EQ(first->next, first);
    EXPECT_EQ(first->prev, first);
    EXPECT_EQ(list.head, first);
    List<int>::Node* second = list.append(2);
    // The head's prev is the tail, and the tail's next leads back to the head.
    EXPECT_EQ(list.head->prev, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(list.last(), second);
    EXPECT_EQ(list.count, 2);
}

TEST(ListTest, StackPrependAndUnlink)
{
    List<int> list;
    list.append(1);
    List<int>::Node* two = list.append(2);
    list.append(3);
    EXPECT_EQ(list.pop(), 3);
    list.prepend(0);
    EXPECT_EQ(forward(list), (std::vector<int> { 0, 1, 2 }));
    // Unlinking the head has to move head on to the next node, or the walk would start at a
    // removed one.
    list.unlink(list.head);
    EXPECT_EQ(forward(list), (std::vector<int> { 1, 2 }));
    // This handle dates from before the pop, the prepend and the unlink; none of them may move or
    // replace the node of 2.
    list.unlink(two);
    EXPECT_EQ(forward(list), (std::vector<int> { 1 }));
    EXPECT_EQ(list.pop(), 1);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.count, 0);
}

TEST(ListTest, SearchesFindNewestBackwardsAndOldestForwards)
{
    List<int> list;
    for (int v : { 5, 7, 5, 9 })
        list.append(v);
    // The values are 5, 7, 5, 9. Only the second 5 is followed by 9, so the neighbour tells which
    // of the two equal values was found.
    List<int>::Node* newest = list.findLast([](int v) { return v == 5; });
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->next->value, 9);
    List<int>::Node* oldest = list.findFirst([](int v) { return v == 5; });
    EXPECT_EQ(oldest, list.head);
    EXPECT_EQ(list.findLast([](int v) { return v == 4; }), nullptr);
    list.clear();
    EXPECT_EQ(list.count, 0);
    // The predicate accepts any value, so null can only come from the list being empty.
    EXPECT_EQ(list.findLast([](int) { return true; }), nullptr);
}

// The same stack object is put in twice. Were the values deleted with the nodes, it would be
// deleted twice without ever having been allocated; the inner block makes the list's destructor
// run before the final check as well.
TEST(ListTest, ClearFreesNodesNotValues)
{
    Item item { 1 };
    {
        List<Item*> list;
        list.append(&item);
        list.append(&item);
        list.clear();
        EXPECT_EQ(list.head, nullptr);
    }
    EXPECT_EQ(item.id, 1u);
}

TEST(HashTest, InterningTwiceReturnsSameNode)
{
    ItemHash hash;
    Item item { 42 };
    bool inserted = false;
    ItemHash::Node* first = hash.intern(&item, &inserted);
    EXPECT_TRUE(inserted);
    // The flag is still true from the first call, so this shows that a hit writes false instead of
    // leaving it alone.
    ItemHash::Node* again = hash.intern(&item, &inserted);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(first, again);
    EXPECT_EQ(hash.count, 1);
    EXPECT_EQ(hash.intern(&item, nullptr), first);
}

// Putting in a new element without the search links it at the head of its
// chain, as interning does, so that it is found first.
TEST(HashTest, InsertingANewElementPutsItFirstInItsChain)
{
    ItemHash hash;
    Item older { 7 }, newer { 7 };
    ItemHash::Node* first = hash.insert(&older);
    ItemHash::Node* second = hash.insert(&newer);
    EXPECT_EQ(hash.count, 2);
    EXPECT_EQ(hash.chain(7), second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->prev, second);
    EXPECT_EQ(hash.search(7), &newer);
    // The newer element has the same id and stands ahead in the chain, yet the older one's node
    // comes back: elements are told apart by pointer, not by id.
    EXPECT_EQ(hash.intern(&older, nullptr), first);
}

TEST(HashTest, NewestOfSameKeyWinsAndCleanEmpties)
{
    ItemHash hash;
    // 620 % 613 is 7, so all three share a chain, which ends up as newer, other, older. Looking up
    // 7 stops at the first node, while 620 has to pass over it.
    Item older { 7 }, newer { 7 }, other { 7 + 613 };
    hash.intern(&older, nullptr);
    hash.intern(&other, nullptr);
    hash.intern(&newer, nullptr);
    EXPECT_EQ(hash.search(7), &newer);
    EXPECT_EQ(hash.search(7 + 613), &other);
    EXPECT_EQ(hash.search(8), nullptr);
    hash.clean();
    EXPECT_EQ(hash.count, 0);
    EXPECT_EQ(hash.search(7), nullptr);
}

// Both ways a list allocates its nodes keep the same ring through appends,
// unlinks from the middle (whose nodes a pooled list reuses), pops and clears.
struct AllocationRow {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    List<int>::Allocation allocation;
};

class ListAllocationTest : public ::testing::TestWithParam<AllocationRow> { };

TEST_P(ListAllocationTest, LongListKeepsItsRingThroughReuseAndClear)
{
    List<int> list(GetParam().allocation);
    std::vector<List<int>::Node*> nodes;
    for (int i = 0; i < 5000; ++i)
        nodes.push_back(list.append(i));
    // Takes out 2500 nodes, the head at index 0 among them, before new ones are appended.
    for (int i = 0; i < 5000; i += 2)
        list.unlink(nodes[i]);
    for (int i = 5000; i < 6000; ++i)
        list.append(i);
    EXPECT_EQ(list.pop(), 5999);
    std::vector<int> expected;
    for (int i = 1; i < 5000; i += 2)
        expected.push_back(i);
    // Stops before 5999, which was popped. The 2500 odd values and these 999 make 3499 elements.
    for (int i = 5000; i < 5999; ++i)
        expected.push_back(i);
    EXPECT_EQ(forward(list), expected);
    EXPECT_EQ(list.count, static_cast<int>(expected.size()));
    EXPECT_EQ(list.head->prev->value, 5998);
    list.clear();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.count, 0);
    // A cleared list must take new elements as a fresh one does.
    list.append(7);
    EXPECT_EQ(forward(list), std::vector<int> { 7 });
}

INSTANTIATE_TEST_SUITE_P(List, ListAllocationTest,
    ::testing::Values(
        AllocationRow { "Pooled", List<int>::POOLED }, AllocationRow { "OneByOne", List<int>::ONE_BY_ONE }),
    [](const ::testing::TestParamInfo<AllocationRow>& info) { return std::string(info.param.name); });

// The walk that fetches values ahead visits each value once, oldest first,
// whether the list is shorter than the stretch it fetches ahead or longer,
// and after unlinks have left its ring out of allocation order.
class FetchingAheadTest : public ::testing::TestWithParam<int> { };

TEST_P(FetchingAheadTest, VisitsEveryValueOnceOldestFirst)
{
    const int length = GetParam();
    std::vector<Item> items(static_cast<size_t>(2 * length));
    List<Item*> list;
    std::vector<List<Item*>::Node*> nodes;
    for (Item& item : items) {
        item.id = static_cast<unsigned long>(&item - items.data());
        nodes.push_back(list.append(&item));
    }
    for (size_t i = 0; i < nodes.size(); i += 2)
        list.unlink(nodes[i]);
    list.prepend(&items[0]);
    std::vector<unsigned long> visited;
    list.forEachFetchingAhead([&](Item* item) { visited.push_back(item->id); });
    std::vector<unsigned long> expected { 0 };
    for (size_t i = 1; i < items.size(); i += 2)
        expected.push_back(i);
    EXPECT_EQ(visited, expected);
}

INSTANTIATE_TEST_SUITE_P(List, FetchingAheadTest, ::testing::Values(1, 2, 16, 17, 40, 1000),
    [](const ::testing::TestParamInfo<int>& info) { return "Length" + std::to_string(info.param); });

// Lists that take their nodes from one store keep their own rings while
// their appends interleave and nodes are unlinked (and reused by the other);
// a list destroyed before the store leaves the other whole, and the store
// frees what is left. A store that allocates each node on its own gets every
// node back from the lists.
class SharedStoreTest : public ::testing::TestWithParam<bool> { };

TEST_P(SharedStoreTest, ListsSharingAStoreKeepTheirRings)
{
    List<int>::NodeStore store(GetParam());
    List<int> kept(store);
    auto* dropped = new List<int>(store);
    std::vector<List<int>::Node*> droppedNodes;
    for (int i = 0; i < 3000; ++i) {
        kept.append(i);
        droppedNodes.push_back(dropped->append(-i));
    }
    for (int i = 0; i < 3000; i += 3)
        dropped->unlink(droppedNodes[i]);
    for (int i = 3000; i < 4000; ++i)
        kept.append(i);
    EXPECT_EQ(dropped->count, 2000);
    EXPECT_EQ(dropped->head->value, -1);
    delete dropped;
    std::vector<int> expected;
    for (int i = 0; i < 4000; ++i)
        expected.push_back(i);
    EXPECT_EQ(forward(kept), expected);
    EXPECT_EQ(kept.head->prev->value, 3999);
    kept.clear();
    EXPECT_TRUE(kept.isEmpty());
    kept.append(7);
    EXPECT_EQ(forward(kept), std::vector<int> { 7 });
}

INSTANTIATE_TEST_SUITE_P(
    List, SharedStoreTest, ::testing::Values(true, false), [](const ::testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "Pooled" : "OneByOne");
    });

TEST(HashTest, FixedTableKeepsItsBuckets)
{
    ItemHash hash;
    std::vector<Item> items(2000);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].id = i;
        hash.insert(&items[i]);
    }
    // 2000 elements leave more than three per bucket on average, yet the default table stays at
    // 613. Id 1999 shares bucket 160 with 160, 773 and 1386.
    EXPECT_EQ(hash.size, 613u);
    EXPECT_EQ(hash.search(1999), &items[1999]);
}

TEST(ArrayTest, GrowsInSteps)
{
    Array<int> array(20, 100);
    for (int i = 0; i < 20; ++i)
        array[i] = i * 10;
    EXPECT_EQ(array.capacity, 20);
    EXPECT_EQ(array.size, 20);
    // One past the capacity of 20 gives 100, not 120: the capacity goes to the next multiple of
    // the step. Likewise index 250 leads to 300. The size is the highest index used plus one.
    array[20] = 200;
    EXPECT_EQ(array.capacity, 100);
    EXPECT_EQ(array.size, 21);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(array[i], i * 10);
    array[100] = 1;
    EXPECT_EQ(array.capacity, 200);
    array[250] = 2;
    EXPECT_EQ(array.capacity, 300);
    EXPECT_EQ(array.size, 251);
    EXPECT_EQ(array[20], 200);
}

// A long array appended to element after element grows by doubling once it
// holds a hundred steps, and keeps every element.
TEST(ArrayTest, LongArraysGrowByDoubling)
{
    Array<int> array(20, 100);
    for (int i = 0; i < 10000; ++i)
        array[i] = i;
    EXPECT_EQ(array.capacity, 10000);
    array[10000] = 10000;
    EXPECT_EQ(array.capacity, 20000);
    // Doubling goes on until the index fits: 25000 is beyond 20000, so the capacity becomes 40000.
    // The elements between 10000 and 25000 were not written, and the loop below leaves them out.
    array[25000] = 25000;
    EXPECT_EQ(array.capacity, 40000);
    for (int i = 0; i <= 10000; ++i)
        ASSERT_EQ(array[i], i);
    EXPECT_EQ(array.size, 25001);
}

// Elements never written read as value-initialised, in the first storage
// and in grown storage alike, for plain values (held in the size pools) and
// for values with constructors of their own.
TEST(ArrayTest, ElementsNeverWrittenAreValueInitialised)
{
    auto* pointers = new Array<int*>(4, 10);
    int value = 3;
    (*pointers)[1] = &value;
    EXPECT_EQ((*pointers)[0], nullptr);
    (*pointers)[25] = &value;
    EXPECT_EQ(pointers->capacity, 30);
    EXPECT_EQ((*pointers)[1], &value);
    EXPECT_EQ((*pointers)[2], nullptr);
    EXPECT_EQ((*pointers)[29], nullptr);
    delete pointers;

    Array<QString> texts(2, 2);
    texts[0] = "a";
    texts[5] = "f";
    EXPECT_EQ(texts.capacity, 6);
    EXPECT_EQ(texts[0], "a");
    EXPECT_TRUE(texts[3].isNull());
    EXPECT_EQ(texts[5], "f");
}

} // namespace
