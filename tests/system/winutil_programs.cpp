// Running programs and shell commands, and the waits that keep messages flowing.
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include <kxlib/kxfile.h>
#include <kxlib/winutil.h>

#include <shellapi.h>

namespace {

using namespace KXLib300;

CString systemProgram(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return CString(folder) + L"\\" + name;
}

CString commandInterpreter()
{
    return systemProgram(L"cmd.exe");
}

/// The quit message waiting in the thread's queue, taken from it; empty when there is none.
std::optional<WPARAM> takeQuit()
{
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return message.wParam;
    return std::nullopt;
}

int processesCreated = 0;

TEST(WinUtilRun, AProgramIsWaitedFor)
{
    kxtest::TempFolder folder;
    const CString mark = folder / L"ran.txt";
    EXPECT_TRUE(RunAndWaitForProgram(commandInterpreter(), CString(L"/c echo ran> \"") + mark + L"\"", SW_HIDE, TRUE));
    EXPECT_TRUE(KXFile::Exists(mark)) << "the call came back only after the program ended";
    EXPECT_FALSE(RunAndWaitForProgram(folder / L"missing.exe", L"", SW_HIDE, TRUE));
}

HANDLE startedProcess = nullptr;

TEST(WinUtilRun, TheQuitMessageEndsTheWaitAndStaysForTheLoop)
{
    // The program would run for a minute; the quit message ends the wait long before, and the test ends the program.
    const kxtest::ImportPatch keeping(
        kxtest::kLibrary, "CreateProcessW",
        +[](const wchar_t* program, wchar_t* line, SECURITY_ATTRIBUTES* process, SECURITY_ATTRIBUTES* thread,
            BOOL inherit, DWORD flags, void* environment, const wchar_t* folder, STARTUPINFOW* startup,
            PROCESS_INFORMATION* started) -> BOOL {
            if (!CreateProcessW(program, line, process, thread, inherit, flags, environment, folder, startup, started))
                return FALSE;
            DuplicateHandle(GetCurrentProcess(), started->hProcess, GetCurrentProcess(), &startedProcess, 0, FALSE,
                            DUPLICATE_SAME_ACCESS);
            return TRUE;
        });
    PostQuitMessage(3);
    EXPECT_TRUE(RunAndWaitForProgram(systemProgram(L"ping.exe"), L"-n 60 127.0.0.1", SW_HIDE, TRUE));
    EXPECT_EQ(takeQuit(), std::optional<WPARAM>(3));
    ASSERT_NE(startedProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(startedProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "still running";
    TerminateProcess(startedProcess, 0);
    CloseHandle(startedProcess);
}

TEST(WinUtilRun, AnOverlongCommandStartsNothing)
{
    const kxtest::ImportPatch counting(
        kxtest::kLibrary, "CreateProcessW",
        +[](const wchar_t*, wchar_t*, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL, DWORD, void*, const wchar_t*,
            STARTUPINFOW*, PROCESS_INFORMATION*) -> BOOL {
            ++processesCreated;
            return FALSE;
        });
    processesCreated = 0;
    EXPECT_FALSE(RunAndWaitForProgram(CString(L'p', 300), CString(L'a', 219), SW_HIDE, FALSE));
    EXPECT_EQ(processesCreated, 0);
    EXPECT_FALSE(RunAndWaitForProgram(CString(L'p', 300), CString(L'a', 218), SW_HIDE, FALSE));
    EXPECT_EQ(processesCreated, 1) << "518 units together are allowed";
}

TEST(WinUtilRun, AShellCommandGivesItsExitCode)
{
    DWORD code = 99;
    EXPECT_TRUE(RunShellCommand(FALSE, nullptr, commandInterpreter(), L"/c exit 7", SW_HIDE, code));
    EXPECT_EQ(code, 7u);
    code = 99;
    kxtest::TempFolder folder;
    EXPECT_FALSE(RunShellCommand(FALSE, nullptr, folder / L"missing.exe", nullptr, SW_HIDE, code));
    EXPECT_EQ(code, 99u);
}

TEST(WinUtilRun, AShellCommandWithoutAProcessIsNotWaitedFor)
{
    const kxtest::ImportPatch shell(
        kxtest::kLibrary, "ShellExecuteExW", +[](SHELLEXECUTEINFOW* info) -> BOOL {
            EXPECT_EQ(info->fMask & SEE_MASK_NOCLOSEPROCESS, static_cast<ULONG>(SEE_MASK_NOCLOSEPROCESS));
            EXPECT_STREQ(info->lpVerb, L"runas");
            info->hProcess = nullptr; // handed to a program that runs already
            return TRUE;
        });
    DWORD code = 99;
    EXPECT_TRUE(RunShellCommand(TRUE, nullptr, L"report.kxd", nullptr, SW_SHOW, code));
    EXPECT_EQ(code, 0u);
}

/// A message-only window whose timer sets an event.
class Waiter
{
public:
    Waiter() : m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        WNDCLASSW type{};
        type.lpfnWndProc = &procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"kxtest-waiter";
        RegisterClassW(&type);
        m_window = CreateWindowExW(0, type.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance,
                                   nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_event.get()));
    }
    Waiter(const Waiter&) = delete;
    ~Waiter() { DestroyWindow(m_window); }

    HANDLE event() const { return m_event.get(); }
    HWND window() const { return m_window; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_TIMER || message == WM_USER) {
            KillTimer(window, 1);
            SetEvent(reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_USERDATA)));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    afx::UniqueHandle m_event;
    HWND m_window = nullptr;
};

TEST(WinUtilWait, ASignalledHandleEndsTheWaitAtOnce)
{
    const afx::UniqueHandle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    EXPECT_TRUE(WaitWithMessageLoop(event.get()));
}

TEST(WinUtilWait, MessagesAreDispatchedWhileWaiting)
{
    const Waiter waiter;
    PostMessageW(waiter.window(), WM_USER, 0, 0);
    EXPECT_TRUE(WaitWithMessageLoop(waiter.event())) << "the window procedure set the event inside the wait";
}

TEST(WinUtilWait, AQuitMessageIsKeptForTheThreadsLoop)
{
    const Waiter waiter;
    // The quit message comes before any timer, so the wait takes it before the event is set.
    PostQuitMessage(5);
    SetTimer(waiter.window(), 1, 20, nullptr);
    EXPECT_TRUE(WaitWithMessageLoop(waiter.event()));
    EXPECT_EQ(takeQuit(), std::optional<WPARAM>(5));
}

} // namespace
