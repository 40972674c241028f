// Hash maps.
#include <kxlib/kxarch.h>
#include <kxlib/kxmap.h>

#include "core/collection_archive.h"
#include "core/failure.h"
#include "core/kxassert.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace KXLib300 {

namespace {

/// Copies the entries of a framework map through `add`, after emptying the target with `clear`. Assigning a map to
/// itself changes nothing.
template <class Source, class Clear, class Add>
void assignEntries(bool self, const Source& source, Clear clear, Add add)
{
    // Clearing would empty the source as well when both are the same map.
    if (self)
        return;
    clear();
    for (const auto& [key, value] : source)
        add(key, value);
}

// The values are copied out so that a visitor that changes the map cannot disturb the walk. A
// value held by two keys appears twice.
template <class Map>
std::vector<void*> valuesOf(const Map& map)
{
    std::vector<void*> values;
    values.reserve(map.GetCount());
    for (const auto& entry : map)
        values.push_back(entry.second);
    return values;
}

} // namespace

// Pointer to pointer.

KXMapPtrToPtr::KXMapPtrToPtr(int) {}

KXMapPtrToPtr::KXMapPtrToPtr(const KXMapPtrToPtr& other) : HeldMap(other)
{
    *this = other;
}

// The pointers are copied, not what they point to. Afterwards both maps hold the same values, so
// deleteAt or deleteAll may free a value through one of them only. The target's former values are
// dropped without being freed.
KXMapPtrToPtr& KXMapPtrToPtr::operator=(const KXMapPtrToPtr& other)
{
    assignEntries(
        &other == this, other.m_map, [&] { removeAll(); }, [&](void* key, void* value) { m_map.SetAt(key, value); });
    return *this;
}

// Storing under an existing key replaces the value and does not free the old one.
KXBool KXMapPtrToPtr::add(void* key, void* value)
{
    return afx::succeeds([&] { m_map.SetAt(key, value); });
}

// The value goes to std::free, so it must come from malloc or its kin, not from new. A missing key
// changes nothing.
void KXMapPtrToPtr::deleteAt(void* key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return;
    m_map.RemoveKey(key);
    std::free(value);
}

void KXMapPtrToPtr::removeAll()
{
    m_map.RemoveAll();
}

// Frees one value per entry, so no value may be filed under two keys.
void KXMapPtrToPtr::deleteAll()
{
    for (void* value : valuesOf(m_map))
        std::free(value);
    removeAll();
}

// Only the value is deleted, not the key object. The cast from void* cannot adjust for a base
// class offset, so values must have been stored as KXObject pointers.
void KXMapObToOb::deleteAt(KXObject* key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return;
    m_map.RemoveKey(key);
    delete static_cast<KXObject*>(value);
}

// The entries stay in the map until the loop is done, so a destructor must not follow them.
void KXMapObToOb::deleteAll()
{
    for (void* value : valuesOf(m_map))
        delete static_cast<KXObject*>(value);
    removeAll();
}

KXReturn KXMapObToOb::serialize(KXArchive& archive)
{
    return archive_form::serializeObjectMap(archive, *this);
}

// Pointer to word.

KXMapPtrToWord::KXMapPtrToWord(int) {}

KXMapPtrToWord::KXMapPtrToWord(const KXMapPtrToWord& other) : HeldMap(other)
{
    *this = other;
}

KXMapPtrToWord& KXMapPtrToWord::operator=(const KXMapPtrToWord& other)
{
    assignEntries(
        &other == this, other.m_map, [&] { removeAll(); }, [&](void* key, WORD value) { m_map.SetAt(key, value); });
    return *this;
}

KXBool KXMapPtrToWord::add(void* key, WORD value)
{
    return afx::succeeds([&] { m_map.SetAt(key, value); });
}

void KXMapPtrToWord::removeAll()
{
    m_map.RemoveAll();
}

// String to string.

KXMapStringToString::KXMapStringToString(int) {}

KXMapStringToString::KXMapStringToString(const KXMapStringToString& other) : HeldMap(other)
{
    *this = other;
}

KXMapStringToString& KXMapStringToString::operator=(const KXMapStringToString& other)
{
    assignEntries(
        &other == this, other.m_map, [&] { removeAll(); },
        [&](const CString& key, const CString& value) {
            // The operator has no result to report a failed add, so it throws; the target then
            // keeps the entries copied so far.
            if (!add(key, value))
                AfxThrowMemoryException();
        });
    return *this;
}

void KXMapStringToString::forEach(KXMapVisitor visit, void* datum)
{
    for (POSITION position = m_map.GetStartPosition(); position;) {
        CString key;
        CString value;
        m_map.GetNextAssoc(position, key, value);
        // GetNextAssoc gives copies. The lookup by key yields the stored string, so the visitor
        // can change the value in place; the key exists, so nothing is added.
        CString& stored = m_map[key];
        visit(&stored, datum);
    }
}

KXBool KXMapStringToString::add(const KXString& key, const KXString& value)
{
    return afx::succeeds([&] { m_map.SetAt(key, value); });
}

void KXMapStringToString::setAt(const KXString& key, const KXString& value)
{
    m_map.SetAt(key, value);
}

void KXMapStringToString::removeAt(const wchar_t* key)
{
    m_map.RemoveKey(key);
}

void KXMapStringToString::removeAll()
{
    m_map.RemoveAll();
}

void KXMapStringToString::deleteAt(const wchar_t* key)
{
    CString value;
    if (m_map.Lookup(key, value))
        removeAt(key);
}

void KXMapStringToString::deleteAll()
{
    removeAll();
}

// String to pointer.

KXMapStringToPtr::KXMapStringToPtr(int) {}

KXMapStringToPtr::KXMapStringToPtr(const KXMapStringToPtr& other) : HeldMap(other)
{
    *this = other;
}

KXMapStringToPtr& KXMapStringToPtr::operator=(const KXMapStringToPtr& other)
{
    assignEntries(
        &other == this, other.m_map, [&] { removeAll(); },
        [&](const CString& key, void* value) {
            if (!add(key, value))
                AfxThrowMemoryException();
        });
    return *this;
}

// Hands over the stored pointers themselves, not their addresses as the string and number maps do.
// The visitor may add or remove entries: the walk uses a copy, which still includes values removed
// meanwhile.
void KXMapStringToPtr::forEach(KXMapVisitor visit, void* datum)
{
    for (void* value : valuesOf(m_map))
        visit(value, datum);
}

KXBool KXMapStringToPtr::add(const KXString& key, void* value)
{
    return afx::succeeds([&] { m_map.SetAt(key, value); });
}

void KXMapStringToPtr::setAt(const KXString& key, void* value)
{
    m_map.SetAt(key, value);
}

void KXMapStringToPtr::removeAt(const wchar_t* key)
{
    m_map.RemoveKey(key);
}

void KXMapStringToPtr::removeAll()
{
    m_map.RemoveAll();
}

void KXMapStringToPtr::deleteAt(const wchar_t* key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return;
    removeAt(key);
    std::free(value);
}

void KXMapStringToPtr::deleteAll()
{
    for (void* value : valuesOf(m_map))
        std::free(value);
    removeAll();
}

// On a missing key, value is left as it was.
KXBool KXMapStringToOb::lookup(const wchar_t* key, KXObject*& value) const
{
    void* found = nullptr;
    if (!m_map.Lookup(key, found))
        return FALSE;
    value = static_cast<KXObject*>(found);
    return TRUE;
}

void KXMapStringToOb::getNextAssoc(POSITION& position, CString& key, KXObject*& value) const
{
    void* found = nullptr;
    m_map.GetNextAssoc(position, key, found);
    value = static_cast<KXObject*>(found);
}

void KXMapStringToOb::deleteAt(const wchar_t* key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return;
    removeAt(key);
    delete static_cast<KXObject*>(value);
}

void KXMapStringToOb::deleteAll()
{
    for (void* value : valuesOf(m_map))
        delete static_cast<KXObject*>(value);
    removeAll();
}

KXReturn KXMapStringToOb::serialize(KXArchive& archive)
{
    return archive_form::serializeStringObjectMap(archive, *this);
}

// String to number.

KXMapStringToWord::KXMapStringToWord(int) {}

KXMapStringToWord::KXMapStringToWord(const KXMapStringToWord& other) : HeldMap(other)
{
    *this = other;
}

KXMapStringToWord& KXMapStringToWord::operator=(const KXMapStringToWord& other)
{
    assignEntries(
        &other == this, other.m_map, [&] { removeAll(); },
        [&](const CString& key, long value) {
            if (!add(key, value))
                AfxThrowMemoryException();
        });
    return *this;
}

void KXMapStringToWord::forEach(KXMapVisitor visit, void* datum)
{
    for (POSITION position = m_map.GetStartPosition(); position;) {
        CString key;
        long value = 0;
        m_map.GetNextAssoc(position, key, value);
        // The address of the stored number, so the visitor can change it in place.
        visit(&m_map[key], datum);
    }
}

KXBool KXMapStringToWord::add(const KXString& key, long value)
{
    return afx::succeeds([&] { m_map.SetAt(key, value); });
}

void KXMapStringToWord::setAt(const KXString& key, long value)
{
    m_map.SetAt(key, value);
}

void KXMapStringToWord::removeAt(const wchar_t* key)
{
    m_map.RemoveKey(key);
}

void KXMapStringToWord::removeAll()
{
    m_map.RemoveAll();
}

void KXMapStringToWord::deleteAt(const wchar_t* key)
{
    long value = 0;
    if (m_map.Lookup(key, value))
        removeAt(key);
}

void KXMapStringToWord::deleteAll()
{
    removeAll();
}

// Word to pointer.

KXMapWordToPtr::KXMapWordToPtr(int) {}

KXMapWordToPtr::KXMapWordToPtr(const KXMapWordToPtr& other) : HeldMap(other)
{
    *this = other;
}

KXMapWordToPtr& KXMapWordToPtr::operator=(const KXMapWordToPtr& other)
{
    assignEntries(
        &other == this, other.m_map, [&] { removeAll(); }, [&](WORD key, void* value) { m_map.SetAt(key, value); });
    return *this;
}

KXBool KXMapWordToPtr::add(WORD key, void* value)
{
    return afx::succeeds([&] { m_map.SetAt(key, value); });
}

void KXMapWordToPtr::deleteAt(WORD key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return;
    m_map.RemoveKey(key);
    std::free(value);
}

void KXMapWordToPtr::deleteAll()
{
    for (void* value : valuesOf(m_map))
        std::free(value);
    removeAll();
}

KXBool KXMapWordToOb::lookup(WORD key, KXObject*& value) const
{
    void* found = nullptr;
    if (!m_map.Lookup(key, found))
        return FALSE;
    value = static_cast<KXObject*>(found);
    return TRUE;
}

void KXMapWordToOb::getNextAssoc(POSITION& position, WORD& key, KXObject*& value) const
{
    void* found = nullptr;
    m_map.GetNextAssoc(position, key, found);
    value = static_cast<KXObject*>(found);
}

// The entry is removed before the delete, so the object's destructor no longer finds it under this
// key.
void KXMapWordToOb::deleteAt(WORD key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return;
    m_map.RemoveKey(key);
    delete static_cast<KXObject*>(value);
}

void KXMapWordToOb::deleteAll()
{
    for (void* value : valuesOf(m_map))
        delete static_cast<KXObject*>(value);
    removeAll();
}

// The index map.

namespace {

/// How many entries of all index maps hold each object, so that an object filed under several keys, or shared with
/// a copy of its map, is deleted once, and only when the last entry holding it goes.
class Holdings
{
public:
    void take(void* object)
    {
        // Null is not counted, here or in release, so an entry holding null never leads to a
        // delete.
        if (!object)
            return;
        const std::lock_guard lock(m_mutex);
        ++m_counts[object];
    }

    /// Whether that was the last entry holding the object. One that is not counted came in past the index map's own
    /// operations (through a qualified call of the plain map's), so its entry is the only one.
    bool release(void* object)
    {
        if (!object)
            return false;
        const std::lock_guard lock(m_mutex);
        const auto found = m_counts.find(object);
        if (found == m_counts.end())
            return true;
        // An object under two keys has count 2: the first release leaves 1 and returns false, the
        // second reaches 0 and returns true.
        if (--found->second != 0)
            return false;
        m_counts.erase(found);
        return true;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<void*, long> m_counts;
};

/// Never destroyed, so that an index map that static destructors delete late still finds it.
Holdings& holdings()
{
    static Holdings* const shared = new Holdings;
    return *shared;
}

} // namespace

KXIndexMapStringToOb::KXIndexMapStringToOb(CompareFunction compare, int blockSize)
    : KXMapStringToOb(blockSize), m_compare(compare)
{}

// The copy starts without a compare function and takes over the hash entries, not the sorted
// order. It needs setCompareFunc before the add that takes a KXObject can sort anything into its
// list.
KXIndexMapStringToOb::KXIndexMapStringToOb(const KXIndexMapStringToOb& other) : KXMapStringToOb(10), m_compare(nullptr)
{
    *this = other;
}

KXIndexMapStringToOb& KXIndexMapStringToOb::operator=(const KXIndexMapStringToOb& other)
{
    KXMapStringToPtr::operator=(other);
    return *this;
}

// The map owns its objects: those whose last entry is here are deleted with it, so call removeAll
// first to keep them. The call belongs in this destructor, because from a base class destructor it
// would no longer reach this class's deleteAll.
KXIndexMapStringToOb::~KXIndexMapStringToOb()
{
    deleteAll();
}

KXIndexMapStringToOb::CompareFunction KXIndexMapStringToOb::setCompareFunc(CompareFunction compare)
{
    return std::exchange(m_compare, compare);
}

void KXIndexMapStringToOb::forget(void* value, bool deleteIt)
{
    // release stands first so that the count drops even when nothing is to be deleted; the object
    // is then left to the caller.
    if (holdings().release(value) && deleteIt)
        delete static_cast<KXObject*>(value);
}

KXBool KXIndexMapStringToOb::add(const KXString& key, void* value)
{
    return afx::succeeds([&] { setAt(key, value); });
}

void KXIndexMapStringToOb::setAt(const KXString& key, void* value)
{
    void* previous = nullptr;
    const bool replacing = m_map.Lookup(key, previous);
    // Counted before the old value is forgotten: storing the same object again takes its count
    // from 1 to 2 and back to 1, never through 0.
    holdings().take(value);
    try {
        m_map.SetAt(key, value);
    } catch (CException*) {
        holdings().release(value);
        throw;
    }
    if (!replacing)
        return;
    // The list must not keep an object that the key no longer holds: once forgotten, its owner may delete it.
    if (previous != value)
        unfile(key);
    forget(previous, false);
}

// m_positions maps a key to its node in m_sorted, so the node is removed without searching the
// list. A key that was never sorted in has no node and is passed over.
void KXIndexMapStringToOb::unfile(const wchar_t* key)
{
    void* node = nullptr;
    if (!m_positions.lookup(key, node))
        return;
    m_positions.removeAt(key);
    m_sorted.RemoveAt(static_cast<POSITION>(node));
}

void KXIndexMapStringToOb::removeAt(const wchar_t* key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return;
    // A key that only the hash map knows goes too, so that no entry is left to a deleted object.
    unfile(key);
    m_map.RemoveKey(key);
    forget(value, false);
}

void KXIndexMapStringToOb::removeAll()
{
    // Taken before the map is emptied, as the counts still have to be lowered value by value.
    const std::vector<void*> values = valuesOf(m_map);
    m_map.RemoveAll();
    m_sorted.RemoveAll();
    m_positions.removeAll();
    for (void* value : values)
        forget(value, false);
}

void KXIndexMapStringToOb::deleteAt(const wchar_t* key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return;
    unfile(key);
    m_map.RemoveKey(key);
    forget(value, true);
}

void KXIndexMapStringToOb::deleteAll()
{
    const std::vector<void*> values = valuesOf(m_map);
    // All three containers are emptied before the first destructor runs, so one that comes back to
    // this map finds no pointer to a deleted object. A value filed under two keys is in values
    // twice, which matches its count of 2 and deletes it once.
    m_map.RemoveAll();
    m_sorted.RemoveAll();
    m_positions.removeAll();
    for (void* value : values)
        forget(value, true);
}

KXBool KXIndexMapStringToOb::add(const wchar_t* key, KXObject* object)
{
    // The conversions choose the overload that fills the hash map. Its entry stays even when a
    // later step returns FALSE, so FALSE does not mean that the key is absent.
    if (!add(KXString(key), static_cast<void*>(object)))
        return FALSE;
    if (!KX_VERIFY(m_compare))
        return FALSE;
    POSITION before = nullptr;
    for (POSITION position = m_sorted.GetHeadPosition(); position;) {
        const POSITION at = position;
        CObject* filed = m_sorted.GetNext(position);
        // An object is listed once. After add("a", x), add("b", x) files x under b as well, with
        // count 2, but returns FALSE and leaves the list as it is.
        if (filed == object)
            return FALSE;
        // The first node that compares true marks the place, but the loop goes on to look for the
        // object in the rest. If m_compare tells whether its first argument is larger, 25 added to
        // 10, 20, 30 goes before 30, and a second 20 goes after the first.
        if (!before && m_compare(filed, object))
            before = at;
    }
    return afx::succeeds([&] {
        const POSITION node = before ? m_sorted.InsertBefore(before, object) : m_sorted.AddTail(object);
        try {
            // A node still recorded for this key goes first: setAt would overwrite its position
            // and leave it in the list with no key leading to it.
            unfile(key);
            m_positions.setAt(key, node);
        } catch (CException*) {
            // For the same reason a node whose position could not be stored is taken out again.
            m_sorted.RemoveAt(node);
            throw;
        }
    });
}

} // namespace KXLib300
