// Every operation of the file layer that returns a status or a truth value keeps running out of memory inside: no
// exception leaves it, whichever allocation fails.
#include <kxlib/kxfile.h>
#include <kxlib/kxstorage.h>
#include <kxlib/kxwebfolder.h>

#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"

#include <functional>

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

/// Runs `operation` with each of its allocations failing in turn and fails the test when an exception leaves it.
void expectNoEscape(const char* name, const std::function<void()>& operation)
{
    bool escaped = false;
    kxtest::forEachFailingAllocation(
        [&] {
            try {
                operation();
            } catch (CException* thrown) {
                thrown->Delete();
                escaped = true;
            }
        },
        [](bool) {});
    EXPECT_FALSE(escaped) << name;
}

TEST(FileMemoryFailure, NoExceptionLeavesTheWholeFileOperations)
{
    kxtest::host();
    TempFolder folder;
    // Paths are made here: inside the operations the test's own allocations fail too.
    const CString source = folder / L"source.bin";
    const CString copy = folder / L"copy.bin";
    const CString down = folder / L"down.bin";
    kxtest::writeFile(source, "content");

    expectNoEscape("open", [&] {
        KXFile file;
        file.open(source, CFile::modeRead | CFile::shareDenyNone);
    });
    expectNoEscape("makeTempFile", [&] {
        KXFile file;
        if (file.makeTempFile(folder.path(), CFile::modeReadWrite | CFile::shareExclusive, L"abc") == KXRNoError) {
            const KXString name = file.getFileName();
            file.close();
            DeleteFileW(name);
        }
    });
    expectNoEscape("MakeTempFileName", [&] {
        const KXString name = KXFile::MakeTempFileName(L".kxd");
        if (!name.IsEmpty())
            DeleteFileW(name);
    });
    expectNoEscape("CopyFileW", [&] { KXFile::CopyFileW(source, copy); });
    expectNoEscape("BackupFile and RestoreFile", [&] {
        KXString backup;
        if (KXFile::BackupFile(source, backup))
            KXFile::RestoreFile(backup, source);
    });
    expectNoEscape("GetTimes", [&] {
        COleDateTime created, accessed, written;
        KXFile::GetTimes(source, created, accessed, written);
    });
    expectNoEscape("GetAbsolutePathFromRelativePath", [&] {
        KXString absolute;
        KXFile::GetAbsolutePathFromRelativePath(folder.path(), L"x\\..\\y", absolute);
    });
    expectNoEscape("KXFileSearch", [&] {
        KXFileSearch search;
        search.open(L"*.bin", folder.path(), TRUE, TRUE, nullptr, nullptr, L"TEMP", FALSE);
        KXString found;
        for (int i = 0; i < 3 && search.next(found, TRUE) == KXRNoError; ++i) {
        }
    });
    expectNoEscape("KXFileInfo", [&] {
        KXFileInfo info;
        if (info.getInfo(source) == KXRNoError)
            info.setInfo(source);
    });
    expectNoEscape("KXStgOpenStorage", [&] {
        afx::ComPtr<IStorage> storage;
        KXStgOpenStorage(source, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage);
    });
    expectNoEscape("DAVDownloadFile", [&] { DAVDownloadFile(L"http://server/none", down); });
    // The source file must have survived every backup and restore.
    EXPECT_EQ(kxtest::readText(source), "content");
}

} // namespace
