// Sorted object arrays, checked against a sorted vector, and qsortplus against std::sort.
#include <kxlib/sortcltn.h>

#include "support/faults.h"
#include "support/host.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

using namespace KXLib300;

namespace {

/// Sorts by value; equal means the same value.
class Key : public KXSortableObject
{
public:
    explicit Key(long value, int* deletions = nullptr) : value(value), m_deletions(deletions) {}
    ~Key() override
    {
        if (m_deletions)
            ++*m_deletions;
    }

    KXBool isLessThan(const KXSortableObject* other) const override
    {
        return value < static_cast<const Key*>(other)->value;
    }
    KXBool isEqual(const KXObject* other) const override { return value == static_cast<const Key*>(other)->value; }
    unsigned long getKey() const override { return static_cast<unsigned long>(value); }

    long value;

private:
    int* m_deletions;
};

/// Shows its runs.
class Sorted : public KXSortedObArray
{
public:
    unsigned long getNumberOfRuns() const { return m_nArraySize; }
    const KXSortedSubArray* getRun(unsigned long index) const { return m_pArrayData[index]; }
};

/// Owns the keys that a test makes.
class Keys
{
public:
    Key* make(long value)
    {
        m_keys.push_back(std::make_unique<Key>(value));
        return m_keys.back().get();
    }

private:
    std::vector<std::unique_ptr<Key>> m_keys;
};

std::vector<long> valuesOf(const KXSortedObArray& array)
{
    std::vector<long> values;
    for (unsigned long i = 0; i < array.size(); ++i)
        values.push_back(static_cast<const Key*>(array[i])->value);
    return values;
}

std::vector<unsigned long> runSizes(const Sorted& array)
{
    std::vector<unsigned long> sizes;
    for (unsigned long run = 0; run < array.getNumberOfRuns(); ++run)
        sizes.push_back(array.getRun(run)->size());
    return sizes;
}

/// The array's shape: every run holds 1 to 5064 elements (an empty array may keep one empty run), and the sizes add
/// up; and its elements equal the model's.
void expectMatches(const Sorted& array, const std::vector<long>& model)
{
    const std::vector<unsigned long> sizes = runSizes(array);
    unsigned long total = 0;
    for (const unsigned long size : sizes) {
        EXPECT_LE(size, KXSortedObArray::kRunLimit);
        EXPECT_TRUE(size > 0 || sizes.size() == 1);
        total += size;
    }
    ASSERT_EQ(total, array.size());
    ASSERT_EQ(valuesOf(array), model);
}

/// Where an object of `value` goes: the index that findMember gives must keep the order.
void expectInsertionPlace(const KXSortedObArray& array, long value)
{
    const Key probe(value);
    unsigned long index = 99999999;
    const KXSortableObject* found = array.findMember(&probe, index);
    ASSERT_LE(index, array.size());
    if (found) {
        EXPECT_EQ(array[index], found);
        return;
    }
    if (index > 0)
        EXPECT_LT(static_cast<const Key*>(array[index - 1])->value, value);
    if (index < array.size())
        EXPECT_GT(static_cast<const Key*>(array[index])->value, value);
}

} // namespace

TEST(SortedArray, AFullRunSplitsInHalves)
{
    Keys keys;
    Sorted array;
    for (long i = 0; i < 5064; ++i)
        ASSERT_TRUE(array.add(keys.make(i)));
    EXPECT_EQ(runSizes(array), std::vector<unsigned long>{5064});
    ASSERT_TRUE(array.add(keys.make(5064)));
    EXPECT_EQ(runSizes(array), (std::vector<unsigned long>{2532, 2533}));
    std::vector<long> model(5065);
    std::iota(model.begin(), model.end(), 0);
    expectMatches(array, model);
}

TEST(SortedArray, DuplicatesGoBeforeTheEqualElementUnlessRefused)
{
    Keys keys;
    Sorted array;
    for (long value : {10, 20, 30})
        array.add(keys.make(value));
    Key* second20 = keys.make(20);
    EXPECT_FALSE(array.add(second20, TRUE));
    EXPECT_EQ(array.size(), 3u);
    ASSERT_TRUE(array.add(second20));
    EXPECT_EQ(array[1], second20);
    EXPECT_EQ(valuesOf(array), (std::vector<long>{10, 20, 20, 30}));
}

TEST(SortedArray, SearchesOfAnEmptyOrSmallArrayGiveTheInsertionPlace)
{
    Keys keys;
    Sorted array;
    const Key probe(5);
    unsigned long index = 7;
    EXPECT_EQ(array.findMember(&probe, index), nullptr);
    EXPECT_EQ(index, 0u);
    unsigned long run = 9, at = 9;
    EXPECT_FALSE(array.indexOf(&probe, run, at));

    for (long i = 0; i < 12000; ++i)
        array.add(keys.make(10 + 2 * i));
    ASSERT_GT(array.getNumberOfRuns(), 2u);
    // Below every element: the first place of the first run, with no index that wraps.
    EXPECT_FALSE(array.indexOf(&probe, run, at));
    EXPECT_EQ(run, 0u);
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(array.findMember(&probe, index), nullptr);
    EXPECT_EQ(index, 0u);
    for (long value : {11L, 5073L, 5074L, 9999L, 10 + 2 * 11999L, 10 + 2 * 11999L + 1})
        expectInsertionPlace(array, value);
}

TEST(SortedArray, InsertRefusesAPlaceThatBreaksTheOrderAcrossRuns)
{
    Keys keys;
    Sorted array;
    for (long i = 0; i < 6000; ++i)
        array.add(keys.make(2 * i));
    ASSERT_EQ(runSizes(array), (std::vector<unsigned long>{2532, 3468}));
    // Index 2532 is the first of the second run; its true neighbours are 5062 and 5064.
    EXPECT_FALSE(array.insert(keys.make(5066), 2532));
    EXPECT_FALSE(array.insert(keys.make(5060), 2532));
    EXPECT_EQ(array.size(), 6000u);
    ASSERT_TRUE(array.insert(keys.make(5063), 2532));
    ASSERT_TRUE(array.insert(keys.make(-1), 0));
    ASSERT_TRUE(array.insert(keys.make(99999), 99999));
    std::vector<long> model;
    model.push_back(-1);
    for (long i = 0; i < 6000; ++i) {
        model.push_back(2 * i);
        if (i == 2531)
            model.push_back(5063);
    }
    model.push_back(99999);
    expectMatches(array, model);
}

TEST(SortedArray, AnEmptiedRunIsDroppedWhileOthersRemain)
{
    Keys keys;
    Sorted array;
    for (long i = 0; i < 5066; ++i)
        array.add(keys.make(i));
    ASSERT_EQ(runSizes(array), (std::vector<unsigned long>{2532, 2534}));
    // Emptying the last run drops it, so that the searches do not stop at an empty run.
    while (array.size() > 2532)
        array.removeAt(array.size() - 1);
    EXPECT_EQ(runSizes(array), std::vector<unsigned long>{2532});
    ASSERT_TRUE(array.add(keys.make(2000)));
    ASSERT_TRUE(array.add(keys.make(9000)));
    EXPECT_EQ(static_cast<const Key*>(array[2001])->value, 2000);
    EXPECT_EQ(static_cast<const Key*>(array[2533])->value, 9000);

    for (long i = 0; i < 3000; ++i)
        array.add(keys.make(10000 + i));
    ASSERT_EQ(array.getNumberOfRuns(), 2u);
    while (array.getNumberOfRuns() == 2)
        array.removeAt(0);
    ASSERT_EQ(array.size(), 3002u);
    EXPECT_EQ(static_cast<const Key*>(array[0])->value, 2531);
    EXPECT_EQ(static_cast<const Key*>(array[1])->value, 9000);
    // Emptying the only run leaves it in place, and the array works on.
    while (array.size() > 0)
        array.removeAt(array.size() - 1);
    EXPECT_EQ(runSizes(array), std::vector<unsigned long>{0});
    ASSERT_TRUE(array.add(keys.make(1)));
    EXPECT_EQ(valuesOf(array), std::vector<long>{1});
}

TEST(SortedArray, FollowsASortedVectorThroughSplitsAndEmptiedRuns)
{
    Keys keys;
    Sorted array;
    std::vector<long> model;
    std::mt19937 random(20261229);
    const auto add = [&](long value) {
        ASSERT_TRUE(array.add(keys.make(value)));
        model.insert(std::upper_bound(model.begin(), model.end(), value), value);
    };
    const auto removeAt = [&](unsigned long index) {
        array.removeAt(index);
        model.erase(model.begin() + index);
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 12000; ++i)
            add(std::uniform_int_distribution<long>(0, 4000)(random));
        expectMatches(array, model);
        // Empty a whole inner run, then thin the rest out at random places.
        ASSERT_GT(array.getNumberOfRuns(), 2u);
        const unsigned long runs = array.getNumberOfRuns();
        const unsigned long start = array.getRun(0)->size();
        for (unsigned long left = array.getRun(1)->size(); left > 0; --left)
            removeAt(start);
        EXPECT_EQ(array.getNumberOfRuns(), runs - 1);
        for (int i = 0; i < 4000 && !model.empty(); ++i)
            removeAt(std::uniform_int_distribution<unsigned long>(0, model.size() - 1)(random));
        expectMatches(array, model);
        for (long value = -1; value <= 4001; value += 250)
            expectInsertionPlace(array, value);
    }
    while (!model.empty())
        removeAt(std::uniform_int_distribution<unsigned long>(0, model.size() - 1)(random));
    expectMatches(array, model);
}

TEST(SortedArray, CopiesShareTheObjectsAndDeleteAllDeletesEachOnce)
{
    int deletions = 0;
    Sorted array;
    for (long i = 0; i < 7000; ++i)
        array.add(new Key(i % 1000, &deletions));
    {
        KXSortedObArray copy(array);
        EXPECT_EQ(valuesOf(copy), valuesOf(array));
        const KXSortedObArray& alias = copy;
        copy = alias;
        EXPECT_EQ(copy.size(), 7000u);
    }
    EXPECT_EQ(deletions, 0);
    array.deleteAt(0);
    EXPECT_EQ(deletions, 1);
    array.deleteAll();
    EXPECT_EQ(deletions, 7000);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.getNumberOfRuns(), 0u);
}

TEST(SortedArray, AnAssignmentThatRunsOutOfMemoryLeavesAUsableArray)
{
    Keys keys;
    Sorted source;
    std::vector<long> model;
    for (long i = 0; i < 6000; ++i) {
        source.add(keys.make(i));
        model.push_back(i);
    }
    ASSERT_EQ(source.getNumberOfRuns(), 2u);
    Sorted target;
    Key extra(-1);
    kxtest::forEachFailingAllocation([&] { target = source; },
                                     [&](bool failed) {
                                         if (!failed) {
                                             expectMatches(target, model);
                                             return;
                                         }
                                         expectMatches(target, {});
                                         ASSERT_TRUE(target.add(&extra));
                                         expectMatches(target, {-1});
                                         target.removeAll();
                                     });
}

TEST(SortedRun, FindsByKeyOrReportsTheInsertionPlace)
{
    Keys keys;
    KXSortedSubArray run;
    for (long value : {40, 10, 30, 20})
        ASSERT_TRUE(run.insertAt(keys.make(value), -1));
    int index = -1;
    EXPECT_EQ(static_cast<Key*>(run.findKey(30, index))->value, 30);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(run.findKey(25, index), nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(run.findKey(99, index), nullptr);
    EXPECT_EQ(index, 4);
}

namespace {

int compareInts(const void* a, const void* b, unsigned long long context)
{
    // The context tells which of the three ints of an element is the key.
    const int* left = static_cast<const int*>(a);
    const int* right = static_cast<const int*>(b);
    EXPECT_LT(context, 3u);
    return (left[context] > right[context]) - (left[context] < right[context]);
}

} // namespace

TEST(QSortPlus, SortsWithTheContextAndKeepsAPermutation)
{
    std::mt19937 random(7);
    for (const unsigned long count : {0ul, 1ul, 2ul, 8ul, 9ul, 10ul, 100ul, 5000ul}) {
        for (const int range : {3, 1000000}) {
            std::vector<std::array<int, 3>> elements(count);
            for (auto& element : elements)
                element = {0, std::uniform_int_distribution<int>(0, range)(random), -1};
            auto expected = elements;
            std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a[1] < b[1]; });
            qsortplus(elements.data(), count, sizeof(elements[0]), compareInts, 1);
            for (unsigned long i = 0; i < count; ++i)
                ASSERT_EQ(elements[i][1], expected[i][1]) << count << " elements, at " << i;
            std::sort(elements.begin(), elements.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(elements, expected);
        }
    }
}

TEST(QSortPlus, TouchesNothingWithoutElementsOrWidth)
{
    int values[] = {3, 1, 2};
    qsortplus(values, 3, 0, [](const void*, const void*, unsigned long long) { return ADD_FAILURE(), 0; }, 0);
    qsortplus(values, 1, sizeof(int), [](const void*, const void*, unsigned long long) { return ADD_FAILURE(), 0; }, 0);
    EXPECT_EQ(values[0], 3);
    // Sorted and reversed input of many equal elements stays within the stack.
    std::vector<std::array<int, 3>> many(20000, {0, 5, 0});
    for (size_t i = 0; i < many.size(); i += 2)
        many[i][1] = static_cast<int>(i);
    qsortplus(many.data(), static_cast<unsigned long>(many.size()), sizeof(many[0]), compareInts, 1);
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end(), [](auto& a, auto& b) { return a[1] < b[1]; }));
}
