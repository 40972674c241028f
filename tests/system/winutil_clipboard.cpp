// Text offered through an OLE data source, read back through its IDataObject.
#include "support/faults.h"
#include "support/host.h"

#include <kxframe/data_source.h>
#include <kxlib/winutil.h>

namespace {

using namespace KXLib300;

/// The Unicode text that the data object gives, or nothing.
std::optional<std::wstring> unicodeTextOf(IDataObject* data)
{
    FORMATETC wanted{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&wanted, &medium)))
        return std::nullopt;
    std::wstring text;
    {
        // The inner block ends the view, and with it the lock on the memory, before the medium is
        // released.
        const afx::GlobalView<wchar_t> view(medium.hGlobal);
        // The length comes from the block's size and not from a search for the terminator, so the
        // terminator is part of the result and a missing or doubled one shows.
        text.assign(view.get(), GlobalSize(medium.hGlobal) / sizeof(wchar_t));
    }
    ReleaseStgMedium(&medium);
    return text;
}

TEST(WinUtilClipboard, TextIsOfferedAsUnicodeWithItsTerminator)
{
    COleDataSource source;
    ASSERT_TRUE(CacheClipboardText(L"Gr\u00fc\u00dfe \U0001F600", source));
    IDataObject* data = source.GetDataObject();
    EXPECT_EQ(unicodeTextOf(data), std::optional<std::wstring>(std::wstring(L"Gr\u00fc\u00dfe \U0001F600") + L'\0'));
    FORMATETC ansi{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&ansi), DV_E_FORMATETC);
    ASSERT_TRUE(CacheClipboardText(L"", source)) << "a second text replaces the first";
    EXPECT_EQ(unicodeTextOf(data), std::optional<std::wstring>(std::wstring(1, L'\0')));
    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    // Room for two, so that a format left over from the first text would be counted.
    FORMATETC listed[2]{};
    ULONG count = 0;
    formats->Next(2, listed, &count);
    formats->Release();
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(listed[0].cfFormat, CF_UNICODETEXT);
    // The data object obtained earlier stays valid and now has nothing to give.
    source.Empty();
    EXPECT_EQ(unicodeTextOf(data), std::nullopt);
    data->Release();
}

TEST(WinUtilClipboard, NoMemoryNoText)
{
    // Replaces GlobalAlloc in the library's imports while this object lives, so the copy of the
    // text cannot be allocated. The source must then stay empty instead of offering a broken
    // entry.
    const kxtest::ImportPatch failing(
        kxtest::kLibrary, "GlobalAlloc", +[](UINT, SIZE_T) -> HGLOBAL { return nullptr; });
    COleDataSource source;
    EXPECT_FALSE(CacheClipboardText(L"text", source));
    IDataObject* data = source.GetDataObject();
    EXPECT_EQ(unicodeTextOf(data), std::nullopt);
    data->Release();
}

} // namespace
