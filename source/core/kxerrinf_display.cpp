// Showing error records to the user.
#include <kxframe/app.h>
#include <kxframe/window.h>
#include <kxlib/kxerrinf.h>

#include "core/alerts.h"

namespace KXLib300 {

void KXErrorInfo::displayError(CWnd* window) const
{
    // The out-of-memory text was loaded in advance: there may be no memory left to load it now.
    if (m_code == KXRMemoryFull)
        return DisplayOutOfMemoryMessage();

    const KXString text = getErrorString();
    if (text.IsEmpty())
        return;
    // Unlike the alerts these boxes are shown in silent mode too: the host asked for them.
    if (window)
        window->MessageBox(text, AfxGetAppName(), MB_ICONEXCLAMATION);
    else
        AfxMessageBox(text, 0, 0);
}

void KXErrorInfo::displayChain(CWnd* window) const
{
    for (const KXErrorInfo* record = this; record; record = record->getPrev())
        record->displayError(window);
}

void KXErrorChain::displayChain(CWnd* window) const
{
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (m_newest)
        m_newest->displayChain(window);
    SetCursor(before);
}

void DisplayErrorChain(KXReturn code, CWnd* window)
{
    GetKXErrorChain(code).displayChain(window);
    KXRIgnoreError();
}

} // namespace KXLib300
