// Modeless dialogs: creation beside the owner, the owner's frame held in its modal state, and the closing.
#include <kxlib/kxmlsdlg.h>

#include "core/kxassert.h"
#include "dialogs/owned_window.h"

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXModelessDialog, KXDialog)

// clang-format off
BEGIN_MESSAGE_MAP(KXModelessDialog, KXDialog)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_MESSAGE(KXWM_SHOW_OWNED_WINDOW, &KXModelessDialog::OnShowOwnedWindow)
END_MESSAGE_MAP()
// clang-format on

KXModelessDialog::KXModelessDialog(UINT resourceId, CWnd* parent, KXBool autoHide, KXBool autoDelete,
                                   KXBool disableParent)
    : KXDialog(resourceId, parent),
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

KXModelessDialog::~KXModelessDialog()
{
    // Here rather than in the base's destructor, where this class's DestroyWindow and OnDestroy no longer run.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

BOOL KXModelessDialog::Create()
{
    KX_VERIFY_TEXT(m_resourceID != 0, "resourceID != 0");
    CWnd* parent = m_pParentWnd;
    if (!parent) {
        parent = CWnd::GetDesktopWindow();
        m_disableParent = FALSE;
    }
    HWND heldFrame = nullptr;
    if (m_disableParent) {
        KX_VERIFY_TEXT(enableParent(FALSE, parent), "enableParent (FALSE, parent)");
        heldFrame = m_savedFrame;
    }
    // While the window is being made, its destruction leaves the frame to this function: a failure may have deleted
    // the object, so the frame is released below from locals, and exactly once.
    m_creating = true;
    if (KXDialog::Create(m_resourceID, parent)) {
        m_creating = false;
        return TRUE;
    }
    // PostNcDestroy has run, and with autoDelete the object is gone: only what was taken is released, from locals.
    releaseFrame(heldFrame);
    return FALSE;
}

void KXModelessDialog::releaseFrame(HWND frame)
{
    if (frame && ::IsWindow(frame))
        CWnd::FromHandle(frame)->EndModalState();
}

KXBool KXModelessDialog::enableParent(BOOL enable, CWnd* window)
{
    if (!enable) {
        m_savedFrame = nullptr;
        CWnd* target = window ? window : m_pParentWnd;
        if (!KX_VERIFY_TEXT(target != nullptr, "FALSE"))
            return FALSE;
        CWnd* frame = target->GetTopLevelFrame();
        if (!KX_VERIFY_TEXT(frame != nullptr, "topFrame != 0"))
            return TRUE;
        m_savedFrame = frame->m_hWnd;
        frame->BeginModalState();
        return TRUE;
    }
    CWnd* target = window;
    if (!target && m_savedFrame && ::IsWindow(m_savedFrame))
        target = CWnd::FromHandle(m_savedFrame);
    if (!target)
        target = m_pParentWnd;
    if (!KX_VERIFY_TEXT(target != nullptr, "FALSE"))
        return FALSE;
    // Only the hold that this dialog took is given back, and only once: another dialog may hold the same frame.
    CWnd* frame = target->GetTopLevelFrame();
    KX_VERIFY_TEXT(frame != nullptr, "topFrame != 0");
    if (frame && frame->m_hWnd == m_savedFrame)
        releaseFrame(std::exchange(m_savedFrame, nullptr));
    return TRUE;
}

BOOL KXModelessDialog::DestroyWindow()
{
    if (m_disableParent && !m_creating)
        enableParent(TRUE, nullptr);
    return KXDialog::DestroyWindow();
}

void KXModelessDialog::OnOK()
{
    owned::closeWithValues(*this);
}

void KXModelessDialog::OnCancel()
{
    DestroyWindow();
}

void KXModelessDialog::OnClose()
{
    notifyOwner(KXWM_OWNED_WINDOW_CLOSED, m_resourceID, reinterpret_cast<LPARAM>(this));
    Default();
}

void KXModelessDialog::OnDestroy()
{
    KXDialog::OnDestroy();
    // A window destroyed by other means than DestroyWindow (its owner's end, say) gives the frame back too.
    if (m_savedFrame && !m_creating)
        releaseFrame(std::exchange(m_savedFrame, nullptr));
    notifyOwner(KXWM_OWNED_WINDOW_CLOSED, m_resourceID, reinterpret_cast<LPARAM>(this));
}

void KXModelessDialog::PostNcDestroy()
{
    if (m_autoDelete)
        delete this;
}

void KXModelessDialog::notifyOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    owned::notifyOwner(*this, message, wParam, lParam);
}

LRESULT KXModelessDialog::OnShowOwnedWindow(WPARAM show, LPARAM)
{
    return owned::obeyShowRequest(*this, m_autoHide, show);
}

} // namespace KXLib300
