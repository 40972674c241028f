// The format bar and its combos: the faces of a device, one record each; finding a face; sizes in twips and points;
// the sizes of raster and scalable faces; the keys of the bar's combos; and what the face list draws.
#include "support/faults.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/controls.h>
#include <kxlib/kxfmtbar.h>
#include <kxlib/kxlocale.h>
#include <kxlib/kxzoomtoolbar.h>

#include <malloc.h>
#include <string>
#include <vector>

namespace {

using namespace KXLib300;

constexpr UINT kBarId = 0xE810;
// The two places stand at items 0 and 2 until CreateCombo turns them into separators that carry
// the ids of the combos, 4128 and 4129.
constexpr UINT kFacePlace = 301, kSizePlace = 302, kBold = 303;
/// Wine's raster fonts, which it does not install: a face it also has as a scalable font.
constexpr const wchar_t* kRasterFile = L"Z:\\usr\\share\\wine\\fonts\\sserife.fon";
constexpr const wchar_t* kRasterFace = L"MS Sans Serif";

/// Records what the bar asks of its host, in order.
class Bar : public KXFormatBar
{
public:
    void refreshCombos(CDC* dc) override
    {
        // The entry notes whether a combo still has the focus at the moment of the call, which
        // lets a test prove that the refresh came before the focus moved.
        calls.push_back(m_faceCombo.HasFocus() || m_sizeCombo.HasFocus() ? "refresh in combo" : "refresh");
        refreshedWith = dc;
    }
    void onSizeComboLostFocus() override { calls.push_back("size lost focus"); }
    void onFaceComboLostFocus() override { calls.push_back("face lost focus"); }
    void onSizeListDropDown() override { calls.push_back("size drop-down"); }
    void onListClosed() override { calls.push_back("list closed"); }
    CDC* getFontDC() override { return fontDC; }
    CWnd* getFocusWindow() override { return focus; }

    std::vector<std::string> calls;
    CDC* refreshedWith = nullptr;
    // The bar owns neither the device nor the focus window; the test that sets them must keep them
    // alive as long as the bar may ask for them.
    CDC* fontDC = nullptr;
    CWnd* focus = nullptr;
};

/// Opens the records that an enumeration collects, and the sample.
class Faces : public KXFaceNameToolbarCombo
{
public:
    using KXFaceNameToolbarCombo::m_collected;
    using KXFaceNameToolbarCombo::stringSampleForFont;
};

// Each face's item data is a pointer to its record. It is null for an item added without one, and
// the combo, not the caller, frees it.
const KXFontDesc* recordOf(const CComboBox& combo, int index)
{
    return reinterpret_cast<const KXFontDesc*>(combo.GetItemData(index));
}

/// The blocks in use on the C runtime's heap, from which the library's `new` takes its records.
size_t liveBlocks()
{
    // A zeroed entry starts the walk at the first block. Each call then steps to the next, and any
    // result but _HEAPOK, such as _HEAPEND after the last block, stops it.
    _HEAPINFO entry{};
    size_t count = 0;
    while (_heapwalk(&entry) == _HEAPOK)
        count += entry._useflag == _USEDENTRY ? 1 : 0;
    return count;
}

std::vector<std::wstring> itemsOf(const CComboBox& combo)
{
    std::vector<std::wstring> items;
    for (int index = 0; index < combo.GetCount(); ++index) {
        CString text;
        combo.GetLBText(index, text);
        items.emplace_back(text);
    }
    return items;
}

struct FormatBar : ::testing::Test
{
    // The order matters: the bar gets its device and focus window before it is created, its
    // buttons before CreateCombo needs places for the combos, and its faces last, through
    // OnPrinterChanged. The final pump clears waiting messages, so tests start from a settled
    // window.
    void SetUp() override
    {
        kxtest::host();
        ASSERT_TRUE(target.Create(WS_VISIBLE | WS_BORDER, CRect(10, 120, 300, 145), &parent, 500));
        bar.fontDC = &screen;
        bar.focus = &target;
        ASSERT_TRUE(bar.Create(&parent, kBarId));
        const UINT ids[] = {kFacePlace, ID_SEPARATOR, kSizePlace, kBold};
        ASSERT_TRUE(bar.SetButtons(ids, 4));
        ASSERT_EQ(bar.loadBitmaps(L"TOOLBAR_SMALL", nullptr), 1);
        bar.setLargeButtons(0);
        ASSERT_EQ(bar.CreateCombo(), 1);
        // The test asks the bar for its size and applies it by hand; Layout then runs on the final
        // size.
        const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
        bar.MoveWindow(0, 0, size.cx, size.cy);
        bar.Layout();
        bar.OnPrinterChanged();
        kxtest::pumpMessages();
    }
    // The search starts at the first item and ignores case; a face that is not listed gives
    // CB_ERR.
    int indexOf(const wchar_t* face) { return bar.getFaceNameCombo()->FindStringExact(-1, face); }

    // Members go in reverse order, so the bar, the edit and the device context are all gone before
    // the parent window they depend on.
    kxtest::TestWindow parent{640, 160};
    CClientDC screen{&parent};
    CEdit target;
    Bar bar;
};

TEST_F(FormatBar, PutsTheCombosOnItemsZeroAndTwoAndListsTheDevicesFacesSorted)
{
    for (const auto& [item, id] : {std::pair{0, 4128u}, std::pair{2, 4129u}}) {
        UINT itemId = 0, style = 0;
        int width = 0;
        // For a separator, the last value that GetButtonInfo returns is the width of the gap and
        // not an image index. It must equal the combo's width, or the next item would overlap the
        // combo or stand off from it.
        bar.GetButtonInfo(item, itemId, style, width);
        EXPECT_EQ(itemId, id);
        EXPECT_TRUE(style & TBBS_SEPARATOR);
        CRect combo, place;
        bar.GetDlgItem(static_cast<int>(id))->GetWindowRect(&combo);
        // GetWindowRect gives screen coordinates and GetItemRect gives the bar's own, so one must
        // be converted before they are compared.
        bar.ScreenToClient(&combo);
        bar.GetItemRect(item, &place);
        EXPECT_EQ(width, combo.Width());
        EXPECT_EQ(combo.left, place.left);
        // Halving an odd height loses half a pixel, so the centres may differ by one.
        EXPECT_NEAR(combo.CenterPoint().y, place.CenterPoint().y, 1);
    }
    EXPECT_EQ(bar.getMinHeight(), [&] {
        CRect combo;
        bar.getFaceNameCombo()->GetWindowRect(&combo);
        return combo.Height();
    }());

    KXFaceNameToolbarCombo& faces = *bar.getFaceNameCombo();
    const std::vector<std::wstring> items = itemsOf(faces);
    ASSERT_GT(items.size(), 3u);
    // CSTR_LESS_THAN is 1 and CSTR_EQUAL is 2, so a result up to CSTR_EQUAL means that the earlier
    // item does not sort after the later one.
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(::CompareStringW(LOCALE_USER_DEFAULT, 0, items[i - 1].c_str(), -1, items[i].c_str(), -1), CSTR_EQUAL)
            << items[i - 1] << " before " << items[i];
    const int tahoma = indexOf(L"Tahoma");
    ASSERT_NE(tahoma, CB_ERR);
    const KXFontDesc* record = recordOf(faces, tahoma);
    EXPECT_EQ(record->mask, KXFontFace);
    EXPECT_STREQ(record->faceName, L"Tahoma");
    // The font type is a set of flags, so only the TrueType bit is compared.
    EXPECT_EQ(record->fontType & TRUETYPE_FONTTYPE, static_cast<DWORD>(TRUETYPE_FONTTYPE));
    // A record in the face list describes the face alone, as its mask says, so size, style and
    // weight stay zero.
    EXPECT_EQ(record->size, 0);
    EXPECT_EQ(record->style, 0u);
    EXPECT_EQ(record->weight, 0u);
}

TEST_F(FormatBar, RefillingKeepsTheTypedTextByPrefixAndListsAFaceOfTwoKindsOnce)
{
    // FR_PRIVATE shows the font to this process only. Removing it later needs the same path and
    // flags.
    ASSERT_NE(::AddFontResourceExW(kRasterFile, FR_PRIVATE, nullptr), 0);
    KXFaceNameToolbarCombo& faces = *bar.getFaceNameCombo();
    // Clearing the selection also empties the edit part, so this has to come before the text is
    // set. "Taho" then stands as typed text with no item behind it, and the refill must find
    // "Tahoma" by its prefix.
    faces.SetCurSel(-1);
    faces.SetWindowText(L"Taho");
    bar.OnPrinterChanged();
    EXPECT_EQ(faces.GetCurSel(), indexOf(L"Tahoma"));
    const std::vector<std::wstring> items = itemsOf(faces);
    // The face is now installed both as a raster and as a scalable font, and the two must share a
    // single item.
    EXPECT_EQ(std::count(items.begin(), items.end(), kRasterFace), 1);
    ::RemoveFontResourceExW(kRasterFile, FR_PRIVATE, nullptr);
}

TEST_F(FormatBar, RunningOutOfMemoryWhileListingFacesLeavesEveryListedFaceItsRecord)
{
    KXFaceNameToolbarCombo& faces = *bar.getFaceNameCombo();
    // The full list is taken before anything fails, as the measure for the attempt that runs
    // through.
    const std::vector<std::wstring> all = itemsOf(faces);
    int failures = 0;
    // The second function checks the list after each attempt. A failed allocation may cut the list
    // short but must not leave an item without a record; an attempt without failure must list
    // every face again.
    kxtest::forEachFailingAllocation([&] { bar.OnPrinterChanged(); },
                                     [&](bool failed) {
                                         failures += failed;
                                         for (int index = 0; index < faces.GetCount(); ++index)
                                             ASSERT_NE(recordOf(faces, index), nullptr) << index;
                                         if (!failed)
                                             EXPECT_EQ(itemsOf(faces), all);
                                     });
    // Without this count the test would also pass if no allocation had failed while the records
    // were being made.
    EXPECT_GT(failures, 10) << "the records of an enumeration are allocated inside its callback";
}

TEST_F(FormatBar, AFaceKeepsOneRecordPreferringTrueTypeThenDeviceFonts)
{
    struct Font
    {
        BYTE pitch;
        BYTE charSet;
        DWORD type;
    };
    // TrueType wins over a device font and a device font over a raster one, whichever comes first
    // and even when the character sets differ. A font in the Macintosh character set gets no
    // record, and neither does a variable-pitch font when only fixed pitch is allowed.
    const struct
    {
        std::vector<Font> fonts;
        short fixedOnly;
        int records;
        DWORD kept;
    } cases[] = {
        {{{VARIABLE_PITCH, ANSI_CHARSET, RASTER_FONTTYPE}, {VARIABLE_PITCH, ANSI_CHARSET, TRUETYPE_FONTTYPE}},
         0,
         1,
         TRUETYPE_FONTTYPE},
        {{{VARIABLE_PITCH, ANSI_CHARSET, TRUETYPE_FONTTYPE}, {VARIABLE_PITCH, ANSI_CHARSET, DEVICE_FONTTYPE}},
         0,
         1,
         TRUETYPE_FONTTYPE},
        {{{VARIABLE_PITCH, ANSI_CHARSET, DEVICE_FONTTYPE}, {VARIABLE_PITCH, ANSI_CHARSET, RASTER_FONTTYPE}},
         0,
         1,
         DEVICE_FONTTYPE},
        {{{VARIABLE_PITCH, ANSI_CHARSET, RASTER_FONTTYPE}, {VARIABLE_PITCH, GREEK_CHARSET, DEVICE_FONTTYPE}},
         0,
         1,
         DEVICE_FONTTYPE},
        {{{VARIABLE_PITCH, MAC_CHARSET, TRUETYPE_FONTTYPE}}, 0, 0, 0},
        {{{VARIABLE_PITCH, ANSI_CHARSET, TRUETYPE_FONTTYPE}}, 1, 0, 0},
        {{{FIXED_PITCH, ANSI_CHARSET, TRUETYPE_FONTTYPE}}, 1, 1, TRUETYPE_FONTTYPE},
    };
    for (const auto& test : cases) {
        // This combo never gets a window: AddFont only gathers records in m_collected, so the
        // choice between fonts can be tested without a list.
        Faces faces;
        faces.allowFixedPitchOnly(test.fixedOnly);
        for (const Font& font : test.fonts)
            faces.AddFont(L"Face", font.pitch, font.charSet, font.type);
        ASSERT_EQ(faces.m_collected.size(), static_cast<size_t>(test.records));
        if (test.records) {
            EXPECT_EQ(faces.m_collected[0]->fontType, test.kept);
            // The fonts within a case share one pitch, so the last of them stands for whichever
            // was kept.
            EXPECT_EQ(faces.m_collected[0]->pitchAndFamily & FIXED_PITCH, test.fonts.back().pitch & FIXED_PITCH);
        }
    }
}

TEST_F(FormatBar, MatchFontSelectsOnlyTheExactFaceAndOtherwiseShowsTheName)
{
    KXFaceNameToolbarCombo& faces = *bar.getFaceNameCombo();
    faces.ResetContent();
    const auto add = [&](const wchar_t* face) {
        // The list is sorted, so AddString returns the place where the name landed, and the record
        // must be attached to that index. The combo owns the record from then on.
        faces.SetItemDataPtr(faces.AddString(face), new KXFontDesc(KXFontFace, face, 0, TRUETYPE_FONTTYPE, 0, 0, 0));
    };
    add(L"Serif Black");
    // "Serif" is a prefix of the only item, "Serif Black". A prefix search would select that wrong
    // face; here nothing is selected and the name is merely shown.
    faces.MatchFont(L"Serif");
    EXPECT_EQ(faces.GetCurSel(), CB_ERR);
    CString text;
    faces.GetWindowText(text);
    EXPECT_STREQ(text, L"Serif");

    // With three names that begin alike, both the shortest and a longer one must now be found
    // exactly.
    add(L"Serif");
    add(L"Serif Bold");
    faces.MatchFont(L"Serif Bold");
    faces.GetTheText(text);
    EXPECT_STREQ(text, L"Serif Bold");
    faces.MatchFont(L"Serif");
    faces.GetTheText(text);
    EXPECT_STREQ(text, L"Serif");

    // An item that a host added without a record is no match, but its name is still found.
    faces.AddString(L"Serif Alpha");
    faces.MatchFont(L"Serif Alpha");
    faces.GetTheText(text);
    EXPECT_STREQ(text, L"Serif Alpha");
}

TEST_F(FormatBar, SizeTextsReadAsTwipsAndTwipsShowAsWholePoints)
{
    KXFontSizeToolbarCombo& sizes = *bar.getFontSizeCombo();
    sizes.EnumFontSizes(nullptr, nullptr);
    // A point is 20 twips, so "10.5" gives 210, and "10,5" does the same under the German locale.
    // Spaces alone give -1, text that is no number -2, a negative size 0, and a number too large
    // stops at INT_MAX.
    const struct
    {
        LCID locale;
        const wchar_t* text;
        int twips;
    } cases[] = {
        {0x0409, L"12", 240},   {0x0409, L" 12 ", 240}, {0x0409, L"10.5", 210},
        {0x0407, L"10,5", 210}, {0x0409, L"abc", -2},   {0x0409, L"   ", -1},
        {0x0409, L"", -1},      {0x0409, L"-3", 0},     {0x0409, L"99999999999", INT_MAX},
    };
    for (const auto& test : cases) {
        SetLocaleID(test.locale);
        // The selection is cleared first because clearing it also wipes the edit part, and with it
        // any text set before.
        sizes.SetCurSel(-1);
        sizes.SetWindowText(test.text);
        EXPECT_EQ(sizes.GetTwipSize(), test.twips) << test.text;
    }
    // The locale belongs to the thread and would otherwise stay German or English for the tests
    // that follow.
    SetLocaleID(LOCALE_USER_DEFAULT);
    sizes.SetTwipSize(230);
    CString shown;
    sizes.GetTheText(shown);
    EXPECT_STREQ(shown, L"12") << "11.5 points round up";
    // The combo shows 230 twips as 12 points but remembers the exact 230, so showing a size does
    // not round it.
    EXPECT_EQ(sizes.getTwipsLast(), 230);

    wchar_t buffer[8];
    // 229 twips are 11.45 points and round down to 11, just below the tie at 230. The value -1,
    // which stands for no size, gives no text.
    for (const auto& [twips, text] : {std::pair{229, L"11"}, std::pair{0, L"0"}, std::pair{-1, L""}}) {
        KXFontSizeToolbarCombo::TwipsToPointString(buffer, std::size(buffer), twips);
        EXPECT_STREQ(buffer, text);
    }
}

TEST_F(FormatBar, ScalableFacesGetTheStandardSizesAndRasterFacesTheirOwn)
{
    KXFontSizeToolbarCombo& sizes = *bar.getFontSizeCombo();
    const std::vector<std::wstring> standard = {L"8",  L"9",  L"10", L"11", L"12", L"14", L"16", L"18",
                                                L"20", L"22", L"24", L"26", L"28", L"36", L"48", L"72"};
    sizes.EnumFontSizes(&screen, L"Tahoma");
    EXPECT_EQ(itemsOf(sizes), standard);
    EXPECT_EQ(sizes.getFontType() & TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE);
    // Items of a scalable face carry 0 as their data, whereas those of a raster face carry their
    // exact size in twips.
    EXPECT_EQ(sizes.GetItemData(0), 0u);
    sizes.EnumFontSizes(&screen, L"");
    EXPECT_EQ(itemsOf(sizes), standard);
    {
        // Wine cannot present a Japanese user here, so the library is told so through its import.
        const kxtest::ImportPatch japanese(
            kxtest::kLibrary, "GetUserDefaultLangID",
            +[]() -> LANGID { return MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT); });
        // The patch lasts as long as its object, so the inner block confines it to this one call;
        // the list it produced is read afterwards.
        sizes.EnumFontSizes(&screen, L"Tahoma");
    }
    std::vector<std::wstring> japanese = standard;
    // The additional size belongs after 8, 9 and 10, at index 3.
    japanese.insert(japanese.begin() + 3, L"10.5");
    EXPECT_EQ(itemsOf(sizes), japanese);

    // A raster face lists its own sizes, in order, each once.
    ASSERT_NE(::AddFontResourceExW(kRasterFile, FR_PRIVATE, nullptr), 0);
    sizes.EnumFontSizes(&screen, kRasterFace);
    ::RemoveFontResourceExW(kRasterFile, FR_PRIVATE, nullptr);
    // The figures below hold only at 96 pixels an inch, where a pixel is 1440 / 96 = 15 twips.
    ASSERT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    sizes.ResetContent();
    for (const int pixels : {13, 13, 11, 20})
        sizes.InsertSize(pixels);
    // 13 pixels are 195 twips or 9.75 points, shown as 10; 11 pixels are 165 twips or 8.25 points,
    // shown as 8; 20 pixels are 300 twips, exactly 15 points. The repeated 13 is listed once, and
    // 11 sorts ahead of it although it came later.
    EXPECT_EQ(itemsOf(sizes), (std::vector<std::wstring>{L"8", L"10", L"15"}));
    EXPECT_EQ(sizes.GetItemData(0), 165u);
    EXPECT_EQ(sizes.GetItemData(1), 195u);
    EXPECT_EQ(sizes.GetItemData(2), 300u);
}

TEST_F(FormatBar, RasterFaceSizesComeFromTheDevice)
{
    ASSERT_NE(::AddFontResourceExW(kRasterFile, FR_PRIVATE, nullptr), 0);
    KXFontSizeToolbarCombo& sizes = *bar.getFontSizeCombo();
    // The sizes are copied into the list during this call, so the font can be removed straight
    // afterwards.
    sizes.EnumFontSizes(&screen, kRasterFace);
    ::RemoveFontResourceExW(kRasterFile, FR_PRIVATE, nullptr);
    const std::vector<std::wstring> items = itemsOf(sizes);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(items.empty());
    for (int index = 0; index < sizes.GetCount(); ++index)
        EXPECT_GT(sizes.GetItemData(index), 0u) << items[static_cast<size_t>(index)];
}

TEST_F(FormatBar, TheCombosKeysMoveTheFocusAndEscapeRefreshesFirst)
{
    KXFaceNameToolbarCombo& faces = *bar.getFaceNameCombo();
    KXFontSizeToolbarCombo& sizes = *bar.getFontSizeCombo();
    faces.SetFocus();
    // The pump lets the change of focus settle before the first key is sent.
    kxtest::pumpMessages();
    kxtest::typeKey(VK_TAB);
    EXPECT_TRUE(sizes.HasFocus());
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"face lost focus"}));

    sizes.SetWindowText(L"12");
    // Home puts the caret before the "1", so Delete would have a character to remove if the combo
    // let it through.
    kxtest::typeKey(VK_HOME);
    kxtest::typeKey(VK_DELETE);
    CString text;
    sizes.GetWindowText(text);
    EXPECT_STREQ(text, L"12") << "Delete does nothing";

    kxtest::typeKey(VK_DOWN);
    EXPECT_TRUE(sizes.GetDroppedState());
    EXPECT_EQ(bar.calls.back(), "size drop-down");
    // The list is closed so that Escape reaches the combo itself and not an open list, and the
    // calls this causes are then cleared away.
    sizes.ShowDropDown(FALSE);
    bar.calls.clear();

    kxtest::typeKey(VK_ESCAPE);
    EXPECT_EQ(bar.refreshedWith, &screen);
    EXPECT_EQ(::GetFocus(), target.m_hWnd);
    ASSERT_FALSE(bar.calls.empty());
    // "refresh in combo" can be recorded only while a combo has the focus. Had the focus moved to
    // the target first, the entry would read "refresh".
    EXPECT_EQ(bar.calls.front(), "refresh in combo");

    faces.SetFocus();
    kxtest::pumpMessages();
    bar.calls.clear();
    kxtest::typeKey(VK_RETURN);
    EXPECT_EQ(::GetFocus(), target.m_hWnd);
    // Return gives the focus back as Escape does, but without a refresh, so the notice of the lost
    // focus is the only call.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"face lost focus"}));
}

TEST_F(FormatBar, TheFaceListMarksTrueTypeFacesAndPreviewsThem)
{
    Faces faces;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    // Tahoma has ordinary letters, while Marlett is a symbol font and needs a sample made from
    // characters it really has.
    for (const auto& [face, standard] : {std::pair{L"Tahoma", true}, std::pair{L"Marlett", false}}) {
        CFont font;
        // CreatePointFont counts in tenths of a point, so 120 is 12 points.
        ASSERT_TRUE(font.CreatePointFont(120, face, &dc));
        CFont* old = dc.SelectObject(&font);
        const KXString sample = faces.stringSampleForFont(&dc);
        if (standard) {
            EXPECT_STREQ(sample, L"Abcdefghij");
        } else {
            EXPECT_STRNE(sample, L"Abcdefghij");
            EXPECT_LE(sample.GetLength(), 11);
            std::vector<WORD> glyphs(static_cast<size_t>(sample.GetLength()));
            ::GetGlyphIndicesW(dc.m_hDC, sample, sample.GetLength(), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
            // GetGlyphIndices marks a character that the font lacks with 0xFFFF, so no character
            // of the sample may show that value.
            for (const WORD glyph : glyphs)
                EXPECT_NE(glyph, 0xFFFF);
        }
        // The old font goes back in before this round's font is destroyed, because GDI cannot
        // delete a font while a device context still holds it.
        dc.SelectObject(old);
    }

    KXFaceNameToolbarCombo& list = *bar.getFaceNameCombo();
    // Selecting Tahoma before the list opens brings it into view and has it drawn with the
    // highlight background that the pixel count relies on.
    list.SetCurSel(indexOf(L"Tahoma"));
    list.ShowDropDown(TRUE);
    kxtest::pumpMessages();
    COMBOBOXINFO info{};
    list.GetComboBoxInfo(&info);
    // The drop-down list is a window of its own and not a child of the combo, so its handle has to
    // come from the combo's info.
    ASSERT_NE(info.hwndList, nullptr);
    kxtest::Picture picture(info.hwndList);
    picture.save(L"format_bar_faces");
    kxtest::Picture whole(parent.m_hWnd);
    whole.save(L"format_bar");
    const int top = static_cast<int>(::SendMessageW(info.hwndList, LB_GETTOPINDEX, 0, 0));
    const int tahoma = indexOf(L"Tahoma");
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(tahoma), reinterpret_cast<LPARAM>(&item));
    ASSERT_GE(tahoma, top);
    // The mark lies in the 16 pixels at the item's left; the selected item's background is the highlight.
    int marked = 0;
    // The item's rectangle is in the list's client coordinates; the added 1 shifts each point into
    // the picture's coordinates.
    for (int x = item.left; x < item.left + 16; ++x)
        for (int y = item.top; y < item.bottom; ++y)
            marked += picture.pixel(x + 1, y + 1) != ::GetSysColor(COLOR_HIGHLIGHT) ? 1 : 0;
    EXPECT_GT(marked, 10);
    list.ShowDropDown(FALSE);
}

TEST_F(FormatBar, MakingFillingDrawingAndDestroyingBarsLeavesNoHandle)
{
    // Everything is created and destroyed inside the function, so whatever handle remains after it
    // was left by the bar. Enumerating the fonts and opening the list are included because both
    // work with device resources.
    kxtest::expectNoHandleLeak([&] {
        Bar other;
        other.fontDC = &screen;
        // The fixture's bar already uses kBarId under the same parent, so this one takes the next
        // id.
        ASSERT_TRUE(other.Create(&parent, kBarId + 1));
        const UINT ids[] = {kFacePlace, ID_SEPARATOR, kSizePlace};
        ASSERT_TRUE(other.SetButtons(ids, 3));
        ASSERT_EQ(other.CreateCombo(), 1);
        other.OnPrinterChanged();
        other.getFontSizeCombo()->EnumFontSizes(&screen, L"Tahoma");
        other.getFaceNameCombo()->ShowDropDown(TRUE);
        kxtest::pumpMessages();
        other.getFaceNameCombo()->ShowDropDown(FALSE);
        other.DestroyWindow();
    });
}

TEST_F(FormatBar, AFaceComboThatGoesBeforeItsWindowFreesTheRecordsOfItsItems)
{
    const auto cycle = [&] {
        KXFaceNameToolbarCombo faces;
        ASSERT_TRUE(faces.Create(WS_VISIBLE | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT,
                                 CRect(10, 40, 200, 150), &parent, 4130));
        faces.EnumFontFamiliesExW(&screen);
        // With no faces listed there would be no records to free, and the count of blocks would
        // prove nothing.
        ASSERT_GT(faces.GetCount(), 3);
        // The object goes first, and its window with it, past the reach of its own WM_DESTROY handler.
    };
    // One cycle runs before counting, so that blocks allocated once on first use and then kept are
    // not taken for a leak.
    cycle();
    const size_t before = liveBlocks();
    for (int round = 0; round < 3; ++round)
        cycle();
    EXPECT_EQ(liveBlocks(), before);
}

TEST(BarCombos, OutsideTheirBarsTheCombosReportTheFaultAndCarryOn)
{
    kxtest::host();
    kxtest::TestWindow window(400, 200);
    KXFontSizeToolbarCombo sizes;
    ASSERT_TRUE(sizes.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 90, 150), &window, 4129));
    sizes.InsertSize(13);
    EXPECT_EQ(sizes.GetCount(), 0) << "no device has given a resolution yet";
    KXFaceNameToolbarCombo faces;
    ASSERT_TRUE(faces.Create(WS_VISIBLE | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT,
                             CRect(100, 10, 250, 150), &window, 4128));
    // Without a device there is nothing to enumerate; the call must return and leave the list
    // empty.
    faces.EnumFontFamiliesExW(nullptr);
    EXPECT_EQ(faces.GetCount(), 0);
    Bar unmade;
    EXPECT_EQ(unmade.CreateCombo(), 0) << "a bar without a window has no place for its combos";
    EXPECT_EQ(unmade.getFaceNameCombo()->m_hWnd, nullptr);
    faces.SetFocus();
    kxtest::pumpMessages();
    // The parent of this combo is no format bar, so Escape has nobody to ask for a refresh or a
    // focus window. The test expects no more than that the key is survived.
    kxtest::typeKey(VK_ESCAPE);
    sizes.SetFocus();
    kxtest::pumpMessages();
    EXPECT_TRUE(sizes.HasFocus());

    // A zoom bar that no frame owns has no view: it disables its combo and reads the fit labels all the same.
    KXZoomToolBar zoom;
    ASSERT_TRUE(zoom.Create(&window, kBarId));
    const UINT ids[] = {kFacePlace};
    ASSERT_TRUE(zoom.SetButtons(ids, 1));
    ASSERT_TRUE(zoom.createZoomCombo(0, kFacePlace));
    EXPECT_EQ(zoom.getKXScrollView(), nullptr);
    zoom.syncToView();
    zoom.OnUpdateCmdUI(nullptr, FALSE);
    // FromHandlePermanent finds only an object already bound to the window and never makes a
    // temporary wrapper, so the cast gets the combo that the bar created.
    auto* combo = static_cast<KXZoomCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(zoom.m_hWnd, kFacePlace)));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->IsWindowEnabled());
    KXString label;
    // The label comes from the same string resource as the combo's entry, so the search does not
    // depend on the wording.
    label.loadString(IDS_ZOOM_FIT_LARGER);
    combo->SetCurSel(combo->FindStringExact(-1, label));
    EXPECT_EQ(combo->getZoomFactor(), 1);
    combo->SetCurSel(-1);
    // The saved text is what the combo falls back on: "none" is no zoom, so the reading gives -1
    // and puts "75%" back in the edit.
    combo->saveText(L"75%");
    combo->SetWindowText(L"none");
    EXPECT_EQ(combo->getZoomFactor(), -1);
    CString text;
    combo->GetWindowText(text);
    EXPECT_STREQ(text, L"75%");
}

} // namespace
