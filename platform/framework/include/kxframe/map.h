// Hash maps walked by POSITION.
#pragma once

#include <kxframe/exception.h>

#include <unordered_map>

namespace afx {

/// Hashes keys, and text keys also from a plain pointer without making a string of it.
template <class Key>
struct KeyHash : std::hash<Key>
{};

template <>
struct KeyHash<CString>
{
    using is_transparent = void;

    // Not noexcept: the standard table then stores each hash, and need not read the text again to grow.
    size_t operator()(const CString& text) const { return std::hash<std::wstring_view>()(text.View()); }
    size_t operator()(const wchar_t* text) const { return std::hash<std::wstring_view>()(text ? text : L""); }
};

} // namespace afx

/// The table grows by itself. While walking it, any entry but the one at the position may be removed; adding entries
/// changes the order. Running out of memory throws the memory exception and leaves the map as it was.
template <class Key, class KeyArgument, class Value, class ValueArgument>
class CMap : public CObject
{
    using Table = std::unordered_map<Key, Value, afx::KeyHash<Key>, std::equal_to<>>;

public:
    explicit CMap([[maybe_unused]] INT_PTR blockSize = 10) {}

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_table.size()); }
    BOOL IsEmpty() const { return m_table.empty(); }
    void InitHashTable(UINT size) { m_table.rehash(size); }

    /// FALSE, with `value` untouched, when the key is absent.
    BOOL Lookup(KeyArgument key, Value& value) const
    {
        const auto found = m_table.find(key);
        if (found == m_table.end())
            return FALSE;
        value = found->second;
        return TRUE;
    }

    /// Adds a value-initialised entry when the key is absent.
    Value& operator[](KeyArgument key) { return m_table[Key(key)]; }
    void SetAt(KeyArgument key, ValueArgument value) { m_table.insert_or_assign(Key(key), Value(value)); }

    BOOL RemoveKey(KeyArgument key)
    {
        const auto found = m_table.find(key);
        if (found == m_table.end())
            return FALSE;
        m_table.erase(found);
        return TRUE;
    }
    void RemoveAll() { m_table.clear(); }

    POSITION GetStartPosition() const { return positionOf(m_table.begin()); }

    /// Gives the entry at `position` and moves the position on.
    void GetNextAssoc(POSITION& position, Key& key, Value& value) const
    {
        if (!position)
            AfxThrowInvalidArgException();
        const auto entry = m_table.find(*reinterpret_cast<const Key*>(position));
        key = entry->first;
        value = entry->second;
        position = positionOf(std::next(entry));
    }

    auto begin() const { return m_table.begin(); }
    auto end() const { return m_table.end(); }

private:
    POSITION positionOf(typename Table::const_iterator entry) const
    {
        return entry == m_table.end() ? nullptr : reinterpret_cast<POSITION>(const_cast<Key*>(&entry->first));
    }

    Table m_table;
};

using CMapPtrToPtr = CMap<void*, void*, void*, void*>;
using CMapPtrToWord = CMap<void*, void*, WORD, WORD>;
using CMapWordToPtr = CMap<WORD, WORD, void*, void*>;
using CMapWordToOb = CMap<WORD, WORD, CObject*, CObject*>;
using CMapStringToPtr = CMap<CString, const wchar_t*, void*, void*>;
using CMapStringToOb = CMap<CString, const wchar_t*, CObject*, CObject*>;
using CMapStringToString = CMap<CString, const wchar_t*, CString, const wchar_t*>;
