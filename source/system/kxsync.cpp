// The gate, and the reader/writer lock that waits for an outside event before reading.
#include "system/kxsync.h"

namespace KXLib300 {

// Wraps a Windows event as a gate, and lets a reader wait for an outside event before it takes the
// lock. Opening, closing and pulsing share one helper that stores the system error on failure
// only, so a later success does not clear it.
KXGate::KXGate(BOOL signalled, BOOL manualReset, const wchar_t* name)
    : CEvent(signalled, manualReset, name), lastError(GetLastError())
{}

KXGate::~KXGate() = default;

BOOL KXGate::openGate()
{
    return kept(SetEvent());
}

BOOL KXGate::closeGate()
{
    return kept(ResetEvent());
}

BOOL KXGate::pulseGate()
{
    return kept(PulseEvent(m_hObject));
}

BOOL KXGate::waitForGate(DWORD timeout)
{
    switch (WaitForSingleObject(m_hObject, timeout)) {
    case WAIT_OBJECT_0:
        return TRUE;
    case WAIT_FAILED:
        lastError = GetLastError();
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL KXGate::kept(BOOL result)
{
    if (!result)
        lastError = GetLastError();
    return result;
}

// The time-out limits the first wait only: with 500, the call can still last longer while a writer
// holds the lock.
BOOL KXRWLockWithEvent::readLockOnEvent(DWORD timeout)
{
    switch (WaitForSingleObject(m_event, timeout)) {
    case WAIT_OBJECT_0:
        return readLock(INFINITE);
    case WAIT_FAILED:
        setError(GetLastError());
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace KXLib300
