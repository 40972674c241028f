// Growable arrays of values.
#pragma once

#include <kxframe/exception.h>

#include <algorithm>
#include <vector>

/// New elements are value-initialised. A bad index or size throws the invalid-argument exception; running out of
/// memory throws the memory exception and leaves the array as it was. Growth is always geometric.
template <class T, class Argument = const T&>
class CArray : public CObject
{
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_elements.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // An empty array gives -1, so a loop that runs while the index is at most this bound makes no
    // pass.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_elements.empty(); }

    // Shrinking destroys the elements past the new end. `growBy` has no effect on how the storage
    // grows.
    void SetSize(INT_PTR size, [[maybe_unused]] INT_PTR growBy = -1)
    {
        if (size < 0)
            AfxThrowInvalidArgException();
        if (static_cast<size_t>(size) > m_elements.max_size())
            AfxThrowMemoryException();
        m_elements.resize(size);
    }
    void FreeExtra() { m_elements.shrink_to_fit(); }
    // Assigning a fresh vector also gives up the storage, which clear() would keep.
    void RemoveAll() { m_elements = std::vector<T>(); }

    const T& GetAt(INT_PTR index) const { return m_elements[checked(index, 1)]; }
    T& ElementAt(INT_PTR index) { return m_elements[checked(index, 1)]; }
    const T& operator[](INT_PTR index) const { return GetAt(index); }
    T& operator[](INT_PTR index) { return ElementAt(index); }
    const T* GetData() const { return m_elements.data(); }
    T* GetData() { return m_elements.data(); }

    void SetAt(INT_PTR index, Argument value) { ElementAt(index) = value; }
    void SetAtGrow(INT_PTR index, Argument value)
    {
        // `value` may refer to an element of this array, and growing can move the elements, so it
        // is copied before SetSize runs.
        T copy(value);
        // A negative index skips the growth and is refused by ElementAt below.
        if (index >= GetSize())
            SetSize(index + 1);
        ElementAt(index) = std::move(copy);
    }

    /// Returns the new element's index.
    INT_PTR Add(Argument value)
    {
        m_elements.emplace_back(value);
        return GetUpperBound();
    }

    /// An index beyond the end first fills the gap with empty elements.
    void InsertAt(INT_PTR index, Argument value, INT_PTR count = 1)
    {
        if (index < 0 || count < 0)
            AfxThrowInvalidArgException();
        if (static_cast<size_t>(count) > m_elements.max_size() - std::max<size_t>(index, m_elements.size()))
            AfxThrowMemoryException();
        // Copied first for the same reason as in SetAtGrow: `value` may lie in the storage that
        // the next steps replace.
        const T copy(value);
        if (index > GetSize()) {
            // Reserving the final size first means that a failed allocation strikes before the gap
            // is added. With size 3, index 5 and count 2 it reserves 7, SetSize fills places 3 and
            // 4, and the insert fills 5 and 6.
            m_elements.reserve(index + count);
            SetSize(index);
        }
        m_elements.insert(m_elements.begin() + index, count, copy);
    }

    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        const auto first = m_elements.begin() + checked(index, count);
        m_elements.erase(first, first + count);
    }

    // The copy is complete before it replaces the old elements, so a failure while copying leaves
    // this array unchanged.
    void Copy(const CArray& source) { m_elements = std::vector<T>(source.m_elements); }

    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }
    auto begin() { return m_elements.begin(); }
    auto end() { return m_elements.end(); }

private:
    INT_PTR checked(INT_PTR index, INT_PTR count) const
    {
        // Subtracting `count` from the size avoids the overflow that index + count could cause.
        // With 5 elements, count 2 allows indexes 0 to 3, and count 0 also allows 5, the end.
        if (index < 0 || count < 0 || index > GetSize() - count)
            AfxThrowInvalidArgException();
        return index;
    }

    std::vector<T> m_elements;
};

using CByteArray = CArray<BYTE>;
using CWordArray = CArray<WORD>;
using CDWordArray = CArray<DWORD>;
using CUIntArray = CArray<UINT>;
using CPtrArray = CArray<void*>;
using CObArray = CArray<CObject*>;
using CStringArray = CArray<CString>;
