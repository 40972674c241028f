// Uniquely named temporary files.
#include <kxlib/ids/files.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxmodule.h>
#include <kxlib/kxstrutil.h>

#include "core/failure.h"
#include "core/kxassert.h"
#include "core/mode_lock.h"

#include <kxframe/scoped.h>

#include <cstdlib>
#include <ctime>
#include <cwchar>

namespace KXLib300 {

namespace {

constexpr int kTries = 100;
constexpr int kPrefixLength = 3;
constexpr wchar_t kTempExtension[] = L".tmp";
/// The room a GUID's text needs, with its margin; below it, names are made of four hexadecimal digits.
constexpr size_t kGuidRoom = 50;
/// The room of the shortest unique part and the extension.
constexpr size_t kHexRoom = 8;

/// The first three characters of the language DLL's prefix, loaded once it can be. Empty until then.
KXString defaultPrefix()
{
    static CCriticalSection lock;
    static wchar_t prefix[kPrefixLength + 1] = {};
    const KXThreadSafeModeLock guard(lock);
    if (prefix[0] == L'\0') {
        KXString text;
        if (text.loadString(IDS_TEMP_FILE_PREFIX))
            wcsncpy(prefix, text.Left(kPrefixLength).GetString(), kPrefixLength);
    }
    return prefix;
}

/// The folder of `path` (its file-name part is ignored), else the module's temporary folder, else the system's.
KXString folderFor(const wchar_t* path)
{
    KXString folder;
    if (path && *path) {
        KXString drive, directory, name, extension;
        FNSplit(path, drive, directory, name, extension);
        FNMerge(folder, drive, directory, nullptr, nullptr);
    }
    if (folder.IsEmpty())
        if (const KXModule* module = KXModule::GetModule())
            folder = module->getTempFilePath();
    if (folder.IsEmpty()) {
        wchar_t system[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathW(MAX_PATH, system);
        if (length > 0 && length < MAX_PATH)
            folder = system;
    }
    return folder;
}

KXString guidPart()
{
    GUID guid{};
    wchar_t text[40] = {};
    if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, 40) == 0)
        return {};
    return text;
}

KXString hexPart()
{
    [[maybe_unused]] static const bool seeded = (std::srand(static_cast<unsigned>(std::time(nullptr))), true);
    return KXString(CString::Formatted(L"%04x", std::rand() % 0xFFFF));
}

enum class Creation
{
    created,
    exists,
    failed
};

Creation createNew(const wchar_t* name)
{
    const afx::UniqueHandle file(
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file)
        return Creation::created;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Creation::exists : Creation::failed;
}

} // namespace

KXReturn KXFile::makeTempFile(const wchar_t* path, unsigned int openFlags, const wchar_t* prefix)
{
    return statusOf([&] { return makeTempFileIn(path, openFlags, prefix); });
}

KXReturn KXFile::makeTempFileIn(const wchar_t* path, unsigned int openFlags, const wchar_t* prefix)
{
    const KXString prefixText = prefix ? KXString(prefix) : defaultPrefix();
    const KXString folder = folderFor(path);
    if (!KX_VERIFY(!folder.IsEmpty()))
        return recordFailure(FEBadPath);
    const KXString base = L"~" + prefixText;
    const size_t room = static_cast<size_t>(folder.GetLength()) + static_cast<size_t>(base.GetLength());
    // A folder too long for the shortest name would overrun the name's buffer: no file can be made there.
    if (room + kHexRoom > MaxFileNameLength)
        return recordFailure(FEBadPath);
    const bool guids = room + kGuidRoom < MaxFileNameLength;

    wchar_t name[MAX_PATH] = {};
    bool created = false;
    for (int attempt = 0; attempt < kTries && !created; ++attempt) {
        const KXString unique = base + (guids ? guidPart() : hexPart());
        if (!FNMerge(name, MAX_PATH, nullptr, folder, unique, kTempExtension))
            return recordFailure(FEBadPath);
        switch (createNew(name)) {
        case Creation::created:
            created = true;
            break;
        case Creation::exists:
            break;
        case Creation::failed:
            // A folder given that cannot take the file (read-only, missing): the default folder instead.
            if (path && *path)
                return makeTempFile(nullptr, openFlags, prefix);
            if (GetTempFileNameW(folder, prefixText, 0, name) == 0)
                return recordFailure(FEGeneric);
            created = true;
            break;
        }
    }
    if (!created) {
        KX_ASSERT(!"a free temporary name among 100");
        return recordFailure(FEFileExists);
    }
    const KXReturn status = open(name, openFlags | CFile::modeCreate);
    KX_ASSERT(status == KXRNoError);
    // A name made but not opened is nobody's: it would stay on disk for good. A failed open may still hold the
    // handle, which would keep the file from going.
    if (status != KXRNoError) {
        abort();
        DeleteFileW(name);
    }
    return status;
}

KXString KXFile::MakeTempFileName(const wchar_t* extension)
{
    KXString name;
    {
        KXFile file;
        if (file.makeTempFile(nullptr, CFile::modeReadWrite | CFile::shareExclusive) != KXRNoError)
            return {};
        name = file.getFileName();
        file.close();
    }
    if (!extension)
        return name;
    // Short of memory, the file keeps its temporary name, which is still the answer.
    KXString result = name;
    afx::succeeds([&] {
        KXString drive, directory, base, oldExtension;
        FNSplit(name, drive, directory, base, oldExtension);
        wchar_t renamed[MAX_PATH] = {};
        if (FNMerge(renamed, MAX_PATH, drive, directory, base, extension) && Rename(name, renamed) == KXRNoError)
            result = renamed;
    });
    return result;
}

} // namespace KXLib300
