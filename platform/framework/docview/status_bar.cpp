// The status bar: the common control's panes, their texts and their update handlers.
#include <kxframe/dc.h>
#include <kxframe/status_bar.h>

#include <commctrl.h>

#include <numeric>

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

namespace {

/// Room around a pane's text.
constexpr int kPanePadding = 12;

/// Sets a pane's text from its update handler; a disabled pane is blank.
class PaneCmdUI : public CCmdUI
{
public:
    explicit PaneCmdUI(CStatusBar& bar) : m_bar(bar) {}

    void Enable(BOOL enabled) override
    {
        m_bEnableChanged = TRUE;
        if (!enabled)
            m_bar.SetPaneText(static_cast<int>(m_nIndex), L"");
    }
    void SetCheck(int) override {}
    void SetText(const wchar_t* text) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), text); }

private:
    CStatusBar& m_bar;
};

} // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(0, STATUSCLASSNAMEW, nullptr, style | WS_CHILD, 0, 0, 0, 0, afx::handleOf(parent),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (!m_hWnd || count < 0 || (count > 0 && !ids))
        return FALSE;
    m_ids.assign(ids, ids + count);
    m_widths.assign(m_ids.size(), 0);
    CClientDC dc(this);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    for (size_t index = 0; index < m_ids.size(); ++index) {
        CString text;
        if (m_ids[index] != ID_SEPARATOR)
            text.LoadString(m_ids[index]);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text, text.GetLength(), &extent);
        m_widths[index] = extent.cx + kPanePadding;
    }
    ::SelectObject(dc, old);
    layOutPanes();
    for (size_t index = 0; index < m_ids.size(); ++index) {
        CString text;
        if (m_ids[index] != ID_SEPARATOR)
            text.LoadString(m_ids[index]);
        SetPaneText(static_cast<int>(index), text, FALSE);
    }
    return TRUE;
}

void CStatusBar::layOutPanes()
{
    // The first pane takes what the others leave; the control counts each pane's right edge.
    CRect client;
    GetClientRect(&client);
    const int fixed = std::accumulate(m_widths.begin() + (m_widths.empty() ? 0 : 1), m_widths.end(), 0);
    std::vector<int> edges(m_widths.size());
    int edge = std::max(client.Width() - fixed, 0);
    for (size_t index = 0; index < m_widths.size(); ++index) {
        if (index > 0)
            edge += m_widths[index];
        edges[index] = index + 1 == m_widths.size() ? -1 : edge;
    }
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (size_t index = 0; index < m_ids.size(); ++index)
        if (m_ids[index] == id)
            return static_cast<int>(index);
    return -1;
}

BOOL CStatusBar::SetPaneText(int index, const wchar_t* text, BOOL update)
{
    if (!m_hWnd || index < 0 || index >= GetCount())
        return FALSE;
    if (GetPaneText(index) == (text ? text : L""))
        return TRUE;
    if (!SendMessage(SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : L"")))
        return FALSE;
    if (update)
        UpdateWindow();
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    CString text;
    if (!m_hWnd || index < 0 || index >= GetCount())
        return text;
    const int length = LOWORD(SendMessage(SB_GETTEXTLENGTHW, static_cast<WPARAM>(index)));
    SendMessage(SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length)));
    text.ReleaseBuffer(length);
    return text;
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!m_hWnd)
        return;
    layOutPanes();
    PaneCmdUI state(*this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_ids.size());
    for (size_t index = 0; index < m_ids.size(); ++index) {
        if (m_ids[index] == ID_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(index);
        state.m_nID = m_ids[index];
        state.DoUpdate(target, disableIfNoHandler);
    }
}
