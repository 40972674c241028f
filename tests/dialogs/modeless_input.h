// Typing into a modeless tool window a value that its data exchange refuses.
#pragma once

#include "support/ui.h"

#include <gtest/gtest.h>

namespace kxtest {

/// Types `text` into the focused control of the open tool window and presses Enter, answering the refusal that
/// comes up; the number of refusals. The answerer sees the tool window as a dialog too, and leaves it alone.
inline int enterRefusedText(HWND tool, const wchar_t* text)
{
    int refusals = 0;
    const auto answer = [&](HWND dialog) {
        if (dialog != tool) {
            ++refusals;
            press(IDOK)(dialog);
        }
    };
    const ModalAnswers answers({answer, answer});
    typeText(text);
    typeKey(VK_RETURN);
    EXPECT_TRUE(pumpUntil([&] { return answers.seen().size() == 2; }));
    return refusals;
}

} // namespace kxtest
