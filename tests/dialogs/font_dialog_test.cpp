// The font dialog: the order and names of a face's styles, the sizes its size combo reports, and the dialog over a
// LOGFONT in twips: opening, live editing that Cancel keeps, a raster face, and OK refusing a size.
#include "support/faults.h"
#include "support/host.h"
#include "support/printers.h"
#include "support/ui.h"

#include <kxlib/ids/fontdlg.h>
#include <kxlib/kxfntdlg.h>
#include <kxlib/kxlocale.h>

#include "system/windows_version.h"

#include <string>
#include <vector>

namespace {

using namespace KXLib300;

// Further combos on the same owner take this id plus 1, 2 or 3. The size combo's notification
// repeats the plus 1, so the two must change together.
constexpr UINT kComboId = 1701;
constexpr const wchar_t* kRasterFile = L"Z:\\usr\\share\\wine\\fonts\\sserife.fon";
constexpr const wchar_t* kRasterFace = L"MS Sans Serif";

/// Opens the protected steps.
class Styles : public KXFontStyleCombo
{
public:
    using KXFontStyleCombo::addStandardStyles;
    using KXFontStyleCombo::addStyle;
    using KXFontStyleCombo::enumStylesProc;
    using KXFontStyleCombo::m_fontType;
};

// Expected texts come from the string resources, so the checks follow the wording and language of
// the resources rather than fixed literals.
KXString loaded(UINT id)
{
    KXString text;
    text.loadString(id);
    return text;
}

// Reads the list with plain messages, so it works both on a combo wrapped in a class and on a bare
// handle fetched from an open dialog. List order is kept, because the tests compare it.
std::vector<std::wstring> itemsOf(HWND combo)
{
    std::vector<std::wstring> items;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        wchar_t text[64] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// With nothing selected this yields a visible marker, so a failed comparison shows that the
// selection is missing and not that an item has no text.
std::wstring selectedOf(HWND combo)
{
    const auto index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return L"(none)";
    wchar_t text[64] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

/// Types over the text of the dialog's size field.
void typeSize(HWND dialog, const wchar_t* text)
{
    // The combo's first child is its edit field. It needs the focus because the typing helper is
    // given no window, and selecting all its text makes the first typed character replace the old
    // size.
    const HWND edit = ::GetWindow(::GetDlgItem(dialog, IDC_FONT_SIZE_COMBO), GW_CHILD);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    kxtest::typeText(text);
}

/// Keeps the sizes that its size combo reports.
class Owner : public kxtest::TestWindow
{
public:
    // Every report is appended in order, so a test clears the vector before the step whose reports
    // it checks.
    std::vector<int> sizes;

protected:
    // The size travels in the unsigned WPARAM. The cast to int brings back the -1 that is sent for
    // an emptied field.
    LRESULT onSize(WPARAM twips, LPARAM)
    {
        sizes.push_back(static_cast<int>(twips));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, kxtest::TestWindow)
    ON_MESSAGE(KXMsgFontSizeChanged, &Owner::onSize)
END_MESSAGE_MAP()

struct FontDialog : ::testing::Test
{
    void SetUp() override
    {
        kxtest::host();
        ASSERT_TRUE(
            styles.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 200, 200), &owner, kComboId));
        // At 20 twips to the point, 240 is 12 points. The opening test relies on this value, on
        // the bold weight and on the face.
        font.lfHeight = 240;
        font.lfWeight = FW_BOLD;
        wcscpy(font.lfFaceName, L"Tahoma");
    }
    void add(const wchar_t* name, unsigned long weight, short italic) { styles.addStyle(name, weight, italic); }

    // The owner must be declared first: the device context below is built from its window, and
    // members are destroyed in reverse order, so the window outlives both the context and the
    // combo.
    Owner owner;
    // A client DC of the owner stands where the dialog expects a printer, so these tests work with
    // the screen's fonts.
    CClientDC printer{&owner};
    Styles styles;
    LOGFONTW font{};
};

TEST_F(FontDialog, StylesGoByWeightUprightBeforeItalicEachNameOnce)
{
    // The styles are added out of order on purpose, so the list compared below shows where the
    // combo inserts each one.
    add(L"Bold", 700, 0);
    add(L"Regular", 400, 0);
    add(L"Bold Italic", 700, 1);
    add(L"Italic", 400, 1);
    add(L"Black", 900, 0);
    EXPECT_EQ(selectedOf(styles.m_hWnd), L"Bold") << "a weight heavier than all selects the last lighter run";
    add(L"Light", 300, 0);
    // This has the same weight and slant as Bold but arrives later, and the expected list has it
    // in front of Bold.
    add(L"Semibold", 700, 0);
    // The name Light is already listed, so this call adds nothing even though the slant differs.
    // The last case below still reads Light back as upright.
    add(L"Light", 300, 1);
    EXPECT_EQ(itemsOf(styles.m_hWnd), (std::vector<std::wstring>{L"Light", L"Regular", L"Italic", L"Semibold", L"Bold",
                                                                 L"Bold Italic", L"Black"}));

    // A weight that is not listed goes to the next heavier one: 500 italic gives Bold Italic at
    // 700, and 500 upright gives Semibold, the first upright style at 700. Weight 950 is above all
    // of them and ends at Black, whose slant wins over the italic asked for. Weight 0 ends at the
    // lightest.
    const struct
    {
        unsigned long weight;
        short italic;
        const wchar_t* selected;
        unsigned long gotWeight;
        short gotItalic;
    } cases[] = {
        {400, 1, L"Italic", 400, 1}, {500, 1, L"Bold Italic", 700, 1}, {500, 0, L"Semibold", 700, 0},
        {950, 1, L"Black", 900, 0},  {0, 0, L"Light", 300, 0},
    };
    for (const auto& test : cases) {
        styles.setStyle(test.weight, test.italic);
        EXPECT_EQ(selectedOf(styles.m_hWnd), test.selected) << test.weight;
        unsigned long weight = 0;
        short italic = 0;
        // What comes back is the selected item's own weight and slant, not the request, so asking
        // for 500 reads back as 700.
        styles.getStyle(weight, italic);
        EXPECT_EQ(weight, test.gotWeight);
        EXPECT_EQ(italic, test.gotItalic);
    }
    KXFontDesc described;
    styles.getStyle(described);
    EXPECT_EQ(described.mask, KXFontWeight | KXFontItalic);
    // Dropping the italic bit leaves the weight in the description but marks the slant as unset.
    described.mask = KXFontWeight;
    styles.setStyle(described);
    EXPECT_EQ(styles.GetCurSel(), CB_ERR) << "a description without a slant selects nothing";
    styles.SetCurSel(-1);
    unsigned long weight = 0;
    // Starting from 1 proves that the call writes the slant itself: without a selection it answers
    // 400 and upright.
    short italic = 1;
    styles.getStyle(weight, italic);
    EXPECT_EQ(weight, 400u);
    EXPECT_EQ(italic, 0);
}

TEST_F(FontDialog, UnnamedStylesTakeTheStandardNamesAndASingleRegularStyleGivesWayToTheStandardFour)
{
    // This is the order in which the combo lists the four, by weight and with upright before
    // italic, so whole lists can be compared with it.
    const std::vector<std::wstring> standard = {
        std::wstring(loaded(IDS_FONT_STYLE_REGULAR)), std::wstring(loaded(IDS_FONT_STYLE_ITALIC)),
        std::wstring(loaded(IDS_FONT_STYLE_BOLD)), std::wstring(loaded(IDS_FONT_STYLE_BOLD_ITALIC))};
    // The callback is called directly here, so the font type it compares against has to be set by
    // hand first.
    styles.m_fontType = TRUETYPE_FONTTYPE;
    styles.enumStylesProc(L"", 500, 1, TRUETYPE_FONTTYPE);
    // The device type differs from the TrueType type set above, so this style is passed over and
    // the list keeps its single entry.
    styles.enumStylesProc(L"Medium", 500, 0, DEVICE_FONTTYPE);
    EXPECT_EQ(itemsOf(styles.m_hWnd), (std::vector<std::wstring>{standard[3]})) << "weight 500 italic is bold italic";
    // A lone style that is not the regular one stays as it is. Only the lone regular style added
    // next is replaced by the four.
    styles.addStandardStyles();
    EXPECT_EQ(styles.GetCount(), 1);

    styles.ResetContent();
    styles.enumStylesProc(L"", 400, 0, TRUETYPE_FONTTYPE);
    styles.addStandardStyles();
    EXPECT_EQ(itemsOf(styles.m_hWnd), standard);

    // Wine's Tahoma has a regular and a bold face of its own; a raster font lists the standard four.
    styles.updateStyles(&printer, L"Tahoma", TRUETYPE_FONTTYPE);
    const std::vector<std::wstring> tahoma = itemsOf(styles.m_hWnd);
    // Stops the test before the first element of a list that is too short is read.
    ASSERT_GE(tahoma.size(), 2u);
    EXPECT_EQ(selectedOf(styles.m_hWnd), tahoma.front()) << "the regular style stays chosen";
    // The face is the same and only the type differs, so it is the raster type that brings the
    // standard four.
    styles.updateStyles(&printer, L"Tahoma", RASTER_FONTTYPE);
    EXPECT_EQ(itemsOf(styles.m_hWnd), standard);
}

TEST_F(FontDialog, TheSizeComboReportsTypedSizesInTwips)
{
    KXFontSizeCombo sizes;
    ASSERT_TRUE(sizes.Create(WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, CRect(220, 10, 300, 200), &owner,
                             kComboId + 1));
    // With neither a device nor a face the combo still fills its list; the size 14 is looked up in
    // it further down.
    sizes.EnumFontSizes(nullptr, nullptr);
    sizes.SetFocus();
    kxtest::pumpMessages();
    // Each keystroke that leaves a usable size sends one report. For 10.5 the field reads 1, 10,
    // 10. and 10.5 in turn, which gives 20, 200, 200 and 210 twips. The German locale takes the
    // comma instead, and a zero sends nothing.
    const struct
    {
        LCID locale;
        const wchar_t* typed;
        std::vector<int> sent;
    } cases[] = {
        {0x0409, L"10.5", {20, 200, 200, 210}},
        {0x0407, L"10,5", {20, 200, 200, 210}},
        {0x0409, L"0", {}},
    };
    for (const auto& test : cases) {
        SetLocaleID(test.locale);
        sizes.SetWindowText(L"");
        // Cleared only after the field is emptied, so a report caused by the emptying itself is
        // not counted.
        owner.sizes.clear();
        kxtest::typeText(test.typed);
        EXPECT_EQ(owner.sizes, test.sent) << test.typed;
    }
    // The field still holds the 0 of the last case, so one backspace empties it.
    kxtest::typeKey(VK_BACK);
    EXPECT_EQ(owner.sizes, (std::vector<int>{-1})) << "clearing the text";
    SetLocaleID(LOCALE_USER_DEFAULT);

    owner.sizes.clear();
    sizes.SetCurSel(sizes.FindStringExact(-1, L"14"));
    // CB_SETCURSEL sends no notification, so the one a user's choice would cause is sent by hand.
    // The reported 280 is 14 times 20.
    owner.SendMessage(WM_COMMAND, MAKEWPARAM(kComboId + 1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes.m_hWnd));
    EXPECT_EQ(owner.sizes, (std::vector<int>{280}));
}

TEST_F(FontDialog, OpensOnTheLogFontAndCancelKeepsWhatTheUserChanged)
{
    KXFontDialog dialog(&owner, &font, &printer);
    std::vector<std::wstring> faces, sizes;
    std::wstring face, size, style;
    CString kind;
    LOGFONTW sample{};
    // The callback runs while DoModal is active and the controls exist. It stores what it reads,
    // and the checks follow once the dialog has closed.
    kxtest::ModalAnswers answers({[&](HWND window) {
        face = selectedOf(::GetDlgItem(window, IDC_FACE_NAME_COMBO));
        faces = itemsOf(::GetDlgItem(window, IDC_FACE_NAME_COMBO));
        sizes = itemsOf(::GetDlgItem(window, IDC_FONT_SIZE_COMBO));
        wchar_t text[16] = {};
        ::GetDlgItemTextW(window, IDC_FONT_SIZE_COMBO, text, 16);
        size = text;
        style = selectedOf(::GetDlgItem(window, IDC_FONT_STYLE_COMBO));
        CWnd::FromHandle(window)->GetDlgItemText(IDC_FONT_KIND, kind);
        const auto sampleFont =
            reinterpret_cast<HFONT>(::SendDlgItemMessageW(window, IDC_FONT_SAMPLE, WM_GETFONT, 0, 0));
        ::GetObjectW(sampleFont, sizeof sample, &sample);
        kxtest::Picture(window).save(L"font_dialog");
        // The new size is typed after everything has been read, so the readings show the opening
        // state and only the final height check sees the change.
        typeSize(window, L"14");
        kxtest::press(IDCANCEL)(window);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(face, L"Tahoma");
    EXPECT_GT(faces.size(), 3u);
    EXPECT_EQ(sizes.size(), 16u);
    EXPECT_EQ(size, L"12");
    EXPECT_EQ(style, std::wstring(L"Bold"));
    EXPECT_STREQ(kind, loaded(IDS_FONT_KIND_TRUETYPE));
    EXPECT_STREQ(sample.lfFaceName, L"Tahoma");
    EXPECT_EQ(sample.lfWeight, FW_BOLD);
    // At 96 pixels to the inch, 12 points are 12 * 96 / 72 = 16 pixels. The minus sign asks for
    // character height rather than cell height.
    EXPECT_EQ(sample.lfHeight, -16) << "12 points on the screen";
    EXPECT_EQ(font.lfHeight, 280) << "the dialog edits the LOGFONT as the user works";
}

TEST_F(FontDialog, ARasterFaceListsTheStandardStylesAndSaysWhatKindItIs)
{
    // The face has to be present before the dialog fills its list. FR_PRIVATE keeps it to this
    // process, and the removal below must pass the same flag.
    ASSERT_NE(::AddFontResourceExW(kRasterFile, FR_PRIVATE, nullptr), 0);
    KXFontDialog dialog(&owner, &font, &printer);
    std::vector<std::wstring> styleNames;
    CString kind;
    kxtest::ModalAnswers answers({[&](HWND window) {
        // CB_SELECTSTRING does not notify the parent either, so the dialog learns of the new face
        // only from the message sent after it.
        const HWND faces = ::GetDlgItem(window, IDC_FACE_NAME_COMBO);
        ::SendMessageW(faces, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kRasterFace));
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_FACE_NAME_COMBO, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(faces));
        styleNames = itemsOf(::GetDlgItem(window, IDC_FONT_STYLE_COMBO));
        CWnd::FromHandle(window)->GetDlgItemText(IDC_FONT_KIND, kind);
        kxtest::press(IDOK)(window);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ::RemoveFontResourceExW(kRasterFile, FR_PRIVATE, nullptr);
    EXPECT_EQ(styleNames.size(), 4u);
    EXPECT_STREQ(kind, loaded(IDS_FONT_KIND_OTHER));
    EXPECT_STREQ(font.lfFaceName, kRasterFace);
    // The bold weight the font started with survives the change of face and the refilled style
    // list.
    EXPECT_EQ(font.lfWeight, FW_BOLD);
}

TEST_F(FontDialog, OkRefusesASizeThatIsNoNumberOrOutOfRangeButLetsAnEmptyOnePass)
{
    // The first text does not parse as a number. The other two do, but one lies below the allowed
    // range and the other above it.
    const struct
    {
        const wchar_t* typed;
        UINT message;
    } cases[] = {{L"abc", IDS_FONT_SIZE_NOT_A_NUMBER},
                 {L"0.5", IDS_FONT_SIZE_OUT_OF_RANGE},
                 {L"2000", IDS_FONT_SIZE_OUT_OF_RANGE}};
    for (const auto& test : cases) {
        KXFontDialog dialog(&owner, &font, &printer);
        HWND shown = nullptr;
        // The first answer serves the dialog and the second the message box raised by the refusal.
        // The second also empties the size field, so the next OK is accepted. That OK is posted,
        // so it waits in the queue instead of running inside the callback.
        kxtest::ModalAnswers answers({[&](HWND window) {
                                          shown = window;
                                          typeSize(window, test.typed);
                                          kxtest::press(IDOK)(window);
                                      },
                                      [&](HWND box) {
                                          ::SetDlgItemTextW(shown, IDC_FONT_SIZE_COMBO, L"");
                                          kxtest::press(IDOK)(box);
                                          ::PostMessageW(shown, WM_COMMAND, IDOK, 0);
                                      }});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Guards the index below, and shows that one refusal took place before the dialog closed.
        ASSERT_EQ(answers.seen().size(), 2u) << test.typed;
        EXPECT_TRUE(answers.seen()[1].text.Find(loaded(test.message)) >= 0) << test.typed;
        EXPECT_EQ(font.lfHeight, -1) << "an empty size passes";
        // The accepted empty size wrote -1 into the shared font, so the next case needs its
        // starting height back.
        font.lfHeight = 240;
    }
}

TEST_F(FontDialog, APrintersOwnFacesAreDeviceFontsWithTheirOwnStyles)
{
    kxtest::installTestPrinter(false);
    CDC device;
    ASSERT_TRUE(device.CreateDC(nullptr, kxtest::kTestPrinter, nullptr, nullptr));
    KXFaceNameCombo faces;
    ASSERT_TRUE(faces.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS,
                             CRect(220, 10, 400, 200), &owner, kComboId + 2));
    faces.EnumFontFamiliesExW(&device);
    CString deviceFace;
    // Takes the first face whose type has neither the TrueType nor the raster bit. The name is
    // copied out of the record, so it outlives the combo that is destroyed below.
    for (int index = 0; index < faces.GetCount() && deviceFace.IsEmpty(); ++index)
        if (const auto* record = reinterpret_cast<const KXFontDesc*>(faces.GetItemData(index));
            !(record->fontType & (TRUETYPE_FONTTYPE | RASTER_FONTTYPE)))
            deviceFace = record->faceName;
    ASSERT_FALSE(deviceFace.IsEmpty()) << "the PostScript driver offers faces of its own";
    faces.DestroyWindow();

    wcscpy(font.lfFaceName, deviceFace);
    KXFontDialog dialog(&owner, &font, &device);
    std::vector<std::wstring> styleNames;
    CString kind;
    kxtest::ModalAnswers answers({[&](HWND window) {
        styleNames = itemsOf(::GetDlgItem(window, IDC_FONT_STYLE_COMBO));
        CWnd::FromHandle(window)->GetDlgItemText(IDC_FONT_KIND, kind);
        kxtest::Picture(window).save(L"font_dialog_printer");
        kxtest::press(IDCANCEL)(window);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(kind, loaded(IDS_FONT_KIND_DEVICE)) << static_cast<const wchar_t*>(deviceFace);
    EXPECT_FALSE(styleNames.empty());
}

TEST_F(FontDialog, OpeningAndClosingTheDialogLeavesNoHandle)
{
    kxtest::expectNoHandleLeak([&] {
        KXFontDialog dialog(&owner, &font, &printer);
        // ASSERT_TRUE returns only from this lambda, so the handle comparison around it still
        // takes place.
        ASSERT_TRUE(dialog.Create(IDD_FONT_DIALOG, &owner));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONT_UNDERLINE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, IDC_FONT_UNDERLINE)));
        // Forces the pending paint now, so whatever drawing allocates falls inside the measured
        // span.
        dialog.UpdateWindow();
        dialog.DestroyWindow();
    });
}

// Stands in for the system's version query and reports the Windows 9x platform, version 4.0.
BOOL WINAPI presentWindows95(OSVERSIONINFOW* version)
{
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    version->dwMajorVersion = 4;
    version->dwMinorVersion = 0;
    return TRUE;
}

TEST_F(FontDialog, OnWindows95TheNarrowCallsFindTheFacesSizesAndStyles)
{
    SetWindowsVersionSource(presentWindows95);
    KXFaceNameCombo faces;
    ASSERT_TRUE(faces.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS,
                             CRect(220, 10, 400, 200), &owner, kComboId + 2));
    faces.EnumFontFamiliesExW(&printer);
    KXFontSizeCombo sizes;
    ASSERT_TRUE(sizes.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(10, 220, 100, 300), &owner, kComboId + 3));
    sizes.EnumFontSizes(&printer, L"Tahoma");
    styles.updateStyles(&printer, L"Tahoma", TRUETYPE_FONTTYPE);
    // The substitute stays in force until it is reset, so all three lists are filled before this
    // line and checked after it.
    SetWindowsVersionSource(nullptr);

    const int tahoma = faces.FindStringExact(-1, L"Tahoma");
    // Stops here if the face is missing, because the item data is read through this index next.
    ASSERT_NE(tahoma, CB_ERR);
    EXPECT_TRUE(reinterpret_cast<const KXFontDesc*>(faces.GetItemData(tahoma))->fontType & TRUETYPE_FONTTYPE);
    EXPECT_EQ(sizes.GetCount(), 16);
    const std::vector<std::wstring> names = itemsOf(styles.m_hWnd);
    EXPECT_NE(std::find(names.begin(), names.end(), L"Bold"), names.end());
}

} // namespace
