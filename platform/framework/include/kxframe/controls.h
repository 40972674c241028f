// Wrappers of the standard controls.
#pragma once

#include <kxframe/window.h>

/// A static control: a text, an icon or a picture.
class KXFRAME_API CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)

    using CWnd::Create;
    BOOL Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

    /// The icon shown before; the control does not own either.
    HICON SetIcon(HICON icon)
    {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, STM_GETICON, 0, 0)); }
};

/// A push button, check box or radio button.
class KXFRAME_API CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)

    using CWnd::Create;
    BOOL Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    /// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};
