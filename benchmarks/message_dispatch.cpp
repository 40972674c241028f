// message-dispatch: SendMessage to a handler three message maps up, against SendMessage to a bare window procedure.
#include "bench.h"

#include <kxframe/window.h>

namespace {

constexpr UINT kAsk = WM_APP + 7;

class Lowest : public CWnd
{
protected:
    afx_msg LRESULT OnAsk(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam + 1); }
    afx_msg void OnTimer(UINT_PTR) {}
    DECLARE_MESSAGE_MAP()
};

// The two classes above have handlers of their own, as real windows would, so the search passes them first.
class Middle : public Lowest
{
protected:
    afx_msg void OnPaint() { Default(); }
    afx_msg void OnSize(UINT, int, int) {}
    afx_msg void OnMouseMove(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()
};

class Highest : public Middle
{
protected:
    afx_msg void OnLButtonDown(UINT, CPoint) {}
    afx_msg void OnKeyDown(UINT, UINT, UINT) {}
    afx_msg void OnSetFocus(CWnd*) {}
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Lowest, CWnd)
    ON_MESSAGE(kAsk, &Lowest::OnAsk)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Middle, Lowest)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Highest, Middle)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()
// clang-format on

LRESULT CALLBACK bareProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAsk)
        return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcW(window, message, wParam, lParam);
}

void send(benchmark::State& state, HWND window)
{
    WPARAM value = 0;
    for (auto _ : state) {
        value = static_cast<WPARAM>(SendMessageW(window, kAsk, value, 0));
        benchmark::DoNotOptimize(value);
    }
    // Each answer counts one up, so a message that missed its handler and went to the default shows here.
    if (value != static_cast<WPARAM>(state.iterations()))
        state.SkipWithError("the message did not reach its handler");
}

void ours(benchmark::State& state)
{
    Highest window;
    if (!window.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, HWND_MESSAGE, nullptr))
        return state.SkipWithError("the window could not be created");
    send(state, window);
}

void baseline(benchmark::State& state)
{
    static const ATOM windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = bareProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"kxbench.bare";
        return RegisterClassW(&description);
    }();
    const HWND window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", WS_POPUP, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return state.SkipWithError("the window could not be created");
    send(state, window);
    DestroyWindow(window);
}

const kxbench::Row row("message-dispatch", 1.25, ours, baseline);

} // namespace
