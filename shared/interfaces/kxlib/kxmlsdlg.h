// A dialog that lives beside its owner, without a modal loop.
#pragma once

#include <kxlib/kxdialog.h>
#include <kxlib/kxownedwindows.h>

namespace KXLib300 {

/// The dialogs' names of the owned-window messages.
inline constexpr UINT KXWM_OWNED_WINDOW_CLOSED = KXMsgOwnedWindowClosing;
inline constexpr UINT KXWM_SHOW_OWNED_WINDOW = KXMsgShowOwnedWindow;

/// A modeless KXDialog. It tells its owner when it closes (KXWM_OWNED_WINDOW_CLOSED, sent from WM_CLOSE and from
/// WM_DESTROY, so a close by the caption's box is told twice), can be shown and hidden by the owner, can hold the
/// parent's top-level frame in its modal state while it is open, and can delete itself once its window is gone.
class KXLIB_API KXModelessDialog : public KXDialog
{
    DECLARE_DYNAMIC(KXModelessDialog)

    /// A given parent is also the owner that is told of the closing. `disableParent` turns `autoHide` off.
    KXModelessDialog(UINT resourceId, CWnd* parent, KXBool autoHide, KXBool autoDelete, KXBool disableParent);
    /// A window that still exists is closed here, as DestroyWindow does: the frame goes back and the owner is told.
    ~KXModelessDialog() override;

    /// The window, with the dialog font. Without a parent it lies on the desktop and holds no frame. On failure the
    /// frame is released again, and an autoDelete object has deleted itself.
    BOOL Create();
    /// Releases the frame, if this dialog holds it, before the window goes.
    BOOL DestroyWindow() override;

    UINT getResourceID() const { return m_resourceID; }
    KXBool isAutoHide() const { return m_autoHide; }

protected:
    /// Takes the values and closes; a value that is refused keeps the dialog open with the user's input.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    /// FALSE puts the top-level frame of `window` (else the parent) into its modal state and remembers it; TRUE
    /// releases the frame that this dialog holds, and nothing when it holds none. FALSE when there is no window.
    KXBool enableParent(BOOL enable, CWnd* window);
    /// Sends the message to the owner, else the parent.
    void notifyOwner(UINT message, WPARAM wParam, LPARAM lParam);

    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg LRESULT OnShowOwnedWindow(WPARAM show, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    /// Ends the modal state of a frame that a dialog held; safe when the dialog object is gone.
    static void releaseFrame(HWND frame);

    UINT m_resourceID;
    KXBool m_autoDelete;
    KXBool m_autoHide;
    KXBool m_disableParent;
    HWND m_savedFrame = nullptr;
    bool m_creating = false; ///< Inside Create, which then releases the frame itself should the window go.

    using KXDialog::Create;
};

} // namespace KXLib300
