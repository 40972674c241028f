// Hash maps and the index map.
#include <kxlib/kxmap.h>

#include "support/host.h"

#include <cstdlib>
#include <map>
#include <vector>

using namespace KXLib300;

namespace {

class Number : public KXObject
{
public:
    explicit Number(int value, int* deletions = nullptr) : value(value), m_deletions(deletions) {}
    ~Number() override
    {
        if (m_deletions)
            ++*m_deletions;
    }

    const int value;

private:
    int* m_deletions;
};

/// TRUE when a is greater than b, which sorts the index ascending.
KXBool greater(CObject* a, CObject* b)
{
    return static_cast<Number*>(a)->value > static_cast<Number*>(b)->value;
}

std::vector<int> sortedValues(const KXIndexMapStringToOb& map)
{
    std::vector<int> values;
    const CObList& list = map.getSortedMap();
    for (POSITION position = list.GetHeadPosition(); position;)
        values.push_back(static_cast<Number*>(list.GetNext(position))->value);
    return values;
}

void* pointer(INT_PTR value)
{
    return reinterpret_cast<void*>(value);
}

} // namespace

TEST(Map, AddReplacesTheValueOfAKey)
{
    KXMapStringToString map;
    ASSERT_TRUE(map.add(L"key", L"one"));
    ASSERT_TRUE(map.add(L"key", L"two"));
    ASSERT_TRUE(map.add(L"Key", L"three"));
    CString value;
    ASSERT_TRUE(map.lookup(L"key", value));
    EXPECT_EQ(value, CString(L"two"));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_FALSE(map.lookup(L"KEY", value));
}

TEST(Map, PointerMapsCountInSixteenBits)
{
    KXMapPtrToPtr map;
    for (INT_PTR i = 1; i <= 70000; ++i)
        ASSERT_TRUE(map.add(pointer(i), pointer(i)));
    EXPECT_EQ(map.size(), 4464);
}

TEST(Map, DeletingReleasesValuesOfPresentKeysOnly)
{
    int deletions = 0;
    KXMapObToOb objects;
    Number key1(1), key2(2), key3(3);
    objects.add(&key1, new Number(10, &deletions));
    objects.add(&key2, nullptr);
    objects.add(&key3, new Number(30, &deletions));
    objects.deleteAt(&key2);
    objects.deleteAt(&key2);
    EXPECT_EQ(objects.size(), 2);
    objects.deleteAt(&key1);
    EXPECT_EQ(deletions, 1);
    objects.deleteAll();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(objects.size(), 0);

    KXMapWordToOb words;
    words.add(1, new Number(1, &deletions));
    words.add(2, new Number(2, &deletions));
    words.deleteAt(9);
    words.deleteAt(1);
    EXPECT_EQ(words.size(), 1u);
    words.deleteAll();
    EXPECT_EQ(deletions, 4);

    KXMapStringToPtr blocks;
    blocks.add(L"a", std::malloc(4));
    blocks.add(L"b", std::malloc(4));
    blocks.deleteAt(L"a");
    blocks.deleteAll();
    EXPECT_EQ(blocks.size(), 0u);
}

TEST(Map, ForEachVisitsEveryEntryWhateverTheVisitorSays)
{
    KXMapStringToWord map;
    map.forEach(
        [](void*, void*) -> KXBool {
            ADD_FAILURE();
            return TRUE;
        },
        nullptr);
    for (long i = 1; i <= 5; ++i)
        map.add(CString::Formatted(L"k%ld", i), i);
    long total = 0;
    map.forEach(
        [](void* value, void* datum) -> KXBool {
            *static_cast<long*>(datum) += *static_cast<long*>(value);
            *static_cast<long*>(value) *= 10;
            return FALSE;
        },
        &total);
    EXPECT_EQ(total, 15);
    long value = 0;
    ASSERT_TRUE(map.lookup(L"k3", value));
    EXPECT_EQ(value, 30);
}

TEST(Map, AssignmentSharesValuesAndSelfAssignmentKeepsThem)
{
    KXMapWordToPtr source;
    for (WORD key : {1, 2, 3})
        source.add(key, pointer(key * 16));
    KXMapWordToPtr target;
    target = source;
    EXPECT_EQ(target.size(), 3u);
    void* value = nullptr;
    ASSERT_TRUE(target.lookup(2, value));
    EXPECT_EQ(value, pointer(32));

    const KXMapWordToPtr& sameTarget = target;
    target = sameTarget;
    EXPECT_EQ(target.size(), 3u);
    KXMapStringToPtr strings;
    strings.add(L"x", pointer(1));
    const KXMapStringToPtr& sameStrings = strings;
    strings = sameStrings;
    EXPECT_EQ(strings.size(), 1u);
    KXMapPtrToWord words;
    words.add(pointer(1), 7);
    const KXMapPtrToWord& sameWords = words;
    words = sameWords;
    EXPECT_EQ(words.size(), 1);
    const KXMapPtrToWord copy(words);
    WORD word = 0;
    ASSERT_TRUE(copy.lookup(pointer(1), word));
    EXPECT_EQ(word, 7);
}

TEST(Map, WalkingGivesEveryEntryOnce)
{
    KXMapStringToOb map;
    Number a(1), b(2);
    map.add(L"a", &a);
    map.add(L"b", &b);
    std::map<CString, int> seen;
    for (POSITION position = map.getStartPosition(); position;) {
        CString key;
        KXObject* object = nullptr;
        map.getNextAssoc(position, key, object);
        seen[key] = static_cast<Number*>(object)->value;
    }
    EXPECT_EQ(seen, (std::map<CString, int>{{L"a", 1}, {L"b", 2}}));
    EXPECT_EQ(KXMapStringToOb().getStartPosition(), nullptr);
}

TEST(IndexMap, KeepsItsObjectsSortedAfterEqualOnes)
{
    int deletions = 0;
    {
        KXIndexMapStringToOb map(greater);
        auto* three = new Number(3, &deletions);
        ASSERT_TRUE(map.add(L"five", new Number(5, &deletions)));
        ASSERT_TRUE(map.add(L"one", new Number(1, &deletions)));
        ASSERT_TRUE(map.add(L"three", three));
        auto* otherThree = new Number(3, &deletions);
        ASSERT_TRUE(map.add(L"three again", otherThree));
        EXPECT_EQ(sortedValues(map), (std::vector<int>{1, 3, 3, 5}));
        POSITION position = map.getSortedMap().Find(three);
        map.getSortedMap().GetNext(position);
        EXPECT_EQ(map.getSortedMap().GetAt(position), otherThree);

        // Another object under the key of 5 takes the old one's place in the list; the old one is the caller's.
        auto* replaced = new Number(4);
        KXObject* five = nullptr;
        ASSERT_TRUE(map.lookup(L"five", five));
        ASSERT_TRUE(map.add(L"five", replaced));
        EXPECT_EQ(sortedValues(map), (std::vector<int>{1, 3, 3, 4}));
        delete five;
        EXPECT_EQ(deletions, 1);
    }
    EXPECT_EQ(deletions, 4);
}

TEST(IndexMap, WithoutACompareFunctionOnlyTheHashMapIsFilled)
{
    int deletions = 0;
    KXIndexMapStringToOb map;
    EXPECT_FALSE(map.add(L"a", new Number(1, &deletions)));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.getSortedMap().GetCount(), 0);
    EXPECT_EQ(map.setCompareFunc(greater), nullptr);
    EXPECT_TRUE(map.add(L"b", new Number(2, &deletions)));
    map.deleteAll();
    EXPECT_EQ(deletions, 2);
}

TEST(IndexMap, AnObjectUnderTwoKeysIsFiledOnceAndDeletedOnce)
{
    int deletions = 0;
    {
        KXIndexMapStringToOb map(greater);
        auto* shared = new Number(7, &deletions);
        ASSERT_TRUE(map.add(L"first", shared));
        EXPECT_FALSE(map.add(L"second", shared));
        EXPECT_EQ(map.size(), 2u);
        EXPECT_EQ(sortedValues(map), std::vector<int>{7});

        // Deleting under one key leaves it alive under the other.
        map.deleteAt(L"first");
        EXPECT_EQ(deletions, 0);
        KXObject* found = nullptr;
        EXPECT_TRUE(map.lookup(L"second", found));
        EXPECT_EQ(found, shared);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(IndexMap, DeleteAtRemovesAKeyThatOnlyTheHashMapKnew)
{
    int deletions = 0;
    KXIndexMapStringToOb map(greater);
    ASSERT_TRUE(map.add(L"filed", new Number(1, &deletions)));
    ASSERT_TRUE(map.KXMapStringToPtr::add(KXString(L"hashed"), new Number(2, &deletions)));
    EXPECT_EQ(sortedValues(map), std::vector<int>{1});

    map.deleteAt(L"hashed");
    EXPECT_EQ(deletions, 1);
    KXObject* found = nullptr;
    EXPECT_FALSE(map.lookup(L"hashed", found));
    map.deleteAt(L"filed");
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.getSortedMap().GetCount(), 0);
}

TEST(IndexMap, ACopySharesTheObjectsAndTheLastMapToGoDeletesThem)
{
    int deletions = 0;
    auto original = std::make_unique<KXIndexMapStringToOb>(greater);
    original->add(L"a", new Number(1, &deletions));
    original->add(L"b", new Number(2, &deletions));
    {
        KXIndexMapStringToOb copy(*original);
        EXPECT_EQ(copy.size(), 2u);
        const KXIndexMapStringToOb& alias = copy;
        copy = alias;
        EXPECT_EQ(copy.size(), 2u);
    }
    EXPECT_EQ(deletions, 0);
    KXObject* found = nullptr;
    ASSERT_TRUE(original->lookup(L"a", found));
    EXPECT_EQ(static_cast<Number*>(found)->value, 1);
    original.reset();
    EXPECT_EQ(deletions, 2);
}

TEST(IndexMap, AKeyGivenAnotherObjectLeavesNoneOfTheOldOneInTheList)
{
    // Whichever add replaces it, the old object is the caller's again, so no list entry may point at it.
    int deletions = 0;
    KXIndexMapStringToOb map(greater);
    auto* seven = new Number(7, &deletions);
    ASSERT_TRUE(map.add(L"first", seven));
    EXPECT_FALSE(map.add(L"first", seven));
    auto* eight = new Number(8);
    ASSERT_TRUE(map.add(L"second", eight));
    EXPECT_FALSE(map.add(L"second", seven));
    EXPECT_EQ(sortedValues(map), std::vector<int>{7});
    delete eight;

    auto* nine = new Number(9);
    ASSERT_TRUE(map.add(L"third", nine));
    ASSERT_TRUE(map.add(KXString(L"third"), static_cast<void*>(new Number(10, &deletions))));
    EXPECT_EQ(sortedValues(map), std::vector<int>{7});
    delete nine;

    map.deleteAll();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(map.getSortedMap().GetCount(), 0);
}

TEST(IndexMap, RemovedObjectsAreTheCallersAgain)
{
    int deletions = 0;
    Number kept(5, &deletions);
    {
        KXIndexMapStringToOb map(greater);
        map.add(L"kept", &kept);
        map.add(L"gone", new Number(6, &deletions));
        map.removeAt(L"kept");
        EXPECT_EQ(sortedValues(map), std::vector<int>{6});
    }
    EXPECT_EQ(deletions, 1);
}
