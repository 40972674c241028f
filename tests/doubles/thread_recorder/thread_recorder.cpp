// A DLL that records which thread did what to it: loaded it, called it, initialised and uninitialised it per thread,
// and unloaded it. The test hands it a function to hear of the unload, which comes too late to ask about.
#include <windows.h>

#include <atomic>

namespace {

enum Event : int
{
    kCall = 0,
    kInit = 1,
    kUninit = 2,
};

struct Record
{
    Event event;
    DWORD thread;
};

constexpr int kCapacity = 4096;
Record records[kCapacity];
std::atomic<int> recorded{0};
std::atomic<DWORD> attachedOn{0};
std::atomic<void (*)(DWORD)> detachReport{nullptr};
std::atomic<bool> refusingInit{false};

void record(Event event)
{
    const int slot = recorded.fetch_add(1);
    if (slot < kCapacity)
        records[slot] = {event, GetCurrentThreadId()};
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        attachedOn = GetCurrentThreadId();
    else if (reason == DLL_PROCESS_DETACH)
        if (void (*report)(DWORD) = detachReport.load())
            report(GetCurrentThreadId());
    return TRUE;
}

/// The thread on which the DLL was loaded.
__declspec(dllexport) DWORD AttachedOn()
{
    return attachedOn;
}

/// `report` hears the thread that unloads the DLL.
__declspec(dllexport) void ReportDetachTo(void (*report)(DWORD thread))
{
    detachReport = report;
}

/// The DLL's one piece of work: says which thread made the call.
__declspec(dllexport) DWORD Call()
{
    record(kCall);
    return GetCurrentThreadId();
}

/// How often `event` (0 call, 1 per-thread initialisation, 2 per-thread uninitialisation) happened on `thread`, or
/// on any thread for 0.
__declspec(dllexport) int Count(int event, DWORD thread)
{
    int count = 0;
    const int end = recorded < kCapacity ? recorded.load() : kCapacity;
    for (int index = 0; index < end; ++index)
        if (records[index].event == event && (thread == 0 || records[index].thread == thread))
            ++count;
    return count;
}

/// Makes "InitPerThread" answer 0 while `refuse` holds.
__declspec(dllexport) void RefuseInit(BOOL refuse)
{
    refusingInit = refuse != FALSE;
}

#if defined(RECORDER_safe) || defined(RECORDER_half)
__declspec(dllexport) BOOL IsThreadSafe()
{
    return TRUE;
}

__declspec(dllexport) BOOL InitPerThread()
{
    if (refusingInit)
        return FALSE;
    record(kInit);
    return TRUE;
}
#endif

#if defined(RECORDER_safe)
__declspec(dllexport) BOOL UninitPerThread()
{
    record(kUninit);
    return TRUE;
}
#endif

} // extern "C"
