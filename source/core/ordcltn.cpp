// Arrays of object pointers and of plain values.
#include <kxlib/kxarch.h>
#include <kxlib/ordcltn.h>

#include "core/collection_archive.h"
#include "core/failure.h"
#include "core/kxassert.h"

#include <mirtel.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace KXLib300 {

// Implements growable arrays of object pointers, the serialization entry points of the string and
// number arrays, and an array that keeps pairs of DWORDs side by side in one flat array. KXObArray
// holds a buffer, a used size and a capacity; every insertion goes through setSize, which calls
// reallocate when the buffer is missing or too small. The remove methods only forget a pointer,
// while the delete methods also destroy what it points to, so the caller decides who owns the
// objects. Growth, freeExtra and setSize(0) can replace the buffer, which invalidates iterators
// and references into it.
IMPLEMENT_SERIAL(KXObArray, KXObject, 1)
IMPLEMENT_SERIAL(KXObjectArray, KXObArray, 1)
IMPLEMENT_SERIAL(KXObjectList, KXObjectArray, 1)

namespace {

/// The automatic growth step: an eighth of the size, 4 to 1024 elements.
int automaticStep(int size)
{
    // The division alone gives 0 below 8 elements, hence the lower bound. A size of 10 gives 4,
    // 100 gives 12, and 20000 is held at 1024.
    return std::clamp(size / 8, 4, 1024);
}

} // namespace

KXObArray::KXObArray(int initialSize, int growBy)
{
    setSize(initialSize, growBy);
}

KXObArray::KXObArray(const KXObArray& other) : KXObject()
{
    *this = other;
}

// Copies the pointers, not the objects: afterwards both arrays refer to the same objects, so
// calling deleteAll on both would destroy them twice. The growth step of the target is kept.
KXObArray& KXObArray::operator=(const KXObArray& other)
{
    if (&other == this || !setSize(other.m_nSize))
        return *this;
    std::copy(other.begin(), other.end(), m_pData);
    return *this;
}

KXObArray::~KXObArray()
{
    // Frees the pointer buffer alone; the objects live on unless deleteAll was called before.
    delete[] m_pData;
}

// Needs a capacity of at least m_nSize, since all used entries are copied over. The spare slots
// become null, and m_nSize is left for the caller to change.
void KXObArray::reallocate(int capacity)
{
    // Allocated before any member changes, so a throwing new leaves the array as it was.
    CObject** data = new CObject*[capacity];
    std::copy(m_pData, m_pData + m_nSize, data);
    std::fill(data + m_nSize, data + capacity, nullptr);
    delete[] std::exchange(m_pData, data);
    m_nMaxSize = capacity;
}

KXBool KXObArray::setSize(int size, int growBy)
{
    if (!KX_VERIFY(size >= 0))
        return FALSE;
    // -1 keeps the present step; 0 selects the automatic one.
    if (growBy != -1)
        m_nGrowBy = growBy;
    if (size == 0) {
        delete[] std::exchange(m_pData, nullptr);
        m_nSize = m_nMaxSize = 0;
        return TRUE;
    }
    if (!m_pData) {
        // The first buffer is exactly as large as asked, without slack.
        reallocate(size);
    } else if (size <= m_nMaxSize) {
        // Slots past the end may still hold pointers from an earlier, larger size, so they are
        // cleared when the array grows back over them. When it shrinks, min yields size and the
        // range is empty.
        std::fill(m_pData + std::min(m_nSize, size), m_pData + size, nullptr);
    } else {
        const int step = m_nGrowBy != 0 ? m_nGrowBy : automaticStep(m_nSize);
        // Growing a full array of 100 to 101 with the automatic step gives max(101, 112) = 112
        // slots, so the next 11 appends need no new buffer.
        reallocate(std::max(size, m_nMaxSize + step));
    }
    m_nSize = size;
    return TRUE;
}

void KXObArray::freeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0) {
        // setSize(0) drops the buffer altogether, where reallocate(0) would keep a zero-length
        // one.
        setSize(0);
        return;
    }
    reallocate(m_nSize);
}

KXBool KXObArray::add(CObject* object)
{
    return afx::succeeds([&] { insert(object, -1); });
}

KXBool KXObArray::insert(CObject* object, int index)
{
    KX_ASSERT(index >= -1);
    // Both -1 and an index past the end mean append.
    if (index < 0 || index >= m_nSize)
        index = m_nSize;
    if (!setSize(m_nSize + 1))
        return FALSE;
    // m_nSize already counts the new slot. Inserting at 1 into {a, b, c} moves b and c to slots 2
    // and 3; the ranges overlap, so the copy runs from the back.
    std::copy_backward(m_pData + index, m_pData + m_nSize - 1, m_pData + m_nSize);
    m_pData[index] = object;
    return TRUE;
}

KXBool KXObArray::setAtGrow(CObject* object, int index)
{
    if (index < 0)
        return FALSE;
    // Setting index 5 in an array of 2 makes the size 6 and leaves entries 2 to 4 null. An
    // existing entry is overwritten without being deleted.
    if (index >= m_nSize && !setSize(index + 1))
        return FALSE;
    m_pData[index] = object;
    return TRUE;
}

int KXObArray::indexOf(const CObject* object) const
{
    const auto found = std::find(begin(), end(), object);
    return found == end() ? -1 : static_cast<int>(found - begin());
}

void KXObArray::removeAt(int index)
{
    if (!KX_VERIFY(index >= 0 && index < m_nSize))
        return;
    std::copy(m_pData + index + 1, m_pData + m_nSize, m_pData + index);
    m_pData[--m_nSize] = nullptr;
}

void KXObArray::detach(CObject* object, KXBool deleteIt)
{
    const int index = indexOf(object);
    if (index == -1)
        return;
    if (deleteIt)
        deleteAt(index);
    else
        removeAt(index);
}

void KXObArray::deleteAt(int index)
{
    CObject* object = m_pData[index];
    // A null entry stays in place, so the call then shifts no indexes.
    if (!object)
        return;
    // Removed before the delete, so the array holds no dangling pointer while the destructor runs.
    removeAt(index);
    delete object;
}

void KXObArray::deleteAll()
{
    // Each slot is nulled before its object dies, for the same reason as in deleteAt.
    for (int i = m_nSize; i-- > 0;)
        delete std::exchange(m_pData[i], nullptr);
    setSize(0);
}

KXReturn KXObArray::serialize(KXArchive& archive)
{
    return archive_form::serializeObjects(archive, *this);
}

// The value arrays: a 32-bit count, then the values.

KXReturn KXStringArray::serialize(KXArchive& archive)
{
    return archive_form::serializeValues(archive, *this);
}

KXReturn KXWordArray::serialize(KXArchive& archive)
{
    return archive_form::serializeValues(archive, *this);
}

KXReturn KXDWordArray::serialize(KXArchive& archive)
{
    return archive_form::serializeValues(archive, *this);
}

KXReturn KXByteArray::serialize(KXArchive& archive)
{
    return archive_form::serializeValues(archive, *this);
}

KXObject* KXObjectArray::findMember(const KXObject* object) const
{
    // The element's own isEqual decides, and null entries are skipped. The casts rely on every
    // entry being a KXObject, which the CObject* slots do not enforce.
    for (CObject* element : *this)
        if (element && static_cast<KXObject*>(element)->isEqual(object))
            return static_cast<KXObject*>(element);
    return nullptr;
}

int KXStringArray::indexOf(const wchar_t* text, KXBool caseSensitive) const
{
    const auto& array = elements();
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        const CString& element = array[i];
        const bool same = caseSensitive ? element.Compare(text) == 0
                                        : KXString(element).CompareNoCase(text, MirtelGetCompareLocale()) == 0;
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

void KXStringArray::detach(const wchar_t* text)
{
    if (const int index = indexOf(text, TRUE); index != -1)
        removeAt(index);
}

void KXPtrArray::detach(void* pointer, KXBool deleteIt)
{
    const int index = indexOf(pointer);
    if (index == -1)
        return;
    removeAt(index);
    // The memory must come from the malloc family, not from new; the same holds for deleteAt and
    // deleteAll.
    if (deleteIt)
        std::free(pointer);
}

void KXPtrArray::deleteAt(int index)
{
    void* pointer = elements()[index];
    if (!pointer)
        return;
    removeAt(index);
    std::free(pointer);
}

void KXPtrArray::deleteAll()
{
    auto& array = elements();
    for (INT_PTR i = array.GetSize(); i-- > 0;)
        std::free(std::exchange(array[i], nullptr));
    removeAll();
}

void KXDWordPairArray::getNthPair(int index, DWORD& first, DWORD& second) const
{
    // Pair n occupies elements 2n and 2n + 1, so the second of the two must exist.
    KX_ASSERT(index >= 0 && 2 * index + 1 < static_cast<int>(array.size()));
    first = array[2 * index];
    second = array[2 * index + 1];
}

void KXDWordPairArray::setNthPair(int index, DWORD first, DWORD second)
{
    KX_ASSERT(index >= 0 && 2 * index + 1 < static_cast<int>(array.size()));
    array.setAt(first, 2 * index);
    array.setAt(second, 2 * index + 1);
}

KXBool KXDWordPairArray::insertPair(int index, DWORD first, DWORD second)
{
    const int elements = static_cast<int>(array.size());
    // With 6 elements, index 1 maps to element 2, while index 3 or a negative one maps to 6, which
    // appends.
    const int at = index < 0 || 2 * index >= elements ? elements : 2 * index;
    if (!array.insert(first, at))
        return FALSE;
    if (array.insert(second, at + 1))
        return TRUE;
    // A lone first value would shift every later pair by one element.
    array.removeAt(at);
    return FALSE;
}

void KXDWordPairArray::removeAt(int index)
{
    // The second value goes first. Removing the first would shift the second into its place, and
    // the other removal would then hit the next pair.
    array.removeAt(2 * index + 1);
    array.removeAt(2 * index);
}

} // namespace KXLib300
