// Buffered binary archives: little-endian values, strings and objects tagged by class.
//
// Every failure throws: CArchiveException* for the archive's own faults (wrong direction, end of data, a damaged
// object tag), CFileException* from the file, CMemoryException*. The caller deletes what it catches; the archive is
// then of no further use but to be destroyed.
//
// Objects and classes share one index, from 1, given in the order they are first met. A 16-bit tag stands before
// each object: 0 for null; 0xFFFF for a new class, followed by its schema word, the length word and the ANSI name;
// 0x8000 | n for the known class n; n for the known object n. The tag 0x7FFF announces a 32-bit tag, whose top bit
// marks a class. An object is registered before its Serialize runs, so it may be referred to from inside it.
#pragma once

#include <kxframe/exception.h>

#include <concepts>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

class CDocument;
class CFile;

/// One direction over one file that it does not own; one thread at a time. See the top of this header for failures.
class KXFRAME_API CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2
    };

    /// The archive reads or writes `file` from its current position; the file stays the caller's and must outlive the
    /// archive's last flush. `buffer`, when given, is the caller's and must hold `bufferSize` bytes.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    /// Closes an archive that is still open unless bNoFlushOnDelete was given; a failure there is dropped, so call
    /// Close to hear of it.
    ~CArchive();

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_file; }

    /// Writes the buffer out (storing) or puts the unread bytes back into the file (loading), then lets the file go.
    void Close();
    /// Lets the file go without writing anything; never throws.
    void Abort();
    /// Storing: writes the buffer to the file. Loading: moves the file back to the next unread byte, so that the
    /// file's position is the archive's.
    void Flush();

    /// Reads at most `count` bytes; fewer only at the end of the file.
    UINT Read(void* data, UINT count);
    void Write(const void* data, UINT count);

    template <class T>
        requires std::is_arithmetic_v<T>
    CArchive& operator<<(T value)
    {
        Write(&value, sizeof value);
        return *this;
    }
    template <class T>
        requires std::is_arithmetic_v<T>
    CArchive& operator>>(T& value)
    {
        readExactly(&value, sizeof value);
        return *this;
    }

    /// Always the Unicode form; the ANSI form is read as well, through the ANSI code page.
    CArchive& operator<<(const CString& text);
    CArchive& operator>>(CString& text);

    void WriteObject(const CObject* object);
    /// A new object, which the caller owns, or one read before; null when null was stored. It must be of
    /// `expectedClass` when that is given (badClass). Objects nest at most 512 deep (genericException).
    CObject* ReadObject(const CRuntimeClass* expectedClass);
    /// The class tag alone, as WriteObject writes it before an object.
    void WriteClass(const CRuntimeClass* runtimeClass);

    /// The class record without a tag: the schema word, the length word and the ANSI name.
    void WriteClassRecord(const CRuntimeClass* runtimeClass);
    /// Null for a class that this process does not know; `schema` receives the stored schema.
    CRuntimeClass* ReadClassRecord(UINT* schema = nullptr);

    /// The document whose stream this is, if any.
    CDocument* m_pDocument = nullptr;

protected:
    void readExactly(void* data, UINT count);
    void fillBuffer(UINT needed);
    void writeBuffer();
    void requireLoading() const;
    void requireStoring() const;
    ULONGLONG readStringLength(UINT& unitSize);

    struct Tag
    {
        std::uint32_t index;
        bool isClass;
        bool isNew; ///< A class record follows.
    };
    struct LoadedEntry
    {
        CRuntimeClass* runtimeClass; ///< The class, or the object's class.
        CObject* object;             ///< Null for a class, and for an object whose loading failed.
        UINT schema;
        bool isClass;
    };
    void writeTag(std::uint32_t index, bool isClass);
    std::uint32_t registerStored(const void* key);
    Tag readTag();
    /// The class that a class tag names, reading and registering a new one.
    LoadedEntry& classOf(const Tag& tag);
    LoadedEntry& registerLoaded(const LoadedEntry& entry);

    CFile* m_file;
    UINT m_mode;
    bool m_ownsBuffer;
    BYTE* m_buffer;
    UINT m_bufferSize;
    UINT m_next = 0;    ///< The next byte to read or write.
    UINT m_limit = 0;   ///< Loading: the end of the bytes read; storing: unused.
    UINT m_nesting = 0; ///< Loading: how many objects are being read, one inside the other.

    /// Storing: the index of every class and object written.
    std::unordered_map<const void*, std::uint32_t> m_storedIndex;
    /// Loading: what each index stands for; slot 0 is unused.
    std::vector<LoadedEntry> m_loaded;
};
