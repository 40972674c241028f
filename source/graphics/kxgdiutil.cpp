// Display information contexts, twips and pixels, and text drawn through the shaping library.
#include <kxlib/kxgdiutil.h>

#include <kxlib/kxtwips.h>

#include <usp10.h>

#include <algorithm>
#include <cwchar>

namespace KXLib300 {

namespace {

constexpr int kZoomPercent = 100;
constexpr DWORD kAnalysisFlags = SSA_LINK | SSA_GLYPHS | SSA_FALLBACK;
/// The tab stops of a tabbed text are in device units.
constexpr int kTabStopsInDeviceUnits = 4;

/// A display information context in twips, deleted when it goes.
class DisplayIC
{
public:
    // Creation can fail, so users test get() before converting.
    DisplayIC() : m_dc(CreateDisplayIC()) {}
    DisplayIC(const DisplayIC&) = delete;
    ~DisplayIC()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

/// One analysed string, freed when it goes.
class AnalysedString
{
public:
    // With empty text or a failed analysis the object tests false, and size and draw are not to be
    // called. The -1 marks the text as Unicode.
    AnalysedString(HDC dc, const wchar_t* text, int length, DWORD flags, const SCRIPT_TABDEF* tabs)
    {
        if (!text || length <= 0)
            return;
        SCRIPT_CONTROL control{};
        SCRIPT_STATE state{};
        if (FAILED(ScriptStringAnalyse(dc, text, length, length * 3 / 2 + 1, -1, flags, 0, &control, &state, nullptr,
                                       const_cast<SCRIPT_TABDEF*>(tabs), nullptr, &m_analysis)))
            m_analysis = nullptr;
    }
    AnalysedString(const AnalysedString&) = delete;
    ~AnalysedString()
    {
        if (m_analysis)
            ScriptStringFree(&m_analysis);
    }

    explicit operator bool() const { return m_analysis != nullptr; }
    SIZE size() const
    {
        // The pointer belongs to the analysis, so the value is copied out before that is freed.
        const SIZE* size = ScriptString_pSize(m_analysis);
        return size ? *size : SIZE{};
    }
    bool draw(int x, int y, unsigned options, const RECT* clip) const
    {
        return SUCCEEDED(ScriptStringOut(m_analysis, x, y, options, clip, 0, 0, FALSE));
    }

private:
    SCRIPT_STRING_ANALYSIS m_analysis = nullptr;
};

// Without stops the count is 0, whatever the caller passed, so the null pointer is not read. The
// stops are borrowed and must stay valid during the analysis.
SCRIPT_TABDEF tabsOf(int tabCount, const int* tabStops)
{
    SCRIPT_TABDEF tabs{};
    tabs.cTabStops = tabStops ? std::max(tabCount, 0) : 0;
    tabs.iScale = kTabStopsInDeviceUnits;
    tabs.pTabStops = const_cast<int*>(tabStops);
    tabs.iTabOrigin = 0;
    return tabs;
}

} // namespace

// Gives a context whose logical units are twips, y growing downwards; the caller deletes it. At 96
// dpi 1440 units span 96 pixels, so a pixel is 15 twips.
HDC CreateDisplayIC()
{
    const HDC dc = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    if (!dc)
        return nullptr;
    // The mode has to be set first: the extents are ignored in the fixed mapping modes, such as
    // the default one.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, TwipsPerInch, TwipsPerInch, nullptr);
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX) * kZoomPercent / 100,
                     GetDeviceCaps(dc, LOGPIXELSY) * kZoomPercent / 100, nullptr);
    return dc;
}

// At 96 dpi 1440 twips give 96 pixels. Without a display context the input comes back unconverted.
POINT TwipsToPixels(long x, long y)
{
    POINT point{x, y};
    if (const DisplayIC display; display.get())
        LPtoDP(display.get(), &point, 1);
    return point;
}

// Each call creates and deletes a context, which is why TwipsPerXPixel and TwipsPerYPixel keep the
// values for small counts. Negative results become 0.
TwipPoint PixelsToTwips(short x, short y)
{
    POINT point{x, y};
    const DisplayIC display;
    if (!display.get())
        return {x, y};
    DPtoLP(display.get(), &point, 1);
    return {std::max(point.x, 0L), std::max(point.y, 0L)};
}

// FALSE for null or empty text as well as for a failed analysis or drawing.
KXBool KXTextOut(HDC dc, int x, int y, const wchar_t* text, const RECT* clip, unsigned options)
{
    const int length = text ? static_cast<int>(std::wcslen(text)) : 0;
    const AnalysedString analysis(dc, text, length, kAnalysisFlags, nullptr);
    return analysis && analysis.draw(x, y, options, clip);
}

// Returns the width of the text, measured by the same analysis that draws it, or 0 when there is
// none. The width does not tell whether the drawing succeeded.
long KXTabbedTextOut(HDC dc, int x, int y, const wchar_t* text, int count, int tabCount, const int* tabStops,
                     [[maybe_unused]] int tabOrigin, unsigned options)
{
    const SCRIPT_TABDEF tabs = tabsOf(tabCount, tabStops);
    const AnalysedString analysis(dc, text, count, kAnalysisFlags | SSA_TAB, &tabs);
    if (!analysis)
        return 0;
    const long width = analysis.size().cx;
    analysis.draw(x, y, options, nullptr);
    return width;
}

// Uses the same flags and tab stops as KXTabbedTextOut, so that measured and drawn widths agree;
// change them together. Empty text gives a zero size.
SIZE KXGetTabbedTextExtent(HDC dc, const wchar_t* text, int count, int tabCount, const int* tabStops)
{
    const SCRIPT_TABDEF tabs = tabsOf(tabCount, tabStops);
    const AnalysedString analysis(dc, text, count, kAnalysisFlags | SSA_TAB, &tabs);
    return analysis ? analysis.size() : SIZE{};
}

} // namespace KXLib300
