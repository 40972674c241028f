// Keeps a module's type library, and the type descriptions taken from it, between automation calls.
#pragma once

#include <kxframe/scoped.h>

#include <vector>

/// Holds the library of one locale at a time. It starts with one lock, the module's, and empties itself when the last
/// lock goes. The look-ups add a reference for the caller. Used from the module's user-interface thread.
class KXFRAME_API CTypeLibCache
{
public:
    void Lock() { ++m_locks; }
    void Unlock();

    BOOL Lookup(LCID locale, ITypeLib** library) const;
    void Cache(LCID locale, ITypeLib* library);
    BOOL LookupTypeInfo(LCID locale, REFGUID guid, ITypeInfo** info) const;
    /// Ignored unless the library of `locale` is cached.
    void CacheTypeInfo(LCID locale, REFGUID guid, ITypeInfo* info);

private:
    long m_locks = 1;
    LCID m_locale = 0;
    afx::ComPtr<ITypeLib> m_library;
    std::vector<std::pair<GUID, afx::ComPtr<ITypeInfo>>> m_infos;
};

/// The process's one cache for the type library with that id.
KXFRAME_API CTypeLibCache* AfxGetTypeLibCache(const GUID* libraryId);
