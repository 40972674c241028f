// The library's validators and its exchange of decimal numbers, in English and German number notation.
#include "dialog_templates.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxddx.h>
#include <kxlib/kxlocale.h>

#include <cmath>

namespace {

using namespace KXLib300;

// Must be the id that kxtest::editingTemplate() gives its edit control: the exchange steps, text()
// and setText() all find the control by it.
constexpr int kEdit = 100;
constexpr LCID kGerman = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
constexpr LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

/// A hidden dialog with one edit control, whose exchange is whatever the test gives it.
class Exchanging : public CDialog
{
public:
    // The window is made in the constructor's body, so m_layout and m_steps are already
    // constructed by then. An exchange during creation finds m_steps empty and does nothing.
    Exchanging() : m_layout(kxtest::editingTemplate()) { CreateIndirect(m_layout.get()); }

    /// Runs `steps` in one exchange; the texts of the message boxes that it showed, each answered with OK.
    std::vector<CString> run(BOOL save, std::function<void(CDataExchange*)> steps, BOOL* result = nullptr,
                             size_t boxes = 0)
    {
        m_steps = std::move(steps);
        // One OK is queued for each message box that the steps should raise. A refusing validator
        // raises one, so its caller passes 1; a caller that expects silence leaves the default of
        // 0.
        std::deque<kxtest::ModalAnswers::Answer> answers(boxes, kxtest::press(IDOK));
        std::vector<CString> texts;
        {
            // The answerer lives only in this inner block, around the single exchange, and the
            // texts are copied out of seen() before it is destroyed.
            const kxtest::ModalAnswers answerer(answers);
            const BOOL exchanged = UpdateData(save);
            if (result)
                *result = exchanged;
            for (const auto& seen : answerer.seen())
                texts.push_back(seen.text);
        }
        // The steps usually capture the caller's locals by reference. Dropping them here keeps a
        // later exchange from running them after those locals are gone.
        m_steps = nullptr;
        return texts;
    }

    CString text() const { return afx::windowText(::GetDlgItem(m_hWnd, kEdit)); }
    void setText(const wchar_t* text) { SetDlgItemText(kEdit, text); }

protected:
    void DoDataExchange(CDataExchange* exchange) override
    {
        // The guard lets an exchange run while no steps are set, which is the state before the
        // first run() and after each one.
        if (m_steps)
            m_steps(exchange);
    }

private:
    kxtest::DialogTemplateBuilder m_layout;
    std::function<void(CDataExchange*)> m_steps;
};

/// The thread's number locale for the length of a test.
class NumberLocale
{
public:
    // The destructor sets LOCALE_USER_DEFAULT rather than the locale found at construction, so
    // these objects must not be nested: the inner one would end the outer one's locale too.
    explicit NumberLocale(LCID locale) { SetLocaleID(locale); }
    ~NumberLocale() { SetLocaleID(LOCALE_USER_DEFAULT); }
};

// Each case is one saving exchange of a text control followed by one validator. A refusal must
// make UpdateData return FALSE, show exactly one message and leave the focus on the edit control;
// a pass must do none of this.
TEST(DdxValidators, RefuseWithTheLibrarysMessagesAndKeepTheDialogAtTheControl)
{
    struct Case
    {
        const char* name;
        std::function<void(CDataExchange*)> check;
        const wchar_t* message; ///< Null when the value passes.
    };
    // A NaN compares false with both bounds, so it is neither below the minimum nor above the
    // maximum. The last case expects it to pass without a message.
    const double notANumber = std::nan("");
    // The bounds in the messages are rounded for reading: 0.123456789 appears with seven
    // significant digits as 0.1234568, and 0.1f appears as 0.1 although the float is not exactly
    // that. The German case hands its locale to the validator, so it needs no NumberLocale.
    const Case cases[] = {
        {"five characters", [](CDataExchange* e) { DDV_MaxCharsText(e, L"abcde", 5); }, nullptr},
        {"six characters", [](CDataExchange* e) { DDV_MaxCharsText(e, L"abcdef", 5); },
         L"Enter no more than 5 characters."},
        {"short below", [](CDataExchange* e) { DDV_MinMaxShortText(e, -5, -4, 10); },
         L"Enter a whole number from -4 to 10."},
        {"int at the top", [](CDataExchange* e) { DDV_MinMaxIntText(e, 10, 1, 10); }, nullptr},
        {"int above", [](CDataExchange* e) { DDV_MinMaxIntText(e, 11, 1, 10); }, L"Enter a whole number from 1 to 10."},
        {"unsigned, compared unsigned", [](CDataExchange* e) { DDV_MinMaxUIntText(e, 4294967295u, 1, 10); },
         L"Enter a whole number from 1 to 10."},
        {"long below", [](CDataExchange* e) { DDV_MinMaxLongText(e, -1, 0, 100000); },
         L"Enter a whole number from 0 to 100000."},
        {"int at least", [](CDataExchange* e) { DDV_MinIntText(e, 2, 3); }, L"Enter a whole number of at least 3."},
        {"float above", [](CDataExchange* e) { DDV_MinMaxFloatText(e, 3.0f, 0.1f, 2.5f); },
         L"Enter a number from 0.1 to 2.5."},
        {"double rounded bounds", [](CDataExchange* e) { DDV_MinMaxDoubleText(e, 0.0, 0.123456789, 1.0); },
         L"Enter a number from 0.1234568 to 1."},
        {"double in German", [](CDataExchange* e) { DDV_MinMaxDoubleText(e, 5.0, 1.5, 2.25, kGerman); },
         L"Enter a number from 1,5 to 2,25."},
        {"no number", [&](CDataExchange* e) { DDV_MinMaxDoubleText(e, notANumber, 0.0, 1.0); }, nullptr},
    };
    Exchanging dialog;
    for (const Case& c : cases) {
        CString text = L"kept";
        BOOL exchanged = FALSE;
        const auto texts = dialog.run(
            TRUE,
            [&](CDataExchange* e) {
                // The validators take a value but no control id. This exchange comes first so that
                // the edit control is the one that a refusal returns the focus to.
                DDX_Text(e, kEdit, text);
                c.check(e);
            },
            &exchanged, c.message ? 1 : 0);
        if (!c.message) {
            EXPECT_TRUE(exchanged) << c.name;
            EXPECT_TRUE(texts.empty()) << c.name;
            continue;
        }
        EXPECT_FALSE(exchanged) << c.name;
        EXPECT_EQ(texts, std::vector<CString>{c.message}) << c.name;
        EXPECT_EQ(GetFocus(), ::GetDlgItem(dialog, kEdit)) << c.name;
    }
}

// All three values break their limits: six characters against 5, 11 against 10, and 5.0 against
// 2.0. With save FALSE they must still pass, and no answer is queued for a message box.
TEST(DdxValidators, ShowNothingWhileTheControlsAreFilled)
{
    Exchanging dialog;
    BOOL exchanged = FALSE;
    const auto texts = dialog.run(
        FALSE,
        [](CDataExchange* e) {
            DDV_MaxCharsText(e, L"abcdef", 5);
            DDV_MinMaxIntText(e, 11, 1, 10);
            DDV_MinMaxDoubleText(e, 5.0, 1.0, 2.0);
        },
        &exchanged);
    EXPECT_TRUE(exchanged);
    EXPECT_TRUE(texts.empty());
}

// Without `fixed`, a double is written with seven significant digits and a float with three:
// 123456789.0 becomes 123456800 and 1234.5 becomes 1230. With `fixed`, the float 2.5 gets three
// decimals, 2.500. The locale changes only the decimal separator; no thousands separators appear.
TEST(DdxNumbers, AreWrittenInTheLocalesNotationWithTheirDigits)
{
    struct Case
    {
        double value;
        bool isFloat;
        KXBool fixed;
        LCID locale;
        const wchar_t* text;
    };
    const Case cases[] = {
        {3.14159265, false, FALSE, kEnglish, L"3.141593"},
        {3.14159265, false, FALSE, kGerman, L"3,141593"},
        {2.5, true, TRUE, kEnglish, L"2.500"},
        {2.5, true, TRUE, kGerman, L"2,500"},
        {-0.1, true, FALSE, kEnglish, L"-0.1"},
        // General notation would give exponents here, which the reading refuses.
        {1234.5, true, FALSE, kEnglish, L"1230"},
        {123456789.0, false, FALSE, kGerman, L"123456800"},
        {0.0000123, false, FALSE, kGerman, L"0,0000123"},
    };
    Exchanging dialog;
    for (const Case& c : cases) {
        const NumberLocale locale(c.locale);
        double wide = c.value;
        float narrow = static_cast<float>(c.value);
        dialog.run(FALSE, [&](CDataExchange* e) {
            if (c.isFloat)
                DDX_FloatText(e, kEdit, narrow, c.fixed);
            else
                DDX_DoubleText(e, kEdit, wide, c.fixed);
        });
        EXPECT_EQ(dialog.text(), c.text) << c.value;
    }
}

// A case without a value is a text that must be refused. Leading blanks and a sign are accepted;
// thousands separators, a second decimal separator, exponents and an empty text are not.
TEST(DdxNumbers, TextsThatAreNoPlainNumberAreRefused)
{
    struct Case
    {
        const wchar_t* text;
        LCID locale;
        std::optional<double> value;
    };
    const Case cases[] = {
        {L"  -2.5", kEnglish, -2.5},
        {L"2,5", kGerman, 2.5},
        {L"7", kEnglish, 7.0},
        {L"1,234.5", kEnglish, std::nullopt},
        {L"1.234,5", kGerman, std::nullopt},
        {L"1.2.3", kEnglish, std::nullopt},
        {L"1e5", kEnglish, std::nullopt},
        {L"--1", kEnglish, std::nullopt},
        {L"", kEnglish, std::nullopt},
        {L"abc", kEnglish, std::nullopt},
    };
    Exchanging dialog;
    for (const Case& c : cases) {
        const NumberLocale locale(c.locale);
        dialog.setText(c.text);
        // No case reads as 99, so finding 99.0 afterwards proves that a refused text left the
        // variable untouched.
        double value = 99.0;
        BOOL exchanged = FALSE;
        // The condition asks whether the optional holds a value, not whether that value is zero. A
        // refusal needs one OK for its message box.
        const auto texts = dialog.run(
            TRUE, [&](CDataExchange* e) { DDX_DoubleText(e, kEdit, value, FALSE); }, &exchanged, c.value ? 0 : 1);
        const std::string name = afx::narrow(c.text, CP_UTF8);
        if (c.value) {
            EXPECT_TRUE(exchanged) << name;
            EXPECT_DOUBLE_EQ(value, *c.value) << name;
            continue;
        }
        EXPECT_FALSE(exchanged) << name;
        EXPECT_EQ(value, 99.0) << name;
        // This has to be an ASSERT, because the next check reads texts[0], which does not exist
        // when no box was shown.
        ASSERT_EQ(texts.size(), 1u) << name;
        EXPECT_EQ(texts[0],
                  L"Enter a number, in digits with at most one decimal separator, and no thousands separators.");
    }
}

// Every combination of language, value, notation and type is written to the control and read
// again. Only acceptance is checked, not equality, since writing rounds: the float 1234.5 comes
// back as 1230. Values such as 1e15 and 1e-5 are there because an exponent would be refused on
// reading.
TEST(DdxNumbers, WhatIsWrittenIsAlwaysReadBack)
{
    const double values[] = {0.0, -1.5, 3.14159265, 1234.5, -98765.4321, 123456789.0, 1e-5, 1e15, -0.000123};
    Exchanging dialog;
    for (const LCID language : {kEnglish, kGerman}) {
        const NumberLocale locale(language);
        for (const double value : values) {
            for (const KXBool fixed : {FALSE, TRUE}) {
                double wide = value;
                float narrow = static_cast<float>(value);
                for (const bool isFloat : {false, true}) {
                    // One lambda serves both directions, because the exchange object decides
                    // whether the DDX call writes the control or reads it. The first run fills the
                    // control and the second parses that same text.
                    const auto one = [&](CDataExchange* e) {
                        if (isFloat)
                            DDX_FloatText(e, kEdit, narrow, fixed);
                        else
                            DDX_DoubleText(e, kEdit, wide, fixed);
                    };
                    dialog.run(FALSE, one);
                    const CString written = dialog.text();
                    BOOL exchanged = FALSE;
                    const auto texts = dialog.run(TRUE, one, &exchanged);
                    EXPECT_TRUE(exchanged)
                        << value << (isFloat ? " float " : " double ") << afx::narrow(written.View(), CP_UTF8);
                    EXPECT_TRUE(texts.empty());
                }
            }
        }
    }
}

} // namespace
