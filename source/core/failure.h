// How library code records a failure, and how failures cross into and out of the framework's exceptions.
#pragma once

#include <kxlib/kxerrinf.h>

namespace KXLib300 {

/// KXRStoreError at the caller's source position. `previous` is the callee's code that this failure explains.
inline KXReturn recordFailure(KXReturn code, KXReturn previous = KXRNoError, const wchar_t* detail = nullptr,
                              const char* file = __builtin_FILE_NAME(), unsigned long line = __builtin_LINE())
{
    return KXRStoreError(code, line, file, previous, detail);
}

/// Runs `action`, which returns a status or nothing, and turns a framework exception into a recorded status.
template <class Action>
KXReturn statusOf(Action&& action)
{
    try {
        if constexpr (std::is_void_v<decltype(action())>) {
            action();
            return KXRNoError;
        } else {
            return action();
        }
    } catch (CException* thrown) {
        return KXRStoreException(afx::CaughtException(thrown).get());
    }
}

/// Throws for the current chain; returns when that is empty.
void KXRThrowCurrentError();

/// Returns only for KXRNoError. Otherwise it throws for the current chain, or for `status` when the chain is empty
/// (the thread keeps none, or the code was not recorded).
void throwIfFailed(KXReturn status);

/// Carries a chain that has no framework exception of its own through framework code.
class KXReturnException : public CException
{
    DECLARE_DYNAMIC(KXReturnException)

    explicit KXReturnException(const KXErrorChain& chain) : m_chain(chain) {}

    const KXErrorChain& getChain() const { return m_chain; }

protected:
    CString describe() const override;

private:
    KXErrorChain m_chain;
};

} // namespace KXLib300
