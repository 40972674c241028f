// What the two modeless dialog classes share with their owner: the closing they tell and the showing they obey.
#pragma once

#include "core/kxassert.h"

#include <kxframe/window.h>

namespace KXLib300::owned {

/// Sends the message to the window's owner, else its parent, when there is one.
inline void notifyOwner(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* owner = window.GetOwner())
        ::SendMessageW(owner->m_hWnd, message, wParam, lParam);
}

/// The owner's request to show (non-zero) or hide its tool windows, which an auto-hiding one obeys without taking
/// the activation.
inline LRESULT obeyShowRequest(CWnd& window, bool autoHide, WPARAM show)
{
    if (autoHide)
        window.ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    return 0;
}

/// OK of a modeless dialog: takes the values and closes. A value that is refused keeps the dialog open with the
/// user's input, rather than closing it with its members half set.
inline void closeWithValues(CWnd& dialog)
{
    if (KX_VERIFY_TEXT(dialog.UpdateData(TRUE), "UpdateData (TRUE)"))
        dialog.DestroyWindow();
}

} // namespace KXLib300::owned
