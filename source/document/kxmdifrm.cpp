// The plain frame and the main frame of a multiple-document application: control-bar hooks, asking the document
// frames before closing, setting changes and help.
#include <kxlib/kxapp.h>
#include <kxlib/kxmdichd.h>
#include <kxlib/kxmdifrm.h>

#include "core/kxassert.h"

namespace KXLib300 {

// Handles the main frame's creation, closing, setting changes and help, mostly by doing the
// framework's work and then passing the event to the application object. Closing first walks the
// document frames with getNextMDIChildWnd, which keeps its place in nextChildCursor between calls,
// and one refusal keeps the application open. The help commands meet in WinHelp, which ends
// tracking modes before the application shows anything.
IMPLEMENT_DYNCREATE(KXFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(KXMDIFrameWnd, CMDIFrameWnd)

namespace {

// The framework's help commands.
constexpr UINT kHelpIndex = 0xE142;
constexpr UINT kHelpUsing = 0xE144;
constexpr UINT kContextHelp = 0xE145;
constexpr UINT kHelp = 0xE146;
// Shares its handler with kHelpIndex, so default help opens the index.
constexpr UINT kDefaultHelp = 0xE147;

/// Ends menus, drags and other tracking modes in `window` and everything inside it.
void cancelModes(HWND window)
{
    // The check matters: with a null parent EnumChildWindows goes through the top-level windows,
    // and the message would reach other programs.
    if (!window)
        return;
    ::SendMessageW(window, WM_CANCELMODE, 0, 0);
    ::EnumChildWindows(window, [](HWND child, LPARAM) { return ::SendMessageW(child, WM_CANCELMODE, 0, 0), TRUE; }, 0);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(KXFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXMDIFrameWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_CLOSE()
    ON_WM_DEVMODECHANGE()
    ON_COMMAND(kHelpIndex, &KXMDIFrameWnd::OnHelpIndex)
    ON_COMMAND(kHelpUsing, &KXMDIFrameWnd::OnHelpUsing)
    ON_COMMAND(kHelp, &KXMDIFrameWnd::OnHelp)
    ON_COMMAND(kContextHelp, &KXMDIFrameWnd::OnContextHelp)
    ON_COMMAND(kDefaultHelp, &KXMDIFrameWnd::OnHelpIndex)
END_MESSAGE_MAP()
// clang-format on

void KXFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible)
{
    CFrameWnd::InitialUpdateFrame(document, makeVisible);
}

int KXMDIFrameWnd::OnCreate(CREATESTRUCTW* creation)
{
    if (CMDIFrameWnd::OnCreate(creation) == -1)
        return -1;
    // The bars need an existing frame window, so the base class goes first. A FALSE from
    // createControlBars makes the creation of the frame fail.
    return createControlBars() ? 0 : -1;
}

void KXMDIFrameWnd::OnSysColorChange()
{
    CMDIFrameWnd::OnSysColorChange();
}

void KXMDIFrameWnd::OnSettingChange(UINT flags, const wchar_t* section)
{
    CMDIFrameWnd::OnSettingChange(flags, section);
    if (KXApp* app = KXApp::GetApp())
        app->onSettingChange(flags, KXString(section ? section : L""));
}

void KXMDIFrameWnd::OnDevModeChange(wchar_t* device)
{
    CMDIFrameWnd::OnDevModeChange(device);
    // A device change is passed on as a setting change in the "windows" section, so the
    // application handles both in one place.
    if (KXApp* app = KXApp::GetApp())
        app->onSettingChange(0, KXString(L"windows"));
}

void KXMDIFrameWnd::OnClose()
{
    if (!canCloseChildren())
        return;
    CMDIFrameWnd::OnClose();
}

KXBool KXMDIFrameWnd::canCloseChildren()
{
    // Clearing the cursor makes the walk start at the first child, wherever an earlier walk
    // stopped. After a refusal the cursor stays on the child that refused.
    nextChildCursor = nullptr;
    while (KXMDIChildWnd* child = getNextMDIChildWnd())
        if (!child->canClose())
            return FALSE;
    return TRUE;
}

// Gives the next document frame in the window order on each call. After the last it returns null
// and clears the cursor, so the following call starts again.
KXMDIChildWnd* KXMDIFrameWnd::getNextMDIChildWnd()
{
    // A frame destroyed since the last walk leaves a handle that no longer names it: start again.
    if (nextChildCursor && !(::IsWindow(nextChildCursor) && ::GetParent(nextChildCursor) == m_hWndMDIClient))
        nextChildCursor = nullptr;
    HWND window = nextChildCursor ? ::GetWindow(nextChildCursor, GW_HWNDNEXT) : ::GetWindow(m_hWndMDIClient, GW_CHILD);
    for (; window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        // Owned windows, such as the title of a minimized child, are not document frames.
        if (::GetWindow(window, GW_OWNER))
            continue;
        // The permanent lookup creates no temporary wrapper: a window without a lasting C++ object
        // gives null and is passed over.
        if (auto* child = dynamic_cast<KXMDIChildWnd*>(FromHandlePermanent(window))) {
            nextChildCursor = window;
            return child;
        }
    }
    nextChildCursor = nullptr;
    return nullptr;
}

unsigned short KXMDIFrameWnd::getCountCMDIChildWnds()
{
    const HWND cursor = nextChildCursor;
    unsigned short count = 0;
    while (getNextMDIChildWnd())
        ++count;
    nextChildCursor = cursor;
    return count;
}

KXBool KXMDIFrameWnd::createControlBars()
{
    return TRUE;
}

unsigned long KXMDIFrameWnd::getToolBarIDs(unsigned int*&, unsigned int&, unsigned int&, unsigned int&)
{
    return 0;
}

KXBool KXMDIFrameWnd::getStatusBarIDs(unsigned int*&, unsigned int&)
{
    return FALSE;
}

void KXMDIFrameWnd::updateStatusBar()
{
    // Sent, not posted, so the update is handled before UpdateWindow paints what it made invalid.
    SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    UpdateWindow();
}

BOOL KXMDIFrameWnd::OnBarCheck(UINT id)
{
    const HWND bar = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!bar)
        return FALSE;
    ::ShowWindow(bar, ::IsWindowVisible(bar) ? SW_HIDE : SW_SHOWNA);
    // Showing or hiding a bar changes the room left for the MDI client, which only a new layout
    // gives out.
    RecalcLayout();
    return TRUE;
}

void KXMDIFrameWnd::WinHelp(DWORD_PTR data, UINT command)
{
    KXApp* app = KXApp::GetApp();
    KX_ASSERT(app != nullptr);
    if (!app)
        return;
    const HCURSOR oldCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ExitHelpMode();
    cancelModes(m_hWnd);
    // The root differs from this frame only when the frame sits inside another window; that
    // window's modes must end too.
    const HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
    if (top != m_hWnd)
        cancelModes(top);
    if (const HWND capture = ::GetCapture())
        ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
    // With a dialog open the help belongs to the dialog; without a popup the call returns the
    // frame itself.
    const HWND popup = ::GetLastActivePopup(m_hWnd);
    CWnd* window = FromHandle(popup ? popup : m_hWnd);
    app->showHelp(window, command, static_cast<unsigned long>(data));
    ::SetCursor(oldCursor);
}

void KXMDIFrameWnd::OnHelpIndex()
{
    WinHelp(0, HELP_INDEX);
}

void KXMDIFrameWnd::OnHelpUsing()
{
    WinHelp(0, HELP_HELPONHELP);
}

void KXMDIFrameWnd::OnHelp()
{
    WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
}

void KXMDIFrameWnd::OnContextHelp()
{
    CMDIFrameWnd::OnContextHelp();
}

} // namespace KXLib300
