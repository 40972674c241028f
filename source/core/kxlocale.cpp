#include <kxlib/kxlocale.h>

#include "core/mode_lock.h"

namespace KXLib300 {
namespace {

constexpr LCID kUserDefault = LOCALE_USER_DEFAULT;
constexpr LCID kSystemDefault = LOCALE_SYSTEM_DEFAULT;

/// The slot of the threads' locale ids, allocated by the first thread that sets one; it lives as long as the process.
std::atomic<DWORD> localeSlot = TLS_OUT_OF_INDEXES;

CCriticalSection& localeSlotLock()
{
    static CCriticalSection section;
    return section;
}

} // namespace

LCID GetLocaleID()
{
    const DWORD slot = localeSlot.load(std::memory_order_acquire);
    if (slot == TLS_OUT_OF_INDEXES)
        return kUserDefault;
    const auto stored = static_cast<LCID>(reinterpret_cast<UINT_PTR>(TlsGetValue(slot)));
    return stored == 0 ? kUserDefault : stored;
}

void SetLocaleID(LCID locale)
{
    if (localeSlot.load(std::memory_order_acquire) == TLS_OUT_OF_INDEXES) {
        if (locale == kUserDefault)
            return; // what a thread without a value reports anyway
        const KXThreadSafeModeLock lock(localeSlotLock());
        if (localeSlot.load(std::memory_order_relaxed) == TLS_OUT_OF_INDEXES)
            localeSlot.store(TlsAlloc(), std::memory_order_release);
    }
    if (locale == kUserDefault)
        locale = GetUserDefaultLCID();
    else if (locale == kSystemDefault)
        locale = GetSystemDefaultLCID();
    const DWORD slot = localeSlot.load(std::memory_order_acquire);
    if (slot != TLS_OUT_OF_INDEXES && locale != GetLocaleID())
        TlsSetValue(slot, reinterpret_cast<void*>(static_cast<UINT_PTR>(locale)));
}

} // namespace KXLib300
