// Universal (UNC) names: mapped drives through the network provider, shared local folders through the share list.
#include <kxframe/scoped.h>
#include <kxlib/kxshare.h>
#include <kxlib/kxstrutil.h>

#include "core/kxassert.h"

#include <lm.h>
#include <mirtel.h>

namespace KXLib300 {
namespace {

using NetShareEnumFunction = NET_API_STATUS(WINAPI*)(wchar_t* server, DWORD level, BYTE** buffer, DWORD maximum,
                                                     DWORD* read, DWORD* total, DWORD* resume);
using NetApiBufferFreeFunction = NET_API_STATUS(WINAPI*)(void* buffer);
using WNetGetConnectionFunction = DWORD(WINAPI*)(const wchar_t* local, wchar_t* remote, DWORD* length);

/// The preferred size of the share list, in bytes.
constexpr DWORD kShareListBytes = 16384;

template <class Function>
Function entryOf(HMODULE library, const char* name)
{
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

/// The shares of this computer, from the NT share list (level 2: name and local path). The older systems' list is
/// not needed: the library runs on the NT family only.
class ShareList
{
public:
    ShareList() : m_library(LoadLibraryW(L"netapi32.dll"))
    {
        KX_VERIFY(m_library);
        const auto enumerate = entryOf<NetShareEnumFunction>(m_library.get(), "NetShareEnum");
        m_free = entryOf<NetApiBufferFreeFunction>(m_library.get(), "NetApiBufferFree");
        KX_VERIFY(enumerate && m_free);
        if (!enumerate || !m_free)
            return;
        BYTE* buffer = nullptr;
        DWORD total = 0;
        const NET_API_STATUS status = enumerate(nullptr, 2, &buffer, kShareListBytes, &m_count, &total, nullptr);
        m_shares = reinterpret_cast<const SHARE_INFO_2*>(buffer);
        if (status != NERR_Success)
            m_count = 0; // any other answer, a partial list too, means no share; its buffer is still freed
    }
    ShareList(const ShareList&) = delete;
    ~ShareList()
    {
        if (m_shares)
            m_free(const_cast<SHARE_INFO_2*>(m_shares));
    }

    std::span<const SHARE_INFO_2> shares() const
    {
        return m_shares ? std::span(m_shares, m_count) : std::span<const SHARE_INFO_2>();
    }

private:
    afx::UniqueModule m_library;
    NetApiBufferFreeFunction m_free = nullptr;
    const SHARE_INFO_2* m_shares = nullptr;
    DWORD m_count = 0;
};

bool endsWithBackslash(const wchar_t* text)
{
    const size_t length = wcslen(text);
    return length > 0 && text[length - 1] == L'\\';
}

/// Whether the share holds the folder: the folder begins with the share's path, ignoring case, and the match ends at
/// a separator, so that a share of C:\shared does not hold C:\shared2.
bool holds(const SHARE_INFO_2& share, const KXString& folder, int& compared)
{
    const int length = static_cast<int>(wcslen(share.shi2_path));
    if (length > folder.GetLength())
        return false;
    constexpr long kEqual = 2;
    if (KXCompareString(NORM_IGNORECASE, folder.GetString(), length, share.shi2_path, length,
                        MirtelGetCompareLocale()) != kEqual)
        return false;
    compared = length;
    return endsWithBackslash(share.shi2_path) || length == folder.GetLength() || folder[length] == L'\\';
}

/// The share's name and the rest of the folder, joined by one backslash; false when no share holds the folder.
bool shareRelativePath(const KXString& folder, KXString& relative)
{
    const ShareList list;
    for (const SHARE_INFO_2& share : list.shares()) {
        KX_ASSERT(share.shi2_netname != nullptr);
        if (!share.shi2_netname || !share.shi2_path || !*share.shi2_path || share.shi2_netname[0] == L'\0' ||
            share.shi2_netname[wcslen(share.shi2_netname) - 1] == L'$')
            continue;
        int compared = 0;
        if (!holds(share, folder, compared))
            continue;
        CString rest = folder.Mid(compared);
        rest.TrimLeft(L"\\");
        relative = KXString(share.shi2_netname) + L'\\' + rest;
        return true;
    }
    return false;
}

/// The folder on this computer's share that holds it, or the folder itself.
KXString localShareForm(const KXString& folder)
{
    KXString relative;
    if (!shareRelativePath(folder, relative))
        return folder;
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = static_cast<DWORD>(std::size(computer));
    if (!GetComputerNameW(computer, &size) || computer[0] == L'\0')
        return folder;
    return KXString(L"\\\\") + computer + L'\\' + relative;
}

/// The remote name of a drive ("X:") that is connected to a network share; false when it is not, or the network
/// provider is missing.
bool remoteNameOf(const wchar_t* drive, KXString& remote)
{
    const afx::UniqueModule provider(LoadLibraryW(L"MPR.DLL"));
    const auto connection = entryOf<WNetGetConnectionFunction>(provider.get(), "WNetGetConnectionW");
    KX_VERIFY(connection != nullptr);
    if (!connection)
        return false;
    wchar_t name[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (connection(drive, name, &length) != NO_ERROR)
        return false;
    remote = name;
    return true;
}

/// A directory part that begins with a drive letter, a colon and a backslash, in its UNC form; false otherwise.
bool convertDirectory(const KXString& directory, KXString& converted)
{
    if (directory.GetLength() < 3 || directory[1] != L':' || directory[2] != L'\\' ||
        !((directory[0] >= L'A' && directory[0] <= L'Z') || (directory[0] >= L'a' && directory[0] <= L'z')))
        return false;
    const wchar_t drive[] = {directory[0], L':', L'\0'};
    KXString remote;
    if (remoteNameOf(drive, remote)) {
        // A remote name ends without a backslash; the directory part brings its own.
        if (endsWithBackslash(remote.GetString()))
            remote.Delete(remote.GetLength() - 1);
        converted = remote + directory.Mid(2);
        return true;
    }
    converted = localShareForm(directory);
    return true;
}

} // namespace

void GetUNCPathName(KXString& result, const KXString& path)
{
    if (path.IsEmpty() || path.Left(2) == L"\\\\") {
        result = path;
        return;
    }
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t folder[_MAX_DIR] = {};
    wchar_t name[_MAX_FNAME] = {};
    wchar_t extension[_MAX_EXT] = {};
    if (_wsplitpath_s(path.GetString(), drive, folder, name, extension) != 0) {
        result = path;
        return;
    }
    const KXString directory = KXString(drive) + folder;
    KXString converted;
    if (directory.IsEmpty() || directory.GetLength() > MAX_PATH || !convertDirectory(directory, converted)) {
        result = path;
        return;
    }
    result = converted + name + extension;
}

} // namespace KXLib300
