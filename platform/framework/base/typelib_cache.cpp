// The process's type-library caches.
#include "framework_module.h"

#include <kxframe/typelib_cache.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Keeps, for each library GUID, one cache holding a type library for a single locale and the type
// infos found in it. AfxGetTypeLibCache finds or makes the cache; Cache must store a library
// before CacheTypeInfo accepts anything. Lookups miss when the locale differs, and the Unlock that
// brings the count to zero empties the cache. The byte order used for the map has no meaning
// beyond being consistent.
struct GuidLess
{
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

} // namespace

void CTypeLibCache::Unlock()
{
    if (m_locks == 0)
        return;
    // With two locks held, the first call only counts 2 down to 1; the second reaches 0 and drops
    // the contents.
    if (--m_locks == 0) {
        m_infos.clear();
        m_library.Reset();
        m_locale = 0;
    }
}

BOOL CTypeLibCache::Lookup(LCID locale, ITypeLib** library) const
{
    if (!library || !m_library || m_locale != locale)
        return FALSE;
    m_library.CopyTo(library);
    return TRUE;
}

void CTypeLibCache::Cache(LCID locale, ITypeLib* library)
{
    // The stored infos came from the previous library and must not be found under the new one.
    m_infos.clear();
    m_library = library;
    m_locale = locale;
}

BOOL CTypeLibCache::LookupTypeInfo(LCID locale, REFGUID guid, ITypeInfo** info) const
{
    if (!info || !m_library || m_locale != locale)
        return FALSE;
    for (const auto& [id, each] : m_infos)
        if (IsEqualGUID(id, guid)) {
            each.CopyTo(info);
            return TRUE;
        }
    return FALSE;
}

void CTypeLibCache::CacheTypeInfo(LCID locale, REFGUID guid, ITypeInfo* info)
{
    // An info for another locale, or one arriving after the cache was emptied, is dropped
    // silently.
    if (!m_library || m_locale != locale)
        return;
    for (auto& [id, each] : m_infos)
        if (IsEqualGUID(id, guid)) {
            // A GUID already present has its entry replaced, so the list never holds duplicates.
            each = info;
            return;
        }
    m_infos.emplace_back(guid, info);
}

CTypeLibCache* AfxGetTypeLibCache(const GUID* libraryId)
{
    // Never destroyed: modules may unlock their caches while the process ends.
    static auto* caches = new std::map<GUID, std::unique_ptr<CTypeLibCache>, GuidLess>;
    static std::mutex lock;
    if (!libraryId)
        return nullptr;
    // The mutex covers finding and creating the entry; entries are never removed, so the returned
    // pointer stays valid.
    const std::lock_guard guard(lock);
    auto& cache = (*caches)[*libraryId];
    if (!cache)
        cache = std::make_unique<CTypeLibCache>();
    return cache.get();
}
