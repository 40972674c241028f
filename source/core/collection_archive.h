// The archive forms of the counted collections: a 32-bit count, then each element. They are written for any archive
// with the typed archive's calls (store, load, storeObject, loadObject), each of which returns a status.
//
// A count comes from the file, so it never sizes anything: one above INT_MAX is refused, and the collection grows
// as the elements arrive. After a failed load the elements read so far stay, and the caller owns the objects.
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
            delete key;
            return status;
        }
        if (map.add(key, value))
            return KXRNoError;
        delete key;
        delete value;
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
        delete value;
        return outOfMemory();
    });
}

} // namespace KXLib300::archive_form
