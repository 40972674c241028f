// The self-driven tooltip's text requests and the tip window of its own.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxtooltip.h>
#include <kxlib/kxtooltp.h>

#include <string>

namespace {

using namespace KXLib300;

/// Answers the wide text request, by pointer or in the inline buffer.
class TextOwner : public kxtest::TestWindow
{
public:
    TextOwner() : kxtest::TestWindow(300, 150) {}
    std::wstring answer;
    bool inline_ = false;
    int requests = 0;

protected:
    BOOL onNeedText(UINT, NMHDR* header, LRESULT*)
    {
        ++requests;
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(header);
        if (inline_)
            wcsncpy_s(request->szText, answer.c_str(), _TRUNCATE);
        else
            request->lpszText = answer.data();
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TextOwner, kxtest::TestWindow)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &TextOwner::onNeedText)
END_MESSAGE_MAP()

struct Tips : ::testing::Test
{
    void SetUp() override { kxtest::host(); }
    /// An ANSI text request from `tip` for tool 7, as the tooltip would send it to the owner.
    NMTTDISPINFOA askAnsi(KXToolTipCtrl& tip)
    {
        NMTTDISPINFOA request{};
        request.hdr.hwndFrom = tip.m_hWnd;
        request.hdr.idFrom = 7;
        request.hdr.code = TTN_NEEDTEXTA;
        request.uFlags = TTF_RTLREADING;
        owner.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&request));
        return request;
    }
    TextOwner owner;
};

TEST_F(Tips, AnAnsiRequestIsAnsweredByTheOwnersWideAnswer)
{
    KXToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner));
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 20000);

    owner.answer = std::wstring(150, L'x') + L"\u00e9"; // longer than any inline buffer
    NMTTDISPINFOA byPointer = askAnsi(tip);
    EXPECT_EQ(owner.requests, 1);
    ASSERT_NE(byPointer.lpszText, nullptr);
    EXPECT_EQ(std::string(byPointer.lpszText), std::string(150, 'x') + "\xe9");
    EXPECT_EQ(byPointer.uFlags, static_cast<UINT>(TTF_RTLREADING));
    EXPECT_EQ(tip.SendMessage(TTM_GETMAXTIPWIDTH), 2000);

    owner.inline_ = true;
    owner.answer = L"inline";
    NMTTDISPINFOA inlined = askAnsi(tip);
    EXPECT_STREQ(inlined.szText, "inline");
    EXPECT_EQ(inlined.lpszText, inlined.szText);
}

TEST_F(Tips, ATipWindowShowsUnderTheCursorAndGoesWhenTheCursorLeaves)
{
    CStatic target;
    ASSERT_TRUE(target.Create(L"target", WS_VISIBLE | SS_NOTIFY, CRect(20, 20, 200, 100), &owner, 1901));
    auto* tip = (new KXToolTip)->usingTooltip();
    ASSERT_TRUE(tip->Create(&owner));
    tip->usingTooltip();

    const CString empty;
    EXPECT_FALSE(tip->Enable(TRUE, &target, &empty));
    EXPECT_FALSE(tip->Enable(TRUE, nullptr, nullptr));

    kxtest::moveMouse(target.m_hWnd, {40, 30});
    kxtest::pumpMessages();
    const CString text = L"A tip of its own";
    const DWORD started = ::GetTickCount();
    ASSERT_TRUE(tip->Enable(TRUE, &target, &text));
    ASSERT_TRUE(kxtest::pumpUntil([&] { return tip->isVisible() != FALSE; }));
    EXPECT_GE(::GetTickCount() - started, 250u);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect shown;
    tip->GetWindowRect(&shown);
    EXPECT_EQ(shown.TopLeft(), CPoint(cursor.x, cursor.y + tip->verticalOffset()));
    EXPECT_EQ(shown.Size(), tip->tipSize());

    kxtest::Picture shot(shown.Width() + 20, shown.Height() + 20);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(shot.dc().m_hDC, 0, 0, shown.Width() + 20, shown.Height() + 20, screen, shown.left - 10, shown.top - 10,
             SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    shot.save(L"tip_window");

    // Leaving the target ends it; enabling again without a text reuses the last one.
    kxtest::moveMouse(owner.m_hWnd, {280, 140});
    EXPECT_TRUE(kxtest::pumpUntil([&] { return !tip->isVisible() && !::IsWindowVisible(tip->m_hWnd); }));
    kxtest::moveMouse(target.m_hWnd, {50, 40});
    ASSERT_TRUE(tip->Enable(TRUE, &target, nullptr));
    ASSERT_TRUE(kxtest::pumpUntil([&] { return tip->isVisible() != FALSE; }));
    EXPECT_TRUE(tip->Enable(FALSE, &target, nullptr));
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(::IsWindowVisible(tip->m_hWnd));

    // A target that goes away, object and all, while its tip is up ends the tip.
    auto* passing = new CStatic;
    ASSERT_TRUE(passing->Create(L"passing", WS_VISIBLE, CRect(20, 20, 200, 100), &owner, 1902));
    kxtest::moveMouse(passing->m_hWnd, {40, 30});
    ASSERT_TRUE(tip->Enable(TRUE, passing, &text));
    ASSERT_TRUE(kxtest::pumpUntil([&] { return tip->isVisible() != FALSE; }));
    delete passing;
    EXPECT_TRUE(kxtest::pumpUntil([&] { return !tip->isVisible(); }));

    // Two users: the first to let go gets the tip back, the second destroys it.
    EXPECT_EQ(tip->notUsingTooltip(), tip);
    EXPECT_EQ(tip->notUsingTooltip(), nullptr);
}

} // namespace
