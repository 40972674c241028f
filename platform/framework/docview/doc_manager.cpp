// The application's templates, and the commands that concern all of them: new, open, the file dialog and shell DDE.
#include "docview/docview_internal.h"

#include <kxframe/app.h>
#include <kxframe/doc_template.h>

#include <commdlg.h>

#include <vector>

IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::~CDocManager()
{
    while (!m_templateList.IsEmpty())
        delete m_templateList.RemoveHead();
}

void CDocManager::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate && !m_templateList.Find(docTemplate))
        m_templateList.AddTail(docTemplate);
}

int CDocManager::GetDocumentCount() const
{
    int count = 0;
    for (POSITION position = GetFirstDocTemplatePosition(); position;) {
        const CDocTemplate* docTemplate = GetNextDocTemplate(position);
        for (POSITION document = docTemplate->GetFirstDocPosition(); document; docTemplate->GetNextDoc(document))
            ++count;
    }
    return count;
}

namespace {

/// The full form of a path the user or the shell named; empty when it is no usable path.
CString usablePath(const wchar_t* path)
{
    CString quoted(path);
    quoted.Trim();
    // The shell and drag sources may quote a path with blanks.
    if (quoted.GetLength() >= 2 && quoted[0] == L'"' && quoted[quoted.GetLength() - 1] == L'"')
        quoted = quoted.Mid(1, quoted.GetLength() - 2);
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(quoted, MAX_PATH, full, nullptr);
    if (quoted.IsEmpty() || length == 0 || length >= MAX_PATH)
        return {};
    return full;
}

} // namespace

CDocument* CDocManager::OpenDocumentFile(const wchar_t* path)
{
    const CString full = usablePath(path);
    if (full.IsEmpty()) {
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_INVALID_FILENAME, path ? path : L"");
        AfxMessageBox(prompt);
        return nullptr;
    }
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestConfidence = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (POSITION position = GetFirstDocTemplatePosition(); position;) {
        CDocTemplate* docTemplate = GetNextDocTemplate(position);
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(full, match);
        if (confidence > bestConfidence) {
            best = docTemplate;
            bestConfidence = confidence;
            open = match;
        }
        if (confidence == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (bestConfidence == CDocTemplate::yesAlreadyOpen && open) {
        // A file that is open already is only brought to the front.
        const std::vector<CFrameWnd*> frames = afx::docview::framesOf(*open);
        if (!frames.empty())
            frames.front()->ActivateFrame();
        return open;
    }
    return best ? best->OpenDocumentFile(full) : nullptr;
}

namespace {

/// Appends "name\0pattern\0" to a file dialog's filter.
void appendFilter(std::vector<wchar_t>& filter, const CString& name, const CString& pattern)
{
    filter.insert(filter.end(), name.GetString(), name.GetString() + name.GetLength() + 1);
    filter.insert(filter.end(), pattern.GetString(), pattern.GetString() + pattern.GetLength() + 1);
}

/// The filter of `docTemplate` when it has one; FALSE when not.
bool appendTemplateFilter(std::vector<wchar_t>& filter, const CDocTemplate& docTemplate, CString* defaultExtension)
{
    CString name;
    CString extension;
    if (!docTemplate.GetDocString(name, CDocTemplate::filterName) ||
        !docTemplate.GetDocString(extension, CDocTemplate::filterExt) || extension[0] != L'.')
        return false;
    appendFilter(filter, name, L"*" + extension);
    if (defaultExtension && defaultExtension->IsEmpty())
        *defaultExtension = extension.Mid(1);
    return true;
}

} // namespace

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* docTemplate)
{
    std::vector<wchar_t> filter;
    CString defaultExtension;
    if (docTemplate) {
        appendTemplateFilter(filter, *docTemplate, &defaultExtension);
    } else {
        for (POSITION position = GetFirstDocTemplatePosition(); position;)
            appendTemplateFilter(filter, *GetNextDocTemplate(position), &defaultExtension);
    }
    CString allFilter;
    if (!allFilter.LoadString(AFX_IDS_ALLFILTER))
        allFilter = L"*.*";
    appendFilter(filter, allFilter, L"*.*");
    filter.push_back(L'\0');

    CString title;
    title.LoadString(titleId);
    constexpr size_t kLongestPath = 32768; // the longest path that Windows takes, with its terminator
    std::vector<wchar_t> buffer(kLongestPath, L'\0');
    wcsncpy(buffer.data(), fileName, buffer.size() - 1);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = afx::handleOf(CWnd::GetSafeOwner());
    dialog.lpstrFilter = filter.data();
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = title.IsEmpty() ? nullptr : title.GetString();
    dialog.lpstrDefExt = defaultExtension.IsEmpty() ? nullptr : defaultExtension.GetString();
    dialog.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR |
                   (open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    if (CWinApp* app = AfxGetApp())
        app->EnableModeless(FALSE);
    const BOOL chosen = open ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
    if (CWinApp* app = AfxGetApp())
        app->EnableModeless(TRUE);
    if (chosen)
        fileName = buffer.data();
    return chosen;
}

BOOL CDocManager::SaveAllModified()
{
    for (POSITION position = GetFirstDocTemplatePosition(); position;)
        if (!GetNextDocTemplate(position)->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession)
{
    for (POSITION position = GetFirstDocTemplatePosition(); position;)
        GetNextDocTemplate(position)->CloseAllDocuments(endSession);
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    m_templateList.GetHead()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY, TRUE, nullptr))
        return;
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(name);
    else
        OpenDocumentFile(name);
}

namespace {

/// Reads one command of a DDE string, "[name(argument, ...)]", from `text` on; arguments may be quoted, and a quote
/// inside a quoted argument is written twice. FALSE when the text is no such command.
bool readCommand(const wchar_t*& text, CString& name, std::vector<CString>& arguments)
{
    const wchar_t* at = text;
    while (iswspace(*at))
        ++at;
    if (*at++ != L'[')
        return false;
    const wchar_t* nameStart = at;
    while (iswalpha(*at))
        ++at;
    name = CString(nameStart, static_cast<int>(at - nameStart));
    if (name.IsEmpty() || *at++ != L'(')
        return false;
    arguments.clear();
    for (;;) {
        while (iswspace(*at))
            ++at;
        if (*at == L')' && arguments.empty())
            break;
        CString argument;
        if (*at == L'"') {
            for (++at;; ++at) {
                if (!*at)
                    return false;
                if (*at == L'"') {
                    if (at[1] != L'"')
                        break;
                    ++at;
                }
                argument += *at;
            }
            ++at;
        } else {
            while (*at && *at != L',' && *at != L')')
                argument += *at++;
            argument.Trim();
        }
        arguments.push_back(argument);
        while (iswspace(*at))
            ++at;
        if (*at == L',') {
            ++at;
            continue;
        }
        if (*at == L')')
            break;
        return false;
    }
    if (*++at != L']')
        return false;
    text = at + 1;
    return true;
}

/// Prints as the shell's print command ("path") or print-to command ("path", "printer", "driver", "port") asks,
/// through the application. FALSE for a command of another name or form, or when the file could not be printed.
bool printByShell(CWinApp* app, const CString& name, const std::vector<CString>& arguments)
{
    CCommandLineInfo print;
    if (name.CompareNoCase(L"print") == 0 && arguments.size() == 1) {
        print.m_nShellCommand = CCommandLineInfo::FilePrint;
    } else if (name.CompareNoCase(L"printto") == 0 && arguments.size() == 4) {
        print.m_nShellCommand = CCommandLineInfo::FilePrintTo;
        print.m_strPrinterName = arguments[1];
        print.m_strDriverName = arguments[2];
        print.m_strPortName = arguments[3];
    } else {
        return false;
    }
    print.m_strFileName = arguments.front();
    return app && app->printFromCommandLine(print);
}

} // namespace

BOOL CDocManager::OnDDECommand(const wchar_t* command)
{
    // Every command of the string must be understood, and each must work.
    const wchar_t* at = command;
    bool any = false;
    CString name;
    std::vector<CString> arguments;
    while (*at) {
        if (!readCommand(at, name, arguments))
            return FALSE;
        CWinApp* app = AfxGetApp();
        if (name.CompareNoCase(L"open") == 0 && arguments.size() == 1) {
            if (!(app ? app->OpenDocumentFile(arguments.front()) : OpenDocumentFile(arguments.front())))
                return FALSE;
        } else if (!printByShell(app, name, arguments)) {
            return FALSE;
        }
        any = true;
        while (iswspace(*at))
            ++at;
    }
    return any;
}
