// The font cache, measured on the tests' printer and compared with what GDI itself realises there.
#include "printer_support.h"

#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>

#include "support/faults.h"
#include "support/printers.h"

using namespace KXLib300;
using namespace kxtest;
using namespace printtest;

namespace {

constexpr wchar_t kFace[] = L"Liberation Sans";

// The font manager works with the printer, so the printer has to be there first and go last.
// Members are destroyed in reverse order of declaration, and TearDown drops the fonts ahead of
// that, before the printer is released.
class Fonts : public testing::Test
{
protected:
    void SetUp() override
    {
        installTestPrinter();
        printer.reset(Printer::GetDefaultPrinter(TRUE));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // `printer` and `fonts` without checking them.
        ASSERT_NE(printer, nullptr);
        fonts = std::make_unique<FontManager>(printer.get());
    }
    void TearDown() override { fonts.reset(); }

    LogicalFont* find(const wchar_t* face, long size, short italic = FALSE, unsigned short weight = FW_NORMAL,
                      FontFamily family = swiss, FontPitch pitch = variablePitch)
    {
        return fonts->findFont(face, family, pitch, size, italic, FALSE, FALSE, weight);
    }

    OwnedPrinter printer{nullptr, &Printer::ReleasePrinter};
    std::unique_ptr<FontManager> fonts;
};

TEST_F(Fonts, AFontIsCachedByItsFaceAndAttributesAlone)
{
    LogicalFont* font = find(kFace, 240);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(find(kFace, 240), font);
    // Family and pitch are no part of the key. A request with others gets the font already cached,
    // which keeps the family of the first request, as the next line shows.
    EXPECT_EQ(find(kFace, 240, FALSE, FW_NORMAL, roman, fixedPitch), font);
    EXPECT_EQ(font->getFamily(), swiss);
    EXPECT_NE(find(kFace, 240, TRUE), font);
    EXPECT_NE(find(kFace, 200), font);
    // Faces are told apart by letter case. That makes two faces, and four fonts: 240, 240 italic
    // and 200 in the first face, and 240 in the second.
    EXPECT_NE(find(L"liberation sans", 240), font);
    EXPECT_EQ(fonts->getFaces().size(), 2u);
    EXPECT_EQ(fonts->getFontCount(), 4);
}

TEST_F(Fonts, MetricsAreThePrintersAsGdiRealisesThem)
{
    LogicalFont* font = find(kFace, 240);
    ASSERT_NE(font, nullptr);

    CDC ic;
    ASSERT_TRUE(printer->createIC(ic));
    ASSERT_EQ(ic.GetDeviceCaps(LOGPIXELSY), 600);
    // A negative height asks for the em height, without the internal leading. 240 twips at 600 dpi
    // are 240 x 600 / 1440 = 100 pixels.
    const HFONT direct = CreateFontW(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY,
                                     FF_SWISS | VARIABLE_PITCH, kFace);
    const HGDIOBJ previous = SelectObject(ic, direct);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(ic, &metrics));
    // The old font goes back in first, because GDI does not properly delete a font that is still
    // selected.
    SelectObject(ic, previous);
    DeleteObject(direct);

    // Pixels become twips at 1440 / 600 = 2.4 each, rounded to the nearest: 91 pixels would give
    // 218.
    EXPECT_EQ(font->getAscent(), MulDiv(metrics.tmAscent, 1440, 600));
    EXPECT_EQ(font->getDescent(), MulDiv(metrics.tmDescent, 1440, 600));
    EXPECT_EQ(font->getHeight(), MulDiv(metrics.tmHeight, 1440, 600));
    EXPECT_EQ(font->getAvgCharWidth(), MulDiv(metrics.tmAveCharWidth, 1440, 600));
    EXPECT_EQ(font->getMappedFaceName(), kFace);

    // The printer font has the em height that was asked for: 12 points at 600 dpi.
    LOGFONTW realised{};
    ASSERT_NE(font->getPrinterFont().GetLogFont(&realised), 0);
    EXPECT_EQ(realised.lfHeight, -100);
    EXPECT_STREQ(realised.lfFaceName, kFace);

    const LOGFONTW twips = font->getLogFont();
    // The height here is that of the whole character cell in twips, as a positive number. It is
    // not the 240 that was asked for, which the description below still returns as its size.
    EXPECT_EQ(twips.lfHeight, font->getHeight());
    EXPECT_EQ(twips.lfPitchAndFamily, FF_SWISS | VARIABLE_PITCH);
    KXFontDesc desc;
    ASSERT_TRUE(font->getMappedFontDesc(desc));
    EXPECT_EQ(desc.size, 240);
    EXPECT_EQ(desc.faceName, kFace);
}

TEST_F(Fonts, AFaceThePrinterLacksIsMappedToTheOneItUses)
{
    LogicalFont* font = find(L"No Such Face At All", 240);
    ASSERT_NE(font, nullptr);
    // The requested name is kept beside the one in use, so a document does not lose its font's
    // name on a printer that lacks it.
    EXPECT_EQ(font->getFaceName(), L"No Such Face At All");
    EXPECT_NE(font->getMappedFaceName(), font->getFaceName());
    EXPECT_GT(font->getMappedFaceName().GetLength(), 0);
    const LOGFONTW mapped = font->getMappedLogFont();
    EXPECT_EQ(KXString(mapped.lfFaceName), font->getMappedFaceName());
}

TEST_F(Fonts, OnlyFontsInUseSurviveAClearOut)
{
    LogicalFont* kept = find(kFace, 240);
    LogicalFont* slot = nullptr;
    // Putting the font into a slot through SetFont counts as a use, and the count is what the
    // clear-out goes by. The plain pointers returned by find do not count.
    LogicalFont::SetFont(slot, kept);
    find(kFace, 200);
    find(L"Liberation Serif", 240);
    ASSERT_EQ(fonts->getFontCount(), 3);
    EXPECT_OK(fonts->removeUnusedFonts());
    EXPECT_EQ(fonts->getFontCount(), 1);
    // Liberation Serif lost its last font, so its face goes too. Liberation Sans stays for the
    // font in the slot.
    EXPECT_EQ(fonts->getFaces().size(), 1u);
    EXPECT_EQ(find(kFace, 240), kept);
    // Emptying the slot takes the use back but does not remove the font: it can still be read
    // until a clear-out.
    LogicalFont::SetFont(slot, nullptr);
    EXPECT_EQ(kept->getUseCount(), 0);
}

TEST_F(Fonts, DescriptionsFindFontsOnlyWhenComplete)
{
    KXFontDesc desc(KXFontComplete, kFace, FF_SWISS | VARIABLE_PITCH, 4, 240, KXFontItalic, FW_BOLD);
    LogicalFont* font = fonts->findFont(desc);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->isItalic());
    EXPECT_EQ(font->getWeight(), FW_BOLD);
    // With the size gone from the mask the description is no longer complete, and there is no base
    // font to supply it, so nothing is found.
    desc.mask &= ~KXFontSize;
    EXPECT_EQ(fonts->findFont(desc), nullptr);

    // What a description lacks comes from the base font.
    const KXFontDesc bigger(KXFontSize | KXFontUnderline, L"", 0, 0, 480, KXFontUnderline, 0);
    KXFontDesc partial = bigger;
    LogicalFont* derived = fonts->findFont(partial, font);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->getSize(), 480);
    EXPECT_TRUE(derived->isUnderlined());
    EXPECT_TRUE(derived->isItalic());
    EXPECT_EQ(derived->getWeight(), FW_BOLD);
    EXPECT_EQ(derived->getFaceName(), kFace);

    // A positive lfHeight is taken as the font's size. The values match the derived font in every
    // attribute, so the very same cached object must come back.
    LOGFONTW twips{};
    twips.lfHeight = 480;
    twips.lfWeight = FW_BOLD;
    twips.lfItalic = TRUE;
    twips.lfUnderline = TRUE;
    twips.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
    wcscpy(twips.lfFaceName, kFace);
    EXPECT_EQ(fonts->findFont(&twips), derived);
}

/// The description of the last OLE font that the library asked for.
FONTDESC askedFor{};
// The description holds just a pointer to the name, which may be gone after the call, so the text
// is copied here.
CString askedForName;

TEST_F(Fonts, AnOleFontIsAskedForInPointsWithTheFaceTheScreenRealises)
{
    // The library's calls are diverted while `spy` lives. The replacement is a plain function
    // pointer and can capture nothing, so it leaves what it saw in the two variables above and
    // then makes the real font.
    const ImportPatch spy(
        kLibrary, "OleCreateFontIndirect", +[](LPFONTDESC desc, REFIID iid, void** font) -> HRESULT {
            askedFor = *desc;
            askedForName = desc->lpstrName;
            return OleCreateFontIndirect(desc, iid, font);
        });
    for (const long size : {240L, 250L}) {
        LogicalFont* font = find(kFace, size, TRUE, FW_BOLD);
        ASSERT_NE(font, nullptr);
        IFont* ole = font->getIFont();
        ASSERT_NE(ole, nullptr);
        // The size is a currency value, counted in ten-thousandths of a point. 240 twips are 12
        // points, or 120000, and 250 are 12.5, or 125000, so the half point must not be lost on
        // the way out.
        EXPECT_EQ(askedFor.cySize.int64, size == 240 ? 120000 : 125000);
        EXPECT_EQ(askedForName, kFace);
        EXPECT_EQ(askedFor.sWeight, FW_BOLD);
        EXPECT_TRUE(askedFor.fItalic);
        EXPECT_FALSE(askedFor.fUnderline);

        // Read back, the OLE font finds a font of its face and style in whole points.
        LogicalFont* again = fonts->findFont(ole);
        // The reference from getIFont belongs to the caller. It is given back once the font has
        // been looked up.
        ole->Release();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getFaceName(), kFace);
        EXPECT_EQ(again->getSize() % 20, 0);
        EXPECT_TRUE(again->isItalic());
        EXPECT_EQ(again->getWeight(), FW_BOLD);
    }
}

TEST(FontsWithoutPrinter, AFontComesUnmeasuredAndNoPrinterMeasuresNothing)
{
    // Declared before the manager, so the display printer is still there when the manager is
    // destroyed.
    const OwnedPrinter display = owned(Printer::GetUnPrinter());
    FontManager fonts;
    LogicalFont* font = fonts.findFont(kFace, swiss, variablePitch, 240, FALSE, FALSE, FALSE, FW_NORMAL);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->isMeasured());
    EXPECT_EQ(font->getAscent(), 0);
    // Without a printer there is nothing to measure on. Both calls report that, and the cached
    // font stays unmeasured.
    EXPECT_FALSE(fonts.setPrinter(nullptr));
    EXPECT_FALSE(fonts.updateFontMetrics());

    EXPECT_TRUE(fonts.setPrinter(display.get()));
    // Setting a printer measures the fonts already in the cache. The pointer obtained earlier
    // stays valid and now shows the metrics.
    EXPECT_TRUE(font->isMeasured());
    EXPECT_GT(font->getAscent(), 0);
}

TEST_F(Fonts, AFontThatFailedToMeasureIsMeasuredAgainRatherThanServedEmpty)
{
    {
        // Every font creation in the library fails while this patch lives, which is until the end
        // of the inner block.
        const ImportPatch noFonts(kLibrary, "CreateFontIndirectW", +[](const LOGFONTW*) -> HFONT { return nullptr; });
        EXPECT_EQ(find(kFace, 240), nullptr);
    }
    // The failed font stays in the cache although the caller got null. The next request finds that
    // entry and has to notice that it is unmeasured.
    EXPECT_EQ(fonts->getFontCount(), 1);
    LogicalFont* font = find(kFace, 240);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->isMeasured());
    EXPECT_GT(font->getAscent(), 0);
}

TEST_F(Fonts, RenewingMetricsLeavesNoStaleFontSelectedOnThePrintersPort)
{
    LogicalFont* font = find(kFace, 240);
    ASSERT_NE(font, nullptr);
    KXPort& port = printer->getICPort();
    ASSERT_TRUE(port.selectFont(font, 0));
    // Renewing the metrics replaces the printer font inside the same LogicalFont. A port that
    // merely compared that pointer with its last selection would see no change and skip selecting.
    ASSERT_TRUE(fonts->updateFontMetrics());
    // The port selects the new printer font, rather than believing the old one is still what it selected.
    ASSERT_TRUE(port.selectFont(font, 0));
    // Asks GDI itself which font the attribute context holds, rather than the port, whose own
    // record is what is being tested.
    EXPECT_EQ(GetCurrentObject(port.getDC()->m_hAttribDC, OBJ_FONT), font->getPrinterFont().GetSafeHandle());
}

} // namespace
