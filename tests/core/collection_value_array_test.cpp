// Arrays of plain values: strings, numbers, pointers, pairs, dates and bits.
#include <kxlib/ordcltn2.h>

#include "support/faults.h"
#include "support/host.h"

#include <cstdlib>
#include <vector>

using namespace KXLib300;

namespace {

template <class Array>
struct Values;

template <>
struct Values<KXStringArray>
{
    static CString at(int i) { return CString::Formatted(L"v%d", i); }
};
template <>
struct Values<KXWordArray>
{
    static WORD at(int i) { return static_cast<WORD>(100 + i); }
};
template <>
struct Values<KXDWordArray>
{
    static DWORD at(int i) { return 70000u + i; }
};
template <>
struct Values<KXByteArray>
{
    static BYTE at(int i) { return static_cast<BYTE>(i + 1); }
};
template <>
struct Values<KXPtrArray>
{
    static void* at(int i) { return reinterpret_cast<void*>(static_cast<INT_PTR>(0x1000 + 16 * i)); }
};

template <class Array>
class ValueArrays : public testing::Test
{};

using Arrays = testing::Types<KXStringArray, KXWordArray, KXDWordArray, KXByteArray, KXPtrArray>;
TYPED_TEST_SUITE(ValueArrays, Arrays);

template <class Array>
auto contents(const Array& array)
{
    std::vector<decltype(Values<Array>::at(0))> values;
    for (unsigned long i = 0; i < array.size(); ++i)
        values.push_back(array[static_cast<int>(i)]);
    return values;
}

} // namespace

TYPED_TEST(ValueArrays, InsertBeforeAnIndexOrAppendForAnyOther)
{
    using V = Values<TypeParam>;
    TypeParam array;
    ASSERT_TRUE(array.add(V::at(0)));
    ASSERT_TRUE(array.insert(V::at(1), -7));
    ASSERT_TRUE(array.insert(V::at(2), 2));
    ASSERT_TRUE(array.insert(V::at(3), 0));
    ASSERT_TRUE(array.insert(V::at(4), 99));
    EXPECT_EQ(contents(array), (decltype(contents(array)){V::at(3), V::at(0), V::at(1), V::at(2), V::at(4)}));

    EXPECT_EQ(array.indexOf(V::at(1)), 2);
    EXPECT_EQ(array.indexOf(V::at(9)), -1);
    EXPECT_TRUE(array.hasMember(V::at(2)));
    array.detach(V::at(0));
    array.detach(V::at(9));
    array.removeAt(0);
    EXPECT_EQ(contents(array), (decltype(contents(array)){V::at(1), V::at(2), V::at(4)}));
    EXPECT_TRUE(kxtest::throws<CInvalidArgException>([&] { array.removeAt(3); }));
    EXPECT_TRUE(kxtest::throws<CInvalidArgException>([&] { static_cast<void>(array[3]); }));
}

TYPED_TEST(ValueArrays, CopiesAreEqualAndSelfAssignmentKeepsTheValues)
{
    using V = Values<TypeParam>;
    TypeParam array;
    for (int i = 0; i < 5; ++i)
        array.add(V::at(i));
    TypeParam copy(array);
    EXPECT_EQ(contents(copy), contents(array));
    const TypeParam& alias = copy;
    copy = alias;
    EXPECT_EQ(contents(copy), contents(array));
    TypeParam other;
    other.add(V::at(7));
    copy = other;
    EXPECT_EQ(contents(copy), contents(other));
    copy.removeAll();
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_TRUE(copy.setSize(3));
    EXPECT_EQ(copy.size(), 3u);
}

TYPED_TEST(ValueArrays, AddReportsAFailedAllocation)
{
    using V = Values<TypeParam>;
    TypeParam array;
    std::vector<decltype(V::at(0))> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(V::at(i));
    unsigned long added = 0;
    kxtest::forEachFailingAllocation(
        [&] {
            array.removeAll();
            array.freeExtra();
            for (added = 0; added < values.size(); ++added)
                if (!array.add(values[added]))
                    return;
        },
        [&](bool) {
            ASSERT_EQ(array.size(), added);
            for (unsigned long i = 0; i < added; ++i)
                EXPECT_EQ(array[static_cast<int>(i)], V::at(static_cast<int>(i)));
        });
}

TEST(CountedArrays, TheirStorageOperationsAreExported)
{
    // A host that stores an array must link, whether or not the typed archive can write it yet. The volatile
    // pointers keep each import in the test program.
    KXReturn (KXStringArray::* volatile strings)(KXArchive&) = &KXStringArray::serialize;
    KXReturn (KXWordArray::* volatile words)(KXArchive&) = &KXWordArray::serialize;
    KXReturn (KXDWordArray::* volatile numbers)(KXArchive&) = &KXDWordArray::serialize;
    KXReturn (KXByteArray::* volatile bytes)(KXArchive&) = &KXByteArray::serialize;
    EXPECT_TRUE(strings && words && numbers && bytes);
}

TEST(StringArray, SearchesExactlyOrWithoutRegardToCase)
{
    KXStringArray array;
    array.add(KXString(L"abc"));
    array.add(KXString(L"ABC"));
    array.add(KXString(L"Stra\u00DFe"));
    EXPECT_EQ(array.indexOf(L"ABC", FALSE), 0);
    EXPECT_EQ(array.indexOf(L"ABC", TRUE), 1);
    EXPECT_EQ(array.indexOf(L"aBc", TRUE), -1);
    EXPECT_EQ(array.findMember(L"abc"), 0);
    EXPECT_EQ(array.indexOf(L"STRA\u00DFE", FALSE), 2);
    array.detach(L"ABC");
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(array.indexOf(L"ABC", TRUE), -1);
}

TEST(PointerArray, DeletingReleasesTheBlocksAndKeepsNullSlots)
{
    KXPtrArray array;
    void* block = std::malloc(8);
    array.add(nullptr);
    array.add(block);
    array.add(std::malloc(8));
    array.deleteAt(0);
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array.findMember(block), block);
    array.detach(block, TRUE);
    EXPECT_EQ(array.findMember(block), nullptr);
    EXPECT_EQ(array.size(), 2u);
    array.deleteAll();
    EXPECT_EQ(array.size(), 0u);
    EXPECT_TRUE(kxtest::throws<CInvalidArgException>([&] { array.deleteAt(0); }));
}

TEST(PairArray, PairsMoveTogether)
{
    KXDWordPairArray pairs;
    pairs.addPair(1, 2);
    pairs.addPair(3, 4);
    ASSERT_TRUE(pairs.insertPair(1, 5, 6));
    EXPECT_EQ(contents(pairs.array), (std::vector<DWORD>{1, 2, 5, 6, 3, 4}));
    pairs.removeAt(0);
    EXPECT_EQ(contents(pairs.array), (std::vector<DWORD>{5, 6, 3, 4}));
    ASSERT_TRUE(pairs.insertPair(10, 7, 8));
    EXPECT_EQ(contents(pairs.array), (std::vector<DWORD>{5, 6, 3, 4, 7, 8}));
    EXPECT_EQ(pairs.getNPairs(), 3u);

    DWORD first = 0, second = 0;
    pairs.setNthPair(1, 30, 40);
    pairs.getNthPair(1, first, second);
    EXPECT_EQ(first, 30u);
    EXPECT_EQ(second, 40u);
    EXPECT_TRUE(kxtest::throws<CInvalidArgException>([&] { pairs.getNthPair(3, first, second); }));
}

TEST(PairArray, AFailedInsertionLeavesNoHalfPair)
{
    KXDWordPairArray pairs;
    kxtest::forEachFailingAllocation(
        [&] {
            pairs.removeAll();
            pairs.array.freeExtra();
            for (DWORD i = 0; i < 12; ++i)
                if (!pairs.insertPair(0, i, ~i))
                    return;
        },
        [&](bool) {
            ASSERT_EQ(pairs.array.size() % 2, 0u);
            for (unsigned long i = 0; i < pairs.getNPairs(); ++i) {
                DWORD first = 0, second = 0;
                pairs.getNthPair(static_cast<int>(i), first, second);
                EXPECT_EQ(second, ~first);
            }
        });
}

TEST(DateArray, HoldsSignedValuesAndChecksItsIndices)
{
    KXDateArray dates;
    ASSERT_TRUE(dates.setSize(3));
    dates.setAt(1, -2451545);
    EXPECT_EQ(dates.size(), 3);
    EXPECT_EQ(dates[1], -2451545);
    EXPECT_EQ(dates.getData()[1], -2451545);
    EXPECT_TRUE(kxtest::throws<CInvalidArgException>([&] { dates.getAt(3); }));
}

TEST(BitArray, PacksBitsLowestFirst)
{
    KXBitArray bits;
    ASSERT_TRUE(bits.setSize(10));
    int bytes = 0;
    BYTE* data = nullptr;
    bits.getData(&bytes, &data);
    EXPECT_EQ(bytes, 2);
    bits.setAt(9, TRUE);
    bits.setAt(0, TRUE);
    EXPECT_EQ(data[1], 0x02);
    EXPECT_EQ(data[0], 0x01);
    EXPECT_EQ(bits[9], 1);
    bits.setAt(9, FALSE);
    EXPECT_EQ(bits.getAt(9), 0);
    EXPECT_TRUE(kxtest::throws<CInvalidArgException>([&] { bits.getAt(16); }));

    const BYTE three[] = {0xFF, 0x00, 0x81};
    ASSERT_TRUE(bits.setData(3, three));
    EXPECT_EQ(bits.size(), 10);
    bits.getData(&bytes, &data);
    EXPECT_EQ(bytes, 3);

    KXBitArray copy;
    ASSERT_TRUE(copy.set(bits));
    EXPECT_EQ(copy.size(), 10);
    EXPECT_EQ(copy.getAt(7), 1);
    bits.removeAll();
    bits.getData(&bytes, &data);
    EXPECT_EQ(bits.size(), 0);
    EXPECT_EQ(bytes, 0);
}

TEST(BitArray, ShiftBehavesAsAMemoryMove)
{
    struct Case
    {
        int from, to, count;
        std::vector<int> expected;
    };
    const std::vector<int> start{1, 0, 0, 1, 0, 1, 1, 0, 0};
    for (const Case& c : {Case{0, 1, 8, {1, 1, 0, 0, 1, 0, 1, 1, 0}}, Case{1, 0, 8, {0, 0, 1, 0, 1, 1, 0, 0, 0}},
                          Case{3, 3, 4, start}, Case{5, 0, 3, {1, 1, 0, 1, 0, 1, 1, 0, 0}}}) {
        KXBitArray bits;
        bits.setSize(static_cast<int>(start.size()));
        for (size_t i = 0; i < start.size(); ++i)
            bits.setAt(static_cast<int>(i), start[i]);
        ASSERT_TRUE(bits.shiftData(c.from, c.to, c.count));
        std::vector<int> result;
        for (int i = 0; i < bits.size(); ++i)
            result.push_back(bits[i]);
        EXPECT_EQ(result, c.expected) << c.from << " to " << c.to;
    }
}
