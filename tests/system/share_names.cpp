// UNC names: mapped drives, this computer's shares, and the paths that stay as they are.
#include "support/faults.h"
#include "support/host.h"

#include <kxlib/kxshare.h>

#include <lm.h>

namespace {

using namespace KXLib300;

// Checks how GetUNCPathName turns a local path into a network name, against a made-up network. The
// Shares fixture patches GetProcAddress and GetComputerNameW in the library, so that drives,
// shares and the computer's name come from the global `network`, which a test fills before it
// calls unc(). The fixture resets that state at its start and checks at its end that the share
// lists handed out were freed. The last test uses no fixture and asks the real system.
struct Share
{
    const wchar_t* name;
    const wchar_t* path;
};

/// The network as the tests make it: the drives' remote names, this computer's shares, its name, and what listing
/// the shares answers.
struct Network
{
    std::map<std::wstring, std::wstring> drives;
    std::vector<Share> shares;
    const wchar_t* computer = L"PC1";
    NET_API_STATUS listing = NERR_Success;
    int listsOpen = 0;
};
// Global because the fakes are plain functions, called through patched pointers with no argument
// that could carry a test's state.
Network network;

NET_API_STATUS WINAPI fakeNetShareEnum(wchar_t* server, DWORD level, BYTE** buffer, DWORD, DWORD* read, DWORD* total,
                                       DWORD*)
{
    // A null server means this computer, and level 2 fixes the record type: the buffer below is an
    // array of SHARE_INFO_2.
    EXPECT_EQ(server, nullptr);
    EXPECT_EQ(level, 2u);
    *read = *total = 0;
    *buffer = nullptr;
    // A failed listing hands out no buffer, so listsOpen stays as it is and no free is expected.
    if (network.listing != NERR_Success)
        return network.listing;
    // The extra zeroed record lies beyond the count reported, so that an empty list still has a
    // buffer to free.
    auto* list = new SHARE_INFO_2[network.shares.size() + 1]{};
    for (size_t i = 0; i < network.shares.size(); ++i) {
        list[i].shi2_netname = const_cast<wchar_t*>(network.shares[i].name);
        list[i].shi2_path = const_cast<wchar_t*>(network.shares[i].path);
    }
    *buffer = reinterpret_cast<BYTE*>(list);
    *read = *total = static_cast<DWORD>(network.shares.size());
    ++network.listsOpen;
    return NERR_Success;
}

NET_API_STATUS WINAPI fakeNetApiBufferFree(void* buffer)
{
    // Must match the new[] of fakeNetShareEnum in type and form.
    delete[] static_cast<SHARE_INFO_2*>(buffer);
    --network.listsOpen;
    return NERR_Success;
}

DWORD WINAPI fakeWNetGetConnection(const wchar_t* local, wchar_t* remote, DWORD* length)
{
    // Keys of `drives` must therefore be upper case: L"x:" is looked up as L"X:".
    std::wstring drive = local; // drive letters are names of either case
    for (wchar_t& ch : drive)
        ch = static_cast<wchar_t>(towupper(ch));
    const auto found = network.drives.find(drive);
    if (found == network.drives.end())
        return ERROR_NOT_CONNECTED;
    wcscpy_s(remote, *length, found->second.c_str());
    return NO_ERROR;
}

/// The network libraries' entries and the computer's name come from `network`.
class Shares : public testing::Test
{
protected:
    Shares()
        : m_entries(kxtest::kLibrary, "GetProcAddress", &entry),
          m_computer(kxtest::kLibrary, "GetComputerNameW", &computerName)
    {
        network = Network();
    }
    ~Shares() override { EXPECT_EQ(network.listsOpen, 0) << "every share list is freed"; }

    static KXString unc(const wchar_t* path)
    {
        // A preset value shows whether the result is written even when the path stays as it is.
        KXString result = L"not set";
        GetUNCPathName(result, path);
        return result;
    }

private:
    static FARPROC WINAPI entry(HMODULE module, const char* name)
    {
        const std::pair<const char*, void*> fakes[] = {
            {"NetShareEnum", reinterpret_cast<void*>(&fakeNetShareEnum)},
            {"NetApiBufferFree", reinterpret_cast<void*>(&fakeNetApiBufferFree)},
            {"WNetGetConnectionW", reinterpret_cast<void*>(&fakeWNetGetConnection)}};
        // GetProcAddress also takes an ordinal in place of a name, a value of at most 0xFFFF,
        // which strcmp must not read as a string.
        if (reinterpret_cast<UINT_PTR>(name) > 0xFFFF) {
            for (const auto& [fakeName, fake] : fakes) {
                if (strcmp(name, fakeName) == 0)
                    return reinterpret_cast<FARPROC>(fake);
            }
        }
        return GetProcAddress(module, name);
    }
    static BOOL WINAPI computerName(wchar_t* buffer, DWORD* size)
    {
        // `size` brings in the room in the buffer and takes out the length without the terminator,
        // 3 for L"PC1".
        EXPECT_EQ(*size, 16u);
        wcscpy_s(buffer, *size, network.computer);
        *size = static_cast<DWORD>(wcslen(network.computer));
        return TRUE;
    }

    kxtest::ImportPatch m_entries;
    kxtest::ImportPatch m_computer;
};

TEST_F(Shares, AMappedDriveGivesItsRemoteName)
{
    network.drives[L"X:"] = L"\\\\fs1\\data";
    EXPECT_EQ(unc(L"X:\\reports\\a.kxd"), L"\\\\fs1\\data\\reports\\a.kxd");
    EXPECT_EQ(unc(L"x:\\a.kxd"), L"\\\\fs1\\data\\a.kxd");
    // The remote name replaces just the two characters L"X:", so the backslash after them is kept.
    EXPECT_EQ(unc(L"X:\\"), L"\\\\fs1\\data\\");
}

TEST_F(Shares, ASharedFolderGivesThisComputersShare)
{
    // Neither a trailing backslash nor the case of the share's folder may change the name that
    // results.
    for (const wchar_t* sharePath : {L"C:\\shared", L"C:\\shared\\", L"c:\\SHARED"}) {
        network.shares = {{L"Docs", sharePath}};
        EXPECT_EQ(unc(L"C:\\shared\\reports\\a.kxd"), L"\\\\PC1\\Docs\\reports\\a.kxd") << sharePath;
        EXPECT_EQ(unc(L"C:\\shared\\a.kxd"), L"\\\\PC1\\Docs\\a.kxd") << sharePath;
    }
    // A root's path already ends in a backslash, yet a single one must stand between the share and
    // the rest.
    network.shares = {{L"Whole", L"C:\\"}};
    EXPECT_EQ(unc(L"C:\\reports\\a.kxd"), L"\\\\PC1\\Whole\\reports\\a.kxd");
}

TEST_F(Shares, AShareHoldsOnlyWhatLiesBelowItsFolder)
{
    // L"C:\\shared" is also the beginning of L"C:\\shared2\\a.kxd" and is listed first; a plain
    // comparison of beginnings would pick Docs and leave L"2\\a.kxd". The match has to end where a
    // folder name ends.
    network.shares = {{L"Docs", L"C:\\shared"}, {L"Other", L"C:\\shared2"}};
    EXPECT_EQ(unc(L"C:\\shared2\\a.kxd"), L"\\\\PC1\\Other\\a.kxd");
    EXPECT_EQ(unc(L"C:\\sharedX\\a.kxd"), L"C:\\sharedX\\a.kxd");
    EXPECT_EQ(unc(L"C:\\share\\a.kxd"), L"C:\\share\\a.kxd");
}

TEST_F(Shares, HiddenAndEmptySharesAreSkipped)
{
    // C$ and Admin$ both cover the path, and an empty folder is the beginning of any path, so each
    // would match if it were not passed over.
    network.shares = {{L"C$", L"C:\\"}, {L"Empty", L""}, {L"Admin$", L"C:\\shared"}};
    EXPECT_EQ(unc(L"C:\\shared\\a.kxd"), L"C:\\shared\\a.kxd");
    network.shares.push_back({L"Docs", L"C:\\shared"});
    EXPECT_EQ(unc(L"C:\\shared\\a.kxd"), L"\\\\PC1\\Docs\\a.kxd") << "the first usable share in the list";
}

TEST_F(Shares, PathsThatStayAsTheyAre)
{
    network.drives[L"X:"] = L"\\\\fs1\\data";
    network.shares = {{L"Docs", L"C:\\"}};
    // With the whole of C: shared, L"C:a.kxd" still stays: without a backslash after the colon it
    // is relative to the drive's current folder.
    for (const wchar_t* path :
         {L"", L"\\\\fs1\\data\\a.kxd", L"reports\\a.kxd", L"a.kxd", L"1:\\a.kxd", L"\\reports\\a.kxd", L"C:a.kxd"})
        EXPECT_EQ(unc(path), path) << path;
}

TEST_F(Shares, AFailedLookupKeepsThePath)
{
    network.shares = {{L"Docs", L"C:\\shared"}};
    for (const NET_API_STATUS answer : {NET_API_STATUS{ERROR_ACCESS_DENIED}, NET_API_STATUS{ERROR_NOT_SUPPORTED}}) {
        network.listing = answer;
        EXPECT_EQ(unc(L"C:\\shared\\a.kxd"), L"C:\\shared\\a.kxd") << answer;
    }
    network.listing = NERR_Success;
    // The share is found again, but without a computer name there is nothing to put in front of
    // it.
    network.computer = L"";
    EXPECT_EQ(unc(L"C:\\shared\\a.kxd"), L"C:\\shared\\a.kxd");
}

// Wine lists no shares (NetShareEnum answers 50, not supported), and its drives are all local.
TEST(SharesUnderWine, ALocalPathStaysAsItIs)
{
    KXString result;
    GetUNCPathName(result, L"C:\\windows\\win.ini");
    EXPECT_EQ(result, L"C:\\windows\\win.ini");
}

} // namespace
