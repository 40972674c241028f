// What the library keeps for each thread of a host module.
#pragma once

#include <kxlib/kxerrinf.h>

#include <memory>

namespace KXLib300 {

/// Counted by the threads that use it (KXModule::initThreadState). Only the count may be touched from several threads
/// at once. A copy shares the original's belongings, which last until both are gone.
class KXLIB_API KX_THREAD_STATE
{
public:
    explicit KX_THREAD_STATE(DWORD threadId) : m_threadId(threadId) {}
    KX_THREAD_STATE(const KX_THREAD_STATE&) = default;
    KX_THREAD_STATE& operator=(const KX_THREAD_STATE&) = default;
    virtual ~KX_THREAD_STATE();

    DWORD getThreadId() const { return m_threadId; }
    KXErrorChain getError() const { return m_error; }
    void setError(const KXErrorChain& chain) { m_error = chain; }

    /// Both return the new count; the state deletes itself at 0.
    long AddRef();
    long Release();

private:
    DWORD m_threadId;
    KXErrorChain m_error;
    long m_references = 0;
};

/// The calling thread's state in the current module; null when it has none or there is no module object.
KXLIB_API KX_THREAD_STATE* KxGetThreadState();
/// Stores the pointer without counting it. FALSE without a module object, or before any initThreadState.
KXLIB_API BOOL KxSetThreadState(KX_THREAD_STATE* state);

} // namespace KXLib300
