// server-call: a call marshalled to the DLL server thread and waited for, against a SendMessage to a window of another
// thread, which is the least that handing work to another thread and waiting for its answer costs.
#include "bench.h"

#include <kxlib/thrdsafe/thrddll.h>

#include <kxlib/kxmodule.h>

#include <thread>

namespace {

using namespace KXLib300;

constexpr UINT kAsk = WM_APP + 9;

class BenchModule : public KXModule
{
public:
    KXString getProductName() const override { return L"benchmarks"; }
};

/// A DLL whose one call counts up on the server thread; it need not be loaded for its calls to be marshalled.
class CountingDLL : public KXThreadSafeDLL
{
public:
    // Numbered from the first custom message, to stay apart from the library's own;
    // `onServerThreadMsg` passes all other numbers to the base class.
    static constexpr int kAddOne = StructServerThreadMsgParam::ServerMsg_FirstCustom;

    using KXThreadSafeDLL::KXThreadSafeDLL;

    BOOL addOne(WPARAM& value)
    {
        // With no marshalling needed nothing is sent: `value` stays as it was, and FALSE makes the
        // timed loop stop.
        if (!needMarshaling(FALSE))
            return FALSE;
        // The block sits on this thread's stack and points to the caller's `value`, so both must
        // stay alive until the server thread has answered. The call may not return before that.
        StructServerThreadMsgParam block(this, kAddOne, &value);
        return SendServerThreadMessage(&block);
    }

    BOOL onServerThreadMsg(StructServerThreadMsgParam* block) override
    {
        if (block->m_nMsg != kAddOne)
            return KXThreadSafeDLL::onServerThreadMsg(block);
        // Runs on the server thread while the caller waits, so the counter needs no lock.
        ++*static_cast<WPARAM*>(block->m_pvCustomData);
        return TRUE;
    }
};

void ours(benchmark::State& state)
{
    std::optional<BenchModule> own;
    // A module is made only if the process has none yet, and it then lives until this function
    // ends, past the teardown below.
    if (!KXModule::GetModule())
        own.emplace();
    KXModule* module = KXModule::GetModule();
    // The mode is set first, then the thread state, then the server thread; the end of the
    // function undoes them in reverse.
    module->setThreadSafeMode(TRUE);
    if (!module->initThreadState() || !KXThreadSafeDLL::Init())
        return state.SkipWithError("the server thread could not be started");
    {
        CountingDLL dll(L"counting.dll");
        WPARAM value = 0;
        for (auto _ : state) {
            if (!dll.addOne(value))
                break;
            benchmark::DoNotOptimize(value);
        }
        // Every handled call adds one, so a count that differs from the iterations reveals a lost
        // call.
        if (value != static_cast<WPARAM>(state.iterations()))
            state.SkipWithError("a call did not reach the server thread");
    }
    KXThreadSafeDLL::Uninit();
    module->uninitThreadState();
    module->setThreadSafeMode(FALSE);
}

LRESULT CALLBACK answering(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAsk)
        return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcW(window, message, wParam, lParam);
}

void baseline(benchmark::State& state)
{
    static const ATOM windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = answering;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"kxbench.answering";
        return RegisterClassW(&description);
    }();
    std::atomic<HWND> window = nullptr;
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&] {
        // A window belongs to the thread that creates it, and sent messages are handled there.
        // Created on the calling thread, it would be answered by a direct call with no thread
        // switch.
        window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        // Set even if the creation failed, so the waiting thread always wakes and can test
        // `window`.
        SetEvent(ready);
        MSG message;
        // Sent messages are handled inside GetMessageW without its returning; only posted ones
        // reach DispatchMessageW. With no window the loop is skipped and the thread ends, so the
        // early join below does not hang.
        while (window && GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        if (window)
            DestroyWindow(window);
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    if (!window) {
        other.join();
        return state.SkipWithError("the window could not be created");
    }
    WPARAM value = 0;
    for (auto _ : state) {
        value = static_cast<WPARAM>(SendMessageW(window, kAsk, value, 0));
        benchmark::DoNotOptimize(value);
    }
    if (value != static_cast<WPARAM>(state.iterations()))
        state.SkipWithError("the message did not reach its handler");
    // PostQuitMessage would reach only the calling thread's queue, so WM_QUIT is posted to the
    // window. GetMessageW then returns 0, and the other thread destroys its own window, which no
    // other thread may do.
    PostMessageW(window, WM_QUIT, 0, 0);
    other.join();
}

const kxbench::Row row("server-call", 3.0, ours, baseline);

} // namespace
