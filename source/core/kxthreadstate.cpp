// Thread states, and the module's thread-local slot that holds them.
#include <kxlib/kxthreadstate.h>

#include "core/init_order.h"
#include "core/kxassert.h"
#include "core/mode_lock.h"

#include <kxlib/kxcompressor.h>
#include <kxlib/kxevent.h>
#include <kxlib/kxmodule.h>

namespace KXLib300 {
namespace {

/// Guards the first allocation of any module's slot.
KX_INIT_STAGE(KX_INIT_THREAD_SLOT_LOCK) CCriticalSection threadSlotLock;

/// A new object for `holder` unless it has one; null when Windows or memory gives none.
template <class Object, class... Arguments>
Object* makeOnce(std::shared_ptr<Object>& holder, BOOL* made, Arguments... arguments)
{
    // Noted before the object is created, so `made` reports TRUE only to the call that made it. A
    // failure leaves the holder empty, and the next call tries again.
    const bool making = !holder;
    if (making && !afx::succeeds([&] { holder = std::make_shared<Object>(arguments...); }))
        holder.reset();
    if (made)
        *made = making && holder;
    return holder.get();
}

} // namespace

KX_THREAD_STATE::~KX_THREAD_STATE() = default;

long KX_THREAD_STATE::AddRef()
{
    return InterlockedIncrement(&m_references);
}

long KX_THREAD_STATE::Release()
{
    // The count is kept in a local because the object, and its member with it, may be gone by the
    // return.
    const long count = InterlockedDecrement(&m_references);
    if (count == 0)
        delete this;
    return count;
}

KXCompressorBufferGroup* KX_THREAD_STATE::getCompressorBufferGroup(BOOL* made)
{
    return makeOnce(m_buffers, made);
}

KXEvent* KX_THREAD_STATE::getDllServerThreadEvent(BOOL* made)
{
    return makeOnce(m_serverEvent, made, FALSE, TRUE);
}

BOOL KXModule::initThreadState(KX_THREAD_STATE* state)
{
    // Checked again under the lock: two threads may both find no slot, and a second TlsAlloc would
    // replace an index already in use.
    if (m_threadSlot == TLS_OUT_OF_INDEXES) {
        const KXThreadSafeModeLock lock(threadSlotLock);
        if (m_threadSlot == TLS_OUT_OF_INDEXES) {
            const DWORD slot = TlsAlloc();
            if (slot == TLS_OUT_OF_INDEXES)
                return FALSE;
            m_threadSlot = slot;
        }
    }
    // A state already set stays, without another reference, and the one passed in is ignored.
    if (getThreadState()) {
        KXRIgnoreError();
        return TRUE;
    }
    KX_THREAD_STATE* made = nullptr;
    if (!state && !afx::succeeds([&] { state = made = new KX_THREAD_STATE(GetCurrentThreadId()); }))
        return FALSE;
    if (!setThreadState(state)) {
        // `made` is null when the caller supplied the state, so only an object created here is
        // deleted.
        delete made;
        return FALSE;
    }
    // The slot holds this reference until uninitThreadState() gives it back.
    state->AddRef();
    return TRUE;
}

// Clears the calling thread's value only; the slot index stays allocated for other threads until
// freeThreadSlot().
BOOL KXModule::uninitThreadState()
{
    const DWORD slot = m_threadSlot;
    if (slot == TLS_OUT_OF_INDEXES)
        return TRUE;
    if (KX_THREAD_STATE* state = getThreadState())
        state->Release();
    return TlsSetValue(slot, nullptr);
}

KX_THREAD_STATE* KXModule::getThreadState() const
{
    const DWORD slot = m_threadSlot;
    return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<KX_THREAD_STATE*>(TlsGetValue(slot));
}

BOOL KXModule::setThreadState(KX_THREAD_STATE* state)
{
    const DWORD slot = m_threadSlot;
    // Stores the bare pointer: no reference is added for the new state or released for the old
    // one.
    return slot != TLS_OUT_OF_INDEXES && TlsSetValue(slot, state);
}

void KXModule::freeThreadSlot()
{
    // The exchange lets only one caller free the index. States still stored in the slot are not
    // released.
    const DWORD slot = m_threadSlot.exchange(TLS_OUT_OF_INDEXES);
    if (slot != TLS_OUT_OF_INDEXES)
        TlsFree(slot);
}

KX_THREAD_STATE* KxGetThreadState()
{
    const KXModule* module = KXModule::GetModule();
    KX_VERIFY_TEXT(module != nullptr, "module != 0");
    return module ? module->getThreadState() : nullptr;
}

BOOL KxSetThreadState(KX_THREAD_STATE* state)
{
    KXModule* module = KXModule::GetModule();
    return module ? module->setThreadState(state) : FALSE;
}

} // namespace KXLib300
