// Ordered collections: arrays of object pointers and arrays of plain values.
#pragma once

#include <kxframe/array.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>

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
    /// FALSE for a negative index; grows the array with null slots to reach `index`.
    KXBool setAtGrow(CObject* object, int index);

    /// By identity; -1 when absent.
    int indexOf(const CObject* object) const;
    /// Moves the later elements down; the capacity stays.
    void removeAt(int index);
    void remove(CObject* object) { detach(object, FALSE); }
    /// Keeps the growth step.
    void removeAll() { setSize(0); }
    /// Does nothing when the object is absent.
    void detach(CObject* object, KXBool deleteIt);
    /// A null slot stays.
    void deleteAt(int index);
    /// Deletes from the last object to the first.
    void deleteAll();

    /// Stores the 32-bit count and then each object through the class-tagged object protocol, or loads them into
    /// an empty array. After a failed load the objects read so far stay in the array, and the caller deletes them.
    KXReturn serialize(KXArchive& archive) override;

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

    /// The first element, from the front, that is equal to `object`; null when there is none.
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
    Element* findMember(const Element* object) const
    {
        return static_cast<Element*>(KXObjectArray::findMember(object));
    }
};

/// A serialisable array of objects, with the ownership rules of KXObArray.
class KXLIB_API KXObjectList : public KXTypedObjectArray<KXObject>
{
    DECLARE_SERIAL(KXObjectList)

    using KXTypedObjectArray::KXTypedObjectArray;
};

namespace detail {

/// The storage of a value array that holds a framework array.
template <class Array>
class HeldArray : public CObject
{
public:
    HeldArray() = default;
    HeldArray(const HeldArray&) : CObject() {}

protected:
    Array& elements() { return m_array; }
    const Array& elements() const { return m_array; }

private:
    Array m_array;
};

/// The storage of a value array that is a framework array itself.
template <class Array>
class OwnArray : public Array
{
public:
    OwnArray() = default;
    OwnArray(const OwnArray&) : Array() {}

protected:
    Array& elements() { return *this; }
    const Array& elements() const { return *this; }
};

/// What the arrays of plain values share. Only element access and removeAt throw: the framework's invalid-argument
/// exception for a bad index. The others give FALSE instead, and a failed resize leaves the array as it was.
template <class Storage, class Value>
class ValueArray : public Storage
{
public:
    explicit ValueArray(int initialSize = 0, int growBy = 0) { setSize(initialSize, growBy); }
    ValueArray(const ValueArray& other) : Storage(other) { copyFrom(other); }
    ValueArray& operator=(const ValueArray& other)
    {
        if (&other != this)
            copyFrom(other);
        return *this;
    }

    unsigned long size() const { return static_cast<unsigned long>(this->elements().GetSize()); }
    KXBool setSize(int size, int growBy = 0)
    {
        return afx::succeeds([&] { this->elements().SetSize(size, growBy); });
    }
    void freeExtra() { this->elements().FreeExtra(); }

    KXBool add(const Value& value)
    {
        return afx::succeeds([&] { this->elements().Add(value); });
    }
    /// Inserts before `index`; a negative index, or one at or beyond the end, appends.
    KXBool insert(const Value& value, int index)
    {
        if (index < 0 || index >= static_cast<int>(size()))
            return add(value);
        return afx::succeeds([&] { this->elements().InsertAt(index, value); });
    }
    void removeAt(int index) { this->elements().RemoveAt(index); }
    void removeAll() { this->elements().SetSize(0); }

    const Value& operator[](int index) const { return this->elements()[index]; }
    Value& operator[](int index) { return this->elements()[index]; }
    void setAt(const Value& value, int index) { this->elements()[index] = value; }

    /// The first equal element; -1 when there is none.
    int indexOf(const Value& value) const
    {
        const auto& array = this->elements();
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            if (array[i] == value)
                return static_cast<int>(i);
        return -1;
    }
    int findMember(const Value& value) const { return indexOf(value); }
    KXBool hasMember(const Value& value) const { return indexOf(value) != -1; }
    /// Removes the first equal element, if any.
    void detach(const Value& value)
    {
        if (const int index = indexOf(value); index != -1)
            removeAt(index);
    }

private:
    /// On failure the target is left empty or as far as the copy got.
    void copyFrom(const ValueArray& other)
    {
        afx::succeeds([&] { this->elements().Copy(other.elements()); });
    }
};

} // namespace detail

/// Strings, searched exactly or, when asked, without regard to case in the comparison locale.
class KXLIB_API KXStringArray : public detail::ValueArray<detail::HeldArray<CStringArray>, CString>
{
public:
    using ValueArray::ValueArray;

    KXString operator[](int index) const { return elements()[index]; }
    CString& operator[](int index) { return elements()[index]; }
    void setAt(const KXString& value, int index) { elements()[index] = value; }

    /// -1 when there is none.
    int indexOf(const wchar_t* text, KXBool caseSensitive = TRUE) const;
    KXBool hasMember(const wchar_t* text, KXBool caseSensitive = TRUE) const
    {
        return indexOf(text, caseSensitive) != -1;
    }
    int findMember(const wchar_t* text) const { return indexOf(text, TRUE); }
    void detach(const wchar_t* text);

    /// The 32-bit count and the strings; a failed load keeps the strings read so far.
    KXReturn serialize(KXArchive& archive);
};

/// 16-bit values held by value.
class KXLIB_API KXWordArray : public detail::ValueArray<detail::HeldArray<CWordArray>, WORD>
{
public:
    using ValueArray::ValueArray;

    KXReturn serialize(KXArchive& archive);
};

/// 32-bit values held by value.
class KXLIB_API KXDWordArray : public detail::ValueArray<detail::HeldArray<CDWordArray>, DWORD>
{
public:
    using ValueArray::ValueArray;

    KXReturn serialize(KXArchive& archive);
};

/// Also a framework byte array, with all of its operations.
class KXLIB_API KXByteArray : public detail::ValueArray<detail::OwnArray<CByteArray>, BYTE>
{
public:
    using ValueArray::ValueArray;
    using ValueArray::operator[];

    BYTE* getData() { return GetData(); }
    const BYTE* getData() const { return GetData(); }

    KXReturn serialize(KXArchive& archive);
};

/// Untyped pointers. The delete operations release the memory they point to without running any destructor, so
/// they suit only blocks from malloc.
class KXLIB_API KXPtrArray : public detail::ValueArray<detail::HeldArray<CPtrArray>, void*>
{
public:
    using ValueArray::ValueArray;

    void setAt(void*, int) = delete;
    KXBool addAt(void* pointer, int index) { return insert(pointer, index); }
    void remove(void* pointer) { detach(pointer, FALSE); }
    void detach(void* pointer, KXBool deleteIt = FALSE);
    /// Throws for a bad index; a null slot stays.
    void deleteAt(int index);
    /// From the last pointer to the first.
    void deleteAll();
    /// The stored pointer; null when absent.
    void* findMember(void* pointer) const { return indexOf(pointer) == -1 ? nullptr : pointer; }
};

/// Pairs of 32-bit values, held flat: pair i is elements 2i and 2i + 1 of `array`.
class KXLIB_API KXDWordPairArray : public CObject
{
public:
    KXDWordPairArray() = default;
    KXDWordPairArray(const KXDWordPairArray& other) : CObject(), array(other.array) {}
    KXDWordPairArray& operator=(const KXDWordPairArray& other)
    {
        array = other.array;
        return *this;
    }

    unsigned long size() const { return array.size() / 2; }
    unsigned long getNPairs() const { return size(); }
    /// These throw the invalid-argument exception for a pair beyond the last.
    void getNthPair(int index, DWORD& first, DWORD& second) const;
    void setNthPair(int index, DWORD first, DWORD second);
    /// Before pair `index`; a negative index or one at or beyond the end appends. On FALSE nothing was inserted.
    KXBool insertPair(int index, DWORD first, DWORD second);
    KXBool addPair(DWORD first, DWORD second) { return insertPair(-1, first, second); }
    void removeAt(int index);
    KXBool setSize(int pairs, int growBy = 0) { return array.setSize(pairs * 2, growBy); }
    void removeAll() { array.removeAll(); }

    KXDWordArray array;
};

} // namespace KXLib300
