// Automation collections: the one-based enumerator whose position lives in the collection.
#include <kxlib/kxdualobj.h>

#include "automation/sketch_fixture.h"

#include <functional>

using namespace KXLib300;
using afx::ComPtr;
using comtest::SketchServer;

namespace {

/// The values of the items in `variants`, each released; 0 for one that is no item.
std::vector<long> valuesOf(VARIANT* variants, ULONG count)
{
    std::vector<long> values;
    for (ULONG each = 0; each < count; ++each) {
        ComPtr<ISketchItem> item;
        LONG value = 0;
        // A variant of another type, or an object without ISketchItem, leaves value at 0 but still
        // takes its place in the result, so positions match the input.
        if (variants[each].vt == VT_DISPATCH && SUCCEEDED(variants[each].pdispVal->QueryInterface(IID_PPV_ARGS(&item))))
            item->get_Value(&value);
        values.push_back(value);
        // The ComPtr gives back only its own reference; this gives back the variant's and leaves
        // it VT_EMPTY.
        VariantClear(&variants[each]);
    }
    return values;
}

// Failures are thrown because the fatal gtest assertions cannot be used in a function that returns
// a value. The enumerator alone keeps the sketch alive, so callers may pass a temporary pointer.
ComPtr<IEnumVARIANT> itemsOf(const ComPtr<ISketch>& sketch)
{
    ComPtr<ISketchItems> items;
    ComPtr<IEnumVARIANT> enumerator;
    if (FAILED(sketch->get_Items(&items)) || FAILED(items.As(&enumerator)))
        throw std::runtime_error("the sketch has no items");
    return enumerator;
}

// The sketch has three items with the values 1, 2 and 3, so each value read also tells the
// position it came from.
TEST(Collection, TheEnumeratorHandsOutItemsFromOne)
{
    const SketchServer server;
    const ComPtr<IEnumVARIANT> items = itemsOf(server.create());
    VARIANT got[5];
    // A start value that no call here should report, so the 3 below must have been written by
    // Next.
    ULONG fetched = 99;

    // Without a place for the count, a client could not tell how many of two items came. The
    // refusal also leaves the position alone: the next call still gets item 1.
    EXPECT_EQ(items->Next(2, got, nullptr), E_INVALIDARG);
    ASSERT_EQ(items->Next(1, got, nullptr), S_OK) << "one item needs no count";
    EXPECT_EQ(valuesOf(got, 1), std::vector<long>{1});
    ASSERT_EQ(items->Reset(), S_OK);
    // Five asked of three gives S_FALSE, a count of 3 and emptied slots behind the third item.
    ASSERT_EQ(items->Next(5, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(valuesOf(got, 3), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(got[3].vt, VT_EMPTY);
    // The walk is at its end now, which is answered by S_FALSE and a count of 0, not by an error.
    ASSERT_EQ(items->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(got[0].vt, VT_EMPTY);

    struct Case
    {
        ULONG skipped;
        HRESULT skip;
        long next; ///< 0 for none.
    };
    // Skipping 3 of 3 items still succeeds although nothing is left to read; only 5, which goes
    // past the end, gives S_FALSE.
    for (const Case& each : {Case{0, S_OK, 1}, Case{2, S_OK, 3}, Case{3, S_OK, 0}, Case{5, S_FALSE, 0}}) {
        items->Reset();
        EXPECT_EQ(items->Skip(each.skipped), each.skip) << each.skipped;
        items->Next(1, got, &fetched);
        EXPECT_EQ(fetched ? valuesOf(got, 1)[0] : 0, each.next) << each.skipped;
    }
}

TEST(Collection, ClientsShareAPositionAndACloneHasItsOwn)
{
    const SketchServer server;
    const ComPtr<IEnumVARIANT> items = itemsOf(server.create());
    ComPtr<IEnumVARIANT> same;
    ASSERT_EQ(items.As(&same), S_OK);
    VARIANT got[1];
    ULONG fetched = 0;
    // The skip is made through one pointer and read through the other: the position is 2
    // afterwards, so the next item from same is 3.
    items->Skip(2);
    ComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(items->Clone(&clone), S_OK);
    // The clone belongs to a second collection object, which is why it can have a position of its
    // own.
    EXPECT_NE(KXDualObject::FromInterface(clone.Get()), KXDualObject::FromInterface(items.Get()));

    ASSERT_EQ(same->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(valuesOf(got, 1), std::vector<long>{3});
    ASSERT_EQ(clone->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(valuesOf(got, 1), std::vector<long>{1}) << "a clone starts at the beginning";
    EXPECT_EQ(clone->Clone(nullptr), E_POINTER);
}

/// A collection of three whose second item cannot be had.
class Flaky : public KXCollection
{
public:
    // A null clone is one of two ways to fail here; the client sees E_OUTOFMEMORY for it, just as
    // for the exception that Exhausted throws.
    KXCollection* cloneCollection() override { return nullptr; }
    int getCount() override { return 3; }
    // Index 2 is the second item, since indexes start at one. The other indexes share one object
    // that is part of the collection.
    IDispatch* getItem(int index) override { return index == 2 ? nullptr : &m_item; }

private:
    // An item with a fixed count of 1: AddRef and Release never destroy it, and it lives exactly
    // as long as its collection.
    struct Item : IDispatch
    {
        STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        STDMETHODIMP_(ULONG) AddRef() override { return 1; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
        STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
        STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
        {
            return E_NOTIMPL;
        }
    } m_item;
};

/// A collection of three that runs out of memory at its second item and when it is cloned.
class Exhausted : public Flaky
{
public:
    KXCollection* cloneCollection() override { AfxThrowMemoryException(); }
    IDispatch* getItem(int index) override
    {
        // Only the second item throws; the others come from Flaky, so both classes fail at the
        // same point of the walk.
        if (index == 2)
            AfxThrowMemoryException();
        return Flaky::getItem(index);
    }
};

TEST(Collection, AFailedItemStopsTheWalkKeepsWhatCameAndReachesTheClientAsAStatus)
{
    kxtest::host();
    const struct
    {
        const char* fault;
        std::function<KXCollection*()> make;
        HRESULT status;
    } cases[] = {
        {"a missing item", [] { return new Flaky; }, E_UNEXPECTED},
        {"a thrown exception", [] { return new Exhausted; }, E_OUTOFMEMORY},
    };
    for (const auto& c : cases) {
        KXCollection* collection = c.make();
        ComPtr<IEnumVARIANT> items;
        ASSERT_EQ(collection->externalQueryInterface(IID_PPV_ARGS(&items)), S_OK) << c.fault;
        VARIANT got[3];
        ULONG fetched = 0;
        // Three are asked for: item 1 arrives, item 2 fails, so the count is 1, slot 0 keeps its
        // object and slot 1 is empty.
        EXPECT_EQ(items->Next(3, got, &fetched), c.status) << c.fault;
        EXPECT_EQ(fetched, 1u) << c.fault;
        EXPECT_EQ(got[0].vt, VT_DISPATCH) << c.fault;
        EXPECT_EQ(got[1].vt, VT_EMPTY) << c.fault;
        ComPtr<IEnumVARIANT> clone;
        EXPECT_EQ(items->Clone(&clone), E_OUTOFMEMORY) << c.fault;
        EXPECT_EQ(clone, nullptr) << c.fault;
        EXPECT_EQ(KXDualObject::FromInterface(items.Get()), collection)
            << c.fault << ": the enumerator leads back to the collection";
    }
}

} // namespace
