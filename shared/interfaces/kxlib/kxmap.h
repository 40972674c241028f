// Hash maps keyed by pointer, string (compared exactly) or 16-bit word.
//
// A map owns its entries, not what the values point to: only deleteAt and deleteAll release the values (and an index
// map, which deletes its objects when it goes). `add` gives FALSE when memory runs out; setAt, assignment and copying
// throw the framework's memory exception then. Not locked: callers serialise access.
#pragma once

#include <kxframe/list.h>
#include <kxframe/map.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// Called by forEach with a value (the stored pointer, or the address of a stored string or number) and the datum.
/// Its result is ignored: every entry is visited.
using KXMapVisitor = KXBool (*)(void* value, void* datum);

namespace detail {

/// The framework map inside, and the lookups and walks that every map shares.
template <class Map, class Key, class KeyArgument, class Value>
class HeldMap : public CObject
{
public:
    /// The true count, which size() of the pointer maps cuts to 16 bits.
    unsigned long getCount() const { return static_cast<unsigned long>(m_map.GetCount()); }
    KXBool lookup(KeyArgument key, Value& value) const { return m_map.Lookup(key, value); }
    /// Null when the map is empty.
    POSITION getStartPosition() const { return m_map.GetStartPosition(); }
    /// Gives one entry and moves on; the position is null after the last.
    void getNextAssoc(POSITION& position, Key& key, Value& value) const { m_map.GetNextAssoc(position, key, value); }

protected:
    HeldMap() = default;
    HeldMap(const HeldMap&) : CObject() {}

    Map m_map;
};

} // namespace detail

/// Pointer keys and pointer values. deleteAt and deleteAll free the values as memory from malloc.
class KXLIB_API KXMapPtrToPtr : public detail::HeldMap<CMapPtrToPtr, void*, void*, void*>
{
public:
    explicit KXMapPtrToPtr(int blockSize = 10);
    KXMapPtrToPtr(const KXMapPtrToPtr& other);
    KXMapPtrToPtr& operator=(const KXMapPtrToPtr& other);
    ~KXMapPtrToPtr() override = default;

    /// Counts modulo 65536, as the 16-bit interface always has.
    unsigned short size() const { return static_cast<unsigned short>(m_map.GetCount()); }
    KXBool add(void* key, void* value);
    void removeAt(void* key) { m_map.RemoveKey(key); }
    /// Releases the value's memory, as from malloc.
    void deleteAt(void* key);

    virtual void removeAll();
    virtual void deleteAll();
};

/// Keys and values are objects; deleting deletes only the values.
class KXLIB_API KXMapObToOb : public KXMapPtrToPtr
{
public:
    using KXMapPtrToPtr::KXMapPtrToPtr;

    void deleteAt(KXObject* key);
    void deleteAll() override;

    /// The 32-bit count, then each key object and value object. A failed load keeps the pairs read so far.
    KXReturn serialize(KXArchive& archive);
};

/// Pointer keys and 16-bit values; there is nothing to delete, only to remove.
class KXLIB_API KXMapPtrToWord : public detail::HeldMap<CMapPtrToWord, void*, void*, WORD>
{
public:
    explicit KXMapPtrToWord(int blockSize = 10);
    KXMapPtrToWord(const KXMapPtrToWord& other);
    KXMapPtrToWord& operator=(const KXMapPtrToWord& other);
    ~KXMapPtrToWord() override = default;

    unsigned short size() const { return static_cast<unsigned short>(m_map.GetCount()); }
    KXBool add(void* key, WORD value);
    void setAt(void* key, WORD value) { m_map.SetAt(key, value); }
    void removeAt(void* key) { m_map.RemoveKey(key); }

    virtual void removeAll();
};

/// String keys and string values, which the map holds by value: deleteAt and deleteAll only remove.
class KXLIB_API KXMapStringToString : public detail::HeldMap<CMapStringToString, CString, const wchar_t*, CString>
{
public:
    explicit KXMapStringToString(int blockSize = 10);
    KXMapStringToString(const KXMapStringToString& other);
    KXMapStringToString& operator=(const KXMapStringToString& other);
    ~KXMapStringToString() override = default;

    unsigned long size() const { return static_cast<unsigned long>(m_map.GetCount()); }
    /// The visitor gets the address of each value, a CString.
    void forEach(KXMapVisitor visit, void* datum);

    virtual KXBool add(const KXString& key, const KXString& value);
    virtual void setAt(const KXString& key, const KXString& value);
    virtual void removeAt(const wchar_t* key);
    virtual void removeAll();
    virtual void deleteAt(const wchar_t* key);
    virtual void deleteAll();
};

/// String keys and pointer values. deleteAt and deleteAll free the values as memory from malloc.
class KXLIB_API KXMapStringToPtr : public detail::HeldMap<CMapStringToPtr, CString, const wchar_t*, void*>
{
public:
    explicit KXMapStringToPtr(int blockSize = 10);
    KXMapStringToPtr(const KXMapStringToPtr& other);
    KXMapStringToPtr& operator=(const KXMapStringToPtr& other);
    ~KXMapStringToPtr() override = default;

    unsigned long size() const { return static_cast<unsigned long>(m_map.GetCount()); }
    /// The visitor gets each stored pointer.
    void forEach(KXMapVisitor visit, void* datum);

    virtual KXBool add(const KXString& key, void* value);
    virtual void setAt(const KXString& key, void* value);
    virtual void removeAt(const wchar_t* key);
    virtual void removeAll();
    /// Releases the value's memory, as from malloc.
    virtual void deleteAt(const wchar_t* key);
    virtual void deleteAll();
};

/// String keys and object values. deleteAt and deleteAll delete the objects.
class KXLIB_API KXMapStringToOb : public KXMapStringToPtr
{
public:
    using KXMapStringToPtr::KXMapStringToPtr;

    KXBool lookup(const wchar_t* key, KXObject*& value) const;
    void getNextAssoc(POSITION& position, CString& key, KXObject*& value) const;

    /// Deletes the value object.
    void deleteAt(const wchar_t* key) override;
    void deleteAll() override;

    /// The 32-bit count, then each key as a string and each value object. A failed load keeps the pairs read so far.
    KXReturn serialize(KXArchive& archive);
};

/// String keys and values held by value, 32-bit despite the name: deleteAt and deleteAll only remove.
class KXLIB_API KXMapStringToWord
    : public detail::HeldMap<CMap<CString, const wchar_t*, long, long>, CString, const wchar_t*, long>
{
public:
    explicit KXMapStringToWord(int blockSize = 10);
    KXMapStringToWord(const KXMapStringToWord& other);
    KXMapStringToWord& operator=(const KXMapStringToWord& other);
    ~KXMapStringToWord() override = default;

    unsigned long size() const { return static_cast<unsigned long>(m_map.GetCount()); }
    /// The visitor gets the address of each value, a long.
    void forEach(KXMapVisitor visit, void* datum);

    virtual KXBool add(const KXString& key, long value);
    virtual void setAt(const KXString& key, long value);
    virtual void removeAt(const wchar_t* key);
    virtual void removeAll();
    virtual void deleteAt(const wchar_t* key);
    virtual void deleteAll();
};

/// 16-bit keys and pointer values.
class KXLIB_API KXMapWordToPtr : public detail::HeldMap<CMapWordToPtr, WORD, WORD, void*>
{
public:
    explicit KXMapWordToPtr(int blockSize = 10);
    KXMapWordToPtr(const KXMapWordToPtr& other);
    KXMapWordToPtr& operator=(const KXMapWordToPtr& other);
    ~KXMapWordToPtr() override = default;

    unsigned long size() const { return static_cast<unsigned long>(m_map.GetCount()); }
    KXBool add(WORD key, void* value);
    void setAt(WORD key, void* value) { m_map.SetAt(key, value); }
    /// TRUE when the key was there.
    KXBool removeAt(WORD key) { return m_map.RemoveKey(key); }
    void removeAll() { m_map.RemoveAll(); }

    /// Releases the value's memory, as from malloc.
    virtual void deleteAt(WORD key);
    virtual void deleteAll();
};

/// 16-bit keys and object values. deleteAt and deleteAll delete the objects.
class KXLIB_API KXMapWordToOb : public KXMapWordToPtr
{
public:
    using KXMapWordToPtr::KXMapWordToPtr;

    KXBool lookup(WORD key, KXObject*& value) const;
    void getNextAssoc(POSITION& position, WORD& key, KXObject*& value) const;
    void setAt(WORD key, KXObject*& value) { KXMapWordToPtr::setAt(key, value); }

    void deleteAt(WORD key) override;
    void deleteAll() override;
};

/// A string-keyed object map that also keeps its objects in a list sorted by a compare function. It owns its objects:
/// each is deleted once, when the last entry of any index map that holds it is deleted or the map goes, so copies and
/// objects filed under several keys are safe. Objects whose last entry is only removed are the caller's again.
class KXLIB_API KXIndexMapStringToOb : public KXMapStringToOb
{
public:
    /// TRUE when `b` comes before `a`.
    using CompareFunction = KXBool (*)(CObject* a, CObject* b);

    explicit KXIndexMapStringToOb(CompareFunction compare = nullptr, int blockSize = 10);
    KXIndexMapStringToOb(const KXIndexMapStringToOb& other);
    KXIndexMapStringToOb& operator=(const KXIndexMapStringToOb& other);
    ~KXIndexMapStringToOb() override;

    /// Entries present are not sorted again. Returns the previous function.
    CompareFunction setCompareFunc(CompareFunction compare);
    const CObList& getSortedMap() const { return m_sorted; }

    /// These change the hash map alone; only the add below files an object in the sorted list. A key that takes
    /// another object drops the old object's list entry, as the old object is no longer the map's.
    KXBool add(const KXString& key, void* value) override;
    void setAt(const KXString& key, void* value) override;

    void removeAt(const wchar_t* key) override;
    void removeAll() override;
    void deleteAt(const wchar_t* key) override;
    void deleteAll() override;
    /// Files the object under the key, after the objects that compare equal to it; an object filed under the key
    /// before leaves the list. FALSE without a compare function or when the object is in the list already; the hash
    /// map holds the pair either way.
    virtual KXBool add(const wchar_t* key, KXObject* object);

private:
    void unfile(const wchar_t* key);
    void forget(void* value, bool deleteIt);

    CObList m_sorted{10};
    KXMapStringToPtr m_positions{10};
    CompareFunction m_compare;
};

} // namespace KXLib300
