// The toolbar: creation, its two image sizes, drop-down arrows and painting. Its layout is in kxtoolbr_layout.cpp.
#include <kxlib/kxtoolbr.h>

#include "core/kxassert.h"

#include <kxframe/dc.h>
#include <kxframe/module_state.h>

#include <shlwapi.h>

namespace KXLib300 {

// Builds a flat toolbar that switches between small and large button images and draws separate
// arrows on drop-down buttons. Create probes the common controls version once for the whole
// process, and the layout code reads that value later. loadBitmaps just looks up the two
// resources; setLargeButtons loads one of them and resizes the buttons, so it has to come second.
// Painting lets the control draw first and then covers the separators that lie under child
// windows, with the brush of the window class.
IMPLEMENT_DYNAMIC(KXToolBar, CToolBar)

// clang-format off
BEGIN_MESSAGE_MAP(KXToolBar, CToolBar)
    ON_WM_CREATE()
    ON_WM_SETTINGCHANGE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr DWORD kUnprobed = 0xFFFFFFFF;
// The major version is in the high word and the minor in the low word, so 4.0 is 0x00040000. It is
// also the answer when the library cannot tell its version.
constexpr DWORD kVersion4_0 = 0x40000;
constexpr DWORD kBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;

DWORD s_comCtlVersion = kUnprobed;

struct ButtonSizes
{
    SIZE image;
    SIZE button;
};
// Each button is 7 pixels wider and 6 or 7 higher than its image (16 + 7 = 23, 32 + 6 = 38), so
// image and button sizes have to change together.
constexpr ButtonSizes kSmall{{16, 15}, {23, 22}};
constexpr ButtonSizes kLarge{{32, 32}, {39, 38}};

DWORD probeComCtlVersion()
{
    const HMODULE library = ::GetModuleHandleW(L"COMCTL32.DLL");
    if (!KX_VERIFY_TEXT(library != nullptr, "hInst != NULL"))
        return kVersion4_0;
    const auto getVersion =
        reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(::GetProcAddress(library, "DllGetVersion")));
    DLLVERSIONINFO info{};
    info.cbSize = sizeof(info);
    if (!getVersion || FAILED(getVersion(&info)))
        return kVersion4_0;
    KX_VERIFY_TEXT(info.dwMajorVersion <= 0xFFFF, "dvi.dwMajorVersion <= 0xFFFF");
    KX_VERIFY_TEXT(info.dwMinorVersion <= 0xFFFF, "dvi.dwMinorVersion <= 0xFFFF");
    return MAKELONG(LOWORD(info.dwMinorVersion), LOWORD(info.dwMajorVersion));
}

} // namespace

KXToolBar::KXToolBar() = default;
KXToolBar::~KXToolBar() = default;

DWORD KXToolBar::comCtlVersion()
{
    return s_comCtlVersion;
}

BOOL KXToolBar::Create(CWnd* parent, UINT id)
{
    // This comes before the probe because GetModuleHandleW finds a module that is already loaded
    // and loads none itself.
    afx::initCommonControls();
    if (s_comCtlVersion == kUnprobed)
        s_comCtlVersion = probeComCtlVersion();
    return CreateEx(parent, TBSTYLE_FLAT, kBarStyle,
                    CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), id);
}

int KXToolBar::OnCreate(CREATESTRUCTW* creation)
{
    if (CToolBar::OnCreate(creation) == -1)
        return -1;
    // The user cannot rearrange this bar.
    ModifyStyle(CCS_ADJUSTABLE, 0);
    SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    return 0;
}

KXBool KXToolBar::loadBitmaps(LPCWSTR small, LPCWSTR large)
{
    if (!KX_VERIFY_TEXT(small != nullptr, "lpszBitmapSmall != NULL"))
        return 0;
    m_instance = AfxFindResourceHandle(small, RT_BITMAP);
    m_smallBitmap = ::FindResourceW(m_instance, small, RT_BITMAP);
    bool found = m_smallBitmap != nullptr;
    // A null large name, which is also what id 0 becomes in the overload below, is no error: the
    // small bitmap alone then decides the result. Both names are sought in the module found for
    // the small one.
    if (found && large) {
        m_largeBitmap = ::FindResourceW(m_instance, large, RT_BITMAP);
        found = m_largeBitmap != nullptr;
    }
    return found ? 1 : 0;
}

KXBool KXToolBar::loadBitmaps(UINT smallId, UINT largeId)
{
    return loadBitmaps(MAKEINTRESOURCEW(smallId), MAKEINTRESOURCEW(largeId));
}

KXBool KXToolBar::setLargeButtons(short large)
{
    enableToolbarDropDownArrows(0);
    const HRSRC resource = large ? m_largeBitmap : m_smallBitmap;
    if (large)
        KX_VERIFY_TEXT(m_instance != nullptr && m_largeBitmap != nullptr,
                       "instImageWell != NULL && largeRsrcImageWell != NULL");
    // Without the resource the bar keeps the images it has, and the sizes that go with them.
    if (const HBITMAP bitmap = resource ? AfxLoadSysColorBitmap(m_instance, resource) : nullptr) {
        const ButtonSizes& sizes = large ? kLarge : kSmall;
        // The sizes come first, so that the bitmap is cut into images of the new width.
        SetSizes(sizes.button, sizes.image);
        SetBitmap(bitmap);
        // Set after SetBitmap, which clears both fields. CToolBar reloads the images from them
        // when the system colours change.
        m_hRsrcImageWell = resource;
        m_hInstImageWell = m_instance;
    }
    enableToolbarDropDownArrows(1);
    return 1;
}

void KXToolBar::enableToolbarDropDownArrows(short on)
{
    // The message replaces the whole set of extended styles when wParam is 0, so the present set
    // is read first and one bit changed in it.
    DWORD style = static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE));
    style = on ? style | TBSTYLE_EX_DRAWDDARROWS : style & ~TBSTYLE_EX_DRAWDDARROWS;
    SendMessage(TB_SETEXTENDEDSTYLE, 0, style);
}

void KXToolBar::enableDropDownArrows(UINT commandId)
{
    const int index = CommandToIndex(commandId);
    if (index < 0)
        return;
    UINT id = 0;
    UINT style = 0;
    int image = 0;
    GetButtonInfo(index, id, style, image);
    SetButtonInfo(index, id, style | BTNS_DROPDOWN, image);
}

void KXToolBar::deleteButton(long index)
{
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
    // Asked of the control instead of counted down, so it stays right when the index was bad and
    // nothing was deleted. HideSeparators loops up to this count.
    m_nCount = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

void KXToolBar::OnSettingChange(UINT flags, const wchar_t*)
{
    if (flags == SPI_SETNONCLIENTMETRICS || flags == SPI_SETWORKAREA)
        return;
    enableToolbarDropDownArrows(0);
    Default();
    enableToolbarDropDownArrows(1);
}

void KXToolBar::OnPaint()
{
    // A pending layout can move buttons, so it runs before CPaintDC fixes the area to be painted.
    if (m_bDelayedButtonLayout)
        Layout();
    CPaintDC dc(this);
    // Given a device context in wParam, the control draws into it and does not begin a paint of
    // its own.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    HideSeparators(&dc);
}

BOOL KXToolBar::OnEraseBkgnd(CDC* dc)
{
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    if (CBrush* brush = GetBackgroundBrush())
        dc->FillRect(&window, brush);
    return CToolBar::OnEraseBkgnd(dc);
}

// The brush belongs to the window class, so callers must not delete it. The result is null without
// a window or when the class is not found, and both callers check for that.
CBrush* KXToolBar::GetBackgroundBrush()
{
    if (!m_hWnd)
        return nullptr;
    wchar_t className[1024];
    WNDCLASSW windowClass{};
    if (!::GetClassNameW(m_hWnd, className, static_cast<int>(std::size(className))) ||
        !::GetClassInfoW(AfxGetInstanceHandle(), className, &windowClass))
        return nullptr;
    return CBrush::FromHandle(windowClass.hbrBackground);
}

void KXToolBar::HideSeparators(CDC* dc)
{
    CBrush* brush = GetBackgroundBrush();
    CRect clip;
    if (!m_hWnd || !brush || dc->GetClipBox(&clip) == NULLREGION || clip.IsRectEmpty())
        return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect control;
        ::GetWindowRect(child, &control);
        ScreenToClient(&control);
        control.NormalizeRect();
        for (int index = 0; index < m_nCount; ++index) {
            CRect item;
            GetItemRect(index, &item);
            item.NormalizeRect();
            CRect overlap;
            CRect hidden;
            // The overlap serves as a test; what gets filled is the whole item rectangle within
            // the area being painted, so no part of the separator shows beside the control.
            if (overlap.IntersectRect(&item, &control) && hidden.IntersectRect(&item, &clip))
                dc->FillRect(&hidden, brush);
        }
    }
}

} // namespace KXLib300
