// The lock guard that single-threaded hosts do not pay for.
#pragma once

#include <kxlib/kxmodule.h>

namespace KXLib300 {

/// Holds a critical section if, at construction, the current module is in thread-safe mode or there is no module.
class [[nodiscard]] KXThreadSafeModeLock
{
public:
    explicit KXThreadSafeModeLock(CCriticalSection& section)
    {
        const KXModule* module = KXModule::GetModule();
        if (!module || module->inThreadSafeMode()) {
            section.Lock();
            m_held = &section;
        }
    }
    KXThreadSafeModeLock(const KXThreadSafeModeLock&) = delete;
    ~KXThreadSafeModeLock()
    {
        if (m_held)
            m_held->Unlock();
    }

private:
    CCriticalSection* m_held = nullptr;
};

} // namespace KXLib300
