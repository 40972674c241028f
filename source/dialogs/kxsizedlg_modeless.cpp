// The resizable modeless dialog: creation beside the owner, the parent kept disabled, and the closing.
#include <kxlib/kxmlsdlg.h>
#include <kxlib/kxsizedlg.h>

#include "core/kxassert.h"
#include "dialogs/owned_window.h"

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXResizeModelessDialog, KXResizeDialog)

// clang-format off
BEGIN_MESSAGE_MAP(KXResizeModelessDialog, KXResizeDialog)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_MESSAGE(KXWM_SHOW_OWNED_WINDOW, &KXResizeModelessDialog::OnShowOwnedWindow)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// Enables a window that a dialog disabled; safe when the dialog object is gone.
void enableAgain(HWND window)
{
    if (window && ::IsWindow(window))
        ::EnableWindow(window, TRUE);
}

} // namespace

KXResizeModelessDialog::KXResizeModelessDialog(UINT resourceId, CWnd* parent, KXBool autoHide, KXBool autoDelete,
                                               KXBool disableParent)
    : KXResizeDialog(resourceId, parent, TRUE, TRUE, KXString(), KXString()),
      m_resourceID(resourceId),
      m_autoDelete(autoDelete),
      m_autoHide(autoHide),
      m_disableParent(disableParent)
{
    if (parent)
        m_hWndOwner = parent->m_hWnd;
    if (m_disableParent) {
        KX_VERIFY_TEXT(!m_autoHide, "!autoHide");
        m_autoHide = FALSE;
    }
}

KXResizeModelessDialog::~KXResizeModelessDialog()
{
    // Here rather than in the bases' destructors, where this class's DestroyWindow and OnDestroy no longer run.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

BOOL KXResizeModelessDialog::Create()
{
    KX_VERIFY_TEXT(m_resourceID != 0, "resourceID != 0");
    CWnd* parent = m_pParentWnd;
    if (!parent) {
        parent = CWnd::GetDesktopWindow();
        m_disableParent = FALSE;
    }
    if (m_disableParent)
        KX_VERIFY_TEXT(EnableParent(FALSE, parent), "EnableParent (FALSE, parent)");
    // A failure may have deleted the object: the parent is enabled again from a local, and only when this dialog
    // disabled it.
    const HWND disabled = m_savedParent;
    m_creating = true;
    if (KXResizeDialog::Create(m_resourceID, parent)) {
        m_creating = false;
        return TRUE;
    }
    enableAgain(disabled);
    return FALSE;
}

KXBool KXResizeModelessDialog::EnableParent(BOOL enable, CWnd* window)
{
    if (!enable) {
        CWnd* target = window ? window : m_pParentWnd;
        if (!KX_VERIFY_TEXT(target != nullptr, "FALSE"))
            return FALSE;
        // A window that someone else had disabled already stays theirs to enable.
        const BOOL wasDisabled = ::EnableWindow(target->m_hWnd, FALSE);
        m_savedParent = wasDisabled ? nullptr : target->m_hWnd;
        return TRUE;
    }
    HWND target = window ? window->m_hWnd : nullptr;
    if (!target && m_savedParent && ::IsWindow(m_savedParent))
        target = m_savedParent;
    if (!target && m_pParentWnd)
        target = m_pParentWnd->m_hWnd;
    if (!KX_VERIFY_TEXT(target != nullptr, "FALSE"))
        return FALSE;
    if (target == m_savedParent)
        enableAgain(std::exchange(m_savedParent, nullptr));
    return TRUE;
}

BOOL KXResizeModelessDialog::DestroyWindow()
{
    if (m_disableParent && !m_creating)
        EnableParent(TRUE, nullptr);
    return KXResizeDialog::DestroyWindow();
}

void KXResizeModelessDialog::OnOK()
{
    owned::closeWithValues(*this);
}

void KXResizeModelessDialog::OnCancel()
{
    DestroyWindow();
}

void KXResizeModelessDialog::OnClose()
{
    NotifyOwner(KXWM_OWNED_WINDOW_CLOSED, m_resourceID, reinterpret_cast<LPARAM>(this));
    Default();
}

void KXResizeModelessDialog::OnDestroy()
{
    KXResizeDialog::OnDestroy();
    // A window destroyed by other means than DestroyWindow (its owner's end, say) enables the parent too.
    if (m_savedParent && !m_creating)
        enableAgain(std::exchange(m_savedParent, nullptr));
    NotifyOwner(KXWM_OWNED_WINDOW_CLOSED, m_resourceID, reinterpret_cast<LPARAM>(this));
}

void KXResizeModelessDialog::PostNcDestroy()
{
    if (m_autoDelete)
        delete this;
}

void KXResizeModelessDialog::NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    owned::notifyOwner(*this, message, wParam, lParam);
}

LRESULT KXResizeModelessDialog::OnShowOwnedWindow(WPARAM show, LPARAM)
{
    return owned::obeyShowRequest(*this, m_autoHide, show);
}

} // namespace KXLib300
