// The sample's main window: a sheet of squared paper with a sketch and a few lines about the library.
#pragma once

#include <kxframe/window.h>

#include <vector>

class SketchWindow : public CWnd
{
public:
    /// The lines are shown below the sketch.
    explicit SketchWindow(std::vector<CString> lines);

    /// A visible top-level window; FALSE when it could not be made.
    BOOL create(const CString& title);

protected:
    afx_msg void OnPaint();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void drawPaper(CDC& dc, const RECT& area);
    void drawSketch(CDC& dc, const RECT& area);
    void drawLines(CDC& dc, const RECT& area);

    std::vector<CString> m_lines;
};
