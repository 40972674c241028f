// The reader/writer lock with promotion.
//
// One semaphore of count 1 is the token that the reading group, a writer or a promoter holds. Every decision about
// who holds it next (the counts, currentLock, a hand-over to a promoter, a promoter's withdrawal) is made under
// promote_cs, which is never held across a wait. reader_cs is held by the first reader across its wait for the token,
// so nothing that a reader in the group might wait for ever enters it.
#include "system/kxsync.h"

namespace KXLib300 {
namespace {

/// Makes a gate, or keeps the system's reason why not.
KXGate* makeGate(BOOL signalled, BOOL manualReset, DWORD& error)
{
    try {
        return new KXGate(signalled, manualReset);
    } catch (CException* thrown) {
        const DWORD reason = GetLastError();
        thrown->Delete();
        error = reason ? reason : ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
}

} // namespace

KXRWLock::KXRWLock() = default;

KXRWLock::~KXRWLock()
{
    KX_ASSERT(currentLock == NO_LOCK);
    lockMap.RemoveAll();
    if (semaphore)
        CloseHandle(semaphore);
    delete promoteGate;
    delete readerGate;
}

BOOL KXRWLock::createLock()
{
    KX_ASSERT(!lockCreated && !readerGate && !promoteGate && !semaphore);
    if (lockCreated)
        return TRUE;
    if (!readerGate)
        readerGate = makeGate(TRUE, TRUE, lastError);
    if (!promoteGate)
        promoteGate = makeGate(FALSE, FALSE, lastError);
    if (!semaphore) {
        semaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
        if (!semaphore)
            lastError = GetLastError();
    }
    lockCreated = readerGate && promoteGate && semaphore;
    return lockCreated;
}

BOOL KXRWLock::readLock(DWORD timeout)
{
    if (!lockCreated)
        return FALSE;
    const RWLockType lock = getLockFromMap();
    if (!KX_VERIFY(lock == NO_LOCK))
        return FALSE;
    if (!readerGate->waitForGate(timeout))
        return FALSE;
    addLockToMap(READ_LOCK);

    CSingleLock readers(&reader_cs, TRUE);
    bool first = false;
    {
        const CSingleLock counts(&promote_cs, TRUE);
        first = readerCount++ == 0;
    }
    BOOL result = TRUE;
    if (first) {
        const DWORD waited = WaitForSingleObject(semaphore, timeout);
        const CSingleLock counts(&promote_cs, TRUE);
        if (waited == WAIT_OBJECT_0) {
            currentLock = READ_LOCK;
        } else {
            --readerCount;
            result = FALSE;
        }
    }
    readers.Unlock();
    if (!result)
        removeLockFromMap(READ_LOCK);
    return result;
}

BOOL KXRWLock::writeLock(DWORD timeout)
{
    if (!lockCreated || getLockFromMap() != NO_LOCK)
        return FALSE;
    addLockToMap(WRITE_LOCK);
    if (!readerGate->closeGate()) {
        removeLockFromMap(WRITE_LOCK);
        return FALSE;
    }
    // A writer queued here waits for the one ahead of it without limit; only the head of the queue times out.
    write_cs.Lock();
    if (WaitForSingleObject(semaphore, timeout) == WAIT_OBJECT_0) {
        const CSingleLock counts(&promote_cs, TRUE);
        currentLock = WRITE_LOCK;
        return TRUE;
    }
    KX_VERIFY(readerGate->openGate());
    write_cs.Unlock();
    removeLockFromMap(WRITE_LOCK);
    return FALSE;
}

BOOL KXRWLock::promoteToWriteLock(DWORD timeout)
{
    if (!lockCreated)
        return FALSE;
    const RWLockType lock = getLockFromMap();
    if (!KX_VERIFY(lock == READ_LOCK))
        return FALSE;
    if (!readerGate->closeGate())
        return FALSE;
    {
        const CSingleLock counts(&promote_cs, TRUE);
        ++promoterCount;
        if (--readerCount == 0) {
            if (promoterCount == 1) {
                currentLock = PROMOTED_LOCK;
                addLockToMap(PROMOTED_LOCK);
                return TRUE;
            }
            // The token goes to one of the promoters, perhaps this one.
            handToPromoter();
        }
    }
    return awaitPromotion(timeout);
}

BOOL KXRWLock::awaitPromotion(DWORD timeout)
{
    if (!promoteGate->waitForGate(timeout)) {
        if (withdrawPromotion())
            return FALSE;
        // The readers have gone and the token passes from promoter to promoter: returning now would leave this
        // thread reading beside the promoted one, or the token with nobody. It waits for the turn owed to it.
        if (!KX_VERIFY(promoteGate->waitForGate(INFINITE)))
            return FALSE;
    }
    addLockToMap(PROMOTED_LOCK);
    return TRUE;
}

BOOL KXRWLock::withdrawPromotion()
{
    const CSingleLock counts(&promote_cs, TRUE);
    if (currentLock != READ_LOCK)
        return FALSE;
    // The readers still hold the token and no hand-over is under way: go back among them.
    ++readerCount;
    if (--promoterCount == 0)
        KX_VERIFY(readerGate->openGate());
    return TRUE;
}

void KXRWLock::handToPromoter()
{
    currentLock = PROMOTED_LOCK;
    KX_VERIFY(promoteGate->openGate());
}

BOOL KXRWLock::unLock()
{
    if (!lockCreated)
        return FALSE;
    switch (getLockFromMap()) {
    case READ_LOCK:
        return readUnlock();
    case WRITE_LOCK:
        return writeUnlock();
    case PROMOTED_LOCK:
        return promoteToWriteUnlock();
    default:
        return FALSE;
    }
}

BOOL KXRWLock::readUnlock()
{
    if (getLockFromMap() != READ_LOCK)
        return FALSE;
    removeLockFromMap(READ_LOCK);
    const CSingleLock counts(&promote_cs, TRUE);
    if (--readerCount == 0) {
        if (promoterCount > 0) {
            handToPromoter();
        } else {
            currentLock = NO_LOCK;
            // The check's text is the one that the runtime log has always shown.
            verify(ReleaseSemaphore(semaphore, 1, nullptr), __FILE_NAME__, __LINE__,
                   "ReleaseSemaphore( semaphore, 1, NULL )");
        }
    }
    return TRUE;
}

BOOL KXRWLock::writeUnlock()
{
    if (getLockFromMap() != WRITE_LOCK)
        return FALSE;
    removeLockFromMap(WRITE_LOCK);
    BOOL released = FALSE;
    {
        const CSingleLock counts(&promote_cs, TRUE);
        currentLock = NO_LOCK;
        released = ReleaseSemaphore(semaphore, 1, nullptr);
    }
    KX_VERIFY(readerGate->openGate());
    write_cs.Unlock();
    return released;
}

BOOL KXRWLock::promoteToWriteUnlock()
{
    if (getLockFromMap() != PROMOTED_LOCK)
        return FALSE;
    removeLockFromMap(PROMOTED_LOCK);
    BOOL released = FALSE;
    {
        const CSingleLock counts(&promote_cs, TRUE);
        if (--promoterCount > 0) {
            handToPromoter();
            return TRUE;
        }
        currentLock = NO_LOCK;
        released = ReleaseSemaphore(semaphore, 1, nullptr);
    }
    KX_VERIFY(readerGate->openGate());
    return released;
}

KXRWLock::RWLockType KXRWLock::isLocked() const
{
    const CSingleLock counts(&promote_cs, TRUE);
    return currentLock;
}

KXRWLock::RWLockType KXRWLock::isLockedByMe() const
{
    return lockCreated ? getLockFromMap() : NO_LOCK;
}

const wchar_t* KXRWLock::getLockName(RWLockType type)
{
    switch (type) {
    case NO_LOCK:
        return L"NO_LOCK";
    case READ_LOCK:
        return L"READ_LOCK";
    case WRITE_LOCK:
        return L"WRITE_LOCK";
    case PROMOTED_LOCK:
        return L"PROMOTED_LOCK";
    default:
        return L"UNKNOWN_LOCK";
    }
}

KXRWLock::RWLockType KXRWLock::getLockFromMap() const
{
    const CSingleLock entries(&map_cs, TRUE);
    RWLockType type = NO_LOCK;
    lockMap.Lookup(GetCurrentThreadId(), type);
    return type;
}

void KXRWLock::addLockToMap(RWLockType type)
{
    const CSingleLock entries(&map_cs, TRUE);
    lockMap.SetAt(GetCurrentThreadId(), type);
}

void KXRWLock::removeLockFromMap([[maybe_unused]] RWLockType type)
{
    const CSingleLock entries(&map_cs, TRUE);
    lockMap.RemoveKey(GetCurrentThreadId());
}

} // namespace KXLib300
