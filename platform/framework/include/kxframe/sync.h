// Synchronisation objects and their scoped lock.
#pragma once

#include <kxframe/object.h>

/// Owns a kernel object that can be waited for. Constructors throw the resource exception when Windows gives none.
/// Closing it, as the object dies, leaves the thread's last error alone.
class KXFRAME_API CSyncObject : public CObject
{
    DECLARE_DYNAMIC(CSyncObject)

    ~CSyncObject() override;

    /// FALSE when the time ran out. An abandoned mutex counts as taken.
    virtual BOOL Lock(DWORD timeout = INFINITE);
    virtual BOOL Unlock() = 0;

    operator HANDLE() const { return m_hObject; }

    HANDLE m_hObject = nullptr;

protected:
    CSyncObject() = default;
    explicit CSyncObject(HANDLE object);
};

/// Re-entrant for its owner. It has no handle and ignores the time-out.
class KXFRAME_API CCriticalSection : public CSyncObject
{
    DECLARE_DYNAMIC(CCriticalSection)

    CCriticalSection();
    ~CCriticalSection() override;

    BOOL Lock([[maybe_unused]] DWORD timeout = INFINITE) final
    {
        EnterCriticalSection(&m_sect);
        return TRUE;
    }
    BOOL Unlock() final
    {
        LeaveCriticalSection(&m_sect);
        return TRUE;
    }

    CRITICAL_SECTION m_sect;
};

/// An event, automatic-reset unless `manualReset`. Unlock does nothing: an event is set, not released.
class KXFRAME_API CEvent : public CSyncObject
{
    DECLARE_DYNAMIC(CEvent)

    explicit CEvent(BOOL signalled = FALSE, BOOL manualReset = FALSE, const wchar_t* name = nullptr,
                    SECURITY_ATTRIBUTES* security = nullptr);

    BOOL SetEvent() { return ::SetEvent(m_hObject); }
    BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
    BOOL Unlock() override { return TRUE; }
};

/// A mutex; Unlock releases it, on the thread that holds it.
class KXFRAME_API CMutex : public CSyncObject
{
    DECLARE_DYNAMIC(CMutex)

    explicit CMutex(BOOL owned = FALSE, const wchar_t* name = nullptr, SECURITY_ATTRIBUTES* security = nullptr);

    BOOL Unlock() override { return ReleaseMutex(m_hObject); }
};

/// Holds a synchronisation object at most once, and lets it go when the scope ends.
class CSingleLock
{
public:
    explicit CSingleLock(CSyncObject* object, BOOL lockNow = FALSE) : m_object(object)
    {
        if (lockNow)
            Lock();
    }
    CSingleLock(const CSingleLock&) = delete;
    ~CSingleLock() { Unlock(); }

    BOOL Lock(DWORD timeout = INFINITE) { return m_locked = m_locked || m_object->Lock(timeout); }
    BOOL Unlock()
    {
        m_locked = m_locked && !m_object->Unlock();
        return !m_locked;
    }
    BOOL IsLocked() const { return m_locked; }

private:
    CSyncObject* m_object;
    bool m_locked = false;
};
