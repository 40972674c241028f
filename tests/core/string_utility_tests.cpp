// The free text functions: character classes, bounded copies, conversions, search, trimming, locales and paths.
#include "support/assertions.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include <kxlib/kxlocale.h>
#include <kxlib/kxstrutil.h>

#include <memory>

using namespace KXLib300;

namespace {

// Fixed locale handed to the comparison and locale functions, so expected results such as L"en_US"
// and L"US" do not depend on the user's settings.
constexpr LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

TEST(StringUtility, ClassifiesCharacters)
{
    EXPECT_TRUE(KXIsAlpha(L'\u00e9'));
    EXPECT_FALSE(KXIsAlpha(L'1'));
    EXPECT_TRUE(KXIsDigit(L'7'));
    EXPECT_FALSE(KXIsDigit(L'\u0663')); // an Arabic-Indic digit is no '0' to '9'
    // The digit refused by KXIsDigit is accepted here, so this function cannot stand in for a test
    // against '0' to '9'.
    EXPECT_TRUE(KXIsAlphaDigit(L'\u0663'));
    EXPECT_TRUE(KXIsPrintable(L'a'));
    EXPECT_FALSE(KXIsPrintable(L'\x07'));
    EXPECT_TRUE(IsWhite(L"\t"));
    EXPECT_TRUE(IsWhite(L" "));
    // Blank and tab are white but a line break is not; a caller that wants to skip both must ask
    // IsNewLine as well.
    EXPECT_FALSE(IsWhite(L"\n"));
    EXPECT_TRUE(IsWhiteString(L" \t "));
    // An empty text counts as white, since it holds no character that is not.
    EXPECT_TRUE(IsWhiteString(L""));
    EXPECT_FALSE(IsWhiteString(L" x"));
    EXPECT_TRUE(IsTab(L'\t'));
    EXPECT_TRUE(IsNewLine(L"\n"));
    EXPECT_FALSE(IsNewLine(L"x"));
    // Two different break characters form one break of two units, in either order. Two equal ones
    // are two breaks, so just the first is measured and L"\r\r" gives 1. A break further on does
    // not count: L"x\n" gives 0.
    const std::pair<const wchar_t*, int> lines[] = {{L"\r\n", 2}, {L"\n\r", 2}, {L"\r\r", 1},
                                                    {L"\n\n", 1}, {L"\r", 1},   {L"x\n", 0}};
    for (const auto& [text, length] : lines)
        EXPECT_EQ(GetNewLineLength(text), length);
}

TEST(StringUtility, GetNthCharReportsAnIndexBeyondTheText)
{
    kxtest::AssertionLog log;
    EXPECT_EQ(GetNthChar(L"abc", 2), L'c');
    EXPECT_TRUE(log.failures().empty());
    // Index 3 is the terminator of L"abc" and is already out of range: the result is L'\0' and the
    // assertion log gains an entry.
    EXPECT_EQ(GetNthChar(L"abc", 3), L'\0');
    // The literal has four units, so the answer has to come from the text's length and not from a
    // read at index 4000.
    EXPECT_EQ(GetNthChar(L"abc", 4000), L'\0');
    // One entry for each of the two bad indices; the valid index 2 added none.
    EXPECT_EQ(log.failures().size(), 2u);
}

TEST(StringUtility, CopiesWithinTheBuffer)
{
    wchar_t buffer[8];
    // The fill makes a write beyond the stated size visible, because units that are not touched
    // keep their '#'.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // The size counts the terminator: 5 gives four characters and the terminator in units 0 to 4,
    // so unit 5 must still hold '#'.
    EXPECT_EQ(LStrCpy(buffer, 5, L"0123456789"), buffer);
    EXPECT_STREQ(buffer, L"0123");
    EXPECT_EQ(buffer[5], L'#');
    // The count includes the terminator as well, so 3 yields two characters.
    LStrCpyN(buffer, 8, L"0123456789", 3);
    EXPECT_STREQ(buffer, L"01");
    // The smaller of size and count decides: size 2 beats count 6 and leaves room for one
    // character.
    LStrCpyN(buffer, 2, L"0123456789", 6);
    EXPECT_STREQ(buffer, L"0");
    // A count of 0 has no room even for a terminator, which is answered with null instead of the
    // buffer.
    EXPECT_EQ(LStrCpyN(buffer, 8, L"x", 0), nullptr);
    EXPECT_EQ(LStrCpy(nullptr, 8, L"x"), nullptr);
    // A null source is copied as an empty text, so the old contents do not remain.
    LStrCpy(buffer, 8, nullptr);
    EXPECT_STREQ(buffer, L"");

    wchar_t six[6] = L"abc";
    // The size is that of the whole buffer, not of the space left. Three of six units are taken
    // and one is kept for the terminator, so two characters of L"defg" fit.
    LStrCat(six, 6, L"defg");
    EXPECT_STREQ(six, L"abcde");
    LStrCat(six, 6, L"x");
    EXPECT_STREQ(six, L"abcde");
    LStrCat(six, 6, nullptr);
    EXPECT_STREQ(six, L"abcde");

    wchar_t unterminated[4] = {L'a', L'b', L'c', L'd'};
    LStrCat(unterminated, 4, L"e"); // the text already fills the buffer: it is cut, not overrun
    EXPECT_STREQ(unterminated, L"abc");
}

TEST(StringUtility, DuplicatesAndConverts)
{
    // The copy is an array that the caller owns and must release with delete[], as this pointer
    // type does.
    std::unique_ptr<wchar_t[]> copy(StrDup(L"text"));
    EXPECT_STREQ(copy.get(), L"text");
    EXPECT_EQ(StrDup(nullptr), nullptr);
    EXPECT_EQ(__kx_ucs2len__(L"abc"), 3u);
    EXPECT_EQ(__kx_wcharlen__(nullptr), 0u);

    wchar_t target[6] = L"xxxxx";
    // A count of -1 copies up to and including the terminator; without it the old x characters
    // would show after L"ab".
    CopyUCS2ToWCHAR(target, L"ab", -1);
    EXPECT_STREQ(target, L"ab");
    // With a count of 2 just c and d are taken. Index 2 already holds the terminator from the copy
    // before, so the order of the two copies matters.
    CopyWCHARToUCS2(target, L"cdef", 2);
    EXPECT_STREQ(target, L"cd");
    EXPECT_EQ(CopyUCS2ToWCHAR(nullptr, L"a", 1), nullptr);

    // MakeMBCS produces UTF-8: two bytes for U+00E9 and three for U+65E5.
    std::unique_ptr<char[]> utf8(MakeMBCS(L"\u00e9\u65e5"));
    EXPECT_STREQ(utf8.get(), "\xc3\xa9\xe6\x97\xa5");
    // Here the ANSI code page is used, and the expected single byte 0xE9 holds on pages such as
    // Windows-1252.
    std::unique_ptr<char[]> ansi(MakeMBCSFromANSI(L"caf\u00e9"));
    EXPECT_STREQ(ansi.get(), "caf\xe9");
    std::unique_ptr<wchar_t[]> wide(MakeUnicode("caf\xe9"));
    EXPECT_STREQ(wide.get(), L"caf\u00e9");
    EXPECT_EQ(MakeMBCS(nullptr), nullptr);
}

TEST(StringUtility, ComparesWholeTextsAndAffixes)
{
    // A length of -1 means up to the terminator. The result is one of the CSTR_ constants, where
    // equal is 2, so it must not be tested against 0.
    EXPECT_EQ(KXCompareString(0, L"abc", -1, L"abd", -1, kEnglish), CSTR_LESS_THAN);
    // The lengths limit the comparison to three units on each side, so the rest of L"abcdef" plays
    // no part.
    EXPECT_EQ(KXCompareString(NORM_IGNORECASE, L"ABC", 3, L"abcdef", 3, kEnglish), CSTR_EQUAL);
    // StrCmp answers with -1, 0 or 1, and orders a null text like an empty one.
    EXPECT_EQ(StrCmp(nullptr, L"", kEnglish), 0);
    EXPECT_EQ(StrCmp(nullptr, L"a", kEnglish), -1);
    EXPECT_EQ(StrCmp(L"b", L"a", kEnglish), 1);
    EXPECT_EQ(StrCmpI(L"ABC", L"abc", kEnglish), 0);
    // The last argument asks for a case-sensitive match, so FALSE lets L"ABC" match and TRUE does
    // not.
    EXPECT_TRUE(StringStartsWith(L"abc", L"ABC", kEnglish, FALSE));
    EXPECT_FALSE(StringStartsWith(L"abc", L"ABC", kEnglish, TRUE));
    EXPECT_FALSE(StringStartsWith(L"ab", L"abc", kEnglish, FALSE));
    EXPECT_FALSE(StringStartsWith(nullptr, L"a", kEnglish, FALSE));
    EXPECT_TRUE(StringEndsWith(L"file.TXT", L".txt", kEnglish, FALSE));
    EXPECT_FALSE(StringEndsWith(L"txt", L".txt", kEnglish, FALSE));
}

TEST(StringUtility, FindsUnitsAndWords)
{
    const wchar_t* text = L"abcabc";
    // The count limits how many units are looked at: the c at index 2 is found with 3 but not with
    // 2.
    EXPECT_EQ(StrNChrW(text, L'c', 3), text + 2);
    EXPECT_EQ(StrNChrW(text, L'c', 2), nullptr);
    const wchar_t* shortText = L"ab";
    // The terminator can itself be found when the count reaches it, here as the third unit.
    EXPECT_EQ(StrNChrW(shortText, L'\0', 3), shortText + 2);
    EXPECT_EQ(StrNChrW(shortText, L'\0', 2), nullptr);
    EXPECT_EQ(StrNChrW(nullptr, L'a', 3), nullptr);

    const wchar_t* cats = L"cat catalog";
    // The first flag asks for case-sensitive matching, the second for whole words.
    EXPECT_EQ(KXStrStr(cats, L"cat", kEnglish, TRUE, TRUE), cats);
    const wchar_t* concat = L"concat cat";
    // The whole-word search passes over the match at index 3, which follows a letter, and goes on
    // to the word at index 7.
    EXPECT_EQ(KXStrStr(concat, L"cat", kEnglish, TRUE, TRUE), concat + 7);
    EXPECT_EQ(KXStrStr(concat, L"cat", kEnglish, TRUE, FALSE), concat + 3);
    EXPECT_EQ(KXStrStr(concat, L"CAT", kEnglish, FALSE, FALSE), concat + 3);
    EXPECT_EQ(KXStrStr(concat, L"CAT", kEnglish, TRUE, FALSE), nullptr);
    EXPECT_EQ(KXStrStr(L"catalog", L"cat", kEnglish, TRUE, TRUE), nullptr);
    EXPECT_EQ(KXStrStr(L"ca", L"cat", kEnglish, TRUE, FALSE), nullptr);
}

TEST(StringUtility, TrimsRightWithinTheCount)
{
    struct Case
    {
        const wchar_t* text;
        unsigned long n;
        const wchar_t* expected;
    };
    // The count first cuts the text and then trailing white space goes: 4 turns L"ab  cd  " into
    // L"ab  " and then L"ab". The cut happens even with nothing to trim, as L"abcd" with 2 shows.
    // A count of 0, or one beyond the end, takes the whole text.
    const Case cases[] = {
        {L"ab  cd  ", 4, L"ab"}, {L"ab  cd  ", 0, L"ab  cd"}, {L"ab  cd  ", 9, L"ab  cd"},
        {L"ab  ", 5, L"ab"},     {L"abcd", 2, L"ab"},         {L"   ", 0, L""},
    };
    for (const Case& c : cases) {
        // Trimming writes into the text, so each case works on a copy and not on the literal.
        std::wstring text(c.text);
        KXTrimRight(text.data(), c.n);
        // The comparison goes through c_str() because the new terminator shortens the text without
        // changing the size the std::wstring records.
        EXPECT_STREQ(text.c_str(), c.expected) << c.text << " " << c.n;
    }
    KXTrimRight(nullptr, 3);
}

TEST(StringUtility, NamesLocalesAndTestsForAscii)
{
    EXPECT_EQ(GetLocaleString(kEnglish), KXString(L"en_US"));
    EXPECT_EQ(GetLocaleString(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN), SORT_DEFAULT)),
              KXString(L"de_AT"));
    // An unknown locale yields an empty name, not an invented one.
    EXPECT_EQ(GetLocaleString(0x7FFF0000), KXString());
    EXPECT_TRUE(IsBasicAsciiString(KXString(L"plain ~ text")));
    EXPECT_TRUE(IsBasicAsciiString(KXString()));
    EXPECT_FALSE(IsBasicAsciiString(KXString(L"caf\u00e9")));
}

// These answer a lack of memory with an empty name or FALSE, not with an exception.
TEST(StringUtility, ReportsALackOfMemoryByItsResult)
{
    KXString name;
    KXBool same = FALSE;
    bool threw = false;
    // The first lambda does the work and the second checks it, told by its argument whether an
    // allocation failed in that run.
    kxtest::forEachFailingAllocation(
        [&] {
            try {
                name = GetLocaleString(kEnglish);
                same = EquivalentFilePaths(L"C:/A/b.txt", L"c:\\a\\B.TXT");
            } catch (CException* thrown) {
                // MFC exceptions caught by pointer are released with Delete(), not with the delete
                // operator.
                thrown->Delete();
                threw = true;
            }
        },
        [&](bool failed) {
            EXPECT_FALSE(threw);
            EXPECT_TRUE(name == KXString(L"en_US") || (failed && name.IsEmpty())) << name.GetString();
            // FALSE can mean a lack of memory as well as different paths, so a caller cannot take
            // it as proof that the paths differ.
            EXPECT_TRUE(same || failed);
            // The results are reset after each run; otherwise a good result of an earlier run
            // could hide a wrong one in the next.
            name.Empty();
            same = FALSE;
            threw = false;
        });
}

/// A module whose resource manager is the test's.
class ManagedModule : public kxtest::HostModule
{
public:
    // The handle is just lent to the module: the test opened it and closes it once the module is
    // gone.
    explicit ManagedModule(HANDLE manager) { m_hResMgr = manager; }
};

TEST(StringUtility, LoadsStringsThroughTheResourceManager)
{
    kxtest::host();
    // The locale library is imported by ordinal: 50 opens a manager, 51 closes it.
    const HMODULE locales = GetModuleHandleW(L"mirtel-1-0.dll");
    // GetModuleHandleW finds only a library that is already loaded, and it adds no reference.
    ASSERT_NE(locales, nullptr);
    using Open = HANDLE(WINAPI*)(HINSTANCE, DWORD, const wchar_t*, DWORD);
    using Close = void(WINAPI*)(HANDLE);
    // MAKEINTRESOURCEA passes the ordinal in place of a name. The casts check nothing, so the Open
    // and Close types must match the real signatures.
    const auto open = reinterpret_cast<Open>(reinterpret_cast<void*>(GetProcAddress(locales, MAKEINTRESOURCEA(50))));
    const auto close = reinterpret_cast<Close>(reinterpret_cast<void*>(GetProcAddress(locales, MAKEINTRESOURCEA(51))));
    ASSERT_TRUE(open && close);
    const HANDLE manager = open(GetModuleHandleW(kxtest::kLibrary), 0, L"%M_res_%L.dll", 1);
    ASSERT_NE(manager, nullptr);
    CString text(L"old"), expected;
    ASSERT_TRUE(expected.LoadString(IDS_ERROR_DETAIL));
    {
        kxtest::FreshModuleState state;
        // In the fresh state no manager has been supplied yet, so the load fails; the same call
        // succeeds once ManagedModule exists.
        EXPECT_FALSE(KXLoadResourceString(IDS_ERROR_DETAIL, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text));
        ManagedModule module(manager);
        EXPECT_TRUE(KXLoadResourceString(IDS_ERROR_DETAIL, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text));
        EXPECT_EQ(text, expected);
        text = L"old";
        // An identifier that is not found gives FALSE and leaves the caller's text as it was.
        EXPECT_FALSE(KXLoadResourceString(1, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text));
        EXPECT_EQ(text, CString(L"old"));
    }
    close(manager);
}

TEST(StringUtility, SplitsPaths)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* drive;
        const wchar_t* directory;
        const wchar_t* name;
        const wchar_t* extension;
        unsigned short flags;
    };
    // The flags add up: 1 for a wildcard, 2 for an extension, 4 for a name, 8 for a directory and
    // 16 for a drive, so the first row gives 16 + 8 + 4 + 2 = 30. L".ext" gives 6, with the 4 set
    // although the name is empty. The last dot starts the extension, and the directory keeps its
    // closing separator.
    const Case cases[] = {
        {L"C:\\dir\\sub\\file.name.ext", L"C:", L"\\dir\\sub\\", L"file.name", L".ext", 30},
        {L"file", L"", L"", L"file", L"", 4},
        {L".ext", L"", L"", L"", L".ext", 6},
        {L"dir\\", L"", L"dir\\", L"", L"", 8},
        {L"*.c", L"", L"", L"*", L".c", 7},
        {L"a/b?.txt", L"", L"a/", L"b?", L".txt", 15},
        {L"D:", L"D:", L"", L"", L"", 16},
        {L"", L"", L"", L"", L"", 0},
    };
    for (const Case& c : cases) {
        // The strings start as L"x" so that a part missing from the path has to be emptied, not
        // merely left alone.
        KXString drive(L"x"), directory(L"x"), name(L"x"), extension(L"x");
        EXPECT_EQ(FNSplit(c.path, drive, directory, name, extension), c.flags) << c.path;
        EXPECT_EQ(drive, KXString(c.drive)) << c.path;
        EXPECT_EQ(directory, KXString(c.directory)) << c.path;
        EXPECT_EQ(name, KXString(c.name)) << c.path;
        EXPECT_EQ(extension, KXString(c.extension)) << c.path;
    }
    KXString drive, directory, name, extension;
    EXPECT_EQ(FNSplit(nullptr, drive, directory, name, extension), 0);

    const std::wstring longName(300, L'n');
    wchar_t small[4], big[300];
    // Parts that are not wanted are passed as null with size 0. The name is cut to three
    // characters and the terminator, while the flag for a name is still reported.
    EXPECT_EQ(FNSplit(longName.c_str(), nullptr, 0, nullptr, 0, small, 4, nullptr, 0), 4);
    EXPECT_STREQ(small, L"nnn");
    // A name is limited to 255 characters even where the buffer would hold 299.
    FNSplit(longName.c_str(), nullptr, 0, nullptr, 0, big, 300, nullptr, 0);
    EXPECT_EQ(std::wcslen(big), 255u);
}

TEST(StringUtility, MergesPathsAndNeverOverrunsTheBuffer)
{
    wchar_t buffer[32];
    // The missing colon, separator and dot are put in.
    EXPECT_TRUE(FNMerge(buffer, 32, L"C", L"\\dir", L"file", L"txt"));
    EXPECT_STREQ(buffer, L"C:\\dir\\file.txt");
    // Marks that are present are not doubled, the forward slash is kept, and no root is added, so
    // the path stays relative to the drive.
    EXPECT_TRUE(FNMerge(buffer, 32, L"C:", L"dir/", L"file", L".txt"));
    EXPECT_STREQ(buffer, L"C:dir/file.txt");
    EXPECT_TRUE(FNMerge(buffer, 32, nullptr, nullptr, L"file", nullptr));
    EXPECT_STREQ(buffer, L"file");

    wchar_t tight[16];
    std::fill(std::begin(tight), std::end(tight), L'#');
    // The full path has 21 characters and needs 22 units. With 8 the call fails and leaves an
    // empty text, not a cut path, and the unit just past the stated size stays untouched.
    EXPECT_FALSE(FNMerge(tight, 8, L"C", L"\\directory", L"file", L"txt"));
    EXPECT_STREQ(tight, L"");
    EXPECT_EQ(tight[8], L'#');
    EXPECT_TRUE(FNMerge(tight, 8, nullptr, nullptr, L"abc", L"txt")); // seven units and the terminator
    EXPECT_STREQ(tight, L"abc.txt");

    KXString path;
    const std::wstring deep(400, L'd');
    // The string form has no fixed size: this path has 411 characters, more than MAX_PATH.
    FNMerge(path, L"C", deep.c_str(), L"file", L"txt");
    EXPECT_EQ(path, KXString((L"C:" + deep + L"\\file.txt").c_str()));
}

TEST(StringUtility, ComparesFilePathsAfterMakingThemAbsolute)
{
    EXPECT_TRUE(EquivalentFilePaths(L"C:/A/b.txt", L"c:\\a\\B.TXT"));
    EXPECT_TRUE(EquivalentFilePaths(L"C:\\a\\.\\x\\..\\b.txt", L"c:\\A\\b.txt"));
    EXPECT_FALSE(EquivalentFilePaths(L"C:\\a\\b.txt", L"C:\\a\\c.txt"));
    EXPECT_FALSE(EquivalentFilePaths(nullptr, L"C:\\a"));
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    // A relative path is completed from the current directory, so the answer depends on the
    // process state at the time of the call.
    EXPECT_TRUE(EquivalentFilePaths(L"relative.txt", (std::wstring(current) + L"\\RELATIVE.txt").c_str()));
}

TEST(StringUtility, NamesLanguagesAndAnnouncesThemByAtoms)
{
    KXString name;
    ASSERT_TRUE(GetLangName(name, MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT)));
    EXPECT_EQ(name.GetLength(), 3);
    EXPECT_EQ(name.left(2).CString::CompareNoCase(L"fr"), 0);
    name = L"kept";
    // A failed lookup leaves the name as it was.
    EXPECT_FALSE(GetLangName(name, MAKELCID(0x3FF, SORT_DEFAULT)));
    EXPECT_EQ(name, KXString(L"kept"));

    // Global atoms are shared with other processes and can outlive their creator, so the test
    // needs an empty start and must undo each announcement it makes.
    ASSERT_EQ(GetGlobalLangID(), 0) << "another process announced a language";
    SetGlobalLangID(1033); // a locale id, not a primary language: nothing
    EXPECT_EQ(GetGlobalLangID(), 0);
    SetGlobalLangID(LANG_FRENCH);
    SetGlobalLangID(LANG_FRENCH);
    EXPECT_EQ(GetGlobalLangID(), LANG_FRENCH);
    SetGlobalLangID(LANG_ENGLISH);
    EXPECT_EQ(GetGlobalLangID(), LANG_ENGLISH); // English comes first in the table
    // Each clear takes back one announcement. French was announced twice and needs two clears; one
    // too few would leave the atom behind and make the next run stop at the first check.
    ClearGlobalLangID(LANG_ENGLISH);
    ClearGlobalLangID(LANG_FRENCH);
    EXPECT_EQ(GetGlobalLangID(), LANG_FRENCH); // added twice, so still there
    ClearGlobalLangID(LANG_FRENCH);
    EXPECT_EQ(GetGlobalLangID(), 0);
}

TEST(StringUtility, ReadsLocaleInformationIntoAString)
{
    KXString text(L"kept");
    ASSERT_TRUE(GetLocaleInfoW(LOCALE_SISO3166CTRYNAME, text, kEnglish));
    EXPECT_EQ(text, KXString(L"US"));
    // Without a locale argument the separator follows a default that can vary by machine, so the
    // test asks only that there is one.
    EXPECT_TRUE(GetLocaleInfoW(LOCALE_SDECIMAL, text));
    EXPECT_FALSE(text.IsEmpty());
    text = L"kept";
    EXPECT_FALSE(GetLocaleInfoW(LOCALE_SISO3166CTRYNAME, text, 0x7FFF0000));
    EXPECT_EQ(text, KXString(L"kept"));
}

} // namespace
