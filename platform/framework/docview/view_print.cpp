// Printing through a view: choosing the printer, the job, and each page drawn by the view.
#include <kxframe/app.h>
#include <kxframe/dc.h>
#include <kxframe/document.h>
#include <kxframe/view.h>

#include <commdlg.h>
#include <winspool.h>

#include <vector>

CPrintInfo::CPrintInfo() : m_pd{}
{
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_RETURNDC;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = kUnknownLastPage;
    m_pd.nFromPage = 1;
    m_pd.nToPage = kUnknownLastPage;
}

CPrintInfo::~CPrintInfo()
{
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames)
        ::GlobalFree(m_pd.hDevNames);
}

UINT CPrintInfo::GetFromPage() const
{
    return (m_pd.Flags & PD_PAGENUMS) ? m_pd.nFromPage : m_pd.nMinPage;
}

UINT CPrintInfo::GetToPage() const
{
    return (m_pd.Flags & PD_PAGENUMS) ? m_pd.nToPage : m_pd.nMaxPage;
}

BOOL CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    OnDraw(dc);
}

namespace {

/// A context for the printer named, set up as the print dialog would set it up: with its port and its settings. The
/// driver and port a command line names as well are those of 16-bit systems; the spooler knows both. Null when there
/// is no such printer.
HDC printerContext(const wchar_t* name)
{
    HANDLE printer = nullptr;
    if (!::OpenPrinterW(const_cast<wchar_t*>(name), &printer, nullptr))
        return nullptr;
    DWORD size = 0;
    ::GetPrinterW(printer, 2, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    HDC context = nullptr;
    if (size && ::GetPrinterW(printer, 2, buffer.data(), size, &size)) {
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        context = ::CreateDCW(L"WINSPOOL", name, info->pPortName, info->pDevMode);
    }
    ::ClosePrinter(printer);
    return context;
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    PRINTDLGW& dialog = info->m_pd;
    // A command line that prints to a named printer chooses it: there is no one to ask.
    const CWinApp* app = AfxGetApp();
    if (app && app->m_pCmdInfo && app->m_pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        const CCommandLineInfo& line = *app->m_pCmdInfo;
        dialog.hDC = printerContext(line.m_strPrinterName);
        return dialog.hDC != nullptr;
    }
    dialog.hwndOwner = afx::handleOf(GetTopLevelParent());
    if (info->m_bDirect)
        dialog.Flags |= PD_RETURNDEFAULT;
    if (!::PrintDlgW(&dialog))
        return FALSE;
    return dialog.hDC != nullptr;
}

void CView::OnFilePrintDirect()
{
    CPrintInfo info;
    info.m_bDirect = TRUE;
    printJob(info);
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    printJob(info);
}

void CView::printJob(CPrintInfo& info)
{
    if (!OnPreparePrinting(&info) || !info.m_pd.hDC)
        return;
    CDC dc;
    dc.Attach(info.m_pd.hDC);
    dc.m_bPrinting = TRUE;
    const CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    DOCINFOW job{};
    job.cbSize = sizeof job;
    job.lpszDocName = title;
    OnBeginPrinting(&dc, &info);
    bool failed = ::StartDocW(dc, &job) <= 0;
    const UINT last = info.GetToPage();
    for (info.m_nCurPage = info.GetFromPage(); !failed && info.m_nCurPage <= last; ++info.m_nCurPage) {
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        OnPrepareDC(&dc);
        if (info.GetMaxPage() == CPrintInfo::kUnknownLastPage && info.m_nCurPage > 1)
            info.m_bContinuePrinting = FALSE;
        if (!info.m_bContinuePrinting)
            break;
        failed = ::StartPage(dc) <= 0;
        if (failed)
            break;
        const int saved = dc.SaveDC();
        OnPrint(&dc, &info);
        dc.RestoreDC(saved);
        failed = ::EndPage(dc) <= 0;
    }
    if (failed)
        ::AbortDoc(dc);
    else
        ::EndDoc(dc);
    OnEndPrinting(&dc, &info);
    // The info deletes the context.
    dc.Detach();
}
