// A compound file's bytes read straight from a file opened for reading only.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Counted with interlocked operations; its other operations are not meant to run concurrently.
class ReadOnlyFileLockBytes final : public ILockBytes
{
public:
    /// Opens `name` for reading, sharing reading only. `*result` receives the open's error as an HRESULT, 0 for
    /// none. The count starts at 0: the creator's first AddRef is its own.
    ReadOnlyFileLockBytes(const wchar_t* name, HRESULT* result);
    ReadOnlyFileLockBytes(const ReadOnlyFileLockBytes&) = delete;
    virtual ~ReadOnlyFileLockBytes();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    /// Reports the bytes it read, also where a read crosses the end of the file, and S_OK unless the system failed.
    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* bytesRead) override;
    /// Fails on the read-only handle with the system's error.
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count,
                                      ULONG* bytesWritten) override;
    HRESULT STDMETHODCALLTYPE Flush() override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    /// Do nothing: the file's sharing keeps writers out.
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    /// No name, the type STGTY_STREAM, the file's size and times.
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* statistics, DWORD flag) override;

private:
    HANDLE m_file;
    LONG m_references = 0;
};

} // namespace KXLib300
