// The value arrays, lists and maps against the standard containers, in seeded runs.
#include <kxframe/array.h>
#include <kxframe/list.h>
#include <kxframe/map.h>

#include "support/faults.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <list>
#include <map>
#include <random>
#include <vector>

namespace {

// Each container is driven beside a standard one by the same random edits, and both are compared
// after every step or at the end of the run. The generators have fixed seeds, so a failing run
// repeats with the same library. The remaining tests cover refused arguments, removal during a
// walk and allocations that fail in the middle of a growth. Framework exceptions arrive here as
// pointers, so every handler passes what it caught to afx::CaughtException and then asks for its
// runtime class.
template <class Action>
bool throwsInvalidArgument(Action&& action)
{
    try {
        action();
        return false;
    } catch (CException* thrown) {
        return afx::CaughtException(thrown)->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    }
}

TEST(Array, EditsMatchAVector)
{
    std::mt19937 random(11);
    // Both bounds are inclusive, so number(0, 5) can pick six different branches.
    const auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    CArray<int> array;
    std::vector<int> expected;
    for (int step = 0; step < 3000; ++step) {
        // Taken before the edit, so the branches below work with the old size. That is also the
        // index at which Add must place its element.
        const int size = static_cast<int>(expected.size());
        const int value = number(0, 999);
        switch (number(0, 5)) {
        case 0:
            EXPECT_EQ(array.Add(value), size);
            expected.push_back(value);
            break;
        case 1: {
            // The index may lie up to three past the end. With size 4, index 6 and count 2, the
            // gap at 4 and 5 is filled with zeros, the values land at 6 and 7, and the size
            // becomes 8. With count 0 the array must still grow to 6, because the vector is
            // resized before the empty insert.
            const int index = number(0, size + 3);
            const int count = number(0, 3);
            array.InsertAt(index, value, count);
            if (index > size)
                expected.resize(index);
            expected.insert(expected.begin() + index, count, value);
            break;
        }
        case 2:
            if (size > 0) {
                const int index = number(0, size - 1);
                // Bounded by what follows the index, so the range never leaves the array. A count
                // of 0 is drawn too and must remove nothing.
                const int count = number(0, size - index);
                array.RemoveAt(index, count);
                expected.erase(expected.begin() + index, expected.begin() + index + count);
            }
            break;
        case 3: {
            // Writing at or past the end grows the array to index + 1. With size 4 and index 6 the
            // new size is 7, and elements 4 and 5 must read as zero like those the vector adds.
            const int index = number(0, size + 2);
            array.SetAtGrow(index, value);
            if (index >= size)
                expected.resize(index + 1);
            expected[index] = value;
            break;
        }
        case 4: {
            const int newSize = number(0, size + 2);
            array.SetSize(newSize);
            expected.resize(newSize);
            break;
        }
        default:
            // Emptying is rare, one draw in 21 within one branch of six. An empty array skips the
            // second draw through the short circuit.
            if (size > 0 && number(0, 20) == 0) {
                array.RemoveAll();
                expected.clear();
            }
            break;
        }
        // An assertion rather than an expectation, because after the first difference all later
        // steps would start from unequal contents.
        ASSERT_EQ(std::vector<int>(array.begin(), array.end()), expected) << "step " << step;
    }
}

TEST(Array, BadIndicesAndSizesThrowAndChangeNothing)
{
    CStringArray array;
    array.Add(CString(L"one"));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.GetAt(1); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.ElementAt(-1); }));
    // The start is valid, but two elements from index 0 run past the single one present. The call
    // must refuse the range and not cut it short.
    EXPECT_TRUE(throwsInvalidArgument([&] { array.RemoveAt(0, 2); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.SetSize(-1); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.InsertAt(-1, L"x"); }));
    // A positive number, so it passes as a size or an index, but no allocation can hold that many
    // elements. The failure must therefore be reported as lack of memory and not as a bad
    // argument.
    const auto tooMany = std::numeric_limits<INT_PTR>::max() / 2;
    for (const auto& grow : std::vector<std::function<void()>>{
             [&] { array.SetSize(tooMany); },
             [&] { array.InsertAt(0, L"x", tooMany); },
             [&] { array.SetAtGrow(tooMany, L"x"); },
         }) {
        try {
            grow();
            ADD_FAILURE();
        } catch (CException* thrown) {
            EXPECT_TRUE(afx::CaughtException(thrown)->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        }
    }
    // None of the refused calls above may have added, removed or altered an element.
    ASSERT_EQ(array.GetSize(), 1);
    EXPECT_EQ(array[0], L"one");
    // Growth can move the elements to new storage while the argument still refers to the old one,
    // so the value has to be read or copied before the old storage goes.
    array.SetAtGrow(3, array[0]); // an argument that lies in the array itself
    EXPECT_EQ(array[3], L"one");
    EXPECT_TRUE(array[2].IsEmpty());
}

TEST(List, EditsMatchAStandardList)
{
    std::mt19937 random(5);
    const auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    CList<int> list;
    std::list<int> expected;
    for (int step = 0; step < 2000; ++step) {
        // Only 51 different values are drawn, so the list soon holds duplicates and Find often
        // succeeds.
        const int value = number(0, 50);
        switch (number(0, 4)) {
        case 0:
            list.AddHead(value);
            expected.push_front(value);
            break;
        case 1:
            list.AddTail(value);
            expected.push_back(value);
            break;
        case 2:
            if (!expected.empty()) {
                EXPECT_EQ(list.RemoveHead(), expected.front());
                expected.pop_front();
            }
            break;
        case 3:
            if (!expected.empty()) {
                EXPECT_EQ(list.RemoveTail(), expected.back());
                expected.pop_back();
            }
            break;
        default:
            // Both searches take the first match from the head, and only that one is removed.
            // Removing a later duplicate would change the order and fail the comparison below.
            if (POSITION found = list.Find(value)) {
                list.RemoveAt(found);
                expected.erase(std::find(expected.begin(), expected.end(), value));
            } else {
                EXPECT_EQ(std::find(expected.begin(), expected.end(), value), expected.end());
            }
            break;
        }
        ASSERT_EQ(list.GetCount(), static_cast<INT_PTR>(expected.size()));
        // The list is read from both ends, since a wrong backward link would not show in a forward
        // walk. GetNext and GetPrev return the element and move the position, which becomes null
        // after the last one.
        std::vector<int> forward, backward;
        for (POSITION at = list.GetHeadPosition(); at;)
            forward.push_back(list.GetNext(at));
        for (POSITION at = list.GetTailPosition(); at;)
            backward.push_back(list.GetPrev(at));
        ASSERT_EQ(forward, std::vector<int>(expected.begin(), expected.end())) << "step " << step;
        ASSERT_EQ(backward, std::vector<int>(expected.rbegin(), expected.rend()));
    }
}

TEST(List, ReadingFromAnEmptyListThrows)
{
    CStringList list;
    EXPECT_TRUE(throwsInvalidArgument([&] { list.GetHead(); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { list.RemoveTail(); }));
    // A null position is what a finished walk leaves behind, so reading on from it must throw.
    POSITION nowhere = nullptr;
    EXPECT_TRUE(throwsInvalidArgument([&] { list.GetNext(nowhere); }));
}

TEST(Map, EditsMatchAStandardMapWhileTheTableGrows)
{
    std::mt19937 random(3);
    CMapStringToString map;
    std::map<std::wstring, std::wstring> expected;
    for (int step = 0; step < 5000; ++step) {
        // With 1501 possible keys in 5000 steps, keys recur, so SetAt overwrites entries as well
        // as adding them.
        const std::wstring key = L"key" + std::to_wstring(std::uniform_int_distribution<int>(0, 1500)(random));
        const std::wstring value = std::to_wstring(step);
        // Steps 2, 5, 8 and so on remove a key. The result must tell whether it was present, as
        // erase does by returning 1 or 0.
        if (step % 3 == 2) {
            EXPECT_EQ(map.RemoveKey(key.c_str()), expected.erase(key) == 1);
        } else {
            map.SetAt(key.c_str(), value.c_str());
            expected[key] = value;
        }
    }
    ASSERT_EQ(map.GetCount(), static_cast<INT_PTR>(expected.size()));
    // The walk promises no order, so the entries are gathered in a sorted map before they are
    // compared.
    std::map<std::wstring, std::wstring> walked;
    CString key, value;
    for (POSITION at = map.GetStartPosition(); at;) {
        map.GetNextAssoc(at, key, value);
        walked[std::wstring(key.View())] = std::wstring(value.View());
    }
    EXPECT_EQ(walked, expected);
    CString found = L"untouched";
    EXPECT_FALSE(map.Lookup(L"absent", found));
    EXPECT_EQ(found, L"untouched");
}

TEST(Map, EntriesMayBeRemovedWhileWalking)
{
    CMapWordToPtr map;
    // The stored value is key + 1, so key 0 does not store a null pointer.
    for (WORD key = 0; key < 100; ++key)
        map[key] = reinterpret_cast<void*>(static_cast<INT_PTR>(key) + 1);
    int visited = 0;
    WORD key;
    void* value;
    for (POSITION at = map.GetStartPosition(); at; ++visited) {
        // The position already stands on the following entry when this returns, which is why the
        // entry just read can be removed without breaking the walk.
        map.GetNextAssoc(at, key, value);
        map.RemoveKey(key);
        EXPECT_EQ(value, reinterpret_cast<void*>(static_cast<INT_PTR>(key) + 1));
    }
    EXPECT_EQ(visited, 100);
    EXPECT_TRUE(map.IsEmpty());
}

// Each allocation of each growth fails in turn; a failed growth leaves the container as it was.
TEST(Collections, AFailedAllocationLeavesTheContainerAsItWas)
{
    CStringArray array;
    CStringList list;
    CMapStringToString map;
    for (int i = 0; i < 20; ++i) {
        const CString text = CString::Formatted(L"item %d", i);
        array.Add(text);
        list.AddTail(text);
        map.SetAt(text, text);
    }
    // Flattens all three containers into one vector. The map's entries are sorted first because
    // rebuilding the hash table may change their walking order, and that is not a change of
    // contents.
    const auto contents = [&] {
        std::vector<CString> all(array.begin(), array.end());
        for (POSITION at = list.GetHeadPosition(); at;)
            all.push_back(list.GetNext(at));
        std::map<CString, CString> sorted(map.begin(), map.end());
        for (const auto& [key, value] : sorted)
            all.insert(all.end(), {key, value});
        return all;
    };
    const std::vector<CString> before = contents();
    // Each growth, and how to undo it once it went through.
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> growths{
        {[&] { array.SetSize(1000); }, [&] { array.SetSize(20); }},
        {[&] { array.InsertAt(5, L"new", 100); }, [&] { array.RemoveAt(5, 100); }},
        {[&] { array.Add(L"new"); }, [&] { array.RemoveAt(20); }},
        {[&] { list.AddHead(L"new"); }, [&] { list.RemoveHead(); }},
        {[&] { map.SetAt(L"new key", L"new"); }, [&] { map.RemoveKey(L"new key"); }},
        {[&] { map.InitHashTable(5000); }, [] {}},
    };
    for (size_t growth = 0; growth < growths.size(); ++growth) {
        const auto& [grow, undo] = growths[growth];
        int failures = 0;
        // The callback runs after each attempt. A failed one must have left everything as it was,
        // and a successful one is undone so that the next growth starts from the same contents.
        kxtest::forEachFailingAllocation(grow, [&](bool failed) {
            failures += failed;
            if (failed)
                EXPECT_EQ(contents(), before) << growth;
            else
                undo();
        });
        // Without a single failure the growth allocated nothing and the check above would have
        // proved nothing.
        EXPECT_GT(failures, 0) << growth;
        ASSERT_EQ(contents(), before) << growth;
    }
}

} // namespace
