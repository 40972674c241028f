// The file preview, on compound files whose summary information the system's own property-set storage wrote.
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/controls.h>
#include <kxlib/kxprevwctrl.h>
#include <kxlib/kxsumminf.h>

#include <cstring>

#include <vector>

namespace {

using namespace KXLib300;

constexpr COLORREF kRed = RGB(255, 0, 0);

/// The bytes of a Windows metafile that fills its whole 2000 × 1000 picture with red.
std::vector<BYTE> redMetafile(int width, int height)
{
    const HDC recorder = ::CreateMetaFileW(nullptr);
    const HBRUSH red = ::CreateSolidBrush(kRed);
    const HGDIOBJ oldBrush = ::SelectObject(recorder, red);
    const HGDIOBJ oldPen = ::SelectObject(recorder, ::GetStockObject(NULL_PEN));
    ::Rectangle(recorder, 0, 0, width + 1, height + 1);
    ::SelectObject(recorder, oldPen);
    ::SelectObject(recorder, oldBrush);
    const HMETAFILE metafile = ::CloseMetaFile(recorder);
    ::DeleteObject(red);
    std::vector<BYTE> bits(::GetMetaFileBitsEx(metafile, 0, nullptr));
    ::GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    ::DeleteMetaFile(metafile);
    return bits;
}

/// A thumbnail as clipboard data after its format tag: the format, the picture's header and the bits. `cut` keeps
/// only that many bytes.
std::vector<BYTE> thumbnail(WORD xExtent, WORD yExtent, size_t cut = SIZE_MAX)
{
    std::vector<BYTE> data;
    const auto put = [&](auto value) {
        const auto* bytes = reinterpret_cast<const BYTE*>(&value);
        data.insert(data.end(), bytes, bytes + sizeof(value));
    };
    put(LONG{CF_METAFILEPICT});
    put(WORD{MM_ANISOTROPIC});
    put(xExtent);
    put(yExtent);
    put(WORD{0});
    const std::vector<BYTE> bits = redMetafile(xExtent, yExtent);
    data.insert(data.end(), bits.begin(), bits.end());
    if (cut < data.size())
        data.resize(cut);
    return data;
}

struct Summary
{
    const char* title = nullptr;
    const char* author = nullptr;
    const char* comments = nullptr;
    std::vector<BYTE> picture;
};

/// Writes a compound file with that summary information: the texts through the system's property-set storage; a
/// picture through the library's own writer, since the system's writer stores a clipboard count that readers reject.
void writeDocument(const CString& path, const Summary& summary)
{
    IStorage* storage = nullptr;
    ASSERT_HRESULT_SUCCEEDED(
        ::StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage));
    IPropertySetStorage* sets = nullptr;
    ASSERT_HRESULT_SUCCEEDED(storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets)));
    IPropertyStorage* properties = nullptr;
    ASSERT_HRESULT_SUCCEEDED(sets->Create(FMTID_SummaryInformation, nullptr, PROPSETFLAG_DEFAULT,
                                          STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &properties));
    std::vector<PROPSPEC> names;
    std::vector<PROPVARIANT> values;
    const auto text = [&](PROPID id, const char* value) {
        if (!value)
            return;
        PROPSPEC name{PRSPEC_PROPID, {id}};
        PROPVARIANT variant{};
        variant.vt = VT_LPSTR;
        variant.pszVal = const_cast<char*>(value);
        names.push_back(name);
        values.push_back(variant);
    };
    text(PIDSI_TITLE, summary.title);
    text(PIDSI_AUTHOR, summary.author);
    text(PIDSI_COMMENTS, summary.comments);
    if (!names.empty())
        ASSERT_HRESULT_SUCCEEDED(
            properties->WriteMultiple(static_cast<ULONG>(names.size()), names.data(), values.data(), PID_FIRST_USABLE));
    properties->Commit(STGC_DEFAULT);
    properties->Release();
    sets->Release();
    if (!summary.picture.empty()) {
        KXSummInfo info;
        ASSERT_TRUE(info.initialize());
        // Clipboard data starts with its byte count, which takes in the format tag before the picture.
        std::vector<BYTE> clip(8);
        const LONG count = static_cast<LONG>(4 + summary.picture.size());
        const LONG tag = -1;
        std::memcpy(clip.data(), &count, 4);
        std::memcpy(clip.data() + 4, &tag, 4);
        clip.insert(clip.end(), summary.picture.begin(), summary.picture.end());
        ASSERT_TRUE(info.setThumbnail(clip.data()));
        // The library's writer replaces the whole set, so it carries the title too.
        if (summary.title)
            ASSERT_TRUE(info.SetTitle(CString(summary.title)));
        ASSERT_TRUE(info.WriteToStorage(storage));
    }
    storage->Commit(STGC_DEFAULT);
    storage->Release();
}

CString text(HWND window)
{
    return afx::windowText(window);
}

CString resource(UINT id)
{
    KXString loaded;
    loaded.loadString(id);
    return loaded;
}

/// Opens the children.
class Preview : public KXPreviewCtrl
{
public:
    HWND textChild() const { return m_text.m_hWnd; }
    HWND pictureChild() const
    {
        HWND child = ::GetWindow(m_hWnd, GW_CHILD);
        return child == m_text.m_hWnd ? ::GetWindow(child, GW_HWNDNEXT) : child;
    }
};

struct FilePreview : ::testing::Test
{
    void SetUp() override
    {
        kxtest::host();
        ASSERT_TRUE(preview.Create(WS_VISIBLE, CRect(10, 10, 212, 212), &parent, 5));
    }

    kxtest::TestWindow parent{240, 240};
    Preview preview;
    kxtest::TempFolder folder;
};

TEST_F(FilePreview, FitsAWideThumbnailIntoTheControlCentred)
{
    const CString path = folder / L"wide.kxd";
    writeDocument(path, {.picture = thumbnail(2000, 1000)});
    preview.setFile(KXString(path));
    ASSERT_TRUE(::IsWindowVisible(preview.pictureChild()));
    EXPECT_FALSE(::IsWindowVisible(preview.textChild()));

    kxtest::Picture picture(preview.pictureChild());
    picture.save(L"preview_thumbnail");
    const CSize size = picture.size();
    const int drawnHeight = size.cx / 2; // 2000 × 1000 in the full width
    const int top = (size.cy - drawnHeight) / 2;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(picture.pixel(size.cx / 2, size.cy / 2), kRed);
    EXPECT_EQ(picture.pixel(2, top + 2), kRed);
    EXPECT_EQ(picture.pixel(size.cx / 2, top - 3), face) << "above the picture";
    EXPECT_EQ(picture.pixel(size.cx / 2, top + drawnHeight + 3), face) << "below the picture";
}

TEST_F(FilePreview, ShowsTheSummaryCaptionsAndValuesOfTheFilledPropertiesInOrder)
{
    const CString path = folder / L"summary.kxd";
    writeDocument(path, {.title = "Quarterly figures", .comments = "Draft", .picture = {}});
    preview.setMode(previewSummary);
    preview.setFile(KXString(path));
    ASSERT_TRUE(::IsWindowVisible(preview.textChild()));
    EXPECT_FALSE(::IsWindowVisible(preview.pictureChild()));
    EXPECT_EQ(text(preview.textChild()), resource(IDS_PREVIEW_TITLE) + L"\r\nQuarterly figures\r\n\r\n" +
                                             resource(IDS_PREVIEW_COMMENTS) + L"\r\nDraft\r\n\r\n");
    kxtest::Picture picture(preview.m_hWnd);
    picture.save(L"preview_summary");
}

TEST_F(FilePreview, AFileWithNothingToShowGivesTheMessageOfTheMode)
{
    const CString plain = folder / L"plain.txt";
    kxtest::writeFile(plain, "not a compound file");
    const CString bare = folder / L"bare.kxd";
    writeDocument(bare, {});
    const CString cut = folder / L"cut.kxd";
    writeDocument(cut, {.title = "Cut", .picture = thumbnail(100, 100, 11)});
    for (const CString& path : {plain, bare, cut, CString(folder.path()), folder / L"missing.kxd"}) {
        preview.setMode(previewThumbnail);
        preview.setFile(KXString(path));
        EXPECT_EQ(text(preview.m_hWnd), resource(IDS_PREVIEW_NO_PICTURE)) << path.GetString();
        EXPECT_FALSE(::IsWindowVisible(preview.pictureChild()));
        preview.setMode(previewSummary);
        if (path != cut)
            EXPECT_EQ(text(preview.m_hWnd), resource(IDS_PREVIEW_NO_SUMMARY)) << path.GetString();
        EXPECT_EQ(::IsWindowVisible(preview.textChild()) != FALSE, path == cut) << path.GetString();
    }
    kxtest::Picture picture(preview.m_hWnd);
    picture.save(L"preview_message");
}

TEST_F(FilePreview, ReadsTheFileAgainOnlyForAnotherNameOrMode)
{
    const CString path = folder / L"Once.kxd";
    writeDocument(path, {.title = "First", .picture = {}});
    preview.setMode(previewSummary);
    preview.setFile(KXString(path));
    ASSERT_NE(text(preview.textChild()).Find(L"First"), -1);
    writeDocument(path, {.title = "Second", .picture = {}});
    preview.setFile(KXString(path));
    EXPECT_NE(text(preview.textChild()).Find(L"First"), -1) << "the same name is not read again";
    CString other = path;
    other.MakeLower();
    preview.setFile(KXString(other));
    EXPECT_NE(text(preview.textChild()).Find(L"Second"), -1) << "another case is another name";
}

TEST_F(FilePreview, SwitchingTheModeWithoutAFileShowsTheOtherMessage)
{
    preview.setMode(previewSummary);
    EXPECT_EQ(text(preview.m_hWnd), resource(IDS_PREVIEW_NO_SUMMARY));
    preview.setMode(previewThumbnail);
    EXPECT_EQ(text(preview.m_hWnd), resource(IDS_PREVIEW_NO_PICTURE));
}

TEST_F(FilePreview, PreviewingAndDestroyingManyTimesLeavesNoHandle)
{
    const CString path = folder / L"cycle.kxd";
    writeDocument(path, {.title = "Cycle", .picture = thumbnail(300, 200)});
    kxtest::expectNoHandleLeak([&] {
        Preview cycle;
        ASSERT_TRUE(cycle.Create(WS_VISIBLE, CRect(0, 0, 120, 120), &parent, 6));
        cycle.setFile(KXString(path));
        cycle.UpdateWindow();
        cycle.setMode(previewSummary);
        cycle.UpdateWindow();
    });
}

} // namespace
