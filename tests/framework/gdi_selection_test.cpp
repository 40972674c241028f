// Device contexts and GDI wrappers: what selecting hands back, stock and pseudo handles, shared handles, two contexts.
#include "support/faults.h"
#include "support/host.h"

#include <kxframe/dc.h>

namespace {

struct MemoryDC : testing::Test
{
    void SetUp() override { ASSERT_TRUE(dc.CreateCompatibleDC(nullptr)); }

    CDC dc;
};

TEST_F(MemoryDC, SelectingHandsBackTheWrapperSelectedBefore)
{
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));

    // The first pen was the context's stock pen, which no wrapper held: a temporary one of the right class.
    CPen* first = dc.SelectObject(&red);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(CGdiObject::FromHandle(GetStockObject(BLACK_PEN)), first) << "one temporary wrapper per handle";

    EXPECT_EQ(dc.SelectObject(&blue), &red);
    EXPECT_EQ(dc.SelectObject(first), &blue);

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, L"Liberation Sans"));
    CFont* stockFont = dc.SelectObject(&font);
    ASSERT_NE(stockFont, nullptr);
    EXPECT_EQ(dc.SelectObject(stockFont), &font);

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 1, nullptr));
    CBitmap* stockBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(stockBitmap, nullptr);
    EXPECT_EQ(dc.SelectObject(stockBitmap), &bitmap);

    EXPECT_EQ(dc.SelectStockObject(WHITE_BRUSH)->m_hObject, GetStockObject(WHITE_BRUSH));
}

TEST_F(MemoryDC, TheNewestWrapperOfASharedHandleIsFoundUntilItLetsGo)
{
    CBrush owner(RGB(1, 2, 3));
    CBrush borrower;
    ASSERT_TRUE(borrower.Attach(owner.m_hObject));
    EXPECT_EQ(CBrush::FromHandle(owner), &borrower);
    EXPECT_EQ(dc.SelectObject(&owner), CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(dc.SelectObject(CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)))), &borrower);
    EXPECT_EQ(borrower.Detach(), owner.m_hObject);
    EXPECT_EQ(CBrush::FromHandle(owner), &owner);
    // A wrapper of the wrong class is passed over for one of the class asked for.
    CGdiObject plain;
    ASSERT_TRUE(plain.Attach(owner.m_hObject));
    EXPECT_EQ(CGdiObject::FromHandle(owner.m_hObject), &plain);
    EXPECT_EQ(CBrush::FromHandle(owner), &owner);
    plain.Detach();
}

TEST(GdiWrappers, StockAndPseudoHandlesSurviveTheirWrappers)
{
    {
        CBrush stock;
        ASSERT_TRUE(stock.CreateStockObject(GRAY_BRUSH));
    }
    LOGBRUSH brush{};
    EXPECT_EQ(GetObjectW(GetStockObject(GRAY_BRUSH), sizeof brush, &brush), static_cast<int>(sizeof brush));

    // A system colour's number stands in for a brush where a window class asks for one; it is no GDI object.
    const auto pseudo = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    {
        CBrush wrapper;
        ASSERT_TRUE(wrapper.Attach(pseudo));
        EXPECT_EQ(CBrush::FromHandle(pseudo), &wrapper);
    }
    CBrush* temporary = CBrush::FromHandle(pseudo);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hObject, pseudo);
    EXPECT_FALSE(CBrush().Attach(nullptr));
}

TEST(GdiWrappers, TwoContextsGetEveryChangeAndTheAttributeContextAnswers)
{
    CDC output;
    CDC attributes;
    ASSERT_TRUE(output.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(attributes.CreateCompatibleDC(nullptr));
    CDC both;
    both.SetOutputDC(output);
    both.SetAttribDC(attributes);
    ::SetTextColor(output, RGB(1, 1, 1));
    ::SetTextColor(attributes, RGB(2, 2, 2));

    EXPECT_EQ(both.SetTextColor(RGB(9, 9, 9)), RGB(2, 2, 2));
    EXPECT_EQ(::GetTextColor(output), RGB(9, 9, 9));
    EXPECT_EQ(::GetTextColor(attributes), RGB(9, 9, 9));
    EXPECT_EQ(both.SetMapMode(MM_TWIPS), MM_TEXT);
    EXPECT_EQ(::GetMapMode(output), MM_TWIPS);

    // Saving both contexts gives the level that restores the latest save.
    const int level = both.SaveDC();
    EXPECT_EQ(level, -1);
    both.SetMapMode(MM_TEXT);
    EXPECT_TRUE(both.RestoreDC(level));
    EXPECT_EQ(::GetMapMode(output), MM_TWIPS);
    EXPECT_EQ(::GetMapMode(attributes), MM_TWIPS);

    const CPoint before = both.MoveTo(5, 6);
    EXPECT_EQ(before, CPoint(0, 0));
    both.LineTo(20, 30);
    POINT at{};
    GetCurrentPositionEx(attributes, &at);
    EXPECT_EQ(CPoint(at), CPoint(20, 30)) << "the attribute context follows the pen";

    // The two contexts belong to their own objects, so this one only lets go of them.
    both.ReleaseOutputDC();
    both.ReleaseAttribDC();
}

TEST(GdiWrappers, SizesScaleWithoutTheAxesDirection)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(200, 100);
    dc.SetViewportExt(100, -200);
    CSize size(40, 40);
    dc.DPtoLP(&size);
    EXPECT_EQ(size, CSize(80, 20));
    dc.LPtoDP(&size);
    EXPECT_EQ(size, CSize(40, 40));
}

TEST(GdiWrappers, SelectingAndDeletingLeavesNoHandles)
{
    kxtest::expectNoHandleLeak([] {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CPen pen(PS_SOLID, 2, RGB(3, 4, 5));
        CBrush brush(RGB(5, 4, 3));
        CBitmap bitmap;
        bitmap.CreateBitmap(8, 8, 1, 32, nullptr);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        CBitmap* oldBitmap = dc.SelectObject(&bitmap);
        dc.Rectangle(0, 0, 8, 8);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldBitmap);
        AfxGetThread()->OnIdle(1);
    });
}

TEST(GdiWrappers, AHandleMadeWhileMemoryRunsOutDiesWithItsWrapper)
{
    // Both ways of making a handle: a constructor, and a Create call on a wrapper made before.
    const int before = kxtest::countHandles().gdiObjects;
    int failures = 0;
    kxtest::forEachFailingAllocation(
        [] {
            CBrush brush(RGB(9, 8, 7));
            CFont font;
            LOGFONTW face{};
            face.lfHeight = -12;
            font.CreateFontIndirect(&face);
        },
        [&](bool failed) {
            failures += failed ? 1 : 0;
            EXPECT_EQ(kxtest::countHandles().gdiObjects, before);
        });
    EXPECT_GE(failures, 2) << "each attach must have met a failing allocation";
}

} // namespace
