// The colour dialog.
#include <kxframe/common_dialog.h>

#include <kxframe/thread.h>

#include <algorithm>
#include <array>

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static std::array<COLORREF, 16> colours = [] {
        std::array<COLORREF, 16> white;
        white.fill(RGB(255, 255, 255));
        return white;
    }();
    return colours.data();
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    m_pParentWnd = parent;
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.rgbResult = initial;
    m_cc.Flags = flags | (initial != 0 ? CC_RGBINIT : 0);
    m_cc.lpCustColors = GetSavedCustomColors();
}

INT_PTR CColorDialog::DoModal()
{
    HWND disabledTop = nullptr;
    m_cc.hwndOwner = GetSafeOwnerHandle(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, &disabledTop);
    const BOOL chosen = ChooseColorW(&m_cc);
    if (disabledTop)
        ::EnableWindow(disabledTop, TRUE);
    return chosen ? IDOK : IDCANCEL;
}
