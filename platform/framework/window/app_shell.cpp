// Opening documents by shell DDE.
#include <kxframe/app.h>
#include <kxframe/doc_template.h>

void CWinApp::EnableShellOpen()
{
    // The shell starts conversations on the program's name, which AfxWinInit gives the application.
    if (m_atomApp || !m_pszExeName || !*m_pszExeName)
        return;
    m_atomApp = ::GlobalAddAtomW(m_pszExeName);
    m_atomSystemTopic = ::GlobalAddAtomW(L"system");
}

BOOL CWinApp::OnDDECommand(wchar_t* command)
{
    return m_pDocManager && command && m_pDocManager->OnDDECommand(command);
}
