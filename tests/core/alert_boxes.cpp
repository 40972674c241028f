// The boxes of the alerts and of error records, in silent mode and out of it.
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include "doubles/messages/messages.h"

#include <kxframe/app.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxerrinf.h>

using namespace KXLib300;
using kxtest::ModalAnswers;
using kxtest::press;

namespace {

/// The test templates come first in the resource chain; the library's messages after them.
class AlertBox : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        KXRIgnoreError();
        m_templates = LoadLibraryW(kxtest::binaryPath(L"doubles\\kxtest_messages.dll"));
        ASSERT_NE(m_templates, nullptr);
        // Saved before a test can call useTemplates, so that TearDown can put it back.
        m_previous = AfxGetResourceHandle();
    }
    void TearDown() override
    {
        // The host outlives the single test: one that called speak would otherwise leave the
        // following ones with real boxes.
        kxtest::host().SetSilent(TRUE);
        // The handle goes back before the module is freed, or MFC would go on looking for
        // resources in an unloaded module.
        AfxSetResourceHandle(m_previous);
        FreeLibrary(m_templates);
    }

    // Not part of SetUp, because some tests need the library's own texts first in the chain.
    void useTemplates() { AfxSetResourceHandle(m_templates); }
    void speak() { kxtest::host().SetSilent(FALSE); }

private:
    HMODULE m_templates = nullptr;
    HINSTANCE m_previous = nullptr;
};

TEST_F(AlertBox, ShowsNothingInSilentMode)
{
    useTemplates();
    const ModalAnswers none;
    // A Yes/No box has no OK button, so IDOK here is the fixed answer of silent mode and not a
    // choice somebody made.
    EXPECT_EQ(KXAlert(IDS_TEST_CAPTION, IDS_TEST_OWES, MB_YESNO, 7, L"Ann"), IDOK);
    EXPECT_EQ(KXAlertMsg(nullptr, IDS_TEST_CAPTION, IDS_TEST_OWES, MB_YESNO, 7, L"Ann"), IDOK);
    KXError(KXRBadFormat);
    EXPECT_TRUE(none.seen().empty());
}

TEST_F(AlertBox, ShowsTheFilledMessageAndReturnsTheAnswer)
{
    useTemplates();
    speak();
    // The answer has to be in place before the call, because a modal box does not return until a
    // button is pressed.
    const ModalAnswers answers({press(IDNO)});
    EXPECT_EQ(KXAlert(IDS_TEST_CAPTION, IDS_TEST_OWES, MB_YESNO, 7, L"Ann"), IDNO);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, L"Test caption");
    // The number is the first argument and the name the second; the template places them by
    // number, not in the order they are passed.
    EXPECT_EQ(answers.seen()[0].text, L"Ann owes 7");
}

TEST_F(AlertBox, CutsAnArgumentToTheBox)
{
    useTemplates();
    speak();
    const ModalAnswers answers({press(IDOK)});
    const std::wstring long3000(3000, L'a');
    EXPECT_EQ(KXAlertMsg(nullptr, IDS_TEST_CAPTION, IDS_TEST_ONE_STRING, MB_OK, long3000.c_str()), IDOK);
    ASSERT_EQ(answers.seen().size(), 1u);
    // The text ends up 508 + 3 = 511 characters long, with the dots counted in the limit. A
    // message loaded without a box has a higher limit.
    EXPECT_EQ(answers.seen()[0].text, CString(std::wstring(508, L'a').c_str()) + L"...");
}

TEST_F(AlertBox, FailsWithoutABoxWhenATextIsMissingOrRefused)
{
    useTemplates();
    speak();
    const ModalAnswers none;
    // A missing caption, a missing message and a template with a gap in its numbering each give
    // -1. That differs from the IDOK of silent mode, so a caller can tell a failure from a
    // suppressed box.
    EXPECT_EQ(KXAlert(IDS_TEST_MISSING, IDS_TEST_OWES, MB_OK, 7, L"Ann"), -1);
    EXPECT_EQ(KXAlert(IDS_TEST_CAPTION, IDS_TEST_MISSING, MB_OK), -1);
    EXPECT_EQ(KXAlert(IDS_TEST_CAPTION, IDS_TEST_GAP, MB_OK, L"a", L"b", L"c"), -1);
    EXPECT_TRUE(none.seen().empty());
}

TEST_F(AlertBox, ShowsAStatusCodeUnderItsBlocksCaption)
{
    // The test templates stay out of this test: caption and message come from the library's own
    // resources.
    speak();
    KXString caption;
    ASSERT_TRUE(caption.loadString(FECaption));
    KXString message;
    ASSERT_TRUE(message.loadString(FEAccessDenied));
    // A code without a message, in a block without a caption.
    constexpr KXReturn kUnknown = 70000 + 100;
    const ModalAnswers answers({press(IDOK), press(IDOK)});
    KXError(FEAccessDenied);
    KXError(kUnknown);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[0].caption, caption);
    EXPECT_EQ(answers.seen()[0].text, message);
    // The fallback caption, used when the block of the code has none.
    EXPECT_EQ(answers.seen()[1].caption, L"Error");
    // The code is 70100, and 70100 - 65536 = 4564.
    EXPECT_EQ(answers.seen()[1].text, L"Error code 4564"); // only the low 16 bits of a code count
}

TEST_F(AlertBox, ErrorRecordsAreShownEvenInSilentMode)
{
    // Stores two records in one call. The first code becomes the newest record, and getPrev leads
    // from it to the older one.
    KXRStoreError(KXRDLLLoadFailed, KXRBadFormat, L"chart.dll");
    // Both texts are read before the display, because showing the chain also empties it, as the
    // last check on getCode proves.
    const KXString newest = GetKXErrorChain().getErrorInfo()->getErrorString();
    const KXString oldest = GetKXErrorChain().getErrorInfo()->getPrev()->getErrorString();
    const ModalAnswers answers({press(IDOK), press(IDOK)});
    DisplayErrorChain(KXRDLLLoadFailed);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[0].text, newest);
    EXPECT_EQ(answers.seen()[1].text, oldest);
    EXPECT_EQ(GetKXErrorChain().getCode(), KXRNoError);

    DisplayErrorChain(KXRNoError); // nothing to show
}

TEST_F(AlertBox, AnErrorShownOverAWindowBelongsToItAndNamesTheApplication)
{
    // Unary plus turns the lambda below into a plain function pointer, which rules out captures,
    // so what it records must go to statics. It passes the call on, so that a real box appears for
    // the scripted answer to close.
    static HWND owner = nullptr;
    static UINT style = 0;
    const kxtest::ImportPatch recording(
        kxtest::kFramework, "MessageBoxW",
        +[](HWND window, const wchar_t* text, const wchar_t* caption, UINT boxStyle) {
            owner = window;
            style = boxStyle;
            return MessageBoxW(window, text, caption, boxStyle);
        });
    kxtest::TestWindow window;
    KXRStoreError(KXRDLLLoadFailed, KXRNoError, L"chart.dll");
    const KXString text = GetKXErrorChain().getErrorInfo()->getErrorString();
    {
        const ModalAnswers answers({press(IDOK)}); // silent, and shown all the same
        DisplayErrorChain(KXRDLLLoadFailed, &window);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].caption, AfxGetAppName());
        EXPECT_EQ(answers.seen()[0].text, text);
    }
    EXPECT_EQ(owner, window.GetSafeHwnd());
    // The style also carries the button bits; the mask leaves just the icon to compare.
    EXPECT_EQ(style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(GetKXErrorChain().getCode(), KXRNoError);
}

TEST_F(AlertBox, OutOfMemoryIsShownFromTheTextsLoadedAtStartUp)
{
    const KXErrorChain memory = KXErrorChain::MemoryFull;
    {
        const ModalAnswers none; // silent
        memory.displayChain(nullptr);
    }
    // The host's own resources hold these texts, which the language DLL may word otherwise.
    KXString caption;
    KXString text;
    // Read straight from the executable, past the resource chain, to get the same wording that was
    // loaded at start-up.
    ASSERT_TRUE(caption.LoadString(GetModuleHandleW(nullptr), KXRGeneralCaption));
    ASSERT_TRUE(text.LoadString(GetModuleHandleW(nullptr), KXRMemoryFull));
    speak();
    useTemplates(); // nothing is loaded now
    const ModalAnswers answers({press(IDOK)});
    memory.displayChain(nullptr);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, caption);
    EXPECT_EQ(answers.seen()[0].text, text);
}

} // namespace
