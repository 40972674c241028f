// Dialog templates given the system's dialog font, in both template forms, checked by the system's own dialogs.
#include "support/files.h"
#include "support/host.h"

#include <kxframe/dialog_template.h>
#include <kxframe/scoped.h>
#include <kxlib/winutil.h>

namespace {

using namespace KXLib300;

/// Writes a template word by word.
class TemplateWriter
{
public:
    void word(WORD value) { m_words.push_back(value); }
    void dword(DWORD value)
    {
        // The low word goes first, as a DWORD lies in memory on Windows.
        word(LOWORD(value));
        word(HIWORD(value));
    }
    void text(const wchar_t* value)
    {
        for (const wchar_t* p = value; *p; ++p)
            word(*p);
        word(0);
    }
    void align()
    {
        // Two words make a DWORD, so an even count means that the next item starts on a DWORD
        // boundary, which the dialog manager requires. The template's start counts as aligned.
        while (m_words.size() % 2)
            word(0);
    }
    /// In a fixed block, whose handle is its address, as a resource's is.
    HGLOBAL block() const
    {
        // The caller owns the block and frees it with GlobalFree.
        HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, m_words.size() * 2);
        memcpy(fixed, m_words.data(), m_words.size() * 2);
        return fixed;
    }

private:
    std::vector<WORD> m_words;
};

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

/// A dialog with a button (101, "One") and a static text (102, "Two!"), in either form, with an optional font.
HGLOBAL makeTemplate(bool extended, const wchar_t* face, WORD size)
{
    TemplateWriter out;
    // The flag and the font fields belong together: readers of a template expect size and face
    // after the title only when DS_SETFONT is set.
    const DWORD style = kStyle | (face ? DS_SETFONT : 0);
    if (extended) {
        // The extended form begins with version 1 and the signature 0xFFFF, by which it is told
        // from the plain one. It puts a help id and the extended style before the style, where the
        // plain form has the style first.
        out.word(1);
        out.word(0xFFFF);
        out.dword(0);
        out.dword(0);
        out.dword(style);
    } else {
        out.dword(style);
        out.dword(0);
    }
    out.word(2);
    for (const short edge : {10, 10, 120, 60})
        out.word(static_cast<WORD>(edge));
    out.word(0);     // no menu
    out.word(0);     // the standard class
    out.text(L"Ab"); // an odd length, so that the items' alignment matters
    if (face) {
        out.word(size);
        if (extended) {
            out.word(FW_BOLD);
            // Italic in the low byte and the character set in the high byte.
            // AFontChangeKeepsTheItemsAndTheExtendedFontsDetails reads both back.
            out.word(MAKEWORD(1, ANSI_CHARSET));
        }
        out.text(face);
    }
    const struct
    {
        WORD id;
        WORD atom;
        const wchar_t* text;
        DWORD style;
    } items[] = {{101, 0x0080, L"One", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON}, {102, 0x0082, L"Two!", WS_CHILD}};
    for (const auto& item : items) {
        // Padding comes before an item and not after it, because the title, face and item texts
        // vary in length.
        out.align();
        if (extended) {
            out.dword(0);
            out.dword(0);
            out.dword(item.style);
        } else {
            out.dword(item.style);
            out.dword(0);
        }
        for (const short edge : {5, 5, 40, 14})
            out.word(static_cast<WORD>(edge));
        // The id is a DWORD in the extended form and a WORD in the plain one.
        if (extended)
            out.dword(item.id);
        else
            out.word(item.id);
        // 0xFFFF announces that the class is given as an atom and not as a name.
        out.word(0xFFFF);
        out.word(item.atom);
        out.text(item.text);
        // No creation data follows the item.
        out.word(0);
    }
    return out.block();
}

CString systemFace()
{
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    return font.lfFaceName;
}

/// The texts of the two items of a dialog made from the template, read through the system's dialog manager.
std::vector<CString> itemTexts(HGLOBAL block)
{
    const afx::GlobalView<DLGTEMPLATE> view(block);
    // The template's style lacks WS_VISIBLE, so the dialog never appears. Items at a wrong offset
    // make the creation fail or give other texts; a failure returns an empty list, which no caller
    // expects.
    const HWND dialog = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), view.get(), nullptr, +[](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; },
        0);
    if (!dialog)
        return {};
    std::vector<CString> texts;
    for (const int id : {101, 102}) {
        wchar_t text[16] = {};
        GetDlgItemTextW(dialog, id, text, 16);
        texts.emplace_back(text);
    }
    DestroyWindow(dialog);
    return texts;
}

TEST(WinUtilDialogs, ATemplateWithoutAFontGetsTheSystemsFont)
{
    for (const bool extended : {false, true}) {
        const HGLOBAL source = makeTemplate(extended, nullptr, 0);
        // The result is a new block. The source stays the caller's, so both are freed below.
        const HGLOBAL changed = SetDlgTemplateFont(source);
        ASSERT_NE(changed, nullptr) << extended;
        CDialogTemplate read;
        ASSERT_TRUE(read.Load(changed));
        CString face;
        WORD size = 0;
        ASSERT_TRUE(read.GetFont(face, size)) << extended;
        EXPECT_EQ(face, systemFace());
        EXPECT_GT(size, 0) << "the system font's own size";
        EXPECT_EQ(itemTexts(changed), (std::vector<CString>{L"One", L"Two!"})) << extended;
        GlobalFree(changed);
        GlobalFree(source);
    }
}

// A null result means that the template can be used as it is. Arial is never replaced, while "MS
// Shell Dlg" is replaced only where double-byte characters are enabled, and then keeps its size of
// 10.
TEST(WinUtilDialogs, OnlyTheOldDialogFontsAreReplaced)
{
    const bool doubleByte = GetSystemMetrics(SM_DBCSENABLED) != 0;
    for (const bool extended : {false, true}) {
        const HGLOBAL arial = makeTemplate(extended, L"Arial", 10);
        EXPECT_EQ(SetDlgTemplateFont(arial), nullptr) << "a font of the template's own";
        GlobalFree(arial);
        const HGLOBAL shell = makeTemplate(extended, L"MS Shell Dlg", 10);
        const HGLOBAL changed = SetDlgTemplateFont(shell);
        if (!doubleByte) {
            EXPECT_EQ(changed, nullptr) << "a system without double-byte characters needs no change";
        } else {
            ASSERT_NE(changed, nullptr);
            CDialogTemplate read;
            ASSERT_TRUE(read.Load(changed));
            CString face;
            WORD size = 0;
            ASSERT_TRUE(read.GetFont(face, size));
            EXPECT_EQ(size, 10);
            EXPECT_EQ(itemTexts(changed), (std::vector<CString>{L"One", L"Two!"}));
            GlobalFree(changed);
        }
        GlobalFree(shell);
    }
    EXPECT_EQ(SetDlgTemplateFont(nullptr), nullptr);
}

TEST(WinUtilDialogs, AFontChangeKeepsTheItemsAndTheExtendedFontsDetails)
{
    // The framework's template rewrites any font; through it, a longer face moves the items by an odd amount.
    for (const bool extended : {false, true}) {
        // "Helv" takes 5 words with its terminator and "Liberation Sans" takes 16. The items move
        // by 11 words, so copying them without new padding would break their alignment.
        const HGLOBAL source = makeTemplate(extended, L"Helv", 8);
        CDialogTemplate edited;
        ASSERT_TRUE(edited.Load(source));
        ASSERT_TRUE(edited.SetFont(L"Liberation Sans", 9));
        CString face;
        WORD size = 0;
        ASSERT_TRUE(edited.GetFont(face, size));
        EXPECT_EQ(face, L"Liberation Sans");
        EXPECT_EQ(size, 9);
        // Detach hands the block over, and this test frees it.
        const HGLOBAL block = edited.Detach();
        EXPECT_EQ(itemTexts(block), (std::vector<CString>{L"One", L"Two!"})) << extended;
        if (extended) {
            const afx::GlobalView<BYTE> view(block);
            // The header's 26 bytes, a word each for menu and class, and 6 bytes for "Ab" with its
            // terminator: the font starts at byte 36. Its size comes first, then the weight at 38,
            // italic at 40 and the character set at 41.
            const size_t fontOffset = 26 + 2 + 2 + 6;
            WORD weight = 0;
            memcpy(&weight, view.get() + fontOffset + 2, 2);
            EXPECT_EQ(weight, FW_BOLD);
            EXPECT_EQ(view.get()[fontOffset + 4], 1);
            EXPECT_EQ(view.get()[fontOffset + 5], ANSI_CHARSET);
        }
        GlobalFree(block);
        GlobalFree(source);
    }
}

TEST(WinUtilDialogs, ATemplateComesFromTheResourceSearch)
{
    constexpr WORD kDialogId = 0x7ff1;
    kxtest::TempFolder folder;
    const CString path = folder / L"dialogs.dll";
    ASSERT_TRUE(CopyFileW(kxtest::binaryPath(L"doubles\\language_fitting.dll"), path, FALSE));
    // A fixed block's handle is its address, so it can be passed to UpdateResourceW directly as
    // the data.
    const HGLOBAL source = makeTemplate(false, nullptr, 0);
    const SIZE_T size = GlobalSize(source);
    const HANDLE update = BeginUpdateResourceW(path, FALSE);
    ASSERT_NE(update, nullptr);
    UpdateResourceW(update, RT_DIALOG, MAKEINTRESOURCEW(kDialogId), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), source,
                    static_cast<DWORD>(size));
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
    const HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    const HINSTANCE before = AfxGetResourceHandle();
    EXPECT_EQ(LoadDlgTemplate(kDialogId), nullptr) << "not yet in the search";
    AfxSetResourceHandle(module);
    const HGLOBAL loaded = LoadDlgTemplate(kDialogId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(memcmp(LockResource(loaded), source, size), 0);
    // The loaded template belongs to the module and is not freed here; only the changed copy is.
    const HGLOBAL changed = SetDlgTemplateFont(loaded);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(itemTexts(changed), (std::vector<CString>{L"One", L"Two!"}));
    GlobalFree(changed);
    EXPECT_EQ(LoadDlgTemplate(0x7ff0), nullptr);
    // Put back before the module goes, so that later tests do not search a freed one. The folder
    // is removed last, once the DLL is unloaded.
    AfxSetResourceHandle(before);
    FreeLibrary(module);
    GlobalFree(source);
}

} // namespace
