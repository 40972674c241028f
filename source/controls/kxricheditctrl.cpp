// The rich-edit control.
#include <kxlib/kxricheditctrl.h>

#include "core/kxassert.h"

namespace {

/// The rich-edit control takes its zoom as a ratio whose larger side is this.
constexpr long kZoomScale = 64;

HMODULE richEditLibrary = nullptr;

bool loadRichEdit()
{
    if (richEditLibrary)
        return true;
    ::SetErrorMode(::GetErrorMode() | SEM_NOOPENFILEERRORBOX);
    // A system library, so only the system's copy is taken, never one planted beside the application.
    richEditLibrary = ::LoadLibraryExW(L"riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return richEditLibrary != nullptr;
}

} // namespace

short KXRichEditCtrl::create(CWnd* pParent, CRect rect, DWORD style, UINT id)
{
    if (!loadRichEdit())
        return FALSE;
    return CreateEx(WS_EX_NOPARENTNOTIFY, RICHEDIT_CLASSW, L"", style | WS_CHILD, rect, pParent, id) ? TRUE : FALSE;
}

int KXRichEditCtrl::charFromPos(CPoint point) const
{
    POINTL place{point.x, point.y};
    return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&place)));
}

DWORD KXRichEditCtrl::getLangOptions() const
{
    return static_cast<DWORD>(SendMessage(EM_GETLANGOPTIONS));
}

void KXRichEditCtrl::setLangOptions(DWORD options)
{
    SendMessage(EM_SETLANGOPTIONS, 0, options);
}

short KXRichEditCtrl::setTypographyOptions(DWORD options, DWORD mask)
{
    return SendMessage(EM_SETTYPOGRAPHYOPTIONS, options, mask) ? TRUE : FALSE;
}

short KXRichEditCtrl::setDefaultCharFormat(CHARFORMAT2W& cf)
{
    KX_ASSERT(cf.cbSize == sizeof(cf));
    return SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)) ? TRUE : FALSE;
}

short KXRichEditCtrl::getSelectionCharFormat(CHARFORMAT2W& cf)
{
    cf.cbSize = sizeof(cf);
    const auto mask = static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    return static_cast<short>(LOWORD(mask));
}

short KXRichEditCtrl::setSelectionCharFormat(CHARFORMAT2W& cf)
{
    KX_ASSERT(cf.cbSize == sizeof(cf));
    return SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)) ? TRUE : FALSE;
}

short KXRichEditCtrl::getParaFormat(PARAFORMAT2& pf)
{
    if (!KX_VERIFY(::IsWindow(m_hWnd)))
        return FALSE;
    pf.cbSize = sizeof(pf);
    return static_cast<short>(SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

short KXRichEditCtrl::setParaFormat(PARAFORMAT2& pf)
{
    if (!KX_VERIFY(::IsWindow(m_hWnd)))
        return FALSE;
    KX_ASSERT(pf.cbSize == sizeof(pf));
    return SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)) ? TRUE : FALSE;
}

short KXRichEditCtrl::setZoom(WORD numerator, WORD denominator)
{
    long top = 0;
    long bottom = 0;
    if (numerator > denominator) {
        top = kZoomScale;
        bottom = denominator * kZoomScale / numerator;
    } else {
        if (!KX_VERIFY(denominator != 0))
            return FALSE;
        top = numerator * kZoomScale / denominator;
        bottom = kZoomScale;
    }
    return SendMessage(EM_SETZOOM, static_cast<WORD>(top), static_cast<WORD>(bottom)) ? TRUE : FALSE;
}

short KXRichEditCtrl::canRedo() const
{
    return SendMessage(EM_CANREDO) ? TRUE : FALSE;
}

void KXRichEditCtrl::redo()
{
    SendMessage(EM_REDO);
}

UNDONAMEID KXRichEditCtrl::getUndoID() const
{
    return static_cast<UNDONAMEID>(SendMessage(EM_GETUNDONAME));
}

UNDONAMEID KXRichEditCtrl::getRedoID() const
{
    return static_cast<UNDONAMEID>(SendMessage(EM_GETREDONAME));
}
