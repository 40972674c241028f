// The filtered, integer, decimal and length edits: keystrokes, pasting and values, in point and comma locales.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/editcontrols.h>
#include <kxlib/kxlocale.h>

#include <cstring>

namespace {

using namespace KXLib300;

constexpr UINT kEditId = 1701;
// German writes the decimal point as a comma and US English as a full stop, so the two together
// show whether an edit follows the locale or holds to the plain point.
constexpr LCID kGerman = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
constexpr LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

/// Puts the thread's number locale back.
struct LocaleScope
{
    // The old locale is read in the initialiser, before the body sets the new one. The destructor
    // also runs when a failed ASSERT leaves the test early, so the change cannot reach the next
    // test on this thread.
    explicit LocaleScope(LCID locale) : m_previous(GetLocaleID()) { SetLocaleID(locale); }
    ~LocaleScope() { SetLocaleID(m_previous); }
    LCID m_previous;
};

struct Edits : ::testing::Test
{
    void SetUp() override { kxtest::host(); }
    // The ASSERT returns from this helper alone; after a failure the test body that called it
    // still goes on.
    void create(CEdit& edit)
    {
        ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &window, kEditId));
    }
    /// Starts from `text` with the selection [start, end), types `typed` as character messages, gives the text.
    static CString typeInto(CEdit& edit, const wchar_t* text, int start, int end, const wchar_t* typed)
    {
        // Setting the text sends no WM_CHAR, so the starting text gets past the key filter. The
        // selection has to follow it, because new text puts the caret back at the start.
        edit.SetWindowText(text);
        edit.SetSel(start, end);
        // SendMessage handles each character before the next is sent, so every key is judged
        // against the text the earlier ones left. No key-down messages are involved, and Backspace
        // arrives as the character 8.
        for (; *typed; ++typed)
            edit.SendMessage(WM_CHAR, *typed, 1);
        CString result;
        edit.GetWindowText(result);
        return result;
    }
    // The window belongs to the fixture and the edits are locals of the tests, so each edit is
    // destroyed before its parent.
    kxtest::TestWindow window{320, 120};
};

TEST_F(Edits, TheKeyTestsPassDigitsControlsAndTheirOwnSigns)
{
    EXPECT_TRUE(IsIntegerKey(L'7', FALSE));
    EXPECT_TRUE(IsIntegerKey(VK_BACK, FALSE));
    // The edit control receives Ctrl+V as character 22, so a filter that let only digits through
    // would also stop pasting from the keyboard.
    EXPECT_TRUE(IsIntegerKey(0x16, FALSE)); // Ctrl+V
    EXPECT_FALSE(IsIntegerKey(L'-', FALSE));
    EXPECT_TRUE(IsIntegerKey(L'-', TRUE));
    EXPECT_FALSE(IsIntegerKey(L'a', TRUE));
    EXPECT_FALSE(IsIntegerKey(L'.', TRUE));
    LocaleScope german(kGerman);
    // The last argument chooses the sign: TRUE takes the locale's own, here the comma, and FALSE
    // takes the full stop. In each mode the other sign is refused.
    EXPECT_TRUE(IsFloatKey(L',', TRUE, TRUE));
    EXPECT_FALSE(IsFloatKey(L'.', TRUE, TRUE));
    EXPECT_TRUE(IsFloatKey(L'.', TRUE, FALSE));
    EXPECT_FALSE(IsFloatKey(L',', TRUE, FALSE));
}

TEST_F(Edits, AFilteredEditRefusesItsCharactersAndRepairsPastedText)
{
    KXFilteredEdit edit;
    create(edit);
    edit.setFilter(L"/\\:");
    EXPECT_EQ(typeInto(edit, L"", 0, 0, L"a/b\\c:d"), L"abcd");

    ASSERT_TRUE(::OpenClipboard(window.m_hWnd));
    ::EmptyClipboard();
    // CF_UNICODETEXT must end in a null. The size of the array includes it: 11 characters and the
    // terminator make 24 bytes.
    const wchar_t path[] = L"C:\\dir/file";
    // The clipboard takes only movable memory. Once SetClipboardData succeeds the system owns the
    // block, so the test does not free it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(path));
    std::memcpy(::GlobalLock(memory), path, sizeof(path));
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
    edit.SetWindowText(L"x");
    edit.SetSel(1, 1);
    // Typed characters are dropped, but pasted ones are each replaced by an underscore: the colon,
    // backslash and slash of the path become three underscores, and the result goes in at the
    // caret after the "x".
    EXPECT_EQ(edit.SendMessage(WM_PASTE), 0);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"xC__dir_file");
}

TEST_F(Edits, AnUnsignedEditReadsItsLeadingDigitsAndRefusesOverflow)
{
    KXInt32uEdit edit;
    create(edit);
    EXPECT_EQ(typeInto(edit, L"", 0, 0, L"1-2a3"), L"123");
    // Digits count up to the first other character, so "42abc" reads as 42. The largest DWORD is
    // still accepted and one more is refused, while "-0" passes because its value is zero.
    struct Case
    {
        const wchar_t* text;
        short answer;
        DWORD value;
    } cases[] = {
        {L"42abc", TRUE, 42},
        {L"", FALSE, 0},
        {L"4294967295", TRUE, 4294967295u},
        {L"4294967296", FALSE, 0},
        {L"99999999999999999999", FALSE, 0},
        // A pasted minus sign would otherwise wrap round to a huge value.
        {L"-5", FALSE, 0},
        {L"-0", TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        edit.SetWindowText(c.text);
        // The 7 shows that a refused text stores 0 and does not leave the caller's value alone.
        DWORD value = 7;
        EXPECT_EQ(edit.getInt32u(&value), c.answer);
        EXPECT_EQ(value, c.value);
    }
    edit.setInt32u(305419896);
    DWORD value = 0;
    EXPECT_TRUE(edit.getInt32u(&value));
    EXPECT_EQ(value, 305419896u);
}

// Equal start and end mean a caret; otherwise the typed text replaces the characters from start up
// to, but not including, end.
struct KeyCase
{
    const wchar_t* before;
    int start, end;
    const wchar_t* typed;
    const wchar_t* after;
};

TEST_F(Edits, AFloatEditKeepsOnePointOneLeadingMinusAndItsDecimals)
{
    for (const LCID locale : {kEnglish, kGerman}) {
        LocaleScope scope(locale);
        const bool comma = locale == kGerman;
        // Written with "." and "p" for the locale's point.
        auto local = [&](const wchar_t* text) {
            // The converted text is a temporary that lives to the end of the calling expression,
            // which is long enough for typeInto to use its pointer.
            CString converted(text);
            converted.Replace(L'p', comma ? L',' : L'.');
            return converted;
        };
        const KeyCase cases[] = {
            {L"1p5", 3, 3, L"p", L"1p5"},    // a second point
            {L"12", 1, 1, L"-", L"12"},      // a minus after the start
            {L"-12", 0, 0, L"5", L"-12"},    // nothing before a minus
            {L"", 0, 0, L"-3p25", L"-3p25"}, // a whole number
            {L"1p5", 1, 2, L"p", L"1p5"},    // the selected point replaced by a new one
            {L"3p14", 4, 4, L"1", L"3p14"},  // a third decimal at the end
            {L"3p14", 0, 0, L"2", L"23p14"}, // but before the point
            {L"3p14", 4, 4, L"\b", L"3p1"},  // Backspace always
            {L"3p1", 3, 3, L"x", L"3p1"},    // letters never
        };
        KXFloatEdit edit;
        create(edit);
        // At most two decimals: "3p14" takes no further digit at its end, yet a 2 typed at its
        // start gives "23p14", as the decimals stay two.
        edit.setRestrictDecimalsInput(TRUE, 2);
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(local(c.before))) + (comma ? " comma" : " point"));
            EXPECT_EQ(typeInto(edit, local(c.before), c.start, c.end, local(c.typed)), local(c.after));
        }
        // With the plain point in any locale, the locale's own point is refused.
        KXFloatEdit plain(TRUE, FALSE);
        plain.Create(WS_VISIBLE | WS_BORDER, CRect(10, 40, 200, 64), &window, kEditId + 1);
        // In the German round the comma is dropped and the digits around it stay, so "1,5" becomes
        // "15".
        EXPECT_EQ(typeInto(plain, L"", 0, 0, comma ? L"1,5" : L"1.5"), comma ? L"15" : L"1.5");
        edit.DestroyWindow();
        plain.DestroyWindow();
    }
}

TEST_F(Edits, NonlocalisedTextsAndValuesSpeakThePointWhateverTheLocale)
{
    LocaleScope german(kGerman);
    KXFloatEdit edit;
    create(edit);
    edit.setNonlocalisedWindowText(L"1.5");
    CString shown;
    edit.GetWindowText(shown);
    EXPECT_EQ(shown, L"1,5");
    KXString back;
    edit.getNonlocalisedWindowText(back);
    EXPECT_EQ(back, L"1.5");
    double value = 0;
    EXPECT_TRUE(edit.getFloat(&value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    // The second argument is the number of decimals. 2.25 is exact in binary, so this is a true
    // tie, and it must go up to 2,3 and not to the even 2,2.
    edit.setFloat(2.25, 1);
    edit.GetWindowText(shown);
    EXPECT_EQ(shown, L"2,3");
    edit.SetWindowText(L"");
    EXPECT_FALSE(edit.getFloat(&value));
    EXPECT_EQ(value, 0);

    KXFloatEdit plain(TRUE, FALSE);
    plain.Create(WS_VISIBLE | WS_BORDER, CRect(10, 40, 200, 64), &window, kEditId + 1);
    plain.setNonlocalisedWindowText(L"1.5");
    plain.GetWindowText(shown);
    EXPECT_EQ(shown, L"1.5");
}

TEST_F(Edits, ATwipEditShowsAndReadsInchesAndCentimetres)
{
    LocaleScope english(kEnglish);
    KXTwipEdit edit;
    create(edit);
    edit.setUnitType(kTwipEditInches);
    // An inch is 1440 twips, and the 2 asks for two decimals, hence "1.00".
    edit.setTwip(1440, 2);
    CString shown;
    edit.GetWindowText(shown);
    EXPECT_EQ(shown, L"1.00");
    EXPECT_EQ(typeInto(edit, L"", 0, 0, L"-2.5"), L"2.5"); // no negatives
    long twips = 0;
    // The minus was refused on typing, so 2.5 inches are read: 2.5 * 1440 = 3600.
    EXPECT_TRUE(edit.getTwip(&twips));
    EXPECT_EQ(twips, 3600);

    edit.setUnitType(kTwipEditCentimetres);
    edit.SetWindowText(L"1");
    EXPECT_TRUE(edit.getTwip(&twips));
    // A centimetre is 1440 / 2.54 = 566.93 twips, which is rounded to 567 and not cut to 566.
    EXPECT_EQ(twips, 567);

    // A length beyond a long is no length.
    edit.SetWindowText(L"99999999999999");
    // A long has 32 bits on Windows. The 5 shows that the failed reading overwrites the value with
    // 0.
    twips = 5;
    EXPECT_FALSE(edit.getTwip(&twips));
    EXPECT_EQ(twips, 0);
}

TEST_F(Edits, AFloatComboTypesAndListsWithTheLocalesPoint)
{
    LocaleScope german(kGerman);
    KXFloatCombo combo(FALSE, TRUE);
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 150, 150), &window, kEditId));
    // Keys go to the combo's child edit, which exists only after Create, so the filter can be
    // attached no earlier.
    ASSERT_TRUE(combo.subclassEdit());
    EXPECT_EQ(combo.addNonlocalisedString(L"0.5"), 0);
    // Inserting at 0 moves "0.5" to index 1, where the next lines look for it in its comma form.
    EXPECT_EQ(combo.insertNonlocalisedString(0, L"0.25"), 0);
    CString entry;
    combo.GetLBText(1, entry);
    EXPECT_EQ(entry, L"0,5");
    combo.getNonlocalisedLBText(0, entry);
    EXPECT_EQ(entry, L"0.25");

    const HWND edit = ::GetWindow(combo.m_hWnd, GW_CHILD);
    ::SetWindowTextW(edit, L"");
    // The minus and the second comma are refused, which leaves "1,25"; it is read back with a
    // point.
    for (const wchar_t ch : std::wstring(L"-1,2,5"))
        ::SendMessageW(edit, WM_CHAR, ch, 1);
    KXString typed;
    combo.getNonlocalisedWindowText(typed);
    EXPECT_EQ(typed, L"1.25");
}

} // namespace
