// The collections against the standard containers: a string-keyed map and the sorted array.
#include "bench.h"

#include <kxlib/kxmap.h>
#include <kxlib/sortcltn.h>

#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace KXLib300;

constexpr int kMapEntries = 1000000;
constexpr int kSortedObjects = 500000;

const std::vector<CString>& mapKeys()
{
    static const std::vector<CString> keys = [] {
        std::vector<CString> made;
        made.reserve(kMapEntries);
        for (int i = 0; i < kMapEntries; ++i)
            made.push_back(CString::Formatted(L"field.%d", i * 7919));
        return made;
    }();
    return keys;
}

const std::vector<std::wstring>& standardKeys()
{
    static const std::vector<std::wstring> keys = [] {
        std::vector<std::wstring> made;
        made.reserve(kMapEntries);
        for (const CString& key : mapKeys())
            made.emplace_back(key.View());
        return made;
    }();
    return keys;
}

void mapString(benchmark::State& state)
{
    const std::vector<CString>& keys = mapKeys();
    for (auto _ : state) {
        KXMapStringToPtr map;
        for (int i = 0; i < kMapEntries; ++i)
            map.add(keys[i], reinterpret_cast<void*>(static_cast<INT_PTR>(i)));
        INT_PTR sum = 0;
        for (const CString& key : keys) {
            void* value = nullptr;
            map.lookup(key, value);
            sum += reinterpret_cast<INT_PTR>(value);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void mapStringBaseline(benchmark::State& state)
{
    const std::vector<std::wstring>& keys = standardKeys();
    for (auto _ : state) {
        std::unordered_map<std::wstring, void*> map;
        for (int i = 0; i < kMapEntries; ++i)
            map[keys[i]] = reinterpret_cast<void*>(static_cast<INT_PTR>(i));
        INT_PTR sum = 0;
        for (const std::wstring& key : keys) {
            const auto found = map.find(key);
            sum += found == map.end() ? 0 : reinterpret_cast<INT_PTR>(found->second);
        }
        benchmark::DoNotOptimize(sum);
    }
}

class Record : public KXSortableObject
{
public:
    explicit Record(unsigned long key) : m_key(key) {}

    KXBool isLessThan(const KXSortableObject* other) const override
    {
        return m_key < static_cast<const Record*>(other)->m_key;
    }
    unsigned long getKey() const override { return m_key; }

private:
    unsigned long m_key;
};

/// The same objects for both, in one random order.
const std::vector<Record*>& records()
{
    static const std::vector<Record*> made = [] {
        std::mt19937 random(500000);
        std::vector<Record*> all;
        all.reserve(kSortedObjects);
        for (int i = 0; i < kSortedObjects; ++i)
            all.push_back(new Record(std::uniform_int_distribution<unsigned long>(0, 0xFFFFFFFF)(random)));
        return all;
    }();
    return made;
}

void sortedInsert(benchmark::State& state)
{
    const std::vector<Record*>& objects = records();
    for (auto _ : state) {
        KXSortedObArray array;
        for (Record* object : objects)
            array.add(object);
        benchmark::DoNotOptimize(array.size());
    }
}

struct SortsBefore
{
    bool operator()(const KXSortableObject* a, const KXSortableObject* b) const { return a->isLessThan(b); }
};

void sortedInsertBaseline(benchmark::State& state)
{
    const std::vector<Record*>& objects = records();
    for (auto _ : state) {
        std::multiset<KXSortableObject*, SortsBefore> set;
        for (Record* object : objects)
            set.insert(object);
        benchmark::DoNotOptimize(set.size());
    }
}

const kxbench::Row mapStringRow("map-string", 1.25, mapString, mapStringBaseline);
const kxbench::Row sortedInsertRow("sorted-insert", 2.0, sortedInsert, sortedInsertBaseline);

} // namespace
