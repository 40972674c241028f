// Web-folder transfers against the root binder double.
#include <kxlib/kxwebfolder.h>

#include "../doubles/root_binder/root_binder.h"
#include "support/files.h"
#include "support/host.h"

#include <kxframe/scoped.h>

using namespace KXLib300;
using kxtest::TempFolder;

namespace {

/// The double, loaded and registered for the test, serving the folder `remote`.
class RootBinder
{
public:
    RootBinder() : m_module(LoadLibraryW(kxtest::binaryPath(L"doubles\\root_binder.dll")))
    {
        // Thrown before any export is looked up. The destructor does not run for a half-built
        // object, so m_revoke is not called while null.
        if (!m_module)
            throw std::runtime_error("the root binder double is missing");
        m_register = afx::findExport<HRESULT(const wchar_t*)>(m_module.get(), "Register");
        m_revoke = afx::findExport<void()>(m_module.get(), "Revoke");
        force = afx::findExport<void(rootbinder::Operation, HRESULT, int)>(m_module.get(), "Force");
        m_lastBind = afx::findExport<DWORD(wchar_t*, int)>(m_module.get(), "LastBind");
        // EXPECT rather than ASSERT, because ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_EQ(m_register(remote.path()), S_OK);
    }
    // Runs before the members are destroyed, so the module that holds Revoke is still there.
    ~RootBinder() { m_revoke(); }

    /// The flags and URL of the last bind.
    std::pair<DWORD, CString> lastBind() const
    {
        wchar_t url[512];
        const DWORD flags = m_lastBind(url, 512);
        return {flags, url};
    }

    TempFolder remote;
    void (*force)(rootbinder::Operation, HRESULT, int) = nullptr;

private:
    // Declared after remote and therefore destroyed before it: the served folder outlives the
    // handle to the double.
    afx::UniqueModule m_module;
    HRESULT (*m_register)(const wchar_t*) = nullptr;
    void (*m_revoke)() = nullptr;
    DWORD (*m_lastBind)(wchar_t*, int) = nullptr;
};

// The period of 251 does not divide the block sizes in use, so a block repeated or out of place
// shows. Byte 1024 is 20, for example, not 0 again.
kxtest::Bytes pattern(size_t size)
{
    kxtest::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i % 251);
    return bytes;
}

constexpr wchar_t kUrl[] = L"http://server/folder/report.kxd";

TEST(WebFolder, DownloadsAndUploadsWholeFiles)
{
    kxtest::host();
    RootBinder binder;
    TempFolder local;
    // Nothing at all, one full block of 1024 bytes, and four full blocks with 904 bytes left over.
    for (const size_t size : {size_t{0}, size_t{1024}, size_t{5000}}) {
        const kxtest::Bytes content = pattern(size);
        kxtest::writeFile(binder.remote / L"report.kxd", content);
        // The target already holds text, so the round with size 0 proves that a download replaces
        // the old content instead of writing over its beginning.
        kxtest::writeFile(local / L"copy.kxd", "old content, longer than nothing");
        ASSERT_EQ(DAVDownloadFile(kUrl, local / L"copy.kxd"), KXRNoError) << size;
        EXPECT_EQ(kxtest::readFile(local / L"copy.kxd"), content) << size;
        EXPECT_EQ(binder.lastBind(), std::make_pair(DWORD{0x9}, CString(kUrl)));

        kxtest::writeFile(local / L"up.kxd", content);
        ASSERT_EQ(DAVUploadFile(local / L"up.kxd", L"http://server/folder/up.kxd"), KXRNoError) << size;
        EXPECT_EQ(kxtest::readFile(binder.remote / L"up.kxd"), content) << "committed, " << size;
        EXPECT_EQ(binder.lastBind().first, 0x400000Au);
    }
}

TEST(WebFolder, AFailedBindLeavesTheLocalFileAsItWas)
{
    kxtest::host();
    RootBinder binder;
    TempFolder local;
    kxtest::writeFile(local / L"copy.kxd", "keep me");
    // This one setting has to serve both downloads below, one onto an existing file and one onto a
    // new name.
    binder.force(rootbinder::bind, E_FAIL, 1);
    EXPECT_EQ(DAVDownloadFile(kUrl, local / L"copy.kxd"), KXRDownloadFailed);
    EXPECT_EQ(kxtest::readText(local / L"copy.kxd"), "keep me");
    EXPECT_EQ(DAVDownloadFile(kUrl, local / L"new.kxd"), KXRDownloadFailed);
    EXPECT_FALSE(kxtest::exists(local / L"new.kxd")) << "a file made for nothing is removed";

    // A specific storage error comes through as its own code, while plain E_FAIL above turns into
    // the general KXRDownloadFailed.
    binder.force(rootbinder::bind, STG_E_ACCESSDENIED, 1);
    EXPECT_EQ(DAVDownloadFile(kUrl, local / L"copy.kxd"), FEAccessDenied);

    kxtest::writeFile(local / L"up.kxd", "data");
    binder.force(rootbinder::create, E_FAIL, 1);
    EXPECT_EQ(DAVUploadFile(local / L"up.kxd", kUrl), KXRUploadFailed);
}

TEST(WebFolder, ProviderFailuresMidwayAreReported)
{
    kxtest::host();
    RootBinder binder;
    TempFolder local;
    kxtest::writeFile(binder.remote / L"report.kxd", pattern(5000));
    // S_FALSE passes the SUCCEEDED test, yet a read that ends this way must not count as a
    // finished download. The third read is hit, so two blocks of 1024 bytes have arrived, the 2048
    // expected below.
    binder.force(rootbinder::read, S_FALSE, 3);
    EXPECT_EQ(DAVDownloadFile(kUrl, local / L"copy.kxd"), FEGeneric);
    EXPECT_EQ(kxtest::readFile(local / L"copy.kxd").size(), 2048u) << "what arrived stays";

    kxtest::writeFile(local / L"up.kxd", pattern(5000));
    // The forced read result is taken back before the write failure is set, so the upload has one
    // cause to fail.
    binder.force(rootbinder::read, S_OK, 0);
    binder.force(rootbinder::write, STG_E_MEDIUMFULL, 2);
    EXPECT_EQ(DAVUploadFile(local / L"up.kxd", L"http://server/up.kxd"), FEDiskFull);
    EXPECT_FALSE(kxtest::exists(binder.remote / L"up.kxd")) << "nothing is committed after a failure";

    binder.force(rootbinder::write, S_OK, 0);
    // Here the writes go through and the last step fails. An upload must not report success before
    // its commit has succeeded.
    binder.force(rootbinder::commit, E_FAIL, 1);
    EXPECT_EQ(DAVUploadFile(local / L"up.kxd", L"http://server/up.kxd"), KXRUploadFailed);
}

TEST(WebFolder, LocalFailuresComeFirst)
{
    kxtest::host();
    RootBinder binder;
    TempFolder local;
    kxtest::writeFile(binder.remote / L"report.kxd", "remote");
    // The local file is opened before the bind. An empty recorded URL is the proof, and it must
    // still be empty after the failed upload.
    EXPECT_EQ(DAVDownloadFile(kUrl, local / L"missing\\copy.kxd"), FEBadPath);
    EXPECT_EQ(binder.lastBind().second, CString()) << "the URL is not touched";
    EXPECT_EQ(DAVUploadFile(local / L"none.kxd", kUrl), FEFileNotFound);
    EXPECT_EQ(binder.lastBind().second, CString());
}

} // namespace
