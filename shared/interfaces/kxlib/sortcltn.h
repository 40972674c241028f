// Sorted object arrays, and a quicksort whose comparison is given a context.
#pragma once

#include <kxlib/ordcltn.h>

namespace KXLib300 {

/// The run-time class shared by the sorted runs, with the ownership rules of KXObArray.
class KXLIB_API KXSortedSubArrayBase : public KXObjectArray
{
    DECLARE_DYNAMIC(KXSortedSubArrayBase)

    using KXObjectArray::KXObjectArray;
};

/// One sorted run of a KXSortedObArray. The searches halve the run; one that finds nothing gives null and the index
/// at which the object would be inserted.
class KXLIB_API KXSortedSubArray : public KXSortedSubArrayBase
{
    DECLARE_DYNAMIC(KXSortedSubArray)

    using KXSortedSubArrayBase::KXSortedSubArrayBase;

    KXSortableObject* at(int index) const { return static_cast<KXSortableObject*>(m_pData[index]); }

    /// After every element that the object does not sort before.
    virtual KXBool insertSorted(KXSortableObject* object);
    virtual KXSortableObject* findKey(unsigned long key, int& index) const;
    virtual KXSortableObject* findSorted(const KXSortableObject* object, int& index) const;
    /// A negative index means insertSorted.
    virtual KXBool insertAt(KXSortableObject* object, int index);
};

/// Sortable objects in order, held in runs of at most 5064, so that an insertion or removal moves one run's pointers
/// and a search halves the runs by their first elements, then one run. It owns the runs, not the objects, but for
/// deleteAt and deleteAll. Copies share the objects. Not locked: callers serialise access.
class KXLIB_API KXSortedObArray : public KXObject
{
    DECLARE_DYNAMIC(KXSortedObArray)

    static constexpr unsigned long kRunLimit = 5064;
    static constexpr unsigned long kRunHalf = kRunLimit / 2;

    KXSortedObArray() = default;
    KXSortedObArray(const KXSortedObArray& other);
    KXSortedObArray& operator=(const KXSortedObArray& other);
    ~KXSortedObArray() override;

    unsigned long size() const { return m_nSize; }
    /// Null for an index beyond the last.
    KXSortableObject* operator[](unsigned long index) const;
    /// The index must be below size().
    KXSortableObject*& operator[](unsigned long index);

    /// After the elements that the object does not sort before; with `noDuplicates`, FALSE for an object equal to
    /// one present. FALSE also when memory runs out, which throws the framework's memory exception.
    KXBool add(KXSortableObject* object, KXBool noDuplicates = FALSE);
    /// At global index `index` (beyond the end: appends). FALSE, changing nothing, where the object would break the
    /// order against its neighbours.
    KXBool insert(KXSortableObject* object, unsigned long index);
    void removeAt(unsigned long index);
    /// A null element stays.
    void deleteAt(unsigned long index);
    void removeAll();
    void deleteAll();

    /// TRUE when an equal element exists; the numbers locate it (run and index in the run), or else the place where
    /// `add` would put the object.
    KXBool indexOf(const KXSortableObject* object, unsigned long& arrayIndex, unsigned long& subIndex) const;
    /// The equal element and its global index; null when there is none, `index` then being where `add` would put it.
    KXSortableObject* findMember(const KXSortableObject* object, unsigned long& index) const;
    KXBool hasMember(const KXSortableObject* object) const;

protected:
    KXSortedSubArray** m_pArrayData = nullptr;
    unsigned long m_nArraySize = 0;
    unsigned long m_nSize = 0;
    unsigned long m_nMaxArraySize = 0;

private:
    KXBool mapIndex(unsigned long index, unsigned long& arrayIndex, unsigned long& subIndex) const;
    void setAt(KXSortableObject* object, unsigned long index);
    KXBool setSize(unsigned long runs);
    KXBool splitArray(unsigned long arrayIndex);
    KXBool ensureRun();
    unsigned long elementsBefore(unsigned long arrayIndex) const;
    void dropRun(unsigned long arrayIndex);
};

/// Negative, zero or positive, as `a` sorts before, with or after `b`.
using KXQSortCompare = int (*)(const void* a, const void* b, unsigned long long context);

/// Sorts `count` elements of `width` bytes in place, without recursion; not stable. `context` reaches every call of
/// `compare` unchanged.
KXLIB_API void qsortplus(void* base, unsigned long count, unsigned long width, KXQSortCompare compare,
                         unsigned long long context);

} // namespace KXLib300
