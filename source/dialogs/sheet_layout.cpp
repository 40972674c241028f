// The page area, page font, captions and hidden Help button of the library's property sheets.
#include "dialogs/sheet_layout.h"

#include "core/kxassert.h"

#include <kxlib/kxdialog.h>

#include <cwchar>

namespace KXLib300::sheet {

bool isWizard(const CPropertySheet& sheet)
{
    return (sheet.m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0;
}

CRect childRect(CWnd& parent, HWND child)
{
    CRect place;
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool findPageArea(CPropertySheet& sheet, CRect& area)
{
    if (isWizard(sheet)) {
        const HWND top = ::GetDlgItem(sheet.m_hWnd, kTopDivider);
        const HWND bottom = ::GetDlgItem(sheet.m_hWnd, kBottomDivider);
        if (!KX_VERIFY_TEXT(top, "pTopBorder != NULL") || !KX_VERIFY_TEXT(bottom, "pBottomBorder != NULL"))
            return false;
        const CRect upper = childRect(sheet, top);
        const CRect lower = childRect(sheet, bottom);
        area = CRect(upper.left, upper.bottom, lower.right, lower.top);
        return true;
    }
    CTabCtrl* tab = sheet.GetTabControl();
    if (!KX_VERIFY_TEXT(tab, "pTab"))
        return false;
    CRect display = childRect(sheet, tab->m_hWnd);
    tab->SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    area = display;
    return true;
}

void createPageFont(CWnd& sheet, CFont& font, const wchar_t* face, int points)
{
    const HFONT current = reinterpret_cast<HFONT>(sheet.SendMessage(WM_GETFONT));
    LOGFONTW description{};
    if (!current || !::GetObjectW(current, sizeof description, &description))
        return;
    description.lfHeight = SingletonDialogFont::GetFontHeight(points);
    wcsncpy(description.lfFaceName, face ? face : L"", LF_FACESIZE - 1);
    description.lfFaceName[LF_FACESIZE - 1] = L'\0';
    font.DeleteObject();
    font.CreateFontIndirect(&description);
}

void setCaptionFromString(CWnd& sheet, int controlId, UINT stringId)
{
    const HWND control = ::GetDlgItem(sheet.m_hWnd, controlId);
    CString caption;
    if (control && caption.LoadString(stringId))
        ::SetWindowTextW(control, caption);
}

bool hideHelpButton(CPropertySheet& sheet)
{
    const HWND help = ::GetDlgItem(sheet.m_hWnd, kHelpButton);
    if (!KX_VERIFY_TEXT(help, "helpBtn"))
        return false;
    sheet.ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    ::ShowWindow(help, SW_HIDE);
    if (isWizard(sheet))
        return true;
    const int helpRight = childRect(sheet, help).right;
    int rightmost = LONG_MIN;
    for (const int id : {IDOK, IDCANCEL})
        if (const HWND button = ::GetDlgItem(sheet.m_hWnd, id))
            rightmost = std::max<int>(rightmost, childRect(sheet, button).right);
    if (rightmost == LONG_MIN || helpRight <= rightmost)
        return true;
    for (const int id : {IDOK, IDCANCEL}) {
        if (const HWND button = ::GetDlgItem(sheet.m_hWnd, id)) {
            const CRect place = childRect(sheet, button);
            ::SetWindowPos(button, nullptr, place.left + helpRight - rightmost, place.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return true;
}

} // namespace KXLib300::sheet
