// Ordered collections.
#pragma once

#include <kxlib/kxobject.h>

namespace KXLib300 {

/// A growable array of object pointers, which may be null. It owns its storage, not the objects: only deleteAt,
/// deleteAll and detach delete them. When memory runs out `add` returns FALSE; the other operations that grow the
/// array throw the memory exception. Either way the array stays as it was.
class KXLIB_API KXObArray : public KXObject
{
    DECLARE_SERIAL(KXObArray)

    /// A growth step of 0 grows by an eighth of the size, 4 to 1024 elements.
    explicit KXObArray(int initialSize = 0, int growBy = 0);
    /// Copies share the objects.
    KXObArray(const KXObArray& other);
    KXObArray& operator=(const KXObArray& other);
    ~KXObArray() override;

    unsigned long size() const { return m_nSize; }
    /// These do not check the index.
    CObject* operator[](int index) const { return m_pData[index]; }
    CObject*& operator[](int index) { return m_pData[index]; }
    void setAt(CObject* object, int index) { m_pData[index] = object; }
    CObject* const* begin() const { return m_pData; }
    CObject* const* end() const { return m_pData + m_nSize; }

    /// New slots are null. A growth step of -1 keeps the present one.
    KXBool setSize(int size, int growBy = -1);
    void freeExtra();

    KXBool add(CObject* object);
    /// Inserts before `index`; -1, or an index beyond the last element, appends.
    KXBool insert(CObject* object, int index);
    KXBool addAt(CObject* object, int index) { return insert(object, index); }
    KXBool setAtGrow(CObject* object, int index);

    /// By identity; -1 when absent.
    int indexOf(const CObject* object) const;
    void removeAt(int index);
    void remove(CObject* object) { detach(object, FALSE); }
    void removeAll() { setSize(0); }
    void detach(CObject* object, KXBool deleteIt);
    /// A null slot stays.
    void deleteAt(int index);
    /// Deletes from the last object to the first.
    void deleteAll();

protected:
    CObject** m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;

private:
    void reallocate(int capacity);
};

/// An array of KXObjects, searchable by isEqual.
class KXLIB_API KXObjectArray : public KXObArray
{
    DECLARE_SERIAL(KXObjectArray)

    using KXObArray::KXObArray;

    /// The first equal element; null when there is none.
    KXObject* findMember(const KXObject* object) const;
    KXBool hasMember(const KXObject* object) const { return findMember(object) != nullptr; }
};

/// A KXObjectArray whose elements are all of one class, which has KXObject as its first base.
template <class Element>
class KXTypedObjectArray : public KXObjectArray
{
public:
    using KXObjectArray::KXObjectArray;

    Element* operator[](int index) const { return static_cast<Element*>(m_pData[index]); }
    Element*& operator[](int index) { return reinterpret_cast<Element*&>(m_pData[index]); }
    Element* const* begin() const { return reinterpret_cast<Element* const*>(m_pData); }
    Element* const* end() const { return begin() + m_nSize; }
    Element* findMember(const Element* object) const { return static_cast<Element*>(KXObjectArray::findMember(object)); }
};

class KXLIB_API KXObjectList : public KXTypedObjectArray<KXObject>
{
    DECLARE_SERIAL(KXObjectList)

    using KXTypedObjectArray::KXTypedObjectArray;
};

} // namespace KXLib300
