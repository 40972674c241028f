// OLE client items: pictures that survive saving and reopening, and objects of the server double.
#include "doc_fixture.h"
#include "ole_server_double.h"

#include <kxlib/kxfile.h>
#include <kxlib/kxoleitm.h>
#include <kxlib/kxrecarc.h>

#include "support/files.h"
#include "support/ui.h"

#include <kxframe/dc.h>

using namespace KXLib300;
using doctest::OleServer;
using doctest::TestDoc;

namespace {

constexpr COLORREF kRed = RGB(0xE0, 0x20, 0x20);
constexpr COLORREF kBlue = RGB(0x20, 0x40, 0xE0);
constexpr COLORREF kGreen = RGB(0x20, 0xC0, 0x40);

KXOleItem* itemAt(const COleDocument& document, int index)
{
    // `index` counts from 0 in the document's own order, so the loop takes index + 1 steps. An
    // item of another class gives null.
    POSITION position = document.GetStartPosition();
    COleClientItem* item = nullptr;
    for (int i = 0; i <= index; ++i)
        item = document.GetNextClientItem(position);
    return dynamic_cast<KXOleItem*>(item);
}

/// An enhanced metafile file at `path`: red on the left half, blue on the right, 2 by 1 centimetres.
void writeMetafile(const CString& path)
{
    const RECT frame{0, 0, 2000, 1000}; // hundredths of a millimetre
    const HDC dc = CreateEnhMetaFileW(nullptr, path, &frame, nullptr);
    ASSERT_TRUE(dc);
    // An inch is 2540 hundredths of a millimetre. At 96 dots an inch the width is 2000 * 96 /
    // 2540, rounded to 76, and the height 38.
    const int width = MulDiv(GetDeviceCaps(dc, LOGPIXELSX), 2000, 2540);
    const int height = MulDiv(GetDeviceCaps(dc, LOGPIXELSY), 1000, 2540);
    // Both halves use width / 2 as their common edge, so no gap or overlap shows between them: 0
    // to 38 and 38 to 76 in the example.
    for (const auto& [left, right, colour] : {std::tuple{0, width / 2, kRed}, std::tuple{width / 2, width, kBlue}}) {
        const HBRUSH brush = CreateSolidBrush(colour);
        const RECT half{left, 0, right, height};
        FillRect(dc, &half, brush);
        DeleteObject(brush);
    }
    // Closing finishes the file on disk and returns a handle to it. Deleting that handle frees the
    // memory and leaves the file in place.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

/// What `item` draws into a 200 by 100 rectangle: the colours a quarter in from the left and from the right.
std::pair<COLORREF, COLORREF> drawnHalves(KXOleItem& item, const wchar_t* name)
{
    kxtest::Picture picture(200, 100);
    const RECT rect{0, 0, 200, 100};
    EXPECT_TRUE(item.draw(&picture.dc(), &rect, DVASPECT_CONTENT));
    picture.save(name);
    // Each point is the middle of its half, well away from the seam at x = 100, where scaling
    // could mix the colours.
    return {picture.pixel(50, 50), picture.pixel(150, 50)};
}

// Holds no document, because the tests here close and reopen theirs, or need a server set up
// first.
class OleItem : public ::testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

} // namespace

TEST_F(OleItem, PicturesSurviveASecondSaveThatNeverDrewThem)
{
    const kxtest::TempFolder folder;
    // Two 8 by 8 squares joined side by side, red on the left as in the metafile; png24 keeps the
    // file in true colour rather than a palette.
    ASSERT_EQ(kxtest::runShell(folder, "convert -size 8x8 xc:'#E02020' xc:'#2040E0' +append png24:pair.png").exitCode,
              0);
    writeMetafile(folder / L"pair.emf");

    TestDoc* document = doctest::newDocument();
    for (const wchar_t* name : {L"pair.png", L"pair.emf"}) {
        // The document owns the item from here on and closing it disposes of the item. The order
        // of creation gives the numbers 1 and 2.
        auto* item = new KXOleItem(document);
        EXPECT_EQ(item->createFromImageFile(folder / name), KXRNoError) << name;
        EXPECT_EQ(item->GetType(), OT_STATIC);
    }
    ASSERT_TRUE(document->OnSaveDocument(folder / L"first.kxd"));
    doctest::closeDocument(document);

    // Opened and saved elsewhere, with no drawing in between.
    document = doctest::openDocument(folder / L"first.kxd");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->GetItemCount(), 2);
    // The point of the test: items that were loaded but never drawn must still write their whole
    // picture.
    ASSERT_TRUE(document->OnSaveDocument(folder / L"second.kxd"));
    doctest::closeDocument(document);

    document = doctest::openDocument(folder / L"second.kxd");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->GetItemCount(), 2);
    const auto png = drawnHalves(*itemAt(*document, 0), L"ole_item_png");
    const auto emf = drawnHalves(*itemAt(*document, 1), L"ole_item_emf");
    EXPECT_EQ(png, std::pair(kRed, kBlue));
    EXPECT_EQ(emf, std::pair(kRed, kBlue));
    // New items are numbered past the loaded ones.
    EXPECT_EQ(itemAt(*document, 1)->m_dwItemNumber, 2u);
    // The loaded items have the numbers 1 and 2, so a new one would get 3 and not collide with the
    // storage of either.
    EXPECT_EQ(document->m_dwNextItemNumber, 3u);
    doctest::closeDocument(document);
}

TEST_F(OleItem, ImageFilesThatHoldNoPicture)
{
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"text.txt", kxtest::Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    TestDoc* document = doctest::newDocument();
    auto* item = new KXOleItem(document);
    EXPECT_EQ(item->createFromImageFile(folder / L"text.txt"), KXRNotImplemented);
    // The same item is tried again: a creation that failed leaves it empty and ready for another
    // attempt. Which error a missing file gives is left open.
    EXPECT_NE(item->createFromImageFile(folder / L"missing.png"), KXRNoError);
    EXPECT_EQ(item->m_lpObject, nullptr);
    // A failed creation must not leave its storage behind in the document; "not found" shows that
    // there is none.
    EXPECT_EQ(document->GetRootStorage()->DestroyElement(L"Item 1"), STG_E_FILENOTFOUND);
    doctest::closeDocument(document);
}

TEST_F(OleItem, AWindowsMetafileIsDeletedWhetherOrNotItConverts)
{
    TestDoc* document = doctest::newDocument();
    const HDC dc = CreateMetaFileW(nullptr);
    Rectangle(dc, 0, 0, 100, 50);
    const HMETAFILE metafile = CloseMetaFile(dc);
    auto* item = new KXOleItem(document);
    EXPECT_TRUE(item->createFromWMF(metafile));
    // Zero bytes means the handle is no longer valid. createFromWMF takes the metafile over, so
    // the caller must not delete it afterwards.
    EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), 0u);

    auto* failing = new KXOleItem(document);
    EXPECT_FALSE(failing->createFromWMF(nullptr));
    EXPECT_EQ(failing->m_lpObject, nullptr);
    doctest::closeDocument(document);
}

TEST_F(OleItem, ADrawThatReentersReturnsAtOnceAndLeavesTheContextAlone)
{
    const kxtest::TempFolder folder;
    writeMetafile(folder / L"pair.emf");
    TestDoc* document = doctest::newDocument();

    // A picture whose drawing draws the item again, as a repaint caused by the server would.
    struct Reentering : KXOleItem
    {
        using KXOleItem::KXOleItem;
        // draw() calls this override, which calls draw() on the same item again. Without a guard
        // in draw() the two would call each other without end.
        BOOL Draw(CDC* dc, LPCRECT rect, DVASPECT aspect) override
        {
            // A mode other than the caller's, set just before the inner call: if that call set or
            // restored a mode, innerMode would show it.
            SetStretchBltMode(dc->GetSafeHdc(), BLACKONWHITE);
            inner = draw(dc, rect, aspect);
            innerMode = GetStretchBltMode(dc->GetSafeHdc());
            // The outer drawing still has to take place, as the red pixel at the end confirms.
            return KXOleItem::Draw(dc, rect, aspect);
        }
        BOOL inner = FALSE;
        int innerMode = 0;
    };
    auto* item = new Reentering(document);
    ASSERT_EQ(item->createFromImageFile(folder / L"pair.emf"), KXRNoError);
    kxtest::Picture picture(200, 100);
    // BLACKONWHITE is what a device context starts with, so this other mode can only be seen at
    // the end if draw() really restored it.
    SetStretchBltMode(picture.dc().GetSafeHdc(), WHITEONBLACK);
    const RECT rect{0, 0, 200, 100};
    EXPECT_TRUE(item->draw(&picture.dc(), &rect, DVASPECT_CONTENT));
    EXPECT_TRUE(item->inner);
    EXPECT_EQ(item->innerMode, BLACKONWHITE);
    // The outer draw puts the caller's stretch mode back.
    EXPECT_EQ(GetStretchBltMode(picture.dc().GetSafeHdc()), WHITEONBLACK);
    EXPECT_EQ(picture.pixel(50, 50), kRed);
    doctest::closeDocument(document);
}

TEST_F(OleItem, ALinkWhoseSourceChangedItsClassBindsOnceMore)
{
    OleServer server;
    TestDoc* document = doctest::newDocument();
    IStorage* source = server.newObject(oleserver::link, kGreen);
    auto* item = new KXOleItem(document);
    ASSERT_TRUE(item->createFromIStorage(source));
    source->Release();
    // Fatal, since the rest of the test makes sense for a link alone.
    ASSERT_EQ(item->GetType(), OT_LINK);
    KXString name;
    EXPECT_TRUE(item->getLinkSource(name));
    EXPECT_EQ(name, KXString(L"C:\\sources\\drawing.dbl!part"));

    server.setClassChanged(TRUE);
    server.clearLog();
    EXPECT_TRUE(item->updateLink());
    // The first update fails because the class differs. Binding with 1,
    // OLELINKBIND_EVENIFCLASSDIFF, accepts the new class, the second update succeeds, and the link
    // is unbound again as it was found.
    EXPECT_EQ(server.log(), L"Update\nBindToSource 1\nUpdate\nUnbindSource\n");

    server.clearLog();
    EXPECT_TRUE(item->DoVerb(OLEIVERB_PRIMARY, nullptr));
    // The same retry for a verb, 0 being OLEIVERB_PRIMARY, but with no unbinding at the end
    // because the object is now in use.
    EXPECT_EQ(server.log(), L"DoVerb 0\nBindToSource 1\nDoVerb 0\n");
    // The verb leaves the link bound; unbound, its source's class differs again.
    afx::queryInterface<IOleLink>(item->m_lpObject)->UnbindSource();

    // A bind that fails gives up without a second update.
    server.force(oleserver::bind, E_FAIL, 1, 1);
    server.clearLog();
    EXPECT_FALSE(item->updateLink());
    // No UnbindSource either, as nothing was bound.
    EXPECT_EQ(server.log(), L"Update\nBindToSource 1\n");
    doctest::closeDocument(document);
}

TEST_F(OleItem, TheServerSeesItsStorageHandedOverAroundSaves)
{
    OleServer server;
    const kxtest::TempFolder folder;
    TestDoc* document = doctest::newDocument();
    IStorage* source = server.newObject(oleserver::embedded, kGreen);
    auto* item = new KXOleItem(document);
    ASSERT_TRUE(item->createFromIStorage(source));
    source->Release();
    EXPECT_EQ(item->GetType(), OT_EMBEDDED);
    // Filled beforehand, so that a call which fails but still writes to its argument would be
    // noticed.
    KXString name(L"unchanged");
    EXPECT_FALSE(item->getLinkSource(name));
    EXPECT_EQ(name, KXString(L"unchanged"));

    // A clean object is copied into the new file, then moved over to its copy there.
    server.clearLog();
    ASSERT_TRUE(document->DoSave(folder / L"doc.kxd", TRUE));
    // No Save entry: the object was clean. After HandsOffStorage an object may not touch its
    // storage until SaveCompleted gives it one, so the order of the two matters.
    EXPECT_EQ(server.log(), L"HandsOffStorage\nSaveCompleted 1\n");

    // A changed one saves itself into the new file beside the old; the file is replaced with its storage let go.
    server.touch();
    server.clearLog();
    ASSERT_TRUE(document->DoFileSave());
    EXPECT_EQ(server.log(), L"Save 0\nHandsOffStorage\nSaveCompleted 1\n");
    doctest::closeDocument(document);

    document = doctest::openDocument(folder / L"doc.kxd");
    ASSERT_TRUE(document);
    kxtest::Picture picture(40, 40);
    const RECT rect{0, 0, 40, 40};
    ASSERT_EQ(document->GetItemCount(), 1);
    EXPECT_TRUE(itemAt(*document, 0)->draw(&picture.dc(), &rect, DVASPECT_CONTENT));
    // Green after reopening shows that the object's data reached the file that replaced the old
    // one.
    EXPECT_EQ(picture.pixel(20, 20), kGreen);
    doctest::closeDocument(document);
}

namespace {

/// A memory file that leaves its bytes in `*sink` when the archive that owns it deletes it.
class Captured : public KXMemFile
{
public:
    // `sink` is borrowed and must outlive the archive that deletes this file.
    explicit Captured(kxtest::Bytes* sink) : m_sink(sink) {}
    ~Captured() override
    {
        // The destructor is the last chance to get at the bytes: the archive owns the file, and by
        // now has written everything to it.
        m_sink->resize(getLength());
        unsigned long position = 0, read = 0;
        // Writing left the position at the end, so it goes back to the start before the bytes are
        // read.
        seek(0, CFile::begin, position);
        if (!m_sink->empty())
            KXMemFile::read(m_sink->data(), static_cast<unsigned long>(m_sink->size()), read);
    }

private:
    kxtest::Bytes* m_sink;
};

// Any number would do, as long as the writing and the reading side use the same one.
constexpr unsigned short kItemRecord = 0x42;

} // namespace

TEST_F(OleItem, TheRecordFormHoldsNumberMonikerAspectAndAReservedWord)
{
    OleServer server;
    TestDoc* document = doctest::newDocument();
    // Item 7, then read into a document that numbers from 2 again.
    document->m_dwNextItemNumber = 7;
    IStorage* source = server.newObject(oleserver::embedded, kGreen);
    auto* item = new KXOleItem(document);
    ASSERT_TRUE(item->createFromIStorage(source));
    source->Release();
    ASSERT_EQ(item->m_dwItemNumber, 7u);
    // Differs from the usual DVASPECT_CONTENT, so the aspect can be recognised in the bytes and
    // after loading.
    item->m_nDrawAspect = DVASPECT_ICON;

    // Declared outside the block, because it is filled when the archive at the end of that block
    // is destroyed.
    kxtest::Bytes bytes;
    {
        KXRecordArchive archive(new Captured(&bytes), 0x700, 0);
        ASSERT_EQ(archive.startRecord(kItemRecord, 0x700, kOneByteLength), KXRNoError);
        ASSERT_EQ(item->store(archive), KXRNoError);
        ASSERT_EQ(archive.endRecord(), KXRNoError);
        EXPECT_EQ(archive.flushBuffer(), KXRNoError);
    }
    // The record form's scalars are stored high byte first.
    const kxtest::Bytes fields{0, 0, 0, 7, 0, 0, 0, 0, 0, DVASPECT_ICON, 0, 0};
    // Four bytes of item number, four for the moniker, two of aspect and two reserved make 12.
    // Fatal, because the next line steps back 12 bytes from the end.
    ASSERT_GE(bytes.size(), fields.size());
    // Compared from the end, so that the record header in front of the fields does not matter.
    EXPECT_EQ(kxtest::Bytes(bytes.end() - 12, bytes.end()), fields);

    // The item goes; its storage stays in the document.
    document->RemoveItem(item);
    delete item;
    // Set below the stored number, so that loading item 7 has to raise it to 8.
    document->m_dwNextItemNumber = 2;
    auto* file = new KXMemFile;
    unsigned long position = 0;
    ASSERT_EQ(file->write(bytes.data(), static_cast<unsigned long>(bytes.size())), KXRNoError);
    // The archive reads from the current position, which the write has left at the end.
    file->seek(0, CFile::begin, position);
    KXRecordArchive archive(file, 0x700, 0);
    unsigned short schema = 0x700;
    unsigned long length = 0, counter = 0;
    ASSERT_EQ(archive.loadNextRecordHeader(kItemRecord, schema, 0xFFFF, length), KXRNoError);
    auto* loaded = new KXOleItem(document);
    EXPECT_EQ(loaded->load(archive, counter), KXRNoError);
    // 4 + 4 + 2 bytes are counted; the last 2 of the record's 12 stay unread.
    EXPECT_EQ(counter, 10u) << "the reserved word is not read";
    EXPECT_EQ(loaded->m_dwItemNumber, 7u);
    EXPECT_EQ(loaded->GetDrawAspect(), DVASPECT_ICON);
    // The type comes from the object in the storage that item 7 left behind, which the loaded
    // number leads back to.
    EXPECT_EQ(loaded->GetType(), OT_EMBEDDED);
    EXPECT_EQ(document->m_dwNextItemNumber, 8u);
    doctest::closeDocument(document);
}
