// Saves that must fail loudly, the record form of the header, embedding in a container's storage, and the interactive
// side of a save that cannot replace its file.
#include "doc_fixture.h"
#include "file_refusals.h"

#include <kxlib/diaglog.h>
#include <kxlib/ids/document.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxrecarc.h>

#include <kxframe/doc_template.h>
#include <kxframe/frame.h>
#include <kxframe/view.h>

#include "support/faults.h"
#include "support/files.h"
#include "support/registry.h"
#include "support/ui.h"

#include <memory>
#include <sstream>
#include <utility>

using namespace KXLib300;
using doctest::TestDoc;

namespace {

// Tests documents at the limits of saving: failures without an error, missing storages, header
// records of other schemas, storages owned by a container, and the file names proposed to the
// user. Storages and records are built in memory, and what was written is checked by loading it
// into a separate document. Some tests change state shared by the whole process, namely the host's
// silent flag, its document manager and refusedPath, and put it back before they end. Documents
// that wrote a storage or file are let go before another one reads it.
afx::ComPtr<IStorage> memoryStorage()
{
    afx::ComPtr<ILockBytes> bytes;
    // TRUE ties the memory to the ILockBytes, which frees it on its last release. The storage
    // holds its own reference to the bytes, so the local pointer may go when this function
    // returns.
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    afx::ComPtr<IStorage> storage;
    EXPECT_EQ(
        StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
        S_OK);
    return storage;
}

TEST(SaveEdges, AFailureThatLeftNoErrorStillFails)
{
    kxtest::TempFolder folder;
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    ASSERT_TRUE(document->OnSaveDocument(folder / L"a.kxd"));
    document->SetPathName(folder / L"a.kxd", FALSE);
    const kxtest::Bytes before = kxtest::readFile(folder / L"a.kxd");
    document->failSerializeWith = KXRBadFormat;
    // Marked as modified before both attempts, so the later check shows that neither failed save
    // cleared the flag.
    document->SetModifiedFlag(TRUE, 0, TRUE);
    EXPECT_FALSE(document->OnSaveDocument(folder / L"a.kxd"));
    // A second path covers saving to a file that does not exist yet, besides overwriting the
    // document's own.
    EXPECT_FALSE(document->OnSaveDocument(folder / L"b.kxd"));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(kxtest::readFile(folder / L"a.kxd"), before);
}

TEST(SaveEdges, NoStorageIsReportedNotUsed)
{
    TestDoc document;
    EXPECT_NE(kxtest::thrownBy([&] { document.saveToStorage(0, 0); }), nullptr);
    EXPECT_NE(kxtest::thrownBy([&] { document.LoadFromStorage(); }), nullptr);
    // The value 1 is a marker that is never dereferenced: it only shows that queryStorage
    // overwrites the caller's pointer with null when there is no storage.
    IStorage* storage = reinterpret_cast<IStorage*>(1);
    EXPECT_EQ(document.queryStorage(&storage), KXRNoError);
    EXPECT_EQ(storage, nullptr);
    EXPECT_EQ(document.queryStorage(nullptr), KXRProgrammingError);
}

/// Writes the header record as an older writer did, without the thumbnail flag, or with a newer schema.
kxtest::Bytes headerRecord(unsigned short schema, bool withThumbnail)
{
    kxtest::Bytes bytes;
    KXMemFile* file = new KXMemFile;
    {
        KXRecordArchive archive(file, 0x700, 0);
        EXPECT_EQ(archive.startRecord(KXDocumentRecord, schema, kTwoByteLength), KXRNoError);
        // The order and width of these values are the record's format. The test reads 1234 back as
        // the last modification date and 9 as the next stream ID.
        archive.store(static_cast<long>(1234));
        archive.store(static_cast<long>(56));
        archive.store(static_cast<unsigned long>(9));
        archive.store(static_cast<short>(0));
        // The thumbnail flag and the value after it stand at the end, so a record without them
        // simply stops earlier.
        if (withThumbnail) {
            archive.store(static_cast<short>(TRUE));
            archive.store(static_cast<short>(0));
        }
        EXPECT_EQ(archive.endRecord(), KXRNoError);
        EXPECT_EQ(archive.flushBuffer(), KXRNoError);
        // The length is taken after endRecord and flushBuffer, so that it covers everything stored
        // through the archive.
        const unsigned long length = file->getLength();
        bytes.resize(length);
        unsigned long got = 0;
        // Writing left the position at the end, so the file is rewound before it is read.
        file->seekToBegin();
        file->read(bytes.data(), length, got);
    }
    return bytes;
}

KXReturn loadHeader(TestDoc& document, const kxtest::Bytes& bytes, unsigned long& count)
{
    auto* file = new KXMemFile;
    file->write(bytes.data(), static_cast<unsigned long>(bytes.size()));
    file->seekToBegin();
    KXRecordArchive archive(file, 0x700, 0);
    return document.load(archive, count);
}

TEST(SaveEdges, TheRecordFormReadsOlderWritersAndRefusesNewerOnes)
{
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    // Set to TRUE beforehand, because only then does it show that a record without the flag leaves
    // the setting alone. Further down it is set to FALSE for the opposite reason, to see the
    // record's flag arrive.
    document->setSaveThumbnail(TRUE);
    unsigned long count = 0;
    ASSERT_EQ(loadHeader(*document, headerRecord(0x700, false), count), KXRNoError);
    EXPECT_EQ(document->getLastModificationDate(), 1234);
    EXPECT_EQ(document->getNextStreamID(), 9u);
    EXPECT_TRUE(document->getSaveThumbnail()) << "an older record leaves the flag alone";
    EXPECT_GT(count, 0u);

    document->setSaveThumbnail(FALSE);
    // This record has the lower schema but carries the flag, while the 0x700 record above lacked
    // it; the flag is taken whenever the record holds it.
    ASSERT_EQ(loadHeader(*document, headerRecord(0x600, true), count), KXRNoError);
    EXPECT_TRUE(document->getSaveThumbnail());
    // One above 0x700 is enough to be refused, although the record's content is otherwise the
    // same.
    EXPECT_EQ(loadHeader(*document, headerRecord(0x701, true), count), KXRBadFormat);
}

// The record form leaves the children to the host, which loads them after the header: one diagnostic event spans
// that loading and gives its time.
TEST(SaveEdges, LoadingTheChildrenIsOneTimedDiagnosticEvent)
{
    const kxtest::IsolatedRegistry registry;
    const kxtest::TempFolder folder;
    afx::ComPtr<IStorage> storage = memoryStorage();
    unsigned long childID = 0;
    {
        // The writer lives in a scope of its own, so it is gone before the reader takes the
        // storage. The child's ID is copied out because the child goes with it.
        std::unique_ptr<TestDoc> writer(doctest::newDocument());
        TestDoc* child = writer->addChild();
        child->texts = {L"kept apart"};
        childID = child->getID();
        ASSERT_EQ(writer->save(storage.Get(), FALSE), KXRNoError);
    }
    InitDiagnosticLogging(const_cast<wchar_t*>(L"MyHost"));
    EnableDiagnosticLogging(folder.path(), TRUE);

    TestDoc reader;
    reader.SetRootStorage(storage.Get());
    // This does the host's part: an empty child is made under the saved ID, and loadChildren then
    // fills it from the storage.
    ASSERT_NE(reader.createEmptyChild(childID), nullptr);
    EXPECT_EQ(reader.loadChildren(0), KXRNoError);
    EXPECT_EQ(reader.child(0)->texts, std::vector<std::wstring>{L"kept apart"});
    reader.handsOffStorage();
    ExitDiagnosticLogging();

    std::vector<std::string> entries;
    std::istringstream rows(kxtest::readText(folder / L"Diagnostics.log"));
    // The text searched for is 29 characters long with both commas, so only what follows it is
    // kept. Rows of other events are dropped.
    for (std::string row; std::getline(rows, row);)
        if (const size_t event = row.find(",Loading subreport documents,"); event != std::string::npos)
            entries.push_back(row.substr(event + 29));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Number of subreports,\"1\"");
    // The time differs from run to run, so only the start of the entry is compared; rfind with
    // position 0 matches nowhere else.
    EXPECT_EQ(entries[1].rfind("Elapsed Time,", 0), 0u) << entries[1];
}

/// What a storage holds, read by a document of its own; the documents that wrote it must have let go of it.
void expectEmbeddedContent(IStorage* storage)
{
    TestDoc reader;
    reader.SetRootStorage(storage);
    EXPECT_EQ(kxtest::thrownBy([&] { reader.LoadFromStorage(); }), nullptr);
    EXPECT_EQ(reader.texts, std::vector<std::wstring>{L"embedded"});
    // An assertion, because the next line reaches into the first child.
    ASSERT_EQ(reader.getNChildren(), 1);
    EXPECT_EQ(reader.child(0)->texts, std::vector<std::wstring>{L"its child"});
    reader.handsOffStorage();
}

TEST(SaveEdges, AContainerKeepsTheDocumentInItsStorage)
{
    afx::ComPtr<IStorage> container = memoryStorage();
    // Held by a pointer so that the document can be destroyed before its storage is read; the
    // reference must not be used after the reset below.
    auto owned = std::make_unique<TestDoc>();
    TestDoc& document = *owned;
    ASSERT_EQ(document.createEmpty(container.Get()), KXRNoError);
    EXPECT_EQ(document.getIStorage(), container.Get());
    EXPECT_TRUE(document.m_bEmbedded);
    // A document just created in a container's storage counts as modified from the start, and
    // stays so after a copy is saved elsewhere. Only saveAs clears the flag.
    EXPECT_TRUE(document.IsModified());
    document.texts = {L"embedded"};
    document.addChild()->texts = {L"its child"};

    // A copy into another storage leaves the document where it was.
    afx::ComPtr<IStorage> copy = memoryStorage();
    ASSERT_EQ(document.save(copy.Get(), FALSE), KXRNoError);
    EXPECT_EQ(document.getIStorage(), container.Get());
    EXPECT_TRUE(document.IsModified());
    expectEmbeddedContent(copy.Get());

    // Saving as another storage moves the document into it.
    afx::ComPtr<IStorage> moved = memoryStorage();
    ASSERT_EQ(document.saveAs(moved.Get()), KXRNoError);
    EXPECT_EQ(document.getIStorage(), moved.Get());
    EXPECT_FALSE(document.IsModified());

    owned.reset();
    expectEmbeddedContent(moved.Get());
}

using doctest::refuseCopy;
using doctest::refusedPath;
using doctest::refuseMove;
using doctest::refuseOpen;

TEST(SaveEdges, InteractivelyTheDocumentMovesToTheTemporaryFile)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"report.kxd";
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    document->texts = {L"old"};
    ASSERT_TRUE(document->OnSaveDocument(path));
    document->SetPathName(path, FALSE);
    const kxtest::Bytes oldBytes = kxtest::readFile(path);
    document->texts = {L"new"};
    document->SetModifiedFlag(TRUE, 0, TRUE);

    // Only when the host is not silent does the failed save show a message, which the ModalAnswers
    // below dismisses with OK.
    kxtest::host().SetSilent(FALSE);
    {
        refusedPath = path;
        // Moving, copying and opening are refused together, because a save that cannot replace the
        // file may still write into it. The patches end with this scope, so the checks below use
        // the real functions.
        const kxtest::ImportPatch move(kxtest::kLibrary, "MoveFileExW", refuseMove);
        const kxtest::ImportPatch copy(kxtest::kLibrary, "CopyFileW", refuseCopy);
        const kxtest::ImportPatch open(kxtest::kFramework, "CreateFileW", refuseOpen);
        const kxtest::ModalAnswers answers({kxtest::press(IDOK)});
        EXPECT_FALSE(document->OnSaveDocument(path));
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_NE(answers.seen()[0].text.Find(path), -1);
        refusedPath.Empty();
    }
    kxtest::host().SetSilent(TRUE);

    EXPECT_EQ(kxtest::readFile(path), oldBytes);
    const CString temporary = document->GetPathName();
    EXPECT_NE(temporary, path);
    EXPECT_EQ(temporary.Left(folder.path().GetLength()), folder.path()) << "the temporary file lies beside the old one";
    // The changes are whole in the temporary file, which is now the document's own, so nothing is
    // left to save. In a silent failure the path stays and the document remains modified.
    EXPECT_FALSE(document->IsModified());
    EXPECT_NE(document->getIStorage(), nullptr);
    // The document is closed before its file is opened a second time.
    document.reset();
    std::unique_ptr<TestDoc> reopened(doctest::openDocument(temporary));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->texts, std::vector<std::wstring>{L"new"});
}

/// A template that gives its documents' files the extension ".ext" and makes no documents itself.
class ExtensionTemplate : public CMultiDocTemplate
{
public:
    ExtensionTemplate()
        : CMultiDocTemplate(0x7F01, RUNTIME_CLASS(KXDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView))
    {
        // The strings are separated by line feeds. The leading one leaves the first string empty,
        // which makes ".ext" the fifth, where the template looks for the extension.
        m_strDocStrings = L"\nReport\nReport\nReports (*.ext)\n.ext\nKx.Report\nKx Report";
    }
};

TEST(SaveEdges, ProposedNamesLeaveOutWhatAFileNameCannotHold)
{
    TestDoc document;
    document.SetTitle(L"Sales: north/south");
    // The name ends at the first character that a file name cannot hold, here the colon. No
    // template is attached yet, so no extension follows.
    EXPECT_EQ(document.getSaveAsFileName(TRUE), L"Sales");
    EXPECT_EQ(document.getSaveAsFileName(FALSE), L"");

    // The template's extension follows, unless the name ends with it already, in any case.
    ExtensionTemplate docTemplate;
    docTemplate.AddDocument(&document);
    // "a:b" is cut to "a" before the extension is added. "plan.ext2" contains ".ext" but does not
    // end with it, so it gets the extension as well.
    for (const auto& [title, proposed] :
         {std::pair{L"a:b", L"a.ext"}, {L"Summary.EXT", L"Summary.EXT"}, {L"plan.ext2", L"plan.ext2.ext"}}) {
        document.SetTitle(title);
        EXPECT_EQ(document.getSaveAsFileName(TRUE), proposed) << title;
    }
    document.SetPathName(L"C:\\reports\\q1.kxd", FALSE);
    // A document with a path proposes it whole, and its ".kxd" is not followed by the template's
    // extension.
    EXPECT_EQ(document.getSaveAsFileName(TRUE), L"C:\\reports\\q1.kxd");
    // The template is declared after the document and so is destroyed first; the two must be
    // parted before that.
    docTemplate.RemoveDocument(&document);
}

/// A document manager that shows no dialog: it keeps what it was asked and gives `answer`, cancelling when empty.
class AnsweringManager : public CDocManager
{
public:
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* docTemplate) override
    {
        // The parameter works both ways: it arrives holding the proposal, which is kept here, and
        // leaves holding the answer. On cancelling it is left untouched.
        proposed = fileName;
        title = titleId;
        promptFlags = flags;
        opening = open;
        usedTemplate = docTemplate;
        if (answer.IsEmpty())
            return FALSE;
        fileName = answer;
        return TRUE;
    }

    CString proposed;
    CString answer;
    UINT title = 0;
    DWORD promptFlags = 0;
    // Starts as TRUE so that the later FALSE can only have come from a prompt.
    BOOL opening = TRUE;
    CDocTemplate* usedTemplate = nullptr;
};

/// Puts `manager` in the application's place for the test.
struct ManagerInPlace
{
    // The application borrows the manager without owning it. The guard has to be declared after
    // the manager, so that the old pointer is back before the manager is destroyed.
    explicit ManagerInPlace(CDocManager& manager) : previous(std::exchange(kxtest::host().m_pDocManager, &manager)) {}
    ~ManagerInPlace() { kxtest::host().m_pDocManager = previous; }
    CDocManager* previous;
};

TEST(SaveEdges, TheFilePromptStartsFromAShortName)
{
    AnsweringManager manager;
    const ManagerInPlace inPlace(manager);
    TestDoc document;
    ExtensionTemplate docTemplate;
    docTemplate.AddDocument(&document);
    EXPECT_EQ(document.getFileName(L"given.kxd", 4000), L"given.kxd");
    EXPECT_EQ(manager.title, 0u) << "a given name needs no prompt";

    document.SetTitle(L"Quarterlies");
    manager.answer = L"C:\\reports\\chosen.ext";
    EXPECT_EQ(document.getFileName(nullptr, 4000), L"C:\\reports\\chosen.ext");
    // The proposal keeps the first eight characters of the title: "Quarterlies" becomes
    // "Quarterl", and the template's extension follows.
    EXPECT_EQ(manager.proposed, L"Quarterl.ext");
    EXPECT_EQ(manager.title, 4000u);
    EXPECT_EQ(manager.promptFlags, 0x804u);
    EXPECT_FALSE(manager.opening);
    EXPECT_EQ(manager.usedTemplate, &docTemplate);

    manager.answer.Empty();
    // The short name also stops at a space, a period or a "#", so "Q1 2024" gives "Q1", and "#7"
    // leaves nothing but the extension.
    for (const auto& [title, proposed] : {std::pair{L"Q1 2024", L"Q1.ext"}, {L"v2.1", L"v2.ext"}, {L"#7", L".ext"}}) {
        document.SetTitle(title);
        EXPECT_EQ(document.getFileName(L"", 4000), L"") << "cancelled";
        EXPECT_EQ(manager.proposed, proposed) << title;
    }
    document.SetPathName(L"C:\\reports\\q1.kxd", FALSE);
    document.getFileName(nullptr, 4000);
    EXPECT_EQ(manager.proposed, L"C:\\reports\\q1.kxd");
    {
        // The child has to go before its parent, hence the scope. The last proposal was a full
        // path, so the empty one shows that the child's prompt did run.
        TestDoc child(&document, 0);
        child.getFileName(nullptr, 4000);
        EXPECT_EQ(manager.proposed, L"") << "a child starts from nothing";
    }
    docTemplate.RemoveDocument(&document);
}

} // namespace
