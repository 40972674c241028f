// What the library keeps for each thread of a host module.
#pragma once

#include <kxlib/kxerrinf.h>

#include <memory>

namespace KXLib300 {

class KXCompressorBufferGroup;
class KXEvent;

/// Counted by the threads that use it (KXModule::initThreadState). Only the count may be touched from several threads
/// at once; the rest belongs to the thread, and to the DLL server thread while that runs a call of the thread's.
/// A copy shares the original's buffers and event, which last until both are gone, and starts with its count.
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

    /// The thread's compressor buffers, made (empty) on the first call; null when memory runs out. `*made`, when
    /// given, tells whether this call made them.
    KXCompressorBufferGroup* getCompressorBufferGroup(BOOL* made = nullptr);
    /// The event that the DLL server thread sets when it has run a call of this thread's: manual-reset, unnamed,
    /// made unset on the first call. Null when Windows gives none.
    KXEvent* getDllServerThreadEvent(BOOL* made = nullptr);

private:
    DWORD m_threadId;
    std::shared_ptr<KXCompressorBufferGroup> m_buffers;
    std::shared_ptr<KXEvent> m_serverEvent;
    KXErrorChain m_error;
    long m_references = 0;
};

/// The calling thread's state in the current module; null when it has none or there is no module object.
KXLIB_API KX_THREAD_STATE* KxGetThreadState();
/// Stores the pointer without counting it. FALSE without a module object, or before any initThreadState.
KXLIB_API BOOL KxSetThreadState(KX_THREAD_STATE* state);

} // namespace KXLib300
