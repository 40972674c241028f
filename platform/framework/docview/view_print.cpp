// Printing through a view: choosing the printer, the job, and each page drawn by the view.
#include <kxframe/dc.h>
#include <kxframe/document.h>
#include <kxframe/view.h>

#include <commdlg.h>

CPrintInfo::CPrintInfo() : m_pd{}
{
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_RETURNDC;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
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

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    PRINTDLGW& dialog = info->m_pd;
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
        if (info.GetMaxPage() == 0xFFFF && info.m_nCurPage > 1)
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
