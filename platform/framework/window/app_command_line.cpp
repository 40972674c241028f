// The command line: what it asks for, and carrying that out.
#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/document.h>
#include <kxframe/resource_ids.h>
#include <kxframe/view.h>

#include <shellapi.h>

#include <algorithm>
#include <vector>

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

namespace {

/// The documents that the templates hold now.
std::vector<const CDocument*> openDocuments(const CDocManager* manager)
{
    std::vector<const CDocument*> documents;
    for (POSITION place = manager ? manager->GetFirstDocTemplatePosition() : nullptr; place;) {
        const CDocTemplate* docTemplate = manager->GetNextDocTemplate(place);
        for (POSITION at = docTemplate->GetFirstDocPosition(); at;)
            documents.push_back(docTemplate->GetNextDoc(at));
    }
    return documents;
}

} // namespace

BOOL CWinApp::printFromCommandLine(CCommandLineInfo& info)
{
    // The shell may ask to print a document that the user is editing: that one stays open, unsaved changes and all.
    const std::vector<const CDocument*> before = openDocuments(m_pDocManager);
    CDocument* document = OpenDocumentFile(info.m_strFileName);
    if (!document)
        return FALSE;
    POSITION position = document->GetFirstViewPosition();
    CView* view = position ? document->GetNextView(position) : nullptr;
    if (view) {
        m_pCmdInfo = &info;
        ::SendMessageW(view->GetSafeHwnd(), WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        m_pCmdInfo = nullptr;
    }
    if (std::find(before.begin(), before.end(), document) == before.end())
        document->OnCloseDocument();
    return view != nullptr;
}
