// A line of a report drawn through the port, with the advances of its layout, against the same calls of the shaping
// library made directly with advances already in device units.
#include "bench.h"

#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>
#include <kxlib/kxprinter.h>

#include <usp10.h>

#include <memory>
#include <vector>

namespace {

using namespace KXLib300;

constexpr wchar_t kLine[] = L"Net revenue by region, second quarter 2026: 1 234 567,89 (up 4.5 % on the year before)";
// std::size counts the terminating null, so one is taken off: the line is 86 characters, and both
// advance vectors get that many entries.
constexpr int kLength = static_cast<int>(std::size(kLine) - 1);
// In twips: at 96 dpi a pixel is 15 twips, so 105 gives the 7 pixels that `directly` passes. The
// two clips match likewise, 18000 by 900 twips against 1200 by 60 pixels.
constexpr long kAdvance = 105;

/// A memory context as wide as the line, with a 10-point face the display measures.
struct Canvas
{
    Canvas()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(CDC::FromHandle(GetDC(nullptr)), 1200, 60);
        previous = dc.SelectObject(&bitmap);
        dc.SetBkMode(TRANSPARENT);
    }
    // Members go in reverse order, so `bitmap` is destroyed before `dc`. GDI does not delete a
    // bitmap that is still selected into a context, hence the old one is put back first.
    ~Canvas() { dc.SelectObject(previous); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

struct ReleasePrinter
{
    void operator()(Printer* printer) const { Printer::ReleasePrinter(printer); }
};

void throughPort(benchmark::State& state)
{
    // Declared before `fonts`, which is given its pointer, so the printer is released only after
    // the font manager is gone.
    const std::unique_ptr<Printer, ReleasePrinter> display(Printer::GetUnPrinter());
    FontManager fonts(display.get());
    LogicalFont* font = fonts.findFont(L"Liberation Sans", swiss, variablePitch, 200, FALSE, FALSE, FALSE, FW_NORMAL);
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    Canvas canvas;
    KXPort port(canvas.dc);
    port.selectFont(font, 0);
    std::vector<long> advances(kLength, kAdvance);
    TwipRect clip{0, 0, 18000, 900};
    for (auto _ : state)
        benchmark::DoNotOptimize(port.drawString(0, 0, 0, clip, kLine, kLength, TA_TOP, advances.data(), nullptr));
    // Deselected while `fonts`, where the font was found, still exists.
    port.selectFont(nullptr, 0);
}

void directly(benchmark::State& state)
{
    Canvas canvas;
    LOGFONTW description{};
    description.lfHeight = -13;
    description.lfWeight = FW_NORMAL;
    description.lfQuality = PROOF_QUALITY;
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(description.lfFaceName, L"Liberation Sans", LF_FACESIZE);
    const HFONT font = CreateFontIndirectW(&description);
    const HGDIOBJ previous = SelectObject(canvas.dc.GetSafeHdc(), font);
    std::vector<int> advances(kLength, 7);
    RECT clip{0, 0, 1200, 60};
    SCRIPT_DIGITSUBSTITUTE digits{};
    ScriptRecordDigitSubstitution(LOCALE_USER_DEFAULT, &digits);
    for (auto _ : state) {
        SCRIPT_CONTROL control{};
        SCRIPT_STATE scriptState{};
        ScriptApplyDigitSubstitution(&digits, &control, &scriptState);
        SCRIPT_STRING_ANALYSIS analysis = nullptr;
        // The glyph buffer is sized at one and a half times the text plus one, here 130 for 86
        // characters, and -1 says that the text is Unicode. Only a successful call yields an
        // analysis, so drawing and freeing stay inside the branch.
        if (SUCCEEDED(ScriptStringAnalyse(canvas.dc.GetSafeHdc(), kLine, kLength, kLength * 3 / 2 + 1, -1,
                                          SSA_LINK | SSA_GLYPHS | SSA_FALLBACK, 0, &control, &scriptState,
                                          advances.data(), nullptr, nullptr, &analysis))) {
            benchmark::DoNotOptimize(ScriptStringOut(analysis, 0, 0, 0, &clip, 0, 0, FALSE));
            ScriptStringFree(&analysis);
        }
    }
    // A font cannot be deleted while a context holds it, so the earlier one is selected back
    // before DeleteObject.
    SelectObject(canvas.dc.GetSafeHdc(), previous);
    DeleteObject(font);
}

const kxbench::Row row("draw-text", 1.25, throughPort, directly);

} // namespace
