// Files: on disk, in memory, in global memory and in compound-file streams. Every failure throws CFileException*
// (CMemoryException* when memory runs out); the caller deletes what it catches.
#pragma once

#include <kxframe/exception.h>
#include <kxframe/object.h>
#include <kxframe/string.h>

#include <string>

/// What GetStatus reads of a file or folder.
struct CFileStatus
{
    FILETIME m_ctime;
    FILETIME m_atime;
    FILETIME m_mtime;
    ULONGLONG m_size;
    DWORD m_attribute;
    wchar_t m_szFullName[MAX_PATH];
};

/// A file on disk, reached through a system handle.
class KXFRAME_API CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)

    /// Stored files and status codes are built from these values, so they are fixed.
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };

    enum SeekPosition : UINT
    {
        begin = 0,
        current = 1,
        end = 2
    };

    /// The handle of a closed file.
    static const HANDLE hFileNull;

    CFile() = default;
    /// Wraps a handle that stays its owner's: the file never closes it.
    explicit CFile(HANDLE file) : m_hFile(file) {}
    /// Opens, and throws on failure.
    CFile(const wchar_t* path, UINT openFlags);
    /// Closes a handle that Open opened, ignoring errors.
    ~CFile() override;

    /// FALSE on failure, with the cause in `error` when it is given.
    virtual BOOL Open(const wchar_t* path, UINT openFlags, CFileException* error = nullptr);
    /// Reads at most `count` bytes and returns how many it read: 0 at the end.
    virtual UINT Read(void* buffer, UINT count);
    /// Writes all `count` bytes; a short write throws diskFull.
    virtual void Write(const void* buffer, UINT count);
    /// Returns the new position. A position before the start throws badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    /// Moves the end of the file; the position stays where it was.
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    /// Harmless on a closed file.
    virtual void Close();
    /// Closes, ignoring every error.
    virtual void Abort();
    /// A new file object on a duplicate of the handle, sharing its position; the caller deletes it.
    virtual CFile* Duplicate() const;

    /// The path as given to Open; empty for a wrapped handle.
    virtual CString GetFilePath() const { return m_strFileName; }
    /// The last part of the path.
    CString GetFileName() const;

    /// FALSE when the entry (file or folder) cannot be read.
    static BOOL GetStatus(const wchar_t* path, CFileStatus& status);
    static void Remove(const wchar_t* path);
    static void Rename(const wchar_t* oldPath, const wchar_t* newPath);

    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    BOOL m_bCloseOnDelete = FALSE;
    CString m_strFileName;

protected:
    /// Throws the file exception of the thread's last error, naming this file.
    [[noreturn]] void throwLastError() const;
};

/// A file in a block of memory that grows by steps of its grow size. Reading at the end returns 0; a seek beyond the
/// end is allowed, and a write there fills the gap with zeros.
class KXFRAME_API CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)

    explicit CMemFile(UINT growBytes = 1024);
    ~CMemFile() override;

    /// Takes over a block of `size` bytes. With a grow size of 0 the block is a fixed file of `size` bytes that stays
    /// the caller's; otherwise the file starts empty and grows the block with realloc, so it must come from malloc.
    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    /// Hands the block to the caller and leaves the file empty; the caller frees a block that the file allocated.
    BYTE* Detach();

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    /// Memory files cannot be duplicated: throws CNotSupportedException.
    CFile* Duplicate() const override;

protected:
    /// The allocator behind the block; each throws nothing and returns null on failure.
    virtual BYTE* Alloc(SIZE_T bytes);
    virtual BYTE* Realloc(BYTE* block, SIZE_T bytes);
    virtual void Free(BYTE* block);

    /// Makes the block hold at least `bytes`, in steps of the grow size. Throws CMemoryException.
    void GrowFile(SIZE_T bytes);
    /// Forgets the block without freeing it.
    void reset();

    UINT m_nGrowBytes;
    SIZE_T m_nPosition = 0;
    SIZE_T m_nBufferSize = 0;
    SIZE_T m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    /// The file frees the block when it closes.
    BOOL m_bAutoDelete = TRUE;
};

/// A memory file in a global memory block, by default movable and shareable, for the clipboard and OLE. The block
/// stays locked while the file holds it.
class KXFRAME_API CSharedFile : public CMemFile
{
    DECLARE_DYNAMIC(CSharedFile)

    explicit CSharedFile(UINT allocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT growBytes = 4096);
    ~CSharedFile() override;

    /// Takes over a global block as a file of its whole size; it may grow only when `allowGrow` is set. The block
    /// becomes the file's: Close frees it unless it is detached first.
    void SetHandle(HGLOBAL block, BOOL allowGrow = TRUE);
    /// Unlocks the block, cuts it to the file's length and hands it to the caller; the file is left empty. Null when
    /// it holds none.
    HGLOBAL Detach();

    void Close() override;

protected:
    BYTE* Alloc(SIZE_T bytes) override;
    BYTE* Realloc(BYTE* block, SIZE_T bytes) override;
    void Free(BYTE* block) override;

    UINT m_nAllocFlags;
    UINT m_nDefaultGrowBytes;
    HGLOBAL m_hGlobalMemory = nullptr;
};

/// A stream of a compound file or any other IStream. The file holds a reference of its own on its stream: Attach
/// adds one, Close and the destructor release it, and Detach hands it to the caller.
class KXFRAME_API COleStreamFile : public CFile
{
    DECLARE_DYNAMIC(COleStreamFile)

    explicit COleStreamFile(IStream* stream = nullptr);
    ~COleStreamFile() override;

    /// Each FALSE on failure, with the cause in `error` when it is given; a stream held before is released first.
    BOOL OpenStream(IStorage* storage, const wchar_t* name, DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                    CFileException* error = nullptr);
    BOOL CreateStream(IStorage* storage, const wchar_t* name,
                      DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                      CFileException* error = nullptr);
    BOOL CreateMemoryStream(CFileException* error = nullptr);

    void Attach(IStream* stream);
    /// The stream, without a reference for the caller; null when none is held.
    IStream* GetStream() const { return m_lpStream; }

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG length) override;
    /// Commits the stream.
    void Flush() override;
    void Close() override;
    void Abort() override;
    /// A clone of the stream, with its own seek pointer.
    CFile* Duplicate() const override;
    /// The stream's name; empty when it has none.
    CString GetFilePath() const override;

protected:
    /// Throws the file exception that stands for a failed structured-storage call.
    [[noreturn]] static void throwStatus(HRESULT status);
    /// The stream, or throws invalidFile when none is held.
    IStream* stream() const;

    IStream* m_lpStream = nullptr;
};

/// A file on disk written through a buffer, in text or in binary form. Text form narrows to the system's ANSI code
/// page and writes every line end as CR LF; binary form writes wide text as it stands. The buffer is written out by
/// Flush, Seek, Read and Close; the length counts what waits in it. Writing without modeCreate neither creates nor
/// truncates the file.
class KXFRAME_API CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)

    /// Added to the open flags; text is the default.
    enum TypeFlags : UINT
    {
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    CStdioFile() = default;
    /// Opens, and throws on failure.
    CStdioFile(const wchar_t* path, UINT openFlags);
    /// Writes the buffer out, ignoring errors, and closes.
    ~CStdioFile() override;

    BOOL Open(const wchar_t* path, UINT openFlags, CFileException* error = nullptr) override;
    /// The bytes as they lie in the file, in either form.
    UINT Read(void* buffer, UINT count) override;
    /// In text form every LF is written as CR LF.
    void Write(const void* buffer, UINT count) override;
    /// A null text writes nothing. In text form a character that the code page lacks becomes its default character.
    virtual void WriteString(const wchar_t* text);
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG length) override;
    void Flush() override;
    void Close() override;
    /// Closes, dropping what waits in the buffer.
    void Abort() override;
    /// Buffered files are not duplicated: throws CNotSupportedException.
    CFile* Duplicate() const override;

    BOOL isText() const { return m_text; }

private:
    void writeOut();

    BOOL m_text = TRUE;
    std::string m_pending;
};
