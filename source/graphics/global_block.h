// Scoped access to movable global memory.
#pragma once

#include <windows.h>

#include <cstddef>

namespace KXLib300 {

/// Locks a global block for its lifetime; `data` is null when the handle is null or the lock fails.
class LockedBlock
{
public:
    explicit LockedBlock(void* handle) : m_handle(handle), m_data(handle ? GlobalLock(handle) : nullptr) {}
    ~LockedBlock()
    {
        if (m_data) {
            const DWORD error = GetLastError();
            GlobalUnlock(m_handle);
            SetLastError(error);
        }
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    explicit operator bool() const { return m_data != nullptr; }
    unsigned char* data() const { return static_cast<unsigned char*>(m_data); }
    template <class T>
    T* as() const
    {
        return static_cast<T*>(m_data);
    }
    std::size_t size() const { return m_data ? GlobalSize(m_handle) : 0; }

private:
    void* m_handle;
    void* m_data;
};

/// Owns a global block until released.
class OwnedBlock
{
public:
    OwnedBlock(UINT flags, std::size_t size) : m_handle(size ? GlobalAlloc(flags, size) : nullptr) {}
    ~OwnedBlock()
    {
        if (m_handle)
            GlobalFree(m_handle);
    }
    OwnedBlock(const OwnedBlock&) = delete;
    OwnedBlock& operator=(const OwnedBlock&) = delete;

    HGLOBAL get() const { return m_handle; }
    HGLOBAL release()
    {
        HGLOBAL handle = m_handle;
        m_handle = nullptr;
        return handle;
    }

private:
    HGLOBAL m_handle;
};

} // namespace KXLib300
