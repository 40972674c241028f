// The drop-down button and the bitmap button of shared bitmaps.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxbmpbtn.h>
#include <kxlib/kxdropbtn.h>

namespace {

using namespace KXLib300;

constexpr UINT kButtonId = 1301;
constexpr UINT kMenuId = 3001;

/// Notes every drop-down notification it gets.
class NotedParent : public kxtest::TestWindow
{
public:
    struct Heard
    {
        UINT code;
        short menuItem;
        UINT commandId;
        friend bool operator==(const Heard&, const Heard&) = default;
    };
    std::vector<Heard> heard;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* notify = reinterpret_cast<const KXDropDownNotify*>(lParam);
        if (notify->header.code == KXDropDownNotifyCode)
            heard.push_back({notify->header.code, notify->menuItem, notify->commandId});
        *result = 0;
        return TRUE;
    }
};

struct DropDown : ::testing::Test
{
    void SetUp() override
    {
        kxtest::host();
        ::CreateWindowExW(0, L"BUTTON", L"L;IDB_OPEN;", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 20, 80, 30,
                          parent.m_hWnd, reinterpret_cast<HMENU>(kButtonId), nullptr, nullptr);
        ASSERT_TRUE(button.AutoLoad(kButtonId, &parent));
        parent.UpdateWindow();
        kxtest::pumpMessages();
    }
    void TearDown() override { kxtest::releaseButton(); }
    CPoint inButton(CPoint point) const
    {
        // Clicks are given in the parent's coordinates.
        button.ClientToScreen(&point);
        parent.ScreenToClient(&point);
        return point;
    }

    NotedParent parent;
    KXDropDownButton button{kMenuId, L"IDB_ARROW"};
};

TEST_F(DropDown, AClickOnTheButtonPartIsReportedAsNoMenuItem)
{
    ASSERT_LT(8, button.getArrowRect().left);
    kxtest::click(parent.m_hWnd, inButton({5, 10}));
    EXPECT_EQ(parent.heard, (std::vector<NotedParent::Heard>{{1147, 0, 0xFFFFFFFF}}));
}

TEST_F(DropDown, APressOnTheButtonReleasedOutsideSendsNothing)
{
    kxtest::moveMouse(parent.m_hWnd, inButton({5, 10}));
    kxtest::pressButton();
    kxtest::pumpMessages();
    kxtest::moveMouse(parent.m_hWnd, {250, 200});
    kxtest::releaseButton();
    kxtest::pumpMessages();
    EXPECT_TRUE(parent.heard.empty());
}

TEST_F(DropDown, APressOnTheArrowOpensTheMenuAndAPickIsReportedWithItsCommand)
{
    const CPoint arrow = button.getArrowRect().CenterPoint();
    const kxtest::IdleScript pick({[] {
                                       kxtest::pressKey(VK_DOWN);
                                       kxtest::releaseKey(VK_DOWN);
                                   },
                                   [] {
                                       kxtest::pressKey(VK_RETURN);
                                       kxtest::releaseKey(VK_RETURN);
                                   }});
    kxtest::click(parent.m_hWnd, inButton(arrow));
    ASSERT_TRUE(kxtest::pumpUntil([&] { return !parent.heard.empty(); }));
    EXPECT_EQ(parent.heard, (std::vector<NotedParent::Heard>{{1147, 1, 120}}));
}

TEST(DropDownLayout, WithACaptionTheArrowSitsThreePixelsInsideTheRightEdgeAndCentred)
{
    kxtest::host();
    NotedParent parent;
    ::CreateWindowExW(0, L"BUTTON", L"L;IDB_OPEN;Open", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 20, 100, 31,
                      parent.m_hWnd, reinterpret_cast<HMENU>(kButtonId), nullptr, nullptr);
    KXDropDownButton button(kMenuId, L"IDB_ARROW");
    ASSERT_TRUE(button.AutoLoad(kButtonId, &parent));
    EXPECT_EQ(button.getArrowRect(), CRect(100 - 7 - 3, (31 - 4) / 2, 100 - 3, (31 - 4) / 2 + 4));
    parent.UpdateWindow();
    kxtest::Picture(parent.m_hWnd).save(L"button_dropdown_caption");
    KXDropDownButton missing(kMenuId, L"IDB_NO_ARROW");
    EXPECT_EQ(missing.AutoLoad(kButtonId, nullptr), 0);
}

struct BitmapButtons : ::testing::Test
{
    void SetUp() override { kxtest::host(); }
    HWND place(const wchar_t* text, UINT id)
    {
        return ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 50, 50,
                                 parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    kxtest::TestWindow parent;
};

TEST_F(BitmapButtons, AutoLoadTakesTheFourLooksAndSizesToTheUpBitmap)
{
    place(L"SAVE", 1);
    place(L"LONE", 2);
    place(L"NONE", 3);
    KXBitmapButton all, lone, none;
    EXPECT_EQ(all.autoLoad(1, &parent, 0), 1);
    for (CBitmap* look : {&all.m_bitmap, &all.m_bitmapSel, &all.m_bitmapFocus, &all.m_bitmapDisabled})
        EXPECT_NE(look->GetSafeHandle(), nullptr);
    CRect rect;
    all.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(24, 20));
    // Only the up bitmap is needed.
    EXPECT_EQ(lone.autoLoad(2, &parent, 0), 1);
    EXPECT_EQ(lone.m_bitmapSel.GetSafeHandle(), nullptr);
    EXPECT_EQ(none.autoLoad(3, &parent, 0), 0);
}

TEST_F(BitmapButtons, MissingLooksGiveZeroButOnlyAMissingDisabledOneStopsTheLoading)
{
    KXBitmapButton button;
    EXPECT_EQ(button.loadBitmaps(L"SAVEU", L"NOSUCH", L"SAVEF", L"SAVEX", 0), 0);
    EXPECT_NE(button.m_bitmapFocus.GetSafeHandle(), nullptr);
    EXPECT_NE(button.m_bitmapDisabled.GetSafeHandle(), nullptr);
    EXPECT_EQ(button.loadBitmaps(L"SAVEU", L"SAVED", nullptr, L"NOSUCH", 0), 0);
    EXPECT_NE(button.m_bitmapSel.GetSafeHandle(), nullptr);
    EXPECT_EQ(button.loadBitmaps(L"NOSUCH", L"SAVED", nullptr, nullptr, 0), 0);
    EXPECT_EQ(button.m_bitmapSel.GetSafeHandle(), nullptr);
}

TEST_F(BitmapButtons, TwoButtonsShareOneBitmapUntilTheSecondLetsGo)
{
    HGDIOBJ shared = nullptr;
    {
        KXBitmapButton first;
        ASSERT_EQ(first.loadBitmapArray(L"SAVE", 0), 1);
        shared = first.m_bitmap.GetSafeHandle();
        {
            KXBitmapButton second;
            ASSERT_EQ(second.loadBitmapArray(L"SAVE", 0), 1);
            EXPECT_EQ(second.m_bitmap.GetSafeHandle(), shared);
        }
        BITMAP info{};
        EXPECT_NE(::GetObjectW(shared, sizeof(info), &info), 0) << "still held by the first";
    }
    BITMAP info{};
    EXPECT_EQ(::GetObjectW(shared, sizeof(info), &info), 0);
}

/// A window that counts as a frame, which gets the focus back from a tool button.
class FrameLike : public kxtest::TestWindow
{
public:
    BOOL IsFrameWnd() const override { return TRUE; }
};

TEST(BitmapButtonFocus, WithoutKeepFocusAClickLeavesTheFocusOnTheFrame)
{
    kxtest::host();
    FrameLike frame;
    ::CreateWindowExW(0, L"BUTTON", L"SAVE", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 50, 50, frame.m_hWnd,
                      reinterpret_cast<HMENU>(1), nullptr, nullptr);
    KXBitmapButton button(0);
    ASSERT_EQ(button.autoLoad(1, &frame, 0), 1);
    kxtest::click(frame.m_hWnd, {20, 20});
    EXPECT_EQ(::GetFocus(), frame.m_hWnd);
}

} // namespace
