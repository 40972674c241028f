#include "window/thread_data.h"

#include "base/framework_module.h"

#include <atomic>

namespace {

std::atomic<unsigned> g_messageCacheEpoch{0};

} // namespace

void afx::forgetMessageEntries()
{
    g_messageCacheEpoch.fetch_add(1, std::memory_order_release);
}

namespace afx::detail {

ThreadData::~ThreadData()
{
    if (creationHook)
        UnhookWindowsHookEx(creationHook);
    deleteTemporaries();
}

void ThreadData::deleteTemporaries()
{
    // Windows first: deleting a window wrapper never needs a DC or GDI wrapper, the other way round it might.
    temporaryWindows.clear();
    temporaryScrollBars.clear();
    temporaryMenus.clear();
    temporaryDCs.clear();
    temporaryGdiObjects.clear();
}

const AFX_MSGMAP_ENTRY* findMessageEntry(ThreadData& data, const AFX_MSGMAP* map, UINT message)
{
    // Maps are static tables of their modules, so a map's address names it until its module goes.
    if (const unsigned epoch = g_messageCacheEpoch.load(std::memory_order_acquire); epoch != data.messageCacheEpoch) {
        data.messageCache.fill({});
        data.messageCacheEpoch = epoch;
    }
    // Registered messages get their numbers at run time, perhaps after a first look-up, so they are not remembered.
    constexpr UINT kFirstRegisteredMessage = 0xC000;
    if (message >= kFirstRegisteredMessage)
        return map->find(message);
    const auto hash = (reinterpret_cast<UINT_PTR>(map) >> 4) ^ (message * 0x9E3779B1u);
    MessageCacheSlot& slot = data.messageCache[(hash >> 8) % data.messageCache.size()];
    if (slot.map != map || slot.message != message)
        slot = {map, message, map->find(message)};
    return slot.entry;
}

ThreadData& threadData()
{
    thread_local ThreadData data;
    return data;
}

// The maps are never deleted: threads delete their temporary wrappers as they end, the main thread perhaps after
// the static destructors, and a wrapper that detaches looks its handle up.

SharedHandleMap<HDC, CDC>& permanentDCs()
{
    static auto* map = new SharedHandleMap<HDC, CDC>;
    return *map;
}

SharedHandleMap<HGDIOBJ, CGdiObject>& permanentGdiObjects()
{
    static auto* map = new SharedHandleMap<HGDIOBJ, CGdiObject>;
    return *map;
}

SharedHandleMap<HMENU, CMenu>& permanentMenus()
{
    static auto* map = new SharedHandleMap<HMENU, CMenu>;
    return *map;
}

HINSTANCE classInstance()
{
    const HINSTANCE instance = AfxGetInstanceHandle();
    return instance ? instance : GetModuleHandleW(nullptr);
}

} // namespace afx::detail

AFX_THREAD_STATE* AfxGetThreadState()
{
    return &afx::detail::threadData().state;
}

void AfxLockTempMaps()
{
    ++afx::detail::threadData().temporaryLocks;
}

void AfxUnlockTempMaps(BOOL deleteTemporaries)
{
    auto& data = afx::detail::threadData();
    if (data.temporaryLocks == 0)
        return;
    --data.temporaryLocks;
    if (data.temporaryLocks == 0 && deleteTemporaries)
        data.deleteTemporaries();
}
