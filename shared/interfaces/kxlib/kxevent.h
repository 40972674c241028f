// The library's plain event, and its reader/writer lock with promotion.
#pragma once

#include <kxframe/map.h>
#include <kxframe/sync.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// A framework event under the library's name. Throws the framework's resource exception when Windows gives none.
/// The library makes its events manual-reset and unset: the DLL server thread's start signal and each thread's reply
/// signal.
class KXLIB_API KXEvent : public CEvent
{
public:
    using CEvent::CEvent;
};

class KXGate;

/// Many readers or one writer, and a reader may ask to become the only holder without letting go first.
///
/// Use: construct, call createLock once before other threads see the lock, then any number of lock and unlock pairs on
/// any threads. A kind belongs to the thread that took it: unLock and promoteToWriteLock act on the calling thread's
/// own, so a lock taken on one thread cannot be released from another. Each thread holds at most one kind at a time; a
/// second lock call while it holds one gives FALSE and changes nothing. Destroy the lock only when no thread holds it.
/// The lock is not recursive. The readers share one hold, which the last of them to leave gives up, whoever took it.
///
/// Fairness: a writer or a promoting reader closes the readers' gate, so that new readers wait; readers already past
/// it still join. When a writer lets go the gate opens, and readers may come in before the next queued writer.
///
/// What a time-out leaves (each returns FALSE):
/// - readLock: nothing changed. Only the first reader to arrive at a lock that the readers do not hold is subject to
///   its time-out while it waits for the lock; readers that pass the gate meanwhile queue behind it without limit.
/// - writeLock: nothing changed, the gate open again. Only the first queued writer is subject to its time-out; a
///   writer behind another one waits, without limit, for that one's unlock before its own time-out starts.
/// - promoteToWriteLock: while other readers still hold the lock the caller goes back among them and keeps its read
///   lock. Once they have all gone, the lock passes from one promoting reader to the next without being set free, and
///   a promoter cannot go back to reading: it waits, without limit, for its turn, and its result is then TRUE. A FALSE
///   result therefore always leaves the caller reading, never beside a writer.
///
/// Running out of memory for the table of holders throws the framework's memory exception before anything changed.
class KXLIB_API KXRWLock
{
public:
    /// An int underneath, as getLockName is handed any value and names the others as unknown.
    enum RWLockType : int
    {
        NO_LOCK = 0,      ///< the thread holds nothing (also the kind of a thread without an entry)
        READ_LOCK = 1,    ///< the thread belongs to the reading group
        WRITE_LOCK = 2,   ///< the thread is the writer
        PROMOTED_LOCK = 3 ///< the thread was a reader and now holds the lock alone
    };

    /// The lock is unusable until createLock succeeds. Throws the memory exception when a critical section cannot be
    /// made.
    KXRWLock();
    KXRWLock(const KXRWLock&) = delete;
    KXRWLock& operator=(const KXRWLock&) = delete;
    /// Does not wait for holders: no thread may hold the lock any more.
    virtual ~KXRWLock();

    /// Makes the two gates and the semaphore. FALSE when one of them could not be made; getError then tells why, and
    /// a later call makes only what is missing. A call on a lock that is made already changes nothing and gives TRUE.
    virtual BOOL createLock();

    /// Each gives FALSE at once on a lock that is not made. Time-outs are in milliseconds; INFINITE waits without
    /// limit.
    BOOL readLock(DWORD timeout);
    BOOL writeLock(DWORD timeout);
    /// Only for a thread that holds a read lock; on TRUE it holds the lock alone until unLock, which leaves it with
    /// nothing (it does not fall back to reading).
    BOOL promoteToWriteLock(DWORD timeout);
    /// Releases the kind the calling thread holds; FALSE when it holds none.
    BOOL unLock();

    /// The kind in which the lock as a whole is held, NO_LOCK when it is free. A moment's view, for diagnostics.
    RWLockType isLocked() const;
    /// The calling thread's kind; NO_LOCK on a lock that is not made.
    RWLockType isLockedByMe() const;
    RWLockType getThreadLockType() const { return isLockedByMe(); }
    /// "NO_LOCK", "READ_LOCK", "WRITE_LOCK", "PROMOTED_LOCK", and "UNKNOWN_LOCK" for any other value.
    static const wchar_t* getLockName(RWLockType type);
    /// The system error of the last step of createLock (or of a subclass's wait) that failed; 0 when none has.
    DWORD getError() const { return lastError; }

protected:
    void setError(DWORD error) { lastError = error; }

private:
    BOOL readUnlock();
    BOOL writeUnlock();
    BOOL promoteToWriteUnlock();
    /// The promoters' half of promoteToWriteLock, after the caller has left the reading group.
    BOOL awaitPromotion(DWORD timeout);
    /// After a promoter's time-out: TRUE when it went back to reading, FALSE when the token is already on its way
    /// through the promoters and it must wait for its turn.
    BOOL withdrawPromotion();
    /// Gives the token to one waiting promoter. Call under promote_cs.
    void handToPromoter();

    RWLockType getLockFromMap() const;
    void addLockToMap(RWLockType type);
    void removeLockFromMap(RWLockType type);

    BOOL lockCreated = FALSE;
    CMap<DWORD, DWORD, RWLockType, RWLockType> lockMap;
    /// Held for one look-up, insertion or removal in lockMap.
    mutable CCriticalSection map_cs;
    /// The single ownership token: held by the reading group as a whole, by one writer or by one promoter.
    HANDLE semaphore = nullptr;
    RWLockType currentLock = NO_LOCK;
    /// The threads of the reading group; a promoter leaves it when it asks, and comes back only on a time-out.
    long readerCount = 0;
    /// Held by the first reader while it waits for the token, so that the readers behind it wait here.
    CCriticalSection reader_cs;
    /// Open while new readers may join; manual reset.
    KXGate* readerGate = nullptr;
    /// Held by a writer from before its wait for the token until its unlock: writers queue on it.
    CCriticalSection write_cs;
    /// Readers that asked for promotion and have not given it back, waiting or promoted.
    long promoterCount = 0;
    /// Guards both counts and currentLock, and so every decision about who gets the token next. It is held only for
    /// those decisions, never across a wait, and may be entered while reader_cs is held but never the other way.
    mutable CCriticalSection promote_cs;
    /// Signalled once for each hand-over of the token to a promoter; automatic reset, so exactly one waiter takes it.
    KXGate* promoteGate = nullptr;
    DWORD lastError = 0;
};

} // namespace KXLib300
