// The one file interface of the library: disk files, compound-file streams and memory blocks. Every operation returns
// a status and records a failure in the calling thread's error chain; no framework exception leaves it.
//
// Positions, offsets and lengths are unsigned 32-bit values. 0xFFFFFFFF as a returned position or length means
// unknown. An offset given to seek is never negative: a relative seek moves forward only.
#pragma once

#include <kxframe/file.h>
#include <kxframe/oledate.h>
#include <kxframe/sync.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// A status of the file layer: FENone plus a file exception's cause, or one of the other FE codes.
using FileError = KXReturn;

/// The position or length that could not be found out.
inline constexpr unsigned long KXUnknownLength = 0xFFFFFFFF;

/// Names of compound-file streams are shorter than this.
inline constexpr int MaxStreamNameLength = 32;
/// The length rule of temporary names; buffers of paths hold MAX_PATH units.
inline constexpr int MaxFileNameLength = 256;

/// A file of any kind. An object is not safe for concurrent use; lock and unlock serialise it between threads.
class KXLIB_API KXFileBase : public KXObject
{
    DECLARE_DYNAMIC(KXFileBase)

    /// `bytesRead` receives the count read. Reading 0 bytes succeeds; a count above 0 that reads nothing gives
    /// FEEndOfFile; a shorter read that got some bytes is success.
    virtual KXReturn read(void* buffer, unsigned long count, unsigned long& bytesRead) = 0;
    /// Writes all `count` bytes, or fails (FEDiskFull for a short write).
    virtual KXReturn write(const void* buffer, unsigned long count) = 0;
    virtual KXReturn close() = 0;
    /// Closes, ignoring errors; never fails.
    virtual void abort() = 0;
    /// `from` is CFile::begin, current or end. `newPosition` receives the new position's low 32 bits.
    virtual KXReturn seek(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition) = 0;
    virtual KXReturn seekToBegin() = 0;
    /// `length` receives the new position.
    virtual KXReturn seekToEnd(unsigned long& length) = 0;
    /// KXUnknownLength when unknown, also beyond 32 bits; records nothing.
    virtual unsigned long getPosition() = 0;
    /// KXUnknownLength when unknown, also beyond 32 bits; records nothing.
    virtual unsigned long getLength() = 0;
    virtual KXReturn setLength(unsigned long length) = 0;
    /// A second file object on the same data with a position of its own, which the caller deletes. `openFlags` are
    /// CFile open flags where the kind of file uses them. The base gives KXRNotImplemented.
    virtual KXReturn clone(KXFileBase*& copy, unsigned int openFlags);
    virtual KXBool lock() = 0;
    virtual KXBool unlock() = 0;
    /// The framework file underneath, or null; the base gives null.
    virtual CFile* getCFilePtr();
};

/// A KXFileBase over a framework file that the subclass supplies. A file that is not valid (isFileValid) refuses
/// reading, writing, seeking and lengths with FEInvalidFile.
class KXLIB_API KXFileImpl : public KXFileBase
{
    DECLARE_DYNAMIC(KXFileImpl)

    KXReturn read(void* buffer, unsigned long count, unsigned long& bytesRead) override;
    KXReturn write(const void* buffer, unsigned long count) override;
    KXReturn close() override;
    void abort() override;
    KXReturn seek(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition) override;
    KXReturn seekToBegin() override;
    KXReturn seekToEnd(unsigned long& length) override;
    unsigned long getPosition() override;
    unsigned long getLength() override;
    KXReturn setLength(unsigned long length) override;
    /// Enter and leave the object's critical section; both answer TRUE.
    KXBool lock() override;
    KXBool unlock() override;
    CFile* getCFilePtr() override;

    /// A new movable, shareable global block holding the file from the current position to its end, which the
    /// caller owns. On failure `block` is null: KXRMemoryFull or KXRProgrammingError (not recorded) when the block
    /// cannot be had or locked, FEGeneric when the file ends short of its length, else the read's status.
    virtual KXReturn createAndFillGlobalBufferWithFileData(HGLOBAL& block);
    virtual CFile* getCFile() = 0;
    virtual KXBool isFileValid();

protected:
    /// FEInvalidFile, recorded, when the file is not valid.
    KXReturn checkValid();

private:
    CCriticalSection m_lock;
};

/// A file on disk.
class KXLIB_API KXFile : public KXFileImpl
{
    DECLARE_DYNAMIC(KXFile)

    KXFile() = default;
    /// Wraps an open handle, which stays open for its owner.
    explicit KXFile(HANDLE file);
    /// Closes a file that open opened.
    ~KXFile() override;

    /// `openFlags` are CFile open flags. A file that open opened before is closed first. Success stores `path` as the
    /// file's name; a failure leaves none.
    KXReturn open(const wchar_t* path, unsigned int openFlags);
    KXString getFileName() const { return m_fileName; }
    KXBool hasValidFileHandle() const;

    /// A separate handle on the same path, positioned at its start. `openFlags` 0 means read-write, deny none;
    /// flags with CFile::modeCreate are refused (KXRProgrammingError), for they would empty the shared file.
    KXReturn clone(KXFileBase*& copy, unsigned int openFlags) override;
    CFile* getCFile() override { return &m_file; }
    KXBool isFileValid() override;

    /// Creates a new, empty, uniquely named file ("~", the prefix, a GUID or four hexadecimal digits, ".tmp") and
    /// opens it here with `openFlags` plus create. The folder is that of `path` (a folder needs its trailing
    /// separator), else the module's temporary-file folder, else the system's. A null prefix takes the default one.
    /// The file stays on disk when it is closed: the caller removes it.
    KXReturn makeTempFile(const wchar_t* path, unsigned int openFlags, const wchar_t* prefix = nullptr);
    /// The name of a new, closed temporary file in the default folder, renamed to `extension` when one is given;
    /// empty when none could be made.
    static KXString MakeTempFileName(const wchar_t* extension = nullptr);

    /// TRUE when the entry, file or folder, can be read.
    static KXBool Exists(const wchar_t* path);
    static KXReturn Remove(const wchar_t* path);
    static KXReturn Rename(const wchar_t* oldPath, const wchar_t* newPath);
    /// Copies a file over any existing target. An existing target is written in place and keeps its old bytes when
    /// the copy fails (a file beside it holds them meanwhile, and stays should they not go back); a new target left
    /// half-written by a failure is not removed.
    static KXBool CopyFileW(const wchar_t* source, const wchar_t* target);
    /// Moves (else copies) the file aside under a new temporary name in its own folder, given in `backupName`.
    static KXBool BackupFile(const wchar_t* path, KXString& backupName);
    /// Puts a backup in the place of `path`. A missing backup gives FALSE with `path` untouched; a backup that cannot
    /// be put in place is kept.
    static KXBool RestoreFile(const wchar_t* backupName, const wchar_t* path);
    /// The times in local time; each is marked invalid when it does not convert faithfully. A zero creation or
    /// access time reads as the last-write time.
    static KXBool GetTimes(const wchar_t* path, COleDateTime& created, COleDateTime& accessed, COleDateTime& written);
    /// Resolves `relativePath` against `baseDirectory`. It changes the process's current directory meanwhile.
    static KXBool GetAbsolutePathFromRelativePath(const wchar_t* baseDirectory, const wchar_t* relativePath,
                                                  KXString& absolutePath);

private:
    KXReturn makeTempFileIn(const wchar_t* path, unsigned int openFlags, const wchar_t* prefix);

    CFile m_file;
    KXString m_fileName;
};

/// A stream of a compound file.
class KXLIB_API KXOleStreamFile : public KXFileImpl
{
    DECLARE_DYNAMIC(KXOleStreamFile)

    /// Uses `stream`, which stays the caller's: the file takes a reference of its own.
    explicit KXOleStreamFile(IStream* stream = nullptr);
    ~KXOleStreamFile() override;

    /// `name` must be shorter than MaxStreamNameLength. `error`, when given, receives the cause of a failure.
    KXBool createStream(IStorage* storage, const wchar_t* name, DWORD mode, CFileException* error = nullptr);
    KXBool openStream(IStorage* storage, const wchar_t* name, DWORD mode, CFileException* error = nullptr);
    /// The attached stream, without a reference for the caller.
    IStream* getIStream() const { return m_stream.GetStream(); }
    /// The stream's element name; FALSE when the stream is null or cannot say.
    static KXBool GetNameOfStream(IStream* stream, KXString& name);
    KXBool getName(KXString& name) const { return GetNameOfStream(getIStream(), name); }

    /// Copies `count` bytes from this stream's position to the destination's position.
    KXReturn copyTo(KXOleStreamFile* destination, ULARGE_INTEGER count, ULARGE_INTEGER* bytesRead,
                    ULARGE_INTEGER* bytesWritten);
    /// copyTo with this stream's length as the count: from the current position, so only what follows is copied.
    KXReturn copyEntireStreamTo(KXOleStreamFile* destination);

    /// A clone of the stream with its own seek pointer, starting where this one's is. `openFlags` is ignored.
    KXReturn clone(KXFileBase*& copy, unsigned int openFlags) override;
    CFile* getCFile() override { return &m_stream; }
    KXBool isFileValid() override;

private:
    COleStreamFile m_stream;
    bool m_openedHere = false;
};

/// A file in a block of memory.
class KXLIB_API KXMemFile : public KXFileImpl
{
    DECLARE_DYNAMIC(KXMemFile)

    explicit KXMemFile(UINT growBytes = 1024);

    /// As CMemFile::Attach and CMemFile::Detach.
    void attach(BYTE* buffer, UINT size, UINT growBytes = 0) { m_file.Attach(buffer, size, growBytes); }
    BYTE* detach() { return m_file.Detach(); }

    CFile* getCFile() override { return &m_file; }

private:
    CMemFile m_file;
};

/// A file in a global memory block, by default movable and shareable.
class KXLIB_API KXSharedMemFile : public KXFileImpl
{
    DECLARE_DYNAMIC(KXSharedMemFile)

    explicit KXSharedMemFile(UINT allocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT growBytes = 4096);

    /// The block becomes the file's until it is detached.
    void setHandle(HGLOBAL block, BOOL allowGrow) { m_file.SetHandle(block, allowGrow); }
    /// Hands the block to the caller, unlocked.
    HGLOBAL detach();

    CFile* getCFile() override { return &m_file; }

private:
    CSharedFile m_file;
};

/// Gives its user a file to move about freely: a clone when one was asked for and could be made, which it deletes
/// when it goes, else the file itself.
class KXLIB_API KXCloneFileHelper
{
public:
    KXCloneFileHelper(KXFileBase* file, KXBool makeClone);
    KXCloneFileHelper(const KXCloneFileHelper& other);
    KXCloneFileHelper& operator=(const KXCloneFileHelper& other);
    ~KXCloneFileHelper();

    KXFileBase* operator->() const { return m_file; }
    KXFileBase* getKXFileBasePtr() const { return m_file; }
    operator KXFileBase*() const { return m_file; }

private:
    KXFileBase* m_file;
    /// Copies share the clone; the last one deletes it.
    struct Shared;
    Shared* m_clone;
};

/// Looks for a file name or wildcard pattern in a list of directories, one directory after another.
class KXLIB_API KXFileSearch
{
public:
    KXFileSearch();
    /// A copy carries on from the same match with a search of its own.
    KXFileSearch(const KXFileSearch& other);
    KXFileSearch& operator=(const KXFileSearch& other);
    ~KXFileSearch();

    /// Keeps `name` and builds the list of directories: `directories` (separated by ";"), the value of
    /// `environmentVariable`, the string value `registryValue` of HKEY_LOCAL_MACHINE `registryKey`, and with
    /// `windowsDirectories` the Windows folder's "velmora" and the System folder; the standard places and the
    /// environment come first when `standardPlacesFirst` is set. With `pathVariable`, "PATH" ends the list.
    /// 0 unless memory runs out.
    KXReturn open(const wchar_t* name, const wchar_t* directories, KXBool windowsDirectories, KXBool pathVariable,
                  const wchar_t* registryKey, const wchar_t* registryValue, const wchar_t* environmentVariable,
                  KXBool standardPlacesFirst);
    /// The next match of any kind, folders too: with `withDirectory` its directory, a separator and its name, else
    /// its name. FENoMoreFiles once every directory has been searched, and on every call after that.
    KXReturn next(KXString& found, KXBool withDirectory);
    /// The name of the last match.
    KXString makeFileName() const;

private:
    enum class State : short
    {
        start,
        searchingFirst,
        iterating,
        directoryFinished,
        done,
        /// A copy's: find the last match again in the current directory and go on after it.
        resuming
    };

    void openList(const wchar_t* name, const wchar_t* directories, KXBool windowsDirectories, KXBool pathVariable,
                  const wchar_t* registryKey, const wchar_t* registryValue, const wchar_t* environmentVariable,
                  KXBool standardPlacesFirst);
    KXReturn nextMatch(KXString& found, KXBool withDirectory);
    bool takeNextDirectory();
    bool findFirst();
    bool resume();
    void closeSearch();

    State m_state;
    KXString m_name;
    KXString m_directories;
    KXString m_directory;
    HANDLE m_search;
    WIN32_FIND_DATAW m_found;
};

/// A file's attributes and access-control list, carried over to the file that replaces it.
class KXLIB_API KXFileInfo
{
public:
    KXFileInfo() = default;
    /// Copies hold descriptors of their own.
    KXFileInfo(const KXFileInfo& other);
    KXFileInfo& operator=(const KXFileInfo& other);
    virtual ~KXFileInfo();

    /// Saves the attributes (FEFileNotFound when they cannot be read), then the discretionary access-control list
    /// (FEAccessDenied when it cannot be read; nothing, and 0, on systems without file security). What was saved
    /// before is dropped first, so after a failure only what this call could read is kept.
    KXReturn getInfo(const wchar_t* path);
    /// Gives `path` the saved hidden and system bits, keeping its other attributes, and the saved access-control
    /// list. The first failure ends it.
    KXReturn setInfo(const wchar_t* path);

private:
    void freeDescriptor();

    DWORD m_attributes = 0xFFFFFFFF;
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
};

/// The standard window of a KXFileBuffer, and the chunk of the zlib streams.
inline constexpr unsigned long ZLibBufferSize = 64512;

/// A block of memory that a KXFileBuffer keeps as its window.
struct KXLIB_API KXBuffer
{
    KXBuffer() = default;
    KXBuffer(const KXBuffer&) = delete;
    KXBuffer& operator=(const KXBuffer&) = delete;
    ~KXBuffer();

    /// Replaces the memory by `size` new bytes (none for 0) and empties the window. KXRMemoryFull, with no memory
    /// left, when they cannot be had.
    KXReturn setBuffer(unsigned long size);

    BYTE* buffer = nullptr;
    unsigned long size = 0;   ///< The capacity.
    unsigned long offset = 0; ///< The position inside the window.
    unsigned long nBytes = 0; ///< The valid bytes; while reading, offset <= nBytes.
};

/// One memory window over another file, which turns many small reads and writes into few large ones. The position
/// is the window's place in the file plus the offset inside it. A dirty window holds the bytes as they are to become
/// from its place on; it is written when it moves, when it is flushed, resized or closed. Without a window (size 0)
/// reads and writes go straight to the file.
///
/// The file underneath stays the caller's: the buffer never closes or deletes it. Not safe for concurrent use.
class KXLIB_API KXFileBuffer : public KXFileBase
{
    DECLARE_DYNAMIC(KXFileBuffer)

    KXFileBuffer() = default;
    /// `file` must not be null. The position starts at the file's own.
    KXFileBuffer(KXFileBase* file, unsigned long bufferSize);
    /// Writes a dirty window; a failure then is lost, so flush first to hear of it.
    ~KXFileBuffer() override;

    /// With a window, a read at the end of the file gives 0 and no bytes; without one the file's own rule holds
    /// (FEEndOfFile). A window serves what it holds; a read larger than the window takes whole windows straight from
    /// the file.
    KXReturn read(void* buffer, unsigned long count, unsigned long& bytesRead) override;
    KXReturn write(const void* buffer, unsigned long count) override;
    /// Writes a dirty window and drops it; the file stays open.
    KXReturn close() override;
    void abort() override;
    /// From the end, the offset moves back; back beyond the start is FEBadSeek. The end is the file's, or the end of a
    /// dirty window beyond it. A seek beyond the end is allowed; the file grows only when something is written there.
    KXReturn seek(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition) override;
    KXReturn seekToBegin() override;
    KXReturn seekToEnd(unsigned long& length) override;
    unsigned long getPosition() override;
    /// The file's length, or the end of a dirty window beyond it.
    unsigned long getLength() override;
    /// Not offered: KXRNotImplemented.
    KXReturn setLength(unsigned long length) override;
    KXBool lock() override;
    KXBool unlock() override;

    /// Writes a dirty window; the position stays.
    KXReturn flushBuffer();
    /// Flushes, replaces the window by one of `size` bytes (none for 0) and takes the file's own position as the
    /// position. A dirty window that could not be written is dropped all the same: the status tells of it.
    KXReturn setBufferSize(unsigned long size);
    /// Flushes, then works on `file` (not closed, not deleted by the buffer) with a window as large as before, or
    /// ZLibBufferSize when there was none; without a file, without a window.
    KXReturn setFilePointer(KXFileBase* file);
    /// Copies `count` bytes from this position to the destination's; both positions end after the bytes copied.
    /// Fewer bytes left than `count`: those are copied and the result is FEEndOfFile. The last two arguments are not
    /// used.
    KXReturn copyTo(KXFileBuffer* destination, unsigned long count, unsigned long* = nullptr, unsigned long* = nullptr);

    unsigned long getBufferSize() const { return m_buffer.size; }
    KXFileBase* getFilePointer() const { return m_pFile; }

protected:
    unsigned long getNBytesAvailable() const { return m_buffer.nBytes - m_buffer.offset; }
    /// The window must be clean: moves it to the start of the file, empty.
    void resetBufferInfo();
    /// With `from` current, relative to the buffer's position. Without a window the position follows.
    KXReturn seekInFile(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition);
    /// Reads at the end of the window's data; at or past the file's end, nothing and success.
    KXReturn readFromFile(void* buffer, unsigned long count, unsigned long& bytesRead);
    /// Writes at the window's place in the file.
    KXReturn writeToFile(const void* data, unsigned long count);
    /// Writes the dirty window; on failure it stays dirty, for a later flush to try again.
    KXReturn writeBuffer();
    /// Flushes, then makes the window start at `position`, keeping what it holds from there on and reading the rest.
    KXReturn refillBuffer(unsigned long position);

    KXFileBase* m_pFile = nullptr;
    KXBuffer m_buffer;
    unsigned long m_lFileOffset = 0; ///< Where in the file the window's first byte lies.
    KXBool m_bBufferNeedsWrite = FALSE;

private:
    unsigned long logicalPosition() const { return m_lFileOffset + m_buffer.offset; }
    /// Where the window's bytes end in the file; 0 for an empty window.
    unsigned long windowEnd() const;
    KXReturn noFile();
    /// A read larger than the window: what the window holds, whole windows straight from the file, then the rest.
    KXReturn readLarge(BYTE* out, unsigned long count, unsigned long& bytesRead);
};

/// The file status of a structured-storage result; 0 for S_OK and STG_S_CONVERTED, FEGeneric for anything unknown.
KXLIB_API FileError FileErrorFromHRESULT(HRESULT status);

} // namespace KXLib300
