// A disk that fills up: for seeing that every writer reports a write that fails at byte N.
#pragma once

#include <kxlib/kxerrinf.h>
#include <kxlib/kxfile.h>

#include "support/faults.h"

#include <algorithm>

namespace kxtest {

/// While it lives, the framework's writes to disk (CFile::Write) stop once `budget` bytes in all have been written:
/// the write that crosses it writes what fits and reports the rest short, and later writes write nothing. One at a
/// time per process.
class DiskFillsAt
{
public:
    explicit DiskFillsAt(size_t budget) : m_patch(kFramework, "WriteFile", write) { room() = budget; }

private:
    static size_t& room()
    {
        static size_t bytes = 0;
        return bytes;
    }

    static BOOL WINAPI write(HANDLE file, LPCVOID data, DWORD count, LPDWORD written, LPOVERLAPPED overlapped)
    {
        const DWORD fits = static_cast<DWORD>(std::min<size_t>(count, room()));
        room() -= fits;
        if (fits == 0 && count != 0) {
            if (written)
                *written = 0;
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        return WriteFile(file, data, fits, written, overlapped);
    }

    ImportPatch m_patch;
};

/// A memory file whose writes stop after `budget` bytes in all, with FEDiskFull recorded: the same fault for writers
/// that take any KXFileBase.
class FailingFile : public KXLib300::KXMemFile
{
public:
    explicit FailingFile(unsigned long budget) : m_room(budget) {}

    KXLib300::KXReturn write(const void* buffer, unsigned long count) override
    {
        const unsigned long fits = std::min(count, m_room);
        m_room -= fits;
        if (fits != 0)
            KX_RETURN_IF_FAILED(KXMemFile::write(buffer, fits));
        if (fits < count)
            return KXLib300::KXRStoreError(FEDiskFull, __LINE__, __FILE_NAME__, KXLib300::KXRNoError, nullptr);
        return KXLib300::KXRNoError;
    }

private:
    unsigned long m_room;
};

} // namespace kxtest
