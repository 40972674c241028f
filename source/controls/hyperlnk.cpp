// The hyperlink control.
#include <kxlib/hyperlnk.h>

#include "core/kxassert.h"

#include <kxlib/kxshellexec.h>

#include <kxframe/dc.h>
#include <kxframe/module_state.h>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXHyperLink, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, &KXHyperLink::OnClickHyperlink)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr COLORREF kSystemHighlight = 0xFFFFFFFF;

/// The system's hand where the system has one (Windows 2000 and later), else the resources'.
HCURSOR linkCursor()
{
    if (HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND))
        return hand;
    const wchar_t* name = MAKEINTRESOURCEW(kHyperLinkCursorId);
    return ::LoadCursorW(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
}

} // namespace

KXHyperLink::KXHyperLink()
    : m_linkColour(RGB(0, 0, 238)),
      m_visitedColour(RGB(85, 26, 139)),
      m_hoverColour(::GetSysColor(COLOR_HIGHLIGHT)),
      m_linkCursor(linkCursor())
{}

KXHyperLink::~KXHyperLink()
{
    // A shared system cursor is not affected by this.
    if (m_linkCursor)
        ::DestroyCursor(m_linkCursor);
}

COLORREF KXHyperLink::currentColour() const
{
    return m_hover ? m_hoverColour : m_visited ? m_visitedColour : m_linkColour;
}

void KXHyperLink::redraw(bool now)
{
    if (!m_hWnd)
        return;
    // The link paints no background of its own (its brush is the null one), so what lies under its text is its
    // parent's: that is painted again first, or the text of an earlier colour, font or underline stays behind.
    const UINT flags = RDW_INVALIDATE | RDW_ERASE | (now ? RDW_UPDATENOW : 0);
    if (CWnd* parent = GetParent()) {
        CRect area;
        GetWindowRect(&area);
        parent->ScreenToClient(&area);
        parent->RedrawWindow(&area, nullptr, flags | RDW_ALLCHILDREN);
    } else {
        RedrawWindow(nullptr, nullptr, flags);
    }
}

void KXHyperLink::setURL(KXString target)
{
    m_strURL = std::move(target);
    if (m_hWnd && m_tooltip.m_hWnd)
        m_tooltip.UpdateTipText(m_strURL, this, kHyperLinkToolId);
}

void KXHyperLink::setColours(COLORREF link, COLORREF visited, COLORREF hover)
{
    m_linkColour = link;
    m_visitedColour = visited;
    m_hoverColour = hover == kSystemHighlight ? ::GetSysColor(COLOR_HIGHLIGHT) : hover;
    redraw(false);
}

void KXHyperLink::setVisited(short visited)
{
    m_visited = visited;
    redraw(false);
}

void KXHyperLink::setLinkCursor(HICON cursor)
{
    if (cursor)
        m_linkCursor = cursor;
}

void KXHyperLink::makeFont()
{
    LOGFONTW font{};
    auto current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (!::GetObjectW(current ? current : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font))
        return;
    font.lfUnderline = m_underline ? TRUE : FALSE;
    CFont made;
    if (!made.CreateFontIndirect(&font))
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(made.m_hObject), TRUE);
    m_font.DeleteObject();
    m_font.Attach(made.Detach());
}

void KXHyperLink::setUnderline(int underline)
{
    m_underline = underline;
    if (!m_hWnd)
        return;
    makeFont();
    redraw(false);
}

void KXHyperLink::setTTSNoPrefix(int noPrefix)
{
    if (m_tooltip.m_hWnd)
        m_tooltip.ModifyStyle(noPrefix ? 0 : TTS_NOPREFIX, noPrefix ? TTS_NOPREFIX : 0);
}

void KXHyperLink::PreSubclassWindow()
{
    ModifyStyle(0, SS_NOTIFY);
    CString text;
    GetWindowText(text);
    if (m_strURL.IsEmpty())
        m_strURL = text;
    else if (text.IsEmpty())
        SetWindowText(m_strURL);
    KX_ASSERT(!m_strURL.IsEmpty());
    makeFont();
    if (m_tooltip.Create(this, 0)) {
        CRect client;
        GetClientRect(&client);
        m_tooltip.AddTool(this, m_strURL, &client, kHyperLinkToolId);
    }
    CStatic::PreSubclassWindow();
}

HBRUSH KXHyperLink::CtlColor(CDC* dc, UINT kind)
{
    KX_ASSERT(kind == CTLCOLOR_STATIC);
    dc->SetTextColor(currentColour());
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void KXHyperLink::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (!m_hover) {
        m_hover = 1;
        redraw(true);
        SetCapture();
        return;
    }
    if (::GetCapture() != m_hWnd)
        SetCapture();
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        return;
    m_hover = 0;
    ::ReleaseCapture();
    redraw(true);
}

BOOL KXHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_linkCursor)
        return FALSE;
    ::SetCursor(m_linkCursor);
    return TRUE;
}

BOOL KXHyperLink::PreTranslateMessage(MSG* message)
{
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(message);
    return CStatic::PreTranslateMessage(message);
}

void KXHyperLink::OnClickHyperlink()
{
    KXShellExecute shell{KXString(m_strURL)};
    short confirmed = 0;
    if (shell.execute(confirmed, nullptr, SW_SHOW) == 0)
        setVisited(1);
}

} // namespace KXLib300
