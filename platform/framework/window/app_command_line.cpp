// The command line: what it asks for, and carrying that out.
#include <kxframe/app.h>
#include <kxframe/document.h>
#include <kxframe/resource_ids.h>
#include <kxframe/view.h>

#include <shellapi.h>

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL last)
{
    if (flag)
        parseFlag(param);
    else
        parseValue(param);
    if (last)
        afterLast();
}

void CCommandLineInfo::parseFlag(const wchar_t* flag)
{
    if (_wcsicmp(flag, L"pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (_wcsicmp(flag, L"p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (_wcsicmp(flag, L"dde") == 0) {
        m_nShellCommand = FileDDE;
    } else if (_wcsicmp(flag, L"Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (_wcsicmp(flag, L"Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::parseValue(const wchar_t* value)
{
    // After the file, printing to a printer names the printer, its driver and its port.
    if (m_strFileName.IsEmpty())
        m_strFileName = value;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = value;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = value;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = value;
}

void CCommandLineInfo::afterLast()
{
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    if (m_nShellCommand == FileNew && (m_bRunEmbedded || m_bRunAutomated))
        m_nShellCommand = FileNothing;
    if (!m_strFileName.IsEmpty())
        m_bShowSplash = FALSE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    // The system's splitter treats its first word as a program's name, with rules of its own; a stand-in takes its
    // place. An empty line would give the program's path.
    const CString line = CString(L"x ") + m_lpCmdLine;
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(line, &count);
    if (!arguments)
        AfxThrowMemoryException();
    for (int index = 1; index < count; ++index) {
        const wchar_t* argument = arguments[index];
        const bool flag = argument[0] == L'/' || argument[0] == L'-';
        info.ParseParam(flag ? argument + 1 : argument, flag, index == count - 1);
    }
    ::LocalFree(arguments);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        printFromCommandLine(info);
        return FALSE;
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return TRUE;
}

void CWinApp::printFromCommandLine(CCommandLineInfo& info)
{
    CDocument* document = OpenDocumentFile(info.m_strFileName);
    if (!document)
        return;
    POSITION position = document->GetFirstViewPosition();
    if (CView* view = position ? document->GetNextView(position) : nullptr) {
        m_pCmdInfo = &info;
        ::SendMessageW(view->GetSafeHwnd(), WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        m_pCmdInfo = nullptr;
    }
    document->OnCloseDocument();
}
