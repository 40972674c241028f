// Points, sizes and rectangles; the scoped owners; the type-library cache.
#include <kxframe/geometry.h>
#include <kxframe/scoped.h>
#include <kxframe/typelib_cache.h>

#include <gtest/gtest.h>

namespace {

// Rectangles are checked with worked coordinates, then the scoped owners and the type-library
// cache through what can be observed from outside. A rectangle contains its left and top edges but
// not its right and bottom ones, so its width is simply right minus left. The owner test watches a
// handle through a duplicate, and the cache test counts locks until the cached library is dropped.
TEST(Geometry, RectanglesExcludeTheirRightAndBottomEdges)
{
    const CRect rect(10, 20, 30, 60);
    EXPECT_EQ(rect.Width(), 20);
    EXPECT_EQ(rect.Height(), 40);
    EXPECT_EQ(rect.CenterPoint(), CPoint(20, 40));
    EXPECT_TRUE(rect.PtInRect({10, 20}));
    EXPECT_FALSE(rect.PtInRect({30, 59}));
    EXPECT_FALSE(rect.PtInRect({29, 60}));
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_FALSE(rect.IsRectEmpty());
}

TEST(Geometry, ArithmeticMovesAndResizes)
{
    CRect rect(CPoint(1, 2), CSize(3, 4));
    EXPECT_EQ(rect, CRect(1, 2, 4, 6));
    // A move shifts opposite edges by the same amount, so the size stays 3 by 4.
    rect.OffsetRect(10, -2);
    EXPECT_EQ(rect, CRect(11, 0, 14, 4));
    // Each edge moves outwards, so the width grows by twice the argument: 3 becomes 5, and the
    // height goes from 4 to 8.
    rect.InflateRect(1, 2);
    EXPECT_EQ(rect, CRect(10, -2, 15, 6));
    // The four amounts apply to left, top, right and bottom in turn, each inwards: 10 + 1, -2 + 1,
    // 15 - 2 and 6 - 2.
    rect.DeflateRect(1, 1, 2, 2);
    EXPECT_EQ(rect, CRect(11, -1, 13, 4));
    EXPECT_EQ(rect + CPoint(1, 1), CRect(12, 0, 14, 5));
    CRect reversed(8, 9, 2, 3);
    reversed.NormalizeRect();
    EXPECT_EQ(reversed, CRect(2, 3, 8, 9));
    CRect both;
    EXPECT_TRUE(both.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(both, CRect(5, 5, 10, 10));
    // The union spans the gap between the two rectangles too.
    EXPECT_TRUE(both.UnionRect(CRect(0, 0, 1, 1), CRect(5, 5, 6, 6)));
    EXPECT_EQ(both, CRect(0, 0, 6, 6));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 3), CSize(3, 2));
    EXPECT_EQ(-CSize(1, -2), CSize(-1, 2));
}

TEST(Geometry, APointUnpacksSignedMessageHalves)
{
    // The low half holds -5 as 0xFFFB. It has to be widened as a signed number, or x would come
    // out as 65531.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(-5, -7))), CPoint(-5, -7));
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(100, 200))), CPoint(100, 200));
}

TEST(Scoped, OwnersCloseTheirHandlesWithoutDisturbingTheLastError)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE duplicate = nullptr;
    ASSERT_TRUE(
        DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS));
    {
        const afx::UniqueHandle owner(event);
        // Set while the owner is alive, so the handle is closed after this and must not replace
        // the error.
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The original is closed; the duplicate still works.
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(event, &flags));
    EXPECT_TRUE(SetEvent(duplicate));
    CloseHandle(duplicate);

    // CreateFile reports failure with this value and not with null, so the owner must treat it as
    // empty.
    EXPECT_FALSE(afx::UniqueHandle(INVALID_HANDLE_VALUE));
    int value = 1;
    {
        const afx::ScopedValue changed(value, 2);
        EXPECT_EQ(value, 2);
    }
    EXPECT_EQ(value, 1);
}

TEST(TypeLibCache, KeepsOneLocaleUntilTheLastUnlock)
{
    afx::ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLib(L"stdole2.tlb", &library), S_OK);
    afx::ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfo(0, &info), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    // Copied out because the attributes are freed by the ReleaseTypeAttr that follows.
    const GUID infoId = attributes->guid;
    info->ReleaseTypeAttr(attributes);

    static constexpr GUID kLibraryId{0x1f7a3c55, 0x0b2d, 0x4e6f, {0x9a, 0x11, 0x42, 0x5c, 0x7e, 0x08, 0xd3, 0x61}};
    CTypeLibCache* cache = AfxGetTypeLibCache(&kLibraryId);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(AfxGetTypeLibCache(&kLibraryId), cache);

    const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
    cache->CacheTypeInfo(english, infoId, info.Get()); // ignored: no library yet
    afx::ComPtr<ITypeInfo> found;
    EXPECT_FALSE(cache->LookupTypeInfo(english, infoId, &found));

    cache->Cache(english, library.Get());
    cache->CacheTypeInfo(english, infoId, info.Get());
    afx::ComPtr<ITypeLib> cached;
    EXPECT_TRUE(cache->Lookup(english, &cached));
    EXPECT_EQ(cached.Get(), library.Get());
    EXPECT_FALSE(cache->Lookup(german, &cached));
    EXPECT_TRUE(cache->LookupTypeInfo(english, infoId, &found));
    EXPECT_EQ(found.Get(), info.Get());

    // A balanced pair leaves the first lock in place, so the cached library must survive it.
    cache->Lock();
    cache->Unlock();
    EXPECT_TRUE(cache->Lookup(english, &cached));
    cache->Unlock(); // the module's own lock
    EXPECT_FALSE(cache->Lookup(english, &cached));
    EXPECT_FALSE(cache->LookupTypeInfo(english, infoId, &found));
}

} // namespace
