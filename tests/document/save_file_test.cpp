// The document file: what a save writes, as an outside reader sees it, and what opening makes of given bytes.
#include "doc_fixture.h"

#include <kxlib/kxfile.h>
#include <kxlib/kxsumminf.h>

#include "support/faults.h"
#include "support/files.h"

#include <memory>

using namespace KXLib300;
using doctest::TestDoc;
using kxtest::Bytes;

namespace {

/// A document with two children, a grandchild and a side stream.
std::unique_ptr<TestDoc> sampleTree()
{
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    document->setDocumentTitle(L"Quarterly");
    document->texts = {L"alpha", L"beta"};
    document->note = L"aside";
    TestDoc* first = document->addChild();
    TestDoc* second = document->addChild();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    first->texts = {L"first child"};
    TestDoc* grandchild = first->addChild();
    EXPECT_NE(grandchild, nullptr);
    grandchild->texts = {L"grandchild"};
    second->texts = {L"second child"};
    return document;
}

/// What a tree holds: each document's id, texts and note, depth first.
std::vector<std::wstring> contentOf(const TestDoc& document)
{
    std::vector<std::wstring> content{std::to_wstring(document.getID()), document.note};
    content.insert(content.end(), document.texts.begin(), document.texts.end());
    for (unsigned short i = 0; i < document.getNChildren(); ++i) {
        const std::vector<std::wstring> child = contentOf(*document.child(i));
        content.push_back(L"{");
        content.insert(content.end(), child.begin(), child.end());
        content.push_back(L"}");
    }
    return content;
}

/// A compound file holding only a "Contents" stream with these bytes.
void writeContents(const wchar_t* path, const Bytes& contents, bool withStream = true)
{
    afx::ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage), S_OK);
    if (withStream) {
        afx::ComPtr<IStream> stream;
        ASSERT_EQ(storage->CreateStream(L"Contents", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
                  S_OK);
        ULONG written = 0;
        if (!contents.empty())
            ASSERT_EQ(stream->Write(contents.data(), static_cast<ULONG>(contents.size()), &written), S_OK);
    }
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
}

TEST(SaveFile, AnOutsideReaderSeesTheWholeTree)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"tree.kxd";
    std::unique_ptr<TestDoc> document = sampleTree();
    document->setLastModificationDate(0x01020304);
    document->setLastModificationTime(3600);
    ASSERT_TRUE(document->OnSaveDocument(path));

    const kxtest::CommandResult judged = kxtest::runShell(folder, R"(python3 - <<'EOF'
import olefile, struct
ole = olefile.OleFileIO('tree.kxd')
print(sorted('/'.join(e) for e in ole.listdir(streams=True, storages=False)))
c = ole.openstream('Contents').read()
version, date, time, nextStream, children = struct.unpack_from('<HiiIh', c)
ids = struct.unpack_from('<%dI' % children, c, 16)
print(hex(version), hex(date), time, nextStream, children, ids)
sub = ole.openstream('Subdocument 1/Contents').read()
print(struct.unpack_from('<HiiIhI', sub)[4:])
print(ole.getproperties('\x05SummaryInformation')[2].rstrip('\x00'))
print(ole.exists('Subdocument 1/\x05SummaryInformation'))
EOF
)");
    ASSERT_EQ(judged.exitCode, 0) << judged.output;
    EXPECT_EQ(judged.output, "['\\x05SummaryInformation', 'Contents', 'Contents SS 257l', 'Subdocument 1/Contents', "
                             "'Subdocument 1/Subdocument 1/Contents', 'Subdocument 2/Contents']\n"
                             "0x500 0x1020304 3600 1 2 (1, 2)\n"
                             "(1, 1)\n"
                             "Quarterly\n"
                             "False\n");
}

TEST(SaveFile, ReopensWhatItSavedAndLeavesNothingBehind)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"tree.kxd";
    std::unique_ptr<TestDoc> document = sampleTree();
    ASSERT_TRUE(document->OnSaveDocument(path));
    document->SetPathName(path, FALSE);
    EXPECT_FALSE(document->getModifiedFlag());

    // Saving under its own name again: the full save.
    document->child(0)->child(0)->texts.push_back(L"more");
    document->child(0)->child(0)->SetModifiedFlag(TRUE, 0, TRUE);
    ASSERT_TRUE(document->OnSaveDocument(path));
    EXPECT_FALSE(document->getModifiedFlag());
    EXPECT_NE(document->getIStorage(), nullptr);
    EXPECT_NE(document->child(0)->child(0)->getIStorage(), nullptr) << "grandchildren are attached again";
    EXPECT_EQ(folder.names(), std::vector<CString>{L"tree.kxd"});
    const std::vector<std::wstring> saved = contentOf(*document);
    const long date = document->getLastModificationDate();
    document.reset();

    std::unique_ptr<TestDoc> reopened(doctest::openDocument(path));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(contentOf(*reopened), saved);
    ASSERT_NE(reopened->getSummInfo(), nullptr) << "the summary is made when the host made none";
    EXPECT_EQ(reopened->getDocumentTitle(), L"Quarterly");
    EXPECT_EQ(reopened->getLastModificationDate(), date);
    // The children know their own next ids, so a new one never takes an old one's storage.
    EXPECT_EQ(reopened->getNextChildID(), 3u);
}

TEST(SaveFile, CopyKeepsTheDocumentWhereItWas)
{
    kxtest::TempFolder folder;
    std::unique_ptr<TestDoc> document = sampleTree();
    ASSERT_TRUE(document->OnSaveDocument(folder / L"own.kxd"));
    document->SetPathName(folder / L"own.kxd", FALSE);
    IStorage* own = document->getIStorage();
    IStorage* child = document->child(0)->getIStorage();
    document->SetModifiedFlag(TRUE, 0, TRUE);

    document->m_bRemember = FALSE;
    EXPECT_TRUE(document->onSaveDocument(folder / L"copy.kxd", 0, 0));
    EXPECT_EQ(document->getIStorage(), own);
    EXPECT_EQ(document->child(0)->getIStorage(), child);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(document->getRemember());
    std::unique_ptr<TestDoc> reopened(doctest::openDocument(folder / L"copy.kxd"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(contentOf(*reopened), contentOf(*document));
}

struct ContentsCase
{
    const char* name;
    const char* bytes; ///< Hexadecimal; null for no stream at all.
    bool opens;
    unsigned long nextStreamID;
    std::vector<std::wstring> texts;
};

TEST(SaveFile, HandWrittenContents)
{
    const ContentsCase cases[] = {
        // version, date, time, next stream id, no children, one text, no note, no client items
        {"written by hand",
         "0005 04030201 10000000 07000000 0000 01000000 FFFEFF02 6F006B00 0000 00000000",
         true,
         7,
         {L"ok"}},
        {"an empty stream", "", true, 1, {}},
        {"no stream", nullptr, true, 1, {}},
        {"an older version", "0004 04030201 10000000 07000000 0000 00000000 0000 00000000", false, 0, {}},
        {"cut short", "0005 04030201 1000", false, 0, {}},
        {"a child that is not there", "0005 04030201 10000000 07000000 0100 05000000", false, 0, {}},
    };
    for (const ContentsCase& example : cases) {
        SCOPED_TRACE(example.name);
        kxtest::TempFolder folder;
        const CString path = folder / L"given.kxd";
        writeContents(path, example.bytes ? kxtest::hex(example.bytes) : Bytes{}, example.bytes != nullptr);
        std::unique_ptr<TestDoc> document(doctest::openDocument(path));
        ASSERT_EQ(document != nullptr, example.opens);
        if (!document)
            continue;
        EXPECT_EQ(document->getNextStreamID(), example.nextStreamID);
        EXPECT_EQ(document->texts, example.texts);
        if (example.nextStreamID == 7)
            EXPECT_EQ(document->getLastModificationDate(), 0x01020304);
    }

    // A storage opened for reading cannot be given the stream it lacks, and still reads as an empty document.
    kxtest::TempFolder folder;
    const CString path = folder / L"read-only.kxd";
    writeContents(path, {}, false);
    afx::ComPtr<IStorage> readOnly;
    ASSERT_EQ(StgOpenStorage(path, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &readOnly), S_OK);
    TestDoc document;
    document.SetRootStorage(readOnly.Get());
    EXPECT_EQ(kxtest::thrownBy([&] { document.LoadFromStorage(); }), nullptr);
    EXPECT_TRUE(document.texts.empty());
    document.ReleaseRootStorage();
}

TEST(SaveFile, ForeignAndDamagedFilesFailCleanly)
{
    kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"notes.txt", std::string_view("plain text, not a document"));
    EXPECT_EQ(doctest::openDocument(folder / L"notes.txt"), nullptr);
    EXPECT_EQ(doctest::openDocument(folder / L"missing.kxd"), nullptr);

    // Every damage of a valid "Contents" either opens or fails; none crashes, leaks storage or hangs.
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    document->texts = {L"one", L"two"};
    ASSERT_TRUE(document->OnSaveDocument(folder / L"valid.kxd"));
    document.reset();
    afx::ComPtr<IStorage> storage;
    ASSERT_EQ(StgOpenStorage(folder / L"valid.kxd", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage),
              S_OK);
    afx::ComPtr<IStream> stream;
    ASSERT_EQ(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
    Bytes valid(512);
    ULONG got = 0;
    ASSERT_EQ(stream->Read(valid.data(), static_cast<ULONG>(valid.size()), &got), S_OK);
    valid.resize(got);
    stream.Reset();
    storage.Reset();
    int opened = 0;
    kxtest::forEachDamage(valid, [&](const Bytes& damaged) {
        writeContents(folder / L"damaged.kxd", damaged);
        std::unique_ptr<TestDoc> reopened(doctest::openDocument(folder / L"damaged.kxd"));
        opened += reopened != nullptr;
    });
    EXPECT_GT(opened, 0);
}

struct PromptCase
{
    SCODE status;
    short saving;
    UINT prompt;
};

TEST(SaveFile, StorageFailuresGetTheirPrompt)
{
    const PromptCase cases[] = {
        {STG_E_FILENOTFOUND, FALSE, AFX_IDP_FAILED_INVALID_PATH},
        {STG_E_PATHNOTFOUND, TRUE, AFX_IDP_FAILED_INVALID_PATH},
        {STG_E_SHAREVIOLATION, FALSE, AFX_IDP_FAILED_ACCESS_READ},
        {STG_E_SHAREVIOLATION, TRUE, AFX_IDP_FAILED_ACCESS_WRITE},
        {STG_E_LOCKVIOLATION, TRUE, AFX_IDP_FAILED_ACCESS_WRITE},
        {STG_E_MEDIUMFULL, TRUE, AFX_IDP_FAILED_DISK_FULL},
        {STG_E_READFAULT, FALSE, AFX_IDP_FAILED_IO_ERROR_READ},
        {STG_E_WRITEFAULT, TRUE, AFX_IDP_FAILED_IO_ERROR_WRITE},
    };
    for (const PromptCase& example : cases) {
        COleException exception(example.status);
        CString expected;
        AfxFormatString1(expected, example.prompt, L"C:\\a.kxd");
        EXPECT_FALSE(expected.IsEmpty());
        EXPECT_EQ(GetOleExceptionMessage(&exception, L"C:\\a.kxd", example.saving), expected) << example.status;
    }
    COleException general(E_FAIL);
    const CString message = GetOleExceptionMessage(&general, L"C:\\a.kxd", TRUE);
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_EQ(message.Find(L"C:\\a.kxd"), -1) << "the system's own text for the failure";
}

} // namespace

namespace {

TEST(SaveFile, MemoryRunningOutWhileOpeningFailsCleanly)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"tree.kxd";
    sampleTree()->OnSaveDocument(path);
    const std::vector<std::wstring> expected = [&] {
        std::unique_ptr<TestDoc> whole(doctest::openDocument(path));
        return whole ? contentOf(*whole) : std::vector<std::wstring>{};
    }();
    ASSERT_FALSE(expected.empty());
    std::unique_ptr<TestDoc> opened;
    kxtest::forEachFailingAllocation(
        [&] {
            opened.reset();
            opened.reset(doctest::openDocument(path));
        },
        [&](bool failed) {
            if (!failed)
                ASSERT_NE(opened, nullptr);
            if (opened)
                EXPECT_EQ(contentOf(*opened), expected) << "a document that opens is whole";
            opened.reset();
        });
}

} // namespace
