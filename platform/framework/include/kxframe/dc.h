// Device contexts.
#pragma once

#include <kxframe/gdi.h>
#include <kxframe/string.h>

class CWnd;

/// Draws on an output context and measures on an attribute context. The two are usually the same; where they differ
/// (a metafile, a print preview), whatever changes the state is done to both. Deletes the output context when it dies.
class KXFRAME_API CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)

    CDC() = default;
    ~CDC() override;

    /// The object attached to the handle, else a temporary wrapper that lives until the thread is next idle.
    static CDC* FromHandle(HDC dc);
    /// Sets both handles. FALSE for a null handle.
    BOOL Attach(HDC dc);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    virtual void SetAttribDC(HDC dc) { m_hAttribDC = dc; }
    virtual void SetOutputDC(HDC dc) { m_hDC = dc; }
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }

    BOOL CreateDC(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode);
    BOOL CreateIC(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode);
    /// A null `like` stands for the screen.
    BOOL CreateCompatibleDC(CDC* like);
    BOOL DeleteDC();

    BOOL IsPrinting() const { return m_bPrinting; }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

    /// With two different contexts the level is -1, which restores the latest.
    virtual int SaveDC();
    virtual BOOL RestoreDC(int level);

    /// Each returns the wrapper of the object selected before; null on failure.
    virtual CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(select(afx::handleOf(pen)))); }
    CBrush* SelectObject(CBrush* brush)
    {
        return CBrush::FromHandle(static_cast<HBRUSH>(select(afx::handleOf(brush))));
    }
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object) { return CGdiObject::FromHandle(select(afx::handleOf(object))); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return select(object); }
    virtual CGdiObject* SelectStockObject(int index);
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }

    // The setters return the previous value.
    virtual COLORREF SetTextColor(COLORREF color) { return onBoth(::SetTextColor, color); }
    virtual COLORREF SetBkColor(COLORREF color) { return onBoth(::SetBkColor, color); }
    int SetBkMode(int mode) { return onBoth(::SetBkMode, mode); }
    int SetROP2(int mode) { return onBoth(::SetROP2, mode); }
    int SetStretchBltMode(int mode) { return onBoth(::SetStretchBltMode, mode); }
    UINT SetTextAlign(UINT align) { return onBoth(::SetTextAlign, align); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }

    // Mapping.
    virtual int SetMapMode(int mode) { return onBoth(::SetMapMode, mode); }
    virtual CPoint SetViewportOrg(int x, int y) { return setPair<CPoint>(::SetViewportOrgEx, x, y); }
    virtual CSize SetViewportExt(int cx, int cy) { return setPair<CSize>(::SetViewportExtEx, cx, cy); }
    virtual CSize SetWindowExt(int cx, int cy) { return setPair<CSize>(::SetWindowExtEx, cx, cy); }
    CPoint SetWindowOrg(int x, int y) { return setPair<CPoint>(::SetWindowOrgEx, x, y); }
    CPoint SetViewportOrg(POINT origin) { return SetViewportOrg(origin.x, origin.y); }
    CPoint SetBrushOrg(int x, int y) { return setPair<CPoint>(::SetBrushOrgEx, x, y); }
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    CPoint GetViewportOrg() const { return getPair<CPoint>(::GetViewportOrgEx); }
    CSize GetViewportExt() const { return getPair<CSize>(::GetViewportExtEx); }
    CPoint GetWindowOrg() const { return getPair<CPoint>(::GetWindowOrgEx); }
    CSize GetWindowExt() const { return getPair<CSize>(::GetWindowExtEx); }
    void DPtoLP(POINT* points, int count = 1) const { ::DPtoLP(m_hAttribDC, points, count); }
    void LPtoDP(POINT* points, int count = 1) const { ::LPtoDP(m_hAttribDC, points, count); }
    void DPtoLP(RECT* rect) const { DPtoLP(reinterpret_cast<POINT*>(rect), 2); }
    void LPtoDP(RECT* rect) const { LPtoDP(reinterpret_cast<POINT*>(rect), 2); }
    /// Sizes are scaled only, whichever way the axes run.
    void DPtoLP(SIZE* size) const;
    void LPtoDP(SIZE* size) const;

    // Clipping.
    virtual int GetClipBox(RECT* box) const { return ::GetClipBox(m_hDC, box); }
    virtual BOOL RectVisible(const RECT* rect) const { return ::RectVisible(m_hDC, rect); }
    int SelectClipRgn(CRgn* region) { return onBoth(::SelectClipRgn, static_cast<HRGN>(afx::handleOf(region))); }
    int IntersectClipRect(const RECT* r) { return onBoth(::IntersectClipRect, r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(const RECT* r) { return onBoth(::ExcludeClipRect, r->left, r->top, r->right, r->bottom); }

    // Lines and shapes.
    CPoint MoveTo(int x, int y) { return setPair<CPoint>(::MoveToEx, x, y); }
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(const RECT* r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
    void FrameRect(const RECT* rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
    void InvertRect(const RECT* rect) { ::InvertRect(m_hDC, rect); }
    void DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL DrawEdge(RECT* rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    BOOL DrawFrameControl(RECT* rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }
    /// These leave the background colour at the colour they used last.
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    /// Moves the feedback of a drag: inverts with the brush's pattern (PATINVERT) a border `size` thick inside `rect`,
    /// having first inverted back the border last drawn (`lastRect` with `lastSize` and `lastBrush`, which is `brush`
    /// when null). Where the two borders overlap with one brush, those pixels are not touched at all. A null rectangle
    /// stands for none; a null `brush` draws nothing. Drawing the same rectangle again as the last one erases it and
    /// leaves every pixel as it was. Clipped to the context's clip box; the selected brush is put back.
    void DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize, CBrush* brush,
                      CBrush* lastBrush = nullptr);

    // Pixels.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop) { return ::PatBlt(m_hDC, x, y, cx, cy, rop); }
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* source, int sourceX, int sourceY, DWORD rop);
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* source, int sourceX, int sourceY, int sourceCx, int sourceCy,
                    DWORD rop);

    // Text.
    virtual BOOL TextOut(int x, int y, const wchar_t* text, int length);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT length,
                            const int* advances);
    virtual int DrawText(const wchar_t* text, int length, RECT* rect, UINT format);
    int DrawText(const CString& text, RECT* rect, UINT format)
    {
        return DrawText(text, text.GetLength(), rect, format);
    }
    CSize GetTextExtent(const wchar_t* text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hAttribDC, metrics); }

    // Print jobs.
    int StartDoc(const DOCINFOW* job) { return ::StartDocW(m_hDC, job); }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

private:
    /// The attribute context's answer when there is one.
    template <class Result, class... Parameters, class... Arguments>
    Result onBoth(Result(WINAPI* function)(HDC, Parameters...), Arguments... arguments)
    {
        if (!m_hAttribDC)
            return function(m_hDC, arguments...);
        if (m_hDC && m_hDC != m_hAttribDC)
            function(m_hDC, arguments...);
        return function(m_hAttribDC, arguments...);
    }

    template <class Pair, class Function>
    Pair setPair(Function function, int first, int second)
    {
        Pair previous;
        onBoth(function, first, second, &previous);
        return previous;
    }

    template <class Pair, class Function>
    Pair getPair(Function function) const
    {
        Pair value;
        function(m_hAttribDC, &value);
        return value;
    }

    HGDIOBJ select(HGDIOBJ object) { return onBoth(::SelectObject, object); }
};

// The three below throw the resource exception when Windows gives no context. A null window stands for the screen.

/// The client area of a window, released when the object dies.
class KXFRAME_API CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)

    explicit CClientDC(const CWnd* window);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

/// The whole of a window, frame included, released when the object dies.
class KXFRAME_API CWindowDC : public CDC
{
    DECLARE_DYNAMIC(CWindowDC)

    explicit CWindowDC(const CWnd* window);
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};

/// Begins painting a window in its constructor and ends it in its destructor; only inside the window's WM_PAINT.
class KXFRAME_API CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)

    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};
