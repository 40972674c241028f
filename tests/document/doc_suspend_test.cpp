// The document's part of the power-suspend protocol: what it asks its first view, and when it refuses.
#include "doc_fixture.h"

#include <kxlib/ids/document.h>

#include "support/faults.h"
#include "support/files.h"
#include "support/ui.h"
#include "system/windows_version.h"

#include <memory>

using namespace KXLib300;
using doctest::TestDoc;

namespace {

/// A window that stands for a document's first view: it answers the busy question and counts what it is told.
struct ViewWindow
{
    // The hook is a lambda without captures, so it finds the window through `current`; one
    // `ViewWindow` at a time can be in use. The window class is never unregistered, so later
    // instances fail to register it again and simply use the one that is there.
    ViewWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"DocSuspendView";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, L"DocSuspendView", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        current = this;
        afx::viewCalls().window = [](CView*) { return current->window; };
    }
    // The hook goes first: it reads through `current`, which is null from here on.
    ~ViewWindow()
    {
        afx::viewCalls().window = nullptr;
        DestroyWindow(window);
        current = nullptr;
    }

    // Notes any message from `KXViewBusyQuery` to `KXViewFileLost`, both included, in order of
    // arrival. Just the query is answered with `busy`; the others get 0. Messages that come while
    // the window is being created find `current` null and take the default way.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message >= KXViewBusyQuery && message <= KXViewFileLost && current) {
            current->told.push_back(message);
            return message == KXViewBusyQuery ? current->busy : 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static inline ViewWindow* current = nullptr;
    HWND window = nullptr;
    LRESULT busy = 0;
    std::vector<UINT> told;
};

CView* fakeView()
{
    static char view;
    return reinterpret_cast<CView*>(&view);
}

// Ties the view to a scope. Declared after the document, it is destroyed before it, so the view is
// detached while the document still exists, even when an assertion leaves the test early.
struct Attached
{
    TestDoc& document;
    explicit Attached(TestDoc& d) : document(d) { document.AddView(fakeView()); }
    ~Attached() { document.RemoveView(fakeView()); }
};

TEST(DocSuspend, TheFirstViewMayRefuse)
{
    ViewWindow view;
    TestDoc main;
    auto* child = new TestDoc(&main, 0);
    const Attached attached(main);
    // Starts as TRUE so that the FALSE found afterwards must have been written by the call.
    short saveFirst = TRUE;
    EXPECT_TRUE(child->canGoToSleep(FALSE, saveFirst)) << "a child asks for its main document";
    EXPECT_FALSE(saveFirst);
    view.busy = 1;
    EXPECT_FALSE(main.canGoToSleep(FALSE, saveFirst));
    // A silent module answers its own questions: the suspend goes ahead without a save.
    EXPECT_TRUE(main.canGoToSleep(TRUE, saveFirst));
    EXPECT_FALSE(saveFirst);
    // Three queries for three calls: the silent call asks the view as well and then goes ahead in
    // spite of the busy answer.
    EXPECT_EQ(view.told, (std::vector<UINT>{KXViewBusyQuery, KXViewBusyQuery, KXViewBusyQuery}));
}

// With no view there is nobody to ask, and preparing the suspend still marks the document as going
// to sleep.
TEST(DocSuspend, NoViewMeansNotBusy)
{
    TestDoc main;
    short saveFirst = FALSE;
    EXPECT_TRUE(main.canGoToSleep(FALSE, saveFirst));
    EXPECT_EQ(main.preparePowerSuspend(FALSE), KXRNoError);
    EXPECT_TRUE(main.isGoingToSleep());
}

BOOL WINAPI windows2000(OSVERSIONINFOW* version)
{
    version->dwMajorVersion = 5;
    version->dwMinorVersion = 0;
    version->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

// The call itself succeeds, so the document can judge the file unavailable only by the status
// written here.
HRESULT WINAPI incompleteOfflineCopy(LPCWSTR, LPDWORD status)
{
    *status = 0x10;
    return S_OK;
}

// `GetProcAddress` also takes an ordinal in place of a name. Its high word is then zero and it
// must not be read as a string, so that test comes before `strcmp`. Other requests go on to the
// real function.
FARPROC WINAPI shellWithIncompleteCopies(HMODULE module, LPCSTR name)
{
    if (HIWORD(name) != 0 && std::strcmp(name, "SHIsFileAvailableOffline") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(incompleteOfflineCopy));
    return GetProcAddress(module, name);
}

TEST(DocSuspend, AModifiedFileThatIsNotOfflineRefusesWithoutAsking)
{
    kxtest::TempFolder folder;
    ViewWindow view;
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    // Saving comes before the patch, so the file really exists and only the answer about its
    // offline copy is replaced.
    ASSERT_TRUE(document->OnSaveDocument(folder / L"a.kxd"));
    document->SetPathName(folder / L"a.kxd", FALSE);
    const Attached attached(*document);
    const kxtest::ImportPatch shell(kxtest::kLibrary, "GetProcAddress", shellWithIncompleteCopies);
    EXPECT_FALSE(document->isReportFileAvailableOffline());

    // The replaced version is in force for the two `canGoToSleep` calls alone and is put back
    // before the rest of the test.
    const WindowsVersionSource previous = SetWindowsVersionSource(windows2000);
    short saveFirst = TRUE;
    EXPECT_TRUE(document->canGoToSleep(FALSE, saveFirst)) << "an unmodified document may sleep";
    document->SetModifiedFlag(TRUE, 0, TRUE);
    EXPECT_FALSE(document->canGoToSleep(FALSE, saveFirst));
    SetWindowsVersionSource(previous);
    // The single query comes from the first call, made while the document was unmodified. The
    // second call refuses before it reaches the view.
    EXPECT_EQ(view.told, std::vector<UINT>{KXViewBusyQuery}) << "the view is not asked about a file at risk";

    // Prepared with a save, the document is saved and the view told.
    EXPECT_EQ(document->preparePowerSuspend(TRUE), KXRNoError);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(view.told.back(), KXViewSuspending);
    EXPECT_TRUE(document->isGoingToSleep());
}

TEST(DocSuspend, ALostFileIsToldEvenWhenSilent)
{
    kxtest::TempFolder folder;
    ViewWindow view;
    TestDoc document;
    // No file is ever written under this name, so the document cannot find it again on waking.
    document.SetPathName(folder / L"gone.kxd", FALSE);
    document.decompressed = FALSE;
    const Attached attached(document);
    EXPECT_EQ(document.preparePowerSuspend(FALSE), KXRNoError);
    {
        // Presses OK in the message box that `resumeFromSuspend` opens; without a prepared answer
        // the box would wait for a user. The inner block ends the arrangement before the last
        // checks.
        const kxtest::ModalAnswers answers({kxtest::press(IDOK)});
        document.resumeFromSuspend();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_NE(answers.seen()[0].text.Find(folder / L"gone.kxd: "), -1)
            << afx::narrow(answers.seen()[0].text.View(), CP_UTF8);
    }
    EXPECT_FALSE(document.isGoingToSleep());
    EXPECT_EQ(view.told, (std::vector<UINT>{KXViewSuspending, KXViewFileLost}));
}

} // namespace
