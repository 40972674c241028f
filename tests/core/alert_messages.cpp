// Loading messages and filling their numbered placeholders.
#include "support/assertions.h"
#include "support/files.h"
#include "support/host.h"

#include "doubles/messages/messages.h"

#include <kxlib/ids/core.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxerrinf.h>

using namespace KXLib300;

namespace {

/// The filled message, or nothing when it could not be loaded.
std::optional<std::wstring> loaded(wchar_t* message)
{
    // Null means that loading failed, which must stay distinct from an empty message: a null
    // string argument gives a valid, empty text.
    if (!message)
        return std::nullopt;
    std::wstring text(message);
    // The caller owns the buffer and frees it with delete[], after the text has been copied out.
    delete[] message;
    return text;
}

/// Reads its messages from the module of test templates.
class AlertMessage : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        m_templates = LoadLibraryW(kxtest::binaryPath(L"doubles\\kxtest_messages.dll"));
        ASSERT_NE(m_templates, nullptr);
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(m_templates);
    }
    void TearDown() override
    {
        // The handle goes back first, so that MFC is not left pointing at a module that is about
        // to be unloaded.
        AfxSetResourceHandle(m_previous);
        FreeLibrary(m_templates);
    }

private:
    HMODULE m_templates = nullptr;
    HINSTANCE m_previous = nullptr;
};

TEST_F(AlertMessage, PutsTheArgumentsWhereTheTemplateNumbersThem)
{
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_OWES, 7, L"Ann")), L"Ann owes 7");
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_PERCENT, 42L)), L"100% of 42");
    // A list of arguments is a plain pointer here: a literal 0 must still be read as the first argument.
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_PERCENT, 0)), L"100% of 0");
    // The short is widened to int on its way through the variable arguments. 65535 is 0xFFFF,
    // which reads as -1 in 16 signed bits. The smallest long is written as a subtraction because
    // 2147483648 does not fit a long literal.
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_NUMBERS, static_cast<short>(-1), -2147483647L - 1, 65535)),
              L"-1|-2147483648|-1"); // d is 16 bits wide
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_CHARACTERS, L"x", L'y', L'z')), L"xyz");
    // The template lists its arguments backwards, 10 down to 1, so a two-digit number must be read
    // as a whole and not as 1 followed by a 0.
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_TEN, L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10")),
              L"10987654321");
    // A null string is written as empty text and does not make the message fail.
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_ONE_STRING, static_cast<const wchar_t*>(nullptr))), L"");
}

TEST_F(AlertMessage, TakesAGatheredArgumentList)
{
    // Wrapping the va_list in KXArgumentList marks it as a gathered list rather than a first
    // argument. The message is built before va_end, after which the list may not be read.
    const auto load = [](UINT id, ...) {
        va_list arguments;
        va_start(arguments, id);
        wchar_t* message = LoadMessage(id, KXArgumentList(arguments));
        va_end(arguments);
        return loaded(message);
    };
    EXPECT_EQ(load(IDS_TEST_OWES, 0, L"Bo"), L"Bo owes 0");
}

TEST_F(AlertMessage, RefusesTemplatesThatDoNotNumberTheirArgumentsOneToN)
{
    // The refused templates must keep consecutive identifiers for this loop to reach them. Eleven
    // strings are passed, so numbers up to eleven have an argument behind them and a refusal comes
    // from the numbering.
    for (UINT id = IDS_TEST_FIRST_REFUSED; id <= IDS_TEST_LAST_REFUSED; ++id) {
        EXPECT_EQ(loaded(LoadMessage(id, L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k")),
                  std::nullopt)
            << id;
    }
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_MISSING)), std::nullopt);
}

TEST_F(AlertMessage, ReportsARefusedTemplateWhileAssertionsAreOn)
{
    // The log has to exist before the call to catch the report. A refusal gives both a null
    // message and exactly one failed check.
    const kxtest::AssertionLog log;
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_TWICE, L"a")), std::nullopt);
    EXPECT_EQ(log.failures().size(), 1u);
}

TEST_F(AlertMessage, CutsAnArgumentThatDoesNotFit)
{
    const std::wstring long3000(3000, L'a');
    const std::optional<std::wstring> cut = loaded(LoadMessage(IDS_TEST_ONE_STRING, long3000.c_str()));
    ASSERT_TRUE(cut);
    // 1997 + 3 = 2000 characters, the most a message holds; the dots count towards the limit.
    EXPECT_EQ(*cut, std::wstring(1997, L'a') + L"...");

    // Whatever follows a cut argument is dropped.
    const std::wstring long1995(1995, L'a');
    // After 1995 characters five places are left: two for "bc" and three for the dots.
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_TWO_STRINGS, long1995.c_str(), L"bcdefg")), long1995 + L"bc...");
    // With fewer than five places left nothing of it is written.
    const std::wstring long1997(1997, L'a');
    // Three places are left here, so the second argument vanishes without dots and the message
    // stays at 1997 characters.
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_TWO_STRINGS, long1997.c_str(), L"bcdefg")), long1997);
    // An argument that fits exactly stays whole; plain text after it is dropped where the message is full.
    const std::wstring long1999(1999, L'a');
    // The argument leaves one place, which the blank after it takes; the rest of the template's
    // own text is lost without dots.
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_STRING_THEN_TEXT, long1999.c_str())), long1999 + L" ");
    const std::wstring long2000(2000, L'a');
    // Exactly at the limit nothing is cut, so dots appear only when something is really missing.
    EXPECT_EQ(loaded(LoadMessage(IDS_TEST_ONE_STRING, long2000.c_str())), long2000);
}

TEST_F(AlertMessage, LoadsInAGivenLanguage)
{
    // GetModuleHandleW finds a module that is already loaded and adds no reference, so there is
    // nothing to free here. TearDown restores the handle saved before SetUp changed it.
    AfxSetResourceHandle(GetModuleHandleW(L"kxlibu-3-0_res_en.dll"));
    const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    EXPECT_EQ(loaded(LoadLocalizedMessage(IDS_ERROR_DETAIL, english, L"drive Z")), L"Details: drive Z");
    EXPECT_EQ(loaded(LoadLocalizedMessage(IDS_TEST_MISSING, english)), std::nullopt);
}

TEST(AlertLanguages, LoadsMessagesFromTheLanguageDllOfEachLanguage)
{
    kxtest::host();
    const LANGID german = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
    const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    EXPECT_EQ(loaded(LoadLocalizedMessage(IDS_ERROR_DETAIL, german, L"x")), L"Einzelheiten: x");
    EXPECT_EQ(loaded(LoadLocalizedMessage(IDS_ERROR_DETAIL, english, L"x")), L"Details: x");

    const KXErrorInfo record(KXRDLLLoadFailed, nullptr, L"chart.dll");
    // The full text is the message, a line break and the detail line; getErrorDetailString gives
    // the detail line alone.
    EXPECT_EQ(record.getErrorString(german),
              L"Eine Programmkomponente konnte nicht geladen werden.\nEinzelheiten: chart.dll");
    EXPECT_EQ(record.getErrorDetailString(german), L"Einzelheiten: chart.dll");
    // Both strings are filled by findErrorCode, whose return value is the code it found in the
    // chain.
    KXString message;
    KXString detail;
    EXPECT_EQ(
        KXErrorChain(new KXErrorInfo(KXRDLLLoadFailed, nullptr, L"chart.dll")).findErrorCode(german, message, detail),
        KXRDLLLoadFailed);
    EXPECT_EQ(detail, L"Einzelheiten: chart.dll");
    // Without a language the record uses the current one, so this holds only while the host runs
    // in English.
    EXPECT_EQ(record.getErrorString(english), record.getErrorString());
}

/// Every status code of the library, with its message in the language DLL.
constexpr KXReturn kStatusCodes[] = {
    FENone,
    FEGeneric,
    FEFileNotFound,
    FEBadPath,
    FETooManyOpenFiles,
    FEAccessDenied,
    FEInvalidFile,
    FERemoveCurrentDir,
    FEDirectoryFull,
    FEBadSeek,
    FEHardIO,
    FESharingViolation,
    FELockViolation,
    FEDiskFull,
    FEEndOfFile,
    FEFileExists,
    FENoMoreFiles,
    FEBadTLVRecord,
    KXRNoMoreRecords,
    KXRReadPastRecord,
    KXRDownloadFailed,
    KXRUploadFailed,
    KXRNotImplemented,
    KXRMemoryFull,
    KXRLowSystemResources,
    KXRProgrammingError,
    KXRUserCancelled,
    KXRBadFormat,
    AENone,
    AEGeneric,
    AEReadOnly,
    AEEndOfFile,
    AEWriteOnly,
    AEBadIndex,
    AEBadClass,
    AEBadSchema,
    AEBufferFull,
    KXROleError,
    KXRDLLInitFailed,
    KXRDLLLoadFailed,
    KXRDLLFailedBefore,
    KXRImageLoadFailed,
};

TEST(AlertLanguageDll, EveryStatusCodeHasAMessageAndACaption)
{
    kxtest::host();
    for (const KXReturn code : kStatusCodes) {
        // Each code gets one string argument, whether or not its message uses it. A message that
        // took a second one would read past what is passed here.
        const std::optional<std::wstring> message = loaded(LoadMessage(code, L"\x01"));
        ASSERT_TRUE(message) << code;
        // The detail is the only argument a message may take.
        EXPECT_EQ(std::count(message->begin(), message->end(), L'%'), 0) << code;
        // Guards against an entry that exists but says next to nothing.
        EXPECT_GT(message->size(), 10u) << code;
        KXString caption;
        // Codes come in blocks of 64, and the caption has the number at which the block starts:
        // clearing the low six bits turns 70100 into 70080, for example.
        EXPECT_TRUE(caption.loadString(code & ~63UL)) << code;
    }
}

} // namespace
