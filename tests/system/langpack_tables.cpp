// The table of installed language packs, and starting the XML libraries once per process.
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxlib/kxdom.h>
#include <kxlib/kxlocale.h>

namespace {

using namespace KXLib300;

// The fixture writes a language pack table into a temporary folder, points an install folder value
// in an isolated registry at it, and compares the locale ids that the reader returns. The later
// tests watch a named mutex to see whether the XML libraries are started and ended once per
// process. Those tests share one process, so each ends what it started; a start left open would
// change what the next one sees.
constexpr wchar_t kSharedKey[] = L"Software\\Ambrix Nexolan\\Suite 3.0\\Shared";
constexpr DWORD kGerman = 0x0407;
constexpr DWORD kFrench = 0x040C;
constexpr DWORD kItalian = 0x0410;
constexpr DWORD kJapanese = 0x0411;

class LanguagePacks : public testing::Test
{
protected:
    // The reader finds the table in two steps, through the registry value and then by the fixed
    // file name inside that folder, so both are put in place here. A second call in the same test
    // replaces the file.
    void table(std::string_view xml)
    {
        kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kSharedKey, L"SuiteInstallDir", folder.path());
        kxtest::writeFile(folder / L"LanguagePacks.xml", xml);
    }
    std::vector<DWORD> read()
    {
        CArray<DWORD> locales;
        locales.Add(0xDEAD); // emptied first
        GetInstalledLanguagePacks(locales);
        // An empty array gives two equal pointers and so an empty vector.
        return std::vector<DWORD>(locales.GetData(), locales.GetData() + locales.GetSize());
    }

    kxtest::IsolatedRegistry registry;
    kxtest::TempFolder folder;
};

TEST_F(LanguagePacks, TheFirstAcceptedProductAloneCounts)
{
    // Element names match without regard to case, but product names do not: the lower-case product
    // is passed over and PRODUCT is taken. Of its packs, deu, fr and ja count, because a missing
    // or empty Installed means installed. The enu and esp packs say no, zzz gives no locale, and
    // Other is not a pack element. The Legacy product would be accepted by itself, but it follows
    // the first match, so its ita adds nothing.
    table(R"(<?xml version="1.0"?>
<languagepacktable>
  <Product ProductName="Velmora Reports Lite"><LanguagePack LangCode="ita"/></Product>
  <Product ProductName="velmora reports prime"><LanguagePack LangCode="ita"/></Product>
  <PRODUCT ProductName="Velmora Reports Prime">
    <LanguagePack LangCode="deu" Installed="Yes"/>
    <LanguagePack LangCode="enu" Installed="NO"/>
    <LanguagePack LangCode="esp" Installed="no"/>
    <!-- a pack that does not say is installed -->
    <languagePack LangCode="fr"/>
    <LanguagePack LangCode="zzz"/>
    <Other LangCode="ita"/>
    <LanguagePack LangCode="ja" Installed=""/>
  </PRODUCT>
  <Product ProductName="Velmora Reports Legacy"><LanguagePack LangCode="ita"/></Product>
</languagepacktable>)");
    EXPECT_EQ(read(), (std::vector<DWORD>{kGerman, kFrench, kJapanese}));
}

TEST_F(LanguagePacks, TheLegacyProductIsAcceptedToo)
{
    table(R"(<LanguagePackTable><Product ProductName="Velmora Reports Legacy">
               <LanguagePack LangCode="it" Installed="yes"/></Product></LanguagePackTable>)");
    EXPECT_EQ(read(), (std::vector<DWORD>{kItalian}));
}

TEST_F(LanguagePacks, NothingToReadGivesNothing)
{
    EXPECT_TRUE(read().empty()) << "no installation folder";
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kSharedKey, L"SuiteInstallDir", folder.path());
    EXPECT_TRUE(read().empty()) << "no table";
    // The first text lacks its closing tags, the second has another root element, and the third is
    // well formed but its accepted product lists no packs.
    for (const std::string_view broken :
         {"<LanguagePackTable><Product ProductName=\"Velmora Reports Prime\"><LanguagePack LangCode=\"deu\"/>",
          "<Table><Product ProductName=\"Velmora Reports Prime\"><LanguagePack LangCode=\"deu\"/></Product></Table>",
          "<LanguagePackTable><Product ProductName=\"Velmora Reports Prime\"/></LanguagePackTable>"}) {
        table(broken);
        EXPECT_TRUE(read().empty()) << broken;
    }
}

TEST_F(LanguagePacks, ReadingLeavesTheParserAsItWas)
{
    table(R"(<LanguagePackTable><Product ProductName="Velmora Reports Prime">
               <LanguagePack LangCode="deu"/></Product></LanguagePackTable>)");
    // This start brings the parser's count to one. A read takes it to two and back to one, also
    // when the table turns out to be malformed.
    ASSERT_TRUE(KXDom::Init());
    EXPECT_EQ(read(), (std::vector<DWORD>{kGerman}));
    table("<broken");
    EXPECT_TRUE(read().empty());
    {
        KXDom dom; // still usable: the reader ended only its own start
        const std::string_view xml = "<a><b/></a>";
        EXPECT_TRUE(dom.parseBytes(reinterpret_cast<const unsigned char*>(xml.data()),
                                   static_cast<unsigned>(xml.size()), L"probe"));
    }
    EXPECT_TRUE(KXDom::Uninitialize());
}

// The name must equal the library's letter for letter, spelling included, or the checks would look
// for a mutex that nobody creates. The format is %lu followed by a plain l, so process 1234 gives
// a name ending in 1234l.
CString mutexName()
{
    return CString::Formatted(L"VelmoraReportXalanInitilizeMutex%lul", GetCurrentProcessId());
}

bool mutexExists()
{
    // OpenMutexW does not create a missing mutex, and the handle is closed on return, so asking
    // does not itself keep the name alive.
    const afx::UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, mutexName()));
    return static_cast<bool>(mutex);
}

TEST(Xalan, OnlyTheFirstCallStartsTheLibraries)
{
    EXPECT_FALSE(mutexExists());
    EXPECT_TRUE(InitializeXalan());
    EXPECT_TRUE(mutexExists()) << "the name ends with the process id and the letter l";
    EXPECT_FALSE(InitializeXalan());
    EXPECT_TRUE(TerminateXalan());
    EXPECT_FALSE(mutexExists());
    EXPECT_TRUE(TerminateXalan()) << "a second end ends nothing";
    EXPECT_TRUE(InitializeXalan()) << "ended, they can start again";
    EXPECT_TRUE(TerminateXalan());
}

TEST(Xalan, AnotherStartInTheProcessIsRespected)
{
    // Another module of the process holds the name: it started the libraries, and this library must not.
    const afx::UniqueHandle other(CreateMutexW(nullptr, FALSE, mutexName()));
    ASSERT_TRUE(other);
    EXPECT_FALSE(InitializeXalan());
    EXPECT_TRUE(TerminateXalan());
    EXPECT_TRUE(mutexExists()) << "the other module's name stays";
}

TEST(Xalan, EndingWhatWasNeverStartedLeavesTheParserRunning)
{
    ASSERT_TRUE(KXDom::Init());
    // Ending without a start must not lower the parser's count: going from one to zero here would
    // stop the parser that the document below needs.
    EXPECT_TRUE(TerminateXalan());
    {
        KXDom dom;
        const std::string_view xml = "<a/>";
        EXPECT_TRUE(dom.parseBytes(reinterpret_cast<const unsigned char*>(xml.data()),
                                   static_cast<unsigned>(xml.size()), L"probe"));
    }
    // The parser counts its starts: with Xalan's start and end balanced, the DOM's own start still holds.
    EXPECT_TRUE(InitializeXalan());
    EXPECT_TRUE(TerminateXalan());
    {
        KXDom dom;
        const std::string_view xml = "<a/>";
        EXPECT_TRUE(dom.parseBytes(reinterpret_cast<const unsigned char*>(xml.data()),
                                   static_cast<unsigned>(xml.size()), L"probe"));
    }
    EXPECT_TRUE(KXDom::Uninitialize());
}

} // namespace
