// The gate that the reader/writer lock is built from, its variant that waits for an outside event, and its scoped
// locker. Internal to the library: the thread-safe DLL machinery uses them.
#pragma once

#include "core/kxassert.h"

#include <kxlib/kxevent.h>
#include <kxlib/kxmodule.h>

namespace KXLib300 {

/// An event used as a gate that threads wait at. Each operation returns the system call's result, and a failed one
/// keeps the system error in getError. Throws the framework's resource exception when Windows gives no event.
class KXGate : public CEvent
{
public:
    /// getError then holds the last error of the creation, which tells, for example, that a named event existed.
    KXGate(BOOL signalled, BOOL manualReset, const wchar_t* name = nullptr);
    ~KXGate() override;

    BOOL openGate();
    BOOL closeGate();
    BOOL pulseGate();
    /// TRUE only when the gate was open, or opened, within the time-out. A time-out keeps the last error as it was.
    BOOL waitForGate(DWORD timeout);

    DWORD getError() const { return lastError; }

private:
    BOOL kept(BOOL result);

    DWORD lastError;
};

/// A lock whose readers first wait for an outside event, which it neither owns nor closes.
class KXRWLockWithEvent : public KXRWLock
{
public:
    explicit KXRWLockWithEvent(HANDLE event) : m_event(event) {}

    /// Waits up to `timeout` for the event, then for the read lock without limit. FALSE on a time-out, and on a
    /// failed wait, whose system error getError then gives.
    BOOL readLockOnEvent(DWORD timeout);

private:
    HANDLE m_event;
};

/// Holds one kind on a lock for a scope, but only when, at construction, the current module is in thread-safe mode
/// or there is no module object; otherwise every call succeeds and nothing is locked. Belongs to one thread.
class [[nodiscard]] KXRWLocker
{
public:
    explicit KXRWLocker(KXRWLock* lock) : lock(lock), enabled(lockingEnabled()) {}
    KXRWLocker(const KXRWLocker&) = delete;
    ~KXRWLocker()
    {
        if (enabled && m_bAcquired)
            unlock();
    }

    /// A locker that holds a kind already keeps it, and gives FALSE.
    BOOL readLock(DWORD timeout) { return take(&KXRWLock::readLock, timeout); }
    BOOL writeLock(DWORD timeout) { return take(&KXRWLock::writeLock, timeout); }
    void unlock()
    {
        if (!enabled)
            return;
        if (assertionsEnabled.load(std::memory_order_relaxed)) {
            verify(m_bAcquired, __FILE_NAME__, __LINE__, "m_bAcquired");
            verify(lock->getThreadLockType() != KXRWLock::NO_LOCK, __FILE_NAME__, __LINE__,
                   "locker.getThreadLockType() != KXRWLock::NO_LOCK");
        }
        if (lock->unLock())
            m_bAcquired = FALSE;
    }

private:
    static BOOL lockingEnabled()
    {
        const KXModule* module = KXModule::GetModule();
        return !module || module->inThreadSafeMode();
    }

    BOOL take(BOOL (KXRWLock::*operation)(DWORD), DWORD timeout)
    {
        if (!enabled)
            return TRUE;
        // Asking again would lose track of what is held, and the scope's end would leave it held for good.
        if (!verify(!m_bAcquired, __FILE_NAME__, __LINE__, "! m_bAcquired"))
            return FALSE;
        m_bAcquired = (lock->*operation)(timeout);
        return m_bAcquired;
    }

    KXRWLock* lock;
    BOOL m_bAcquired = FALSE;
    BOOL enabled;
};

} // namespace KXLib300
