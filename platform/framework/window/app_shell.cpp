// Opening documents by shell DDE.
#include <kxframe/app.h>
#include <kxframe/doc_template.h>

void CWinApp::EnableShellOpen()
{
    if (m_atomApp)
        return;
    m_atomApp = ::GlobalAddAtomW(m_pszExeName ? m_pszExeName : L"");
    m_atomSystemTopic = ::GlobalAddAtomW(L"system");
}

BOOL CWinApp::OnDDECommand(wchar_t* command)
{
    return m_pDocManager && command && m_pDocManager->OnDDECommand(command);
}
