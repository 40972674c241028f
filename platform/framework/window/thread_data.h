// What the framework keeps for each thread: its message records, its windows and its temporary wrappers.
#pragma once

#include "window/handle_maps.h"

#include <kxframe/dc.h>
#include <kxframe/menu.h>
#include <kxframe/window.h>

#include <array>
#include <functional>

namespace afx::detail {

/// The system's own timer message, which blinks the caret; the headers do not name it.
inline constexpr UINT kSystemTimer = 0x0118;

/// A temporary GDI wrapper is made of the class that was asked for, so one handle may have several.
struct GdiKey
{
    HGDIOBJ handle;
    const CRuntimeClass* wrapperClass;

    friend bool operator==(const GdiKey&, const GdiKey&) = default;
};

struct GdiKeyHash
{
    size_t operator()(const GdiKey& key) const noexcept
    {
        return std::hash<const void*>()(key.handle) ^ (std::hash<const void*>()(key.wrapperClass) << 1);
    }
};

/// One remembered look-up of a message in a class's map.
struct MessageCacheSlot
{
    const AFX_MSGMAP* map;
    UINT message;
    const AFX_MSGMAP_ENTRY* entry; ///< Null when the map has no entry for the message.
};

struct ThreadData
{
    ThreadData() = default;
    ThreadData(const ThreadData&) = delete;
    ~ThreadData();

    AFX_THREAD_STATE state{};

    /// The windows of this thread whose objects created, subclassed or attached them.
    std::unordered_map<HWND, CWnd*> windows;

    // Temporary wrappers, deleted when the thread is next idle.
    TemporaryMap<HWND, CWnd> temporaryWindows;
    TemporaryMap<HWND, CScrollBar> temporaryScrollBars;
    TemporaryMap<HDC, CDC> temporaryDCs;
    TemporaryMap<HMENU, CMenu> temporaryMenus;
    TemporaryMap<GdiKey, CGdiObject, GdiKeyHash> temporaryGdiObjects;
    int temporaryLocks = 0;

    /// The entries that the thread's windows found last, so that a frequent message is not searched for again. They
    /// hold while `messageCacheEpoch` is the process's (see forgetMessageEntries).
    std::array<MessageCacheSlot, 256> messageCache{};
    unsigned messageCacheEpoch = 0;

    // The creation hook: the object that gets the next window that this thread creates, and the class it asked for.
    CWnd* creating = nullptr;
    ATOM creatingClass = 0;
    bool creationRefused = false;
    HHOOK creationHook = nullptr;

    void deleteTemporaries();
};

/// The entry of `map` or a base class's for a window message, through the calling thread's cache.
const AFX_MSGMAP_ENTRY* findMessageEntry(ThreadData& data, const AFX_MSGMAP* map, UINT message);

/// The calling thread's data, made on first use and deleted when the thread ends.
ThreadData& threadData();

/// Process-wide permanent maps of the handles that are not bound to a thread.
SharedHandleMap<HDC, CDC>& permanentDCs();
SharedHandleMap<HGDIOBJ, CGdiObject>& permanentGdiObjects();
SharedHandleMap<HMENU, CMenu>& permanentMenus();

/// The module that classes registered by the framework belong to: the current module state's, else the executable.
HINSTANCE classInstance();

} // namespace afx::detail
