// The controls' pictures in the language resources: the font-type marks and the link hand.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/controls.h>

#include <kxframe/module_state.h>

namespace {

TEST(ControlPictures, TheFontTypeMarksAreTwoSquareGlyphsSideBySide)
{
    kxtest::host();
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(IDB_FONTTYPE), RT_BITMAP);
    ASSERT_NE(module, nullptr);
    CBitmap marks;
    ASSERT_TRUE(marks.Attach(::LoadBitmapW(module, MAKEINTRESOURCEW(IDB_FONTTYPE))));
    BITMAP picture{};
    marks.GetObject(sizeof(picture), &picture);
    EXPECT_EQ(picture.bmWidth, 32);
    EXPECT_EQ(picture.bmHeight, 16);

    kxtest::Picture shown(64, 32);
    CDC source;
    source.CreateCompatibleDC(&shown.dc());
    const HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), marks.GetSafeHandle());
    ::StretchBlt(shown.dc().GetSafeHdc(), 0, 0, 64, 32, source.GetSafeHdc(), 0, 0, 32, 16, SRCCOPY);
    ::SelectObject(source.GetSafeHdc(), old);
    shown.save(L"format_fonttype");
    // Each glyph has ink of its own: the device mark's outline and the TrueType mark's red T.
    EXPECT_EQ(shown.pixel(2 * 4, 2 * 2), RGB(0, 0, 0));
    EXPECT_EQ(shown.pixel(2 * 16, 2 * 2), RGB(128, 0, 0));
    EXPECT_EQ(shown.pixel(2 * 15, 2 * 8), RGB(192, 192, 192)) << "a clear column between the glyphs";
}

TEST(ControlPictures, TheLinkHandPointsWithItsHotSpotAtTheFingertip)
{
    kxtest::host();
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(IDC_LINK_HAND), RT_GROUP_CURSOR);
    ASSERT_NE(module, nullptr);
    const HCURSOR hand = ::LoadCursorW(module, MAKEINTRESOURCEW(IDC_LINK_HAND));
    ASSERT_NE(hand, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(hand, &info));
    EXPECT_EQ(info.xHotspot, 11u);
    EXPECT_EQ(info.yHotspot, 0u);
    ::DeleteObject(info.hbmMask);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);

    constexpr COLORREF kGround = RGB(90, 120, 150);
    kxtest::Picture shown(32, 32);
    shown.dc().FillSolidRect(0, 0, 32, 32, kGround);
    ::DrawIconEx(shown.dc().GetSafeHdc(), 0, 0, hand, 32, 32, 0, nullptr, DI_NORMAL);
    shown.save(L"bar_link_hand");
    EXPECT_EQ(shown.pixel(11, 0), RGB(0, 0, 0)) << "the fingertip's outline";
    EXPECT_EQ(shown.pixel(11, 6), RGB(255, 255, 255)) << "inside the finger";
    EXPECT_EQ(shown.pixel(0, 0), kGround) << "transparent around the hand";
}

} // namespace
