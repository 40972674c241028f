// A save that fails keeps the old file and the document as it was, and can be tried again; a save that is killed
// leaves the old document or the new one, whole.
#include "doc_fixture.h"
#include "file_refusals.h"

#include <kxframe/scoped.h>
#include <kxlib/kxfile.h>

#include "support/child.h"
#include "support/faults.h"
#include "support/files.h"

#include <functional>
#include <memory>
#include <random>

using namespace KXLib300;
using doctest::TestDoc;

namespace {

using doctest::refuseCopy;
using doctest::refusedPath;
using doctest::refuseMove;
using doctest::refuseOpen;

/// Arms a failure for one save and takes it away again.
struct FailureCase
{
    const char* name;
    // Returns a guard that holds no object, only a deleter. A shared_ptr built from nullptr and a
    // deleter still calls it at the end, so dropping the guard takes the failure away.
    std::function<std::shared_ptr<void>(TestDoc& document, const CString& path)> arm;
};

std::vector<IStorage*> storagesOf(const TestDoc& document)
{
    // The document comes first, then each child with its whole subtree, so two lists of an
    // unchanged tree compare element by element. The pointers carry no reference and are meant for
    // comparing only.
    std::vector<IStorage*> storages{document.getIStorage()};
    for (unsigned short i = 0; i < document.getNChildren(); ++i)
        for (IStorage* storage : storagesOf(*document.child(i)))
            storages.push_back(storage);
    return storages;
}

TEST(SaveFailure, OldFileSurvivesAndTheDocumentCanSaveAgain)
{
    const FailureCase cases[] = {
        {"the second child fails",
         [](TestDoc& document, const CString&) {
             // The deleter refers to the document by reference, so the guard must be dropped while
             // the document lives.
             document.child(1)->failSaveWith = CFileException::diskFull;
             return std::shared_ptr<void>(nullptr, [&document](void*) { document.child(1)->failSaveWith = 0; });
         }},
        {"the disk is full",
         [](TestDoc& document, const CString&) {
             document.failSaveWith = CFileException::diskFull;
             return std::shared_ptr<void>(nullptr, [&document](void*) { document.failSaveWith = 0; });
         }},
        {"the file can be neither replaced nor written",
         [](TestDoc&, const CString& path) {
             refusedPath = path;
             auto move = std::make_shared<kxtest::ImportPatch>(kxtest::kLibrary, "MoveFileExW", refuseMove);
             auto copy = std::make_shared<kxtest::ImportPatch>(kxtest::kLibrary, "CopyFileW", refuseCopy);
             auto open = std::make_shared<kxtest::ImportPatch>(kxtest::kFramework, "CreateFileW", refuseOpen);
             // The deleter owns the three patches and so keeps them in place until the guard goes.
             // It then empties refusedPath, and the patches are removed along with it.
             return std::shared_ptr<void>(nullptr, [move, copy, open](void*) { refusedPath.Empty(); });
         }},
    };
    for (const FailureCase& example : cases) {
        SCOPED_TRACE(example.name);
        kxtest::TempFolder folder;
        const CString path = folder / L"report.kxd";
        std::unique_ptr<TestDoc> document(doctest::newDocument());
        document->texts = {L"old"};
        document->addChild()->texts = {L"old first"};
        document->addChild()->texts = {L"old second"};
        // A grandchild makes the tree three levels deep. It is never changed, so the retry must
        // carry its old text into the new file.
        document->child(0)->addChild()->texts = {L"old grandchild"};
        ASSERT_TRUE(document->OnSaveDocument(path));
        document->SetPathName(path, FALSE);
        const kxtest::Bytes oldBytes = kxtest::readFile(path);

        document->texts = {L"new"};
        document->child(0)->texts = {L"new first"};
        document->child(0)->SetModifiedFlag(TRUE, 0, TRUE);
        const std::vector<IStorage*> before = storagesOf(*document);
        {
            // The guard ends with this block, so the failure is gone before the checks and the
            // retry.
            const std::shared_ptr<void> armed = example.arm(*document, path);
            EXPECT_FALSE(document->OnSaveDocument(path));
        }
        EXPECT_EQ(kxtest::readFile(path), oldBytes);
        EXPECT_TRUE(document->IsModified()) << "a silent failure keeps the changes to save";
        EXPECT_TRUE(document->child(0)->IsModified());
        EXPECT_EQ(document->GetPathName(), path);
        for (IStorage* storage : storagesOf(*document))
            EXPECT_NE(storage, nullptr) << "every document of the tree stays attached";
        // The choice goes by the case's name: only "the second child fails" contains "child" and
        // must keep the very same storages. The other cases may attach new ones, as long as none
        // is null. Renaming a case can change what is checked.
        if (std::string_view(example.name).find("child") != std::string_view::npos)
            EXPECT_EQ(storagesOf(*document), before) << "the tree keeps the storages it had";
        EXPECT_TRUE(document->getSameAsLoad());
        EXPECT_TRUE(document->getRemember());

        ASSERT_TRUE(document->OnSaveDocument(path)) << "a retry works";
        // The document lets go of the file before a second one opens it, so the texts below come
        // from disk.
        document.reset();
        std::unique_ptr<TestDoc> reopened(doctest::openDocument(path));
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->texts, std::vector<std::wstring>{L"new"});
        EXPECT_EQ(reopened->child(0)->texts, std::vector<std::wstring>{L"new first"});
        EXPECT_EQ(reopened->child(0)->child(0)->texts, std::vector<std::wstring>{L"old grandchild"});
    }
}

TEST(SaveFailure, AFileHeldOpenElsewhereIsWrittenInPlace)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"report.kxd";
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    document->texts = {L"old"};
    ASSERT_TRUE(document->OnSaveDocument(path));
    document->SetPathName(path, FALSE);
    // The attribute is set on the existing file to show that writing in place keeps it.
    ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_HIDDEN));
    {
        // Without sharing deletion the old file cannot be replaced, only written.
        const afx::UniqueHandle held(
            CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        document->texts = {L"new"};
        EXPECT_TRUE(document->OnSaveDocument(path));
    }
    EXPECT_NE(GetFileAttributesW(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(folder.names(), std::vector<CString>{L"report.kxd"}) << "the temporary file went";
    document.reset();
    std::unique_ptr<TestDoc> reopened(doctest::openDocument(path));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->texts, std::vector<std::wstring>{L"new"});
}

TEST(SaveFailure, ReadOnlyDocumentsAreNotWritten)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"report.kxd";
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    ASSERT_TRUE(document->OnSaveDocument(path));
    document->SetPathName(path, FALSE);
    const kxtest::Bytes oldBytes = kxtest::readFile(path);
    document->texts = {L"changed"};
    // Set only after the first save, so there is a file whose bytes must stay the same. The folder
    // listing below shows that the refused save leaves no temporary file either.
    document->setAccessMode(KXOpenDocReadOnlyShared);
    EXPECT_FALSE(document->OnSaveDocument(path));
    EXPECT_EQ(kxtest::readFile(path), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<CString>{L"report.kxd"});
}

// The path reaches the child through the environment, which CreateProcessW passes on because its
// environment argument is null.
constexpr wchar_t kKillTarget[] = L"KXDOC_KILL_TARGET";
/// Names the event that the child sets once its first save is whole.
constexpr wchar_t kSavedEvent[] = L"KXDOC_SAVED_EVENT";
constexpr wchar_t kSaverChild[] = L"save-until-killed";
constexpr int kPadding = 300;

std::vector<std::wstring> generation(int number)
{
    // The number stands in the first of the 300 strings and the others are fixed, so a reader can
    // rebuild the whole expected list from that one string. A document mixed from two saves would
    // not match it.
    std::vector<std::wstring> texts(kPadding, std::wstring(40, L'p'));
    texts.front() = std::to_wstring(number);
    return texts;
}

/// The child that KilledSavesLeaveAWholeDocument starts and kills: it saves new generations of the document named
/// by the environment until it is killed.
int saveUntilKilled()
{
    wchar_t target[MAX_PATH] = {};
    if (GetEnvironmentVariableW(kKillTarget, target, MAX_PATH) == 0)
        return 2;
    kxtest::host();
    std::unique_ptr<TestDoc> document(doctest::openDocument(target));
    if (!document)
        return 3;
    for (int number = 1;; ++number) {
        // Parent and child documents get the same number, so a file that joins parts of two saves
        // is noticed.
        document->texts = generation(number);
        document->child(0)->texts = generation(number);
        document->SetModifiedFlag(TRUE, 0, TRUE);
        document->OnSaveDocument(target);
        // The event is set after the first save only; from then on the loop runs until the process
        // is killed.
        if (number == 1) {
            wchar_t name[MAX_PATH] = {};
            if (GetEnvironmentVariableW(kSavedEvent, name, MAX_PATH) != 0)
                if (const afx::UniqueHandle saved(OpenEventW(EVENT_MODIFY_STATE, FALSE, name)); saved)
                    SetEvent(saved.get());
        }
    }
}

// Registered during static initialisation, so the name is known before any test starts a child
// under it.
const kxtest::ChildRegistration saver(kSaverChild, saveUntilKilled);

TEST(SaveFailure, KilledSavesLeaveAWholeDocument)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"report.kxd";
    {
        // This document is closed at the end of the block, because the started processes open and
        // replace the same file.
        std::unique_ptr<TestDoc> document(doctest::newDocument());
        document->texts = generation(0);
        document->addChild()->texts = generation(0);
        ASSERT_TRUE(document->OnSaveDocument(path));
    }
    ASSERT_TRUE(SetEnvironmentVariableW(kKillTarget, path));
    CString eventName;
    // The process ID keeps test runs at the same time from signalling each other's event.
    eventName.Format(L"kxdoc-saved-%lu", GetCurrentProcessId());
    // The event resets itself and starts unsignalled: each successful wait uses up the signal, so
    // the next round waits for its own child's first save.
    const afx::UniqueHandle saved(CreateEventW(nullptr, FALSE, FALSE, eventName));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(SetEnvironmentVariableW(kSavedEvent, eventName));
    // A fixed seed gives the same sequence of delays, from 0 to 399 milliseconds, in each run.
    std::mt19937 random(7);
    int newer = 0;
    for (int kill = 0; kill < 16; ++kill) {
        CString commandLine = kxtest::childCommandLine(kSaverChild);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, so it gets a writable buffer and not a
        // constant string.
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        commandLine.ReleaseBuffer();
        const afx::UniqueHandle thread(process.hThread);
        const afx::UniqueHandle child(process.hProcess);
        // Once a first save is whole, the kill falls at a different point of a later save each time.
        const HANDLE waits[] = {saved.get(), child.get()};
        // The event stands first in the array, so WAIT_OBJECT_0 means a finished save. A child
        // that ends early gives the next value, and one that hangs gives a timeout after two
        // minutes.
        EXPECT_EQ(WaitForMultipleObjects(2, waits, FALSE, 120'000), WAIT_OBJECT_0) << "the child saved once";
        Sleep(random() % 400);
        TerminateProcess(child.get(), 1);
        // TerminateProcess returns before the process is gone. Its files are closed for certain
        // only after this wait, and the reopening below depends on that.
        WaitForSingleObject(child.get(), INFINITE);

        std::unique_ptr<TestDoc> reopened(doctest::openDocument(path));
        ASSERT_NE(reopened, nullptr) << "after kill " << kill;
        ASSERT_EQ(reopened->texts.size(), static_cast<size_t>(kPadding));
        // Each child counts from 1 again, so the number need not grow from one kill to the next;
        // it only says which generation the file must match.
        const int number = std::stoi(reopened->texts.front());
        EXPECT_EQ(reopened->texts, generation(number));
        ASSERT_EQ(reopened->getNChildren(), 1);
        EXPECT_EQ(reopened->child(0)->texts, generation(number)) << "the child belongs to the same save";
        // Adds one for each kill after which the file holds a child's save; generation 0 is the
        // one written by the test itself.
        newer += number > 0;
    }
    // The variables belong to the whole test process, so they are removed for the tests that
    // follow.
    SetEnvironmentVariableW(kKillTarget, nullptr);
    SetEnvironmentVariableW(kSavedEvent, nullptr);
    EXPECT_GT(newer, 0) << "the killed process saved at least once";
}

} // namespace

namespace {

TEST(SaveFailure, MemoryRunningOutAnywhereLeavesAWholeFile)
{
    kxtest::TempFolder folder;
    const CString path = folder / L"report.kxd";
    std::unique_ptr<TestDoc> document(doctest::newDocument());
    document->texts = {L"old"};
    document->addChild()->texts = {L"old child"};
    ASSERT_TRUE(document->OnSaveDocument(path));
    document->SetPathName(path, FALSE);
    int saves = 0;
    kxtest::forEachFailingAllocation(
        [&] {
            // Each attempt writes a different text, "new 1", then "new 2", so that there is always
            // something new to save.
            document->texts = {L"new " + std::to_wstring(++saves)};
            document->SetModifiedFlag(TRUE, 0, TRUE);
            // The result is ignored on purpose: the save may fail or get through, and the checks
            // below must hold either way.
            document->OnSaveDocument(path);
        },
        [&](bool) {
            EXPECT_NE(document->getIStorage(), nullptr);
            EXPECT_NE(document->child(0)->getIStorage(), nullptr);
            EXPECT_TRUE(document->getSameAsLoad() && document->getRemember());
            // The file on disk is read by a document of its own, through a copy the first one does not hold.
            const CString copy = folder / L"copy.kxd";
            // The path is asked of the document, so the check follows it should a save have moved
            // it to another file. FALSE lets each round overwrite the last copy.
            ASSERT_TRUE(CopyFileW(document->GetPathName(), copy, FALSE));
            std::unique_ptr<TestDoc> reopened(doctest::openDocument(copy));
            ASSERT_NE(reopened, nullptr);
            // The root's text may be the old one or any of the new ones, so only its number of
            // strings is checked. The child never changes and is compared exactly.
            ASSERT_EQ(reopened->texts.size(), 1u);
            EXPECT_EQ(reopened->child(0)->texts, std::vector<std::wstring>{L"old child"});
        });
    // Guards against an empty pass: the checks say little unless the save was tried at more than
    // ten points.
    EXPECT_GT(saves, 10);
}

} // namespace
