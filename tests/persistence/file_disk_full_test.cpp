// Writes that fail at byte N, for every N: each writer of the file layer reports it.
#include <kxlib/kxfile.h>
#include <kxlib/kxwebfolder.h>

#include "../doubles/root_binder/root_binder.h"
#include "disk_full.h"
#include "support/files.h"
#include "support/host.h"

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

// Fills the disk at chosen byte counts and checks that a copy, a download and the FailingFile
// double report FEDiskFull. Two tests loop over budgets that are too small, with a new DiskFillsAt
// in each pass; the third traces one FailingFile write by write. The copy is tried once more with
// exactly enough room, so a limit equal to the size must not count as full.
kxtest::Bytes content(size_t size)
{
    kxtest::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 13);
    return bytes;
}

// Stands in for the system copy and refuses, so KXFile::CopyFileW has to move the bytes with
// writes of its own, which then meet the budget.
BOOL WINAPI refuseCopy(LPCWSTR, LPCWSTR, BOOL)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

TEST(FileDiskFull, ACopyThatRunsOutOfRoomFails)
{
    kxtest::host();
    TempFolder folder;
    const kxtest::Bytes source = content(150000);
    kxtest::writeFile(folder / L"source", source);
    const kxtest::ImportPatch noSystemCopy(kxtest::kLibrary, "CopyFileW", refuseCopy);
    for (const size_t budget : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{149999}}) {
        const kxtest::DiskFillsAt full(budget);
        EXPECT_FALSE(KXFile::CopyFileW(folder / L"source", folder / L"target")) << budget;
        EXPECT_EQ(GetKXErrorChain().getCode(), FEDiskFull) << budget;
    }
    const kxtest::DiskFillsAt roomEnough(150000);
    EXPECT_TRUE(KXFile::CopyFileW(folder / L"source", folder / L"target"));
    EXPECT_EQ(kxtest::readFile(folder / L"target"), source);
}

TEST(FileDiskFull, ADownloadThatRunsOutOfRoomFails)
{
    kxtest::host();
    const afx::UniqueModule module(LoadLibraryW(kxtest::binaryPath(L"doubles\\root_binder.dll")));
    ASSERT_TRUE(module);
    const auto enroll = afx::findExport<HRESULT(const wchar_t*)>(module.get(), "Register");
    const auto revoke = afx::findExport<void()>(module.get(), "Revoke");
    TempFolder remote, local;
    ASSERT_EQ(enroll(remote.path()), S_OK);
    kxtest::writeFile(remote / L"doc.kxd", content(3000));
    // The budgets run 0, 250 and so on up to 2750, all short of the 3000-byte document.
    for (size_t budget = 0; budget < 3000; budget += 250) {
        const kxtest::DiskFillsAt full(budget);
        EXPECT_EQ(DAVDownloadFile(L"http://server/doc.kxd", local / L"doc.kxd"), FEDiskFull) << budget;
    }
    revoke();
}

TEST(FileDiskFull, TheFailingFileFailsAtItsByte)
{
    kxtest::host();
    kxtest::FailingFile file(5);
    EXPECT_EQ(file.write("0123", 4), KXRNoError);
    // One byte of the five is left, so one of these four is stored and the rest refused; the
    // length of 5 shows it.
    EXPECT_EQ(file.write("4567", 4), FEDiskFull);
    EXPECT_EQ(file.getLength(), 5u);
    EXPECT_EQ(file.write("8", 1), FEDiskFull);
}

} // namespace
