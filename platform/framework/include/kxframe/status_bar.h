// The status bar: a row of text panes along the bottom of a frame.
#pragma once

#include <kxframe/window.h>

#include <vector>

class CFrameWnd;

/// The default child id of a toolbar.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
/// The child id of a frame's status bar; the frame lays it out below its view.
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
/// An indicator id that stands for the stretching first pane, which shows messages.
inline constexpr UINT ID_SEPARATOR = 0;

/// A status bar of panes, each named by a command id. A pane's text is the string of that id at first; the
/// frame's idle update runs the update handlers of the ids (SetText, Enable), so that the panes follow the state.
class KXFRAME_API CStatusBar : public CWnd
{
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar() = default;

    using CWnd::Create;
    /// Makes the bar at the bottom of `parent`. FALSE when the window cannot be made.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);
    /// One pane for each id, in order; a pane's width fits its first text. FALSE when the bar has no window.
    BOOL SetIndicators(const UINT* ids, int count);

    int GetCount() const { return static_cast<int>(m_ids.size()); }
    /// -1 when no pane has that id.
    int CommandToIndex(UINT id) const;
    BOOL SetPaneText(int index, const wchar_t* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;

    /// Runs the update handlers of the panes' ids on `target` (a disabled pane shows no text).
    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler);

private:
    void layOutPanes();

    std::vector<UINT> m_ids;
    std::vector<int> m_widths;
};
