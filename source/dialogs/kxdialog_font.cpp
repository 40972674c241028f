// The application-wide dialog font: its face, size and ratios, and how templates and live windows take it.
#include <kxlib/ids/dialogs.h>
#include <kxlib/kxdialog.h>

#include "core/kxassert.h"

#include <cmath>

namespace KXLib300 {

SingletonDialogFont* SingletonDialogFont::pInstance = nullptr;
unsigned short SingletonDialogFont::fontSize = 0;
BOOL SingletonDialogFont::bFontChanged = 0;
KXString SingletonDialogFont::fontName;
double SingletonDialogFont::xRatio = 1.0;
double SingletonDialogFont::yRatio = 1.0;

namespace {

/// The reference template's size in pixels with its own font and with the dialog font; nothing when it is missing.
std::optional<std::pair<SIZE, SIZE>> measureReference(const wchar_t* face, WORD size)
{
    const wchar_t* name = MAKEINTRESOURCEW(IDD_DIALOG_FONT_REFERENCE);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    const HRSRC found = module ? FindResourceW(module, name, RT_DIALOG) : nullptr;
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* source = static_cast<const DLGTEMPLATE*>(loaded ? LockResource(loaded) : nullptr);
    if (!source)
        return std::nullopt;
    CDialogTemplate reference(source);
    SIZE own{};
    SIZE changed{};
    if (!reference.GetSizeInPixels(&own) || !reference.SetFont(face, size) || !reference.GetSizeInPixels(&changed) ||
        own.cx <= 0 || own.cy <= 0)
        return std::nullopt;
    return std::pair{own, changed};
}

/// left and top scaled and truncated toward zero, right and bottom scaled and rounded up.
CRect scaled(const CRect& rect, double x, double y)
{
    return CRect(static_cast<int>(rect.left * x), static_cast<int>(rect.top * y),
                 static_cast<int>(std::ceil(rect.right * x)), static_cast<int>(std::ceil(rect.bottom * y)));
}

bool isComboBox(HWND window)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    CharUpperW(name);
    return wcscmp(name, L"COMBOBOX") == 0;
}

/// Gives one child the font and, when scaling, its scaled place; a combo box's dropped list is scaled too.
void changeChild(CWnd* window, HWND child, HFONT font, bool scaling)
{
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (!scaling)
        return;
    const double x = SingletonDialogFont::geXRatio();
    const double y = SingletonDialogFont::geYRatio();
    CRect place;
    ::GetWindowRect(child, &place);
    window->ScreenToClient(&place);
    int extraHeight = 0;
    if (isComboBox(child)) {
        CRect dropped;
        ::SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        window->ScreenToClient(&dropped);
        const CRect list = scaled(dropped, x, y);
        ::SendMessageW(child, CB_SETDROPPEDWIDTH, list.Width(), 0);
        extraHeight = list.Height();
    }
    const CRect target = scaled(place, x, y);
    ::MoveWindow(child, target.left, target.top, target.Width(), target.Height() + extraHeight, TRUE);
}

} // namespace

SingletonDialogFont* SingletonDialogFont::Instance()
{
    if (!pInstance)
        pInstance = new SingletonDialogFont;
    return pInstance;
}

void SingletonDialogFont::setDialogFont(KXString face, int size)
{
    fontName = face;
    fontSize = static_cast<unsigned short>(size);
    bFontChanged = 1;
    if (!pInstance || !bFontChanged)
        return;
    if (const auto sizes = measureReference(fontName, fontSize)) {
        const auto& [own, changed] = *sizes;
        xRatio = static_cast<double>(changed.cx) / own.cx;
        yRatio = static_cast<double>(changed.cy) / own.cy;
    }
}

BOOL SingletonDialogFont::FontChanged()
{
    return bFontChanged;
}

KXString SingletonDialogFont::getFontName()
{
    return fontName;
}

unsigned short SingletonDialogFont::getFontSize()
{
    return fontSize;
}

double SingletonDialogFont::geXRatio()
{
    return xRatio;
}

double SingletonDialogFont::geYRatio()
{
    return yRatio;
}

HGLOBAL SingletonDialogFont::changeTemplateFont(const DLGTEMPLATE* dialogTemplate)
{
    if (!pInstance || !bFontChanged || !dialogTemplate)
        return nullptr;
    CDialogTemplate copy(dialogTemplate);
    CString face;
    WORD size = 0;
    // A template without a font of its own has no face to keep.
    if (!copy.GetFont(face, size) || size == fontSize || !copy.SetFont(face, fontSize))
        return nullptr;
    return copy.Detach();
}

void SingletonDialogFont::ChangeDialogFont(CWnd* window, CFont* font, BOOL resizeWindow)
{
    if (!window || !window->m_hWnd)
        return;
    // A font that makes dialogs no larger changes no geometry.
    const bool scaling = xRatio > 1.0 || yRatio > 1.0;
    if (scaling && resizeWindow) {
        CRect outer;
        CRect client;
        window->GetWindowRect(&outer);
        window->GetClientRect(&client);
        const int width = (outer.Width() - client.Width()) + static_cast<int>(std::ceil(client.right * xRatio));
        const int height = (outer.Height() - client.Height()) + static_cast<int>(std::ceil(client.bottom * yRatio));
        window->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        window->Invalidate();
    }
    const HFONT handle = font ? static_cast<HFONT>(font->m_hObject) : nullptr;
    window->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(handle), TRUE);
    for (HWND child = ::GetWindow(window->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        changeChild(window, child, handle, scaling);
}

int SingletonDialogFont::GetFontHeight(int points)
{
    const HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    if (!KX_VERIFY_TEXT(display != nullptr, "hdc"))
        return -MulDiv(points, USER_DEFAULT_SCREEN_DPI, 72);
    const int perInch = GetDeviceCaps(display, LOGPIXELSY);
    DeleteDC(display);
    return -MulDiv(points, perInch, 72);
}

} // namespace KXLib300
