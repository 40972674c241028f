// The archive forms of the counted collections: a 32-bit count, then each element. They are written for any archive
// with the typed archive's calls (store, load, storeObject, loadObject), each of which returns a status.
//
// A count comes from the file, so it never sizes anything: one above INT_MAX is refused, and the collection grows
// as the elements arrive. After a failed load the elements read so far stay, and the caller owns the objects.
//
// An object that was read but cannot be kept is deleted, unless it came as a back-reference to one that the
// collection already holds: a damaged stream may name a kept object again, and deleting that would leave the
// collection pointing at freed memory.
#pragma once

#include <kxlib/kxmap.h>
#include <kxlib/ordcltn.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <climits>

namespace KXLib300::archive_form {

/// Reads the count and calls `loadOne` that many times, stopping at its first failure.
template <class Archive, class LoadOne>
KXReturn loadCounted(Archive& archive, LoadOne loadOne)
{
    unsigned long count = 0;
    KX_RETURN_IF_FAILED(archive.load(count));
    if (count > static_cast<unsigned long>(INT_MAX))
        return recordFailure(KXRBadFormat);
    for (unsigned long i = 0; i < count; ++i)
        KX_RETURN_IF_FAILED(loadOne());
    return KXRNoError;
}

/// An element that was read but cannot be kept.
inline KXReturn outOfMemory()
{
    return recordFailure(KXRMemoryFull);
}

/// Whether `map` holds `object` as a key or a value.
inline bool holds(const KXMapObToOb& map, const void* object)
{
    for (POSITION position = map.getStartPosition(); position;) {
        void* key = nullptr;
        void* value = nullptr;
        map.getNextAssoc(position, key, value);
        if (key == object || value == object)
            return true;
    }
    return false;
}

/// Whether `map` holds `object` as a value.
inline bool holds(const KXMapStringToOb& map, const void* object)
{
    for (POSITION position = map.getStartPosition(); position;) {
        CString key;
        KXObject* value = nullptr;
        map.getNextAssoc(position, key, value);
        if (value == object)
            return true;
    }
    return false;
}

template <class Archive>
KXReturn serializeObjects(Archive& archive, KXObArray& array)
{
    if (archive.IsStoring()) {
        KX_RETURN_IF_FAILED(archive.store(array.size()));
        for (const CObject* element : array)
            KX_RETURN_IF_FAILED(archive.storeObject(element));
        return KXRNoError;
    }
    KX_ASSERT(array.size() == 0);
    return loadCounted(archive, [&]() -> KXReturn {
        CObject* element = nullptr;
        KX_RETURN_IF_FAILED(archive.loadObject(element));
        if (array.add(element))
            return KXRNoError;
        if (array.indexOf(element) < 0)
            delete element;
        return outOfMemory();
    });
}

/// The string, word, 32-bit and byte arrays.
template <class Archive, class Array>
KXReturn serializeValues(Archive& archive, Array& array)
{
    if (archive.IsStoring()) {
        KX_RETURN_IF_FAILED(archive.store(array.size()));
        for (unsigned long i = 0; i < array.size(); ++i)
            KX_RETURN_IF_FAILED(archive.store(array[static_cast<int>(i)]));
        return KXRNoError;
    }
    KX_ASSERT(array.size() == 0);
    return loadCounted(archive, [&]() -> KXReturn {
        std::remove_cvref_t<decltype(array[0])> value{};
        KX_RETURN_IF_FAILED(archive.load(value));
        return array.add(value) ? KXRNoError : outOfMemory();
    });
}

/// KXMapObToOb: each key object, then its value object.
template <class Archive>
KXReturn serializeObjectMap(Archive& archive, KXMapObToOb& map)
{
    if (archive.IsStoring()) {
        KX_RETURN_IF_FAILED(archive.store(static_cast<unsigned long>(map.getCount())));
        for (POSITION position = map.getStartPosition(); position;) {
            void* key = nullptr;
            void* value = nullptr;
            map.getNextAssoc(position, key, value);
            KX_RETURN_IF_FAILED(archive.storeObject(static_cast<CObject*>(key)));
            KX_RETURN_IF_FAILED(archive.storeObject(static_cast<CObject*>(value)));
        }
        return KXRNoError;
    }
    KX_ASSERT(map.getCount() == 0);
    return loadCounted(archive, [&]() -> KXReturn {
        CObject* key = nullptr;
        CObject* value = nullptr;
        KX_RETURN_IF_FAILED(archive.loadObject(key));
        if (const KXReturn status = archive.loadObject(value); status != KXRNoError) {
            if (!holds(map, key))
                delete key;
            return status;
        }
        if (map.add(key, value))
            return KXRNoError;
        // The value may be the key itself, read again.
        if (value != key && !holds(map, value))
            delete value;
        if (!holds(map, key))
            delete key;
        return outOfMemory();
    });
}

/// KXMapStringToOb: each key as a string, then its value object; loaded pairs go in through the virtual add.
template <class Archive>
KXReturn serializeStringObjectMap(Archive& archive, KXMapStringToOb& map)
{
    if (archive.IsStoring()) {
        KX_RETURN_IF_FAILED(archive.store(map.size()));
        for (POSITION position = map.getStartPosition(); position;) {
            CString key;
            KXObject* value = nullptr;
            map.getNextAssoc(position, key, value);
            KX_RETURN_IF_FAILED(archive.store(key));
            KX_RETURN_IF_FAILED(archive.storeObject(value));
        }
        return KXRNoError;
    }
    KX_ASSERT(map.size() == 0);
    return loadCounted(archive, [&]() -> KXReturn {
        CString key;
        CObject* value = nullptr;
        KX_RETURN_IF_FAILED(archive.load(key));
        KX_RETURN_IF_FAILED(archive.loadObject(value));
        if (map.add(KXString(key), value))
            return KXRNoError;
        if (!holds(map, value))
            delete value;
        return outOfMemory();
    });
}

} // namespace KXLib300::archive_form
