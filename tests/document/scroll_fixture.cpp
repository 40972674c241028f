#include "scroll_fixture.h"

#include <kxlib/kxdoc.h>

#include <kxlib/kxport.h>

#include <kxframe/view.h>

namespace kxtest {

IMPLEMENT_DYNCREATE(PageDocument, CDocument)
IMPLEMENT_DYNCREATE(PageView, KXScrollView)
IMPLEMENT_DYNCREATE(VetoChild, KXMDIChildWnd)

namespace {

COLORREF squareColour(long column, long row)
{
    static const COLORREF colours[] = {RGB(230, 80, 60), RGB(250, 200, 60), RGB(90, 170, 90), RGB(70, 130, 210),
                                       RGB(160, 100, 190)};
    return colours[(column + 2 * row) % std::size(colours)];
}

} // namespace

KXLib300::KXBool PageView::getScrollSizes(TwipSize& total, TwipSize& page, TwipSize& line)
{
    total = pageSize;
    page = {kInch * 2, kInch * 2};
    line = {kInch / 4, kInch / 4};
    return TRUE;
}

void PageView::OnDraw(CDC* dc)
{
    unsigned short numerator = 0, denominator = 0;
    getMagnification(numerator, denominator);
    KXLib300::KXPort port(*dc, numerator, denominator);
    for (long row = 0; row * kInch < pageSize.cy; ++row)
        for (long column = 0; column * kInch < pageSize.cx; ++column) {
            const TwipRect square{column * kInch + 72, row * kInch + 72, (column + 1) * kInch - 72,
                                  (row + 1) * kInch - 72};
            CRect pixels;
            port.docRectToViewRect(square, pixels, FALSE);
            CBrush brush(squareColour(column, row));
            dc->FillRect(&pixels, &brush);
        }
    port.detach();
}

KXLib300::KXOleItem* PageView::createOleItem()
{
    auto* document = dynamic_cast<KXLib300::KXDoc*>(GetDocument());
    return document ? new KXLib300::KXOleItem(document) : nullptr;
}

COleClientItem* PageView::getInPlaceActiveItem()
{
    auto* document = dynamic_cast<COleDocument*>(GetDocument());
    return document ? document->GetInPlaceActiveItem(this) : nullptr;
}

KXLib300::KXBool PageView::getPageBitmap(CBitmap& bitmap)
{
    if (!offerPageBitmap)
        return FALSE;
    const CSize total = GetTotalSize();
    CClientDC screen(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, total.cx, total.cy))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    CBrush white(RGB(255, 255, 255));
    const CRect all(CPoint(0, 0), total);
    memory.FillRect(&all, &white);
    OnDraw(&memory);
    memory.SelectObject(old);
    return TRUE;
}

MainFrame* makeMainFrame(int width, int height)
{
    auto* frame = new MainFrame;
    CRect place(40, 40, 40 + width, 40 + height);
    if (!frame->Create(nullptr, L"Sketch", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, place))
        return nullptr;
    frame->SetTitleField(L"Sketch");
    CRect client;
    frame->GetClientRect(&client);
    CRect outer;
    frame->GetWindowRect(&outer);
    frame->SetWindowPos(nullptr, 0, 0, outer.Width() + width - client.Width(),
                        outer.Height() + height - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
    host().m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    frame->SetActiveWindow();
    pumpMessages();
    return frame;
}

CFrameWnd* makeChildOfClass(MainFrame& main, CDocument* document, CRuntimeClass* childClass, CRect place)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(PageView);
    context.m_pCurrentDoc = document;
    auto* child = dynamic_cast<CMDIChildWnd*>(childClass->CreateObject());
    if (!child || !child->Create(nullptr, L"Page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, place,
                                 &main, nullptr, 0, &context))
        return nullptr;
    child->InitialUpdateFrame(document, TRUE);
    pumpMessages();
    return child;
}

PageView* viewOf(CFrameWnd* frame)
{
    return frame ? dynamic_cast<PageView*>(frame->GetActiveView()) : nullptr;
}

void closeMainFrame(MainFrame* frame)
{
    if (frame && ::IsWindow(frame->m_hWnd))
        frame->DestroyWindow();
    host().m_pMainWnd = nullptr;
    pumpMessages();
}

void turnWheel(int delta)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD>(delta);
    ::SendInput(1, &input, sizeof input);
}

} // namespace kxtest
