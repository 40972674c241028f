// What the tests of the two modeless dialogs share: an owner frame that counts the closings it is told of, a tool
// window over either dialog class, and typing a value that the tool refuses.
#pragma once

#include "dialog_test_ids.h"
#include "support/ui.h"

#include <kxlib/kxmlsdlg.h>

#include <gtest/gtest.h>

#include <set>

namespace modelesstest {

inline constexpr UINT kMissingTemplate = 29999;

/// A top-level frame that counts the closings it is told of, and keeps the ids of the dialogs that closed.
class OwnerFrame : public kxtest::TestWindow
{
public:
    BOOL IsFrameWnd() const override { return TRUE; }

    int closings = 0;
    std::set<UINT> closedIds;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != KXLib300::KXWM_OWNED_WINDOW_CLOSED)
            return kxtest::TestWindow::WindowProc(message, wParam, lParam);
        closedIds.insert(static_cast<UINT>(wParam));
        ++closings;
        return 0;
    }
};

/// The tool objects alive, of either class.
inline int toolsAlive = 0;

/// A tool window over `Dialog` whose edit control holds a whole number.
template <class Dialog>
class Tool : public Dialog
{
public:
    Tool(CWnd* parent, KXLib300::KXBool disableParent, KXLib300::KXBool autoHide = FALSE,
         KXLib300::KXBool autoDelete = FALSE, UINT id = IDD_TEST_MODELESS)
        : Dialog(id, parent, autoHide, autoDelete, disableParent)
    {
        ++toolsAlive;
    }
    ~Tool() override { --toolsAlive; }

    int number = 7;

protected:
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, IDC_TEST_EDIT, number); }
};

/// Types `text` into the focused control of the open tool window and presses Enter, answering the refusal that
/// comes up; the number of refusals. The answerer sees the tool window as a dialog too, and leaves it alone.
inline int enterRefusedText(HWND tool, const wchar_t* text)
{
    int refusals = 0;
    const auto answer = [&](HWND dialog) {
        if (dialog != tool) {
            ++refusals;
            kxtest::press(IDOK)(dialog);
        }
    };
    const kxtest::ModalAnswers answers({answer, answer});
    kxtest::typeText(text);
    kxtest::typeKey(VK_RETURN);
    EXPECT_TRUE(kxtest::pumpUntil([&] { return answers.seen().size() == 2; }));
    return refusals;
}

} // namespace modelesstest
