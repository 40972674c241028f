// Arrays of object pointers.
#include <kxlib/ordcltn.h>

#include "support/faults.h"
#include "support/host.h"

#include <vector>

using namespace KXLib300;

namespace {

/// Counts its deletions, and is equal to another of the same value.
class Item : public KXObject
{
public:
    explicit Item(int value = 0, int* deletions = nullptr) : m_value(value), m_deletions(deletions) {}
    ~Item() override
    {
        if (m_deletions)
            ++*m_deletions;
    }

    KXBool isEqual(const KXObject* other) const override
    {
        ++comparisons;
        const auto* item = dynamic_cast<const Item*>(other);
        return item && item->m_value == m_value;
    }

    int m_value;
    mutable int comparisons = 0;

private:
    int* m_deletions;
};

/// Exposes the capacity.
class Probe : public KXObArray
{
public:
    using KXObArray::KXObArray;
    int capacity() const { return m_nMaxSize; }
};

std::vector<CObject*> elementsOf(const KXObArray& array)
{
    return {array.begin(), array.end()};
}

} // namespace

TEST(ObjectArray, GrowsByTheAutomaticStepOrTheGivenOne)
{
    Probe array;
    EXPECT_EQ(array.capacity(), 0);
    EXPECT_EQ(array.begin(), nullptr);
    std::vector<int> capacities;
    Item item;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(array.add(&item));
        if (capacities.empty() || capacities.back() != array.capacity())
            capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41}));

    array.setSize(0);
    EXPECT_EQ(array.capacity(), 0);
    EXPECT_EQ(array.begin(), nullptr);

    // removeAll keeps the step given before.
    Probe stepped(0, 100);
    stepped.add(&item);
    stepped.add(&item);
    stepped.removeAll();
    stepped.add(&item);
    stepped.add(&item);
    EXPECT_EQ(stepped.capacity(), 101);
}

TEST(ObjectArray, InsertAppendsForMinusOneAndIndicesPastTheEnd)
{
    Item a, b, c, d, e;
    KXObArray array;
    ASSERT_TRUE(array.insert(&a, 0));
    ASSERT_TRUE(array.insert(&b, -1));
    ASSERT_TRUE(array.insert(&c, 2));
    ASSERT_TRUE(array.insert(&d, 8));
    ASSERT_TRUE(array.insert(&e, 1));
    EXPECT_EQ(elementsOf(array), (std::vector<CObject*>{&a, &e, &b, &c, &d}));

    array.removeAt(1);
    EXPECT_EQ(elementsOf(array), (std::vector<CObject*>{&a, &b, &c, &d}));
    EXPECT_EQ(array.indexOf(&c), 2);
    EXPECT_EQ(array.indexOf(&e), -1);
}

TEST(ObjectArray, SetAtGrowFillsTheGapWithNulls)
{
    Item item;
    KXObArray array;
    EXPECT_FALSE(array.setAtGrow(&item, -1));
    ASSERT_TRUE(array.setAtGrow(&item, 10));
    ASSERT_EQ(array.size(), 11u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(array[i], nullptr);
    EXPECT_EQ(array[10], &item);
}

TEST(ObjectArray, DeletingSkipsNullSlotsAndDeletesEachObjectOnce)
{
    int deletions = 0;
    KXObArray array;
    array.add(new Item(1, &deletions));
    array.add(nullptr);
    array.add(new Item(2, &deletions));

    array.deleteAt(1);
    EXPECT_EQ(array.size(), 3u);
    array.deleteAt(0);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(array.size(), 2u);

    array.add(new Item(3, &deletions));
    array.deleteAll();
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(array.size(), 0u);
}

TEST(ObjectArray, DetachRemovesOrDeletesOnlyWhatIsThere)
{
    int deletions = 0;
    Item kept(0, &deletions);
    auto* doomed = new Item(1, &deletions);
    Item stranger;
    KXObArray array;
    array.add(&kept);
    array.add(doomed);

    array.detach(&stranger, TRUE);
    EXPECT_EQ(array.size(), 2u);
    array.remove(&kept);
    array.detach(doomed, TRUE);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(deletions, 1);
}

TEST(ObjectArray, FindMemberAsksEachElementInTurnUntilOneIsEqual)
{
    Item one(1), two(2), twoAgain(2), three(3);
    KXObjectArray array;
    for (Item* item : {&one, &two, &twoAgain, &three})
        array.add(item);
    const Item wanted(2);
    EXPECT_EQ(array.findMember(&wanted), &two);
    EXPECT_EQ(one.comparisons + two.comparisons + twoAgain.comparisons + three.comparisons, 2);
    const Item absent(9);
    EXPECT_EQ(array.findMember(&absent), nullptr);
    EXPECT_FALSE(array.hasMember(&absent));
}

TEST(ObjectArray, CopiesShareTheObjectsAndSelfAssignmentKeepsThem)
{
    Item a, b;
    KXObjectArray array;
    array.add(&a);
    array.add(&b);
    KXObjectArray copy(array);
    EXPECT_EQ(elementsOf(copy), elementsOf(array));
    const KXObjectArray& alias = copy;
    copy = alias;
    EXPECT_EQ(elementsOf(copy), elementsOf(array));
    KXObjectArray shorter;
    shorter.add(&b);
    copy = shorter;
    EXPECT_EQ(elementsOf(copy), std::vector<CObject*>{&b});
}

TEST(ObjectArray, AFailedAllocationLeavesTheArrayAsItWas)
{
    Item item;
    KXObArray array;
    unsigned long added = 0;
    kxtest::forEachFailingAllocation(
        [&] {
            array.removeAll();
            for (added = 0; added < 6; ++added)
                if (!array.add(&item))
                    return;
        },
        [&](bool failed) {
            EXPECT_EQ(array.size(), added);
            EXPECT_EQ(failed, added < 6);
            for (CObject* element : array)
                EXPECT_EQ(element, &item);
        });
}
