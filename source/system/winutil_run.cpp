// Starting programs and shell commands, and waiting for them while the calling thread's messages flow.
#include <kxframe/app.h>
#include <kxframe/scoped.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"

#include <shellapi.h>

namespace KXLib300 {
namespace {

/// The longest program and arguments, together, that a command line is made of.
constexpr int kMaxCommandText = 518;
constexpr DWORD kPollMilliseconds = 40;

/// Shows the wait cursor while it lives, when there is an application object to show it.
class WaitCursor
{
public:
    WaitCursor() : m_app(AfxGetApp())
    {
        if (m_app)
            m_app->DoWaitCursor(1);
    }
    WaitCursor(const WaitCursor&) = delete;
    ~WaitCursor()
    {
        if (m_app)
            m_app->DoWaitCursor(-1);
    }

private:
    CWinApp* m_app;
};

/// Dispatches one waiting message; false when none waits. A quit message is kept in `quit` rather than dispatched.
bool dispatchOne(std::optional<WPARAM>& quit)
{
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (message.message == WM_QUIT) {
        quit = message.wParam;
        return true;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

/// Posts a quit message that a wait took from the queue again, for the thread's own loop.
void postAgain(const std::optional<WPARAM>& quit)
{
    if (quit)
        PostQuitMessage(static_cast<int>(*quit));
}

} // namespace

KXBool RunAndWaitForProgram(const wchar_t* program, const wchar_t* arguments, int showCommand, KXBool wait)
{
    const WaitCursor cursor;
    KX_ASSERT(program != nullptr && arguments != nullptr);
    if (!program || !arguments || wcslen(program) + wcslen(arguments) > kMaxCommandText)
        return FALSE;
    CString commandLine = CString::Formatted(L"\"%s\" %s", program, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, commandLine.GetBuffer(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        nullptr, &startup, &process))
        return FALSE;
    const afx::UniqueHandle processHandle(process.hProcess);
    const afx::UniqueHandle threadHandle(process.hThread);
    if (wait) {
        std::optional<WPARAM> quit;
        do {
            while (!quit && dispatchOne(quit)) {
            }
        } while (!quit && WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_TIMEOUT);
        postAgain(quit);
    }
    return TRUE;
}

KXBool RunShellCommand(KXBool runAs, HWND parent, const wchar_t* file, const wchar_t* parameters, int showCommand,
                       DWORD& exitCode)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
    info.hwnd = parent;
    info.lpVerb = runAs ? L"runas" : nullptr;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = showCommand;
    if (!ShellExecuteExW(&info))
        return FALSE;
    // The shell starts no process of its own when it hands a document to a program that runs already.
    if (!info.hProcess) {
        exitCode = 0;
        return TRUE;
    }
    const afx::UniqueHandle process(info.hProcess);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    exitCode = code;
    return TRUE;
}

KXBool WaitWithMessageLoop(HANDLE handle)
{
    std::optional<WPARAM> quit;
    KXBool signalled = FALSE;
    for (;;) {
        const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0) {
            signalled = TRUE;
            break;
        }
        if (result != WAIT_OBJECT_0 + 1) {
            KX_ASSERT(!"the wait failed");
            break;
        }
        bool done = false;
        while (!done && dispatchOne(quit))
            done = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        if (done) {
            signalled = TRUE;
            break;
        }
    }
    postAgain(quit);
    return signalled;
}

} // namespace KXLib300
