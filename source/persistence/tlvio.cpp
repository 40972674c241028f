// Tag-length-value records over memory blocks, compound-file streams and disk files.
#include "persistence/tlv_sources.h"

#include "core/failure.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(TLVDescriptor, CObject)
IMPLEMENT_DYNAMIC(TLVByteStream, TLVDescriptor)
IMPLEMENT_DYNAMIC(TLVMemory, TLVDescriptor)
IMPLEMENT_DYNAMIC(TLVStream, TLVByteStream)
IMPLEMENT_DYNAMIC(TLVFile, TLVByteStream)

namespace {

/// How far a memory block's seek may move in one call.
constexpr long kMaxBlockSeek = 32767;

struct Header
{
    unsigned short tag;
    unsigned short length;

    bool valid() const { return tag != 0 && length <= MaxTLVLength; }
};

Header decode(const unsigned char* bytes)
{
    return {static_cast<unsigned short>(bytes[0] | bytes[1] << 8),
            static_cast<unsigned short>(bytes[2] | bytes[3] << 8)};
}

/// A new array, or null when memory ran out.
unsigned char* newBytes(unsigned short count)
{
    unsigned char* bytes = nullptr;
    afx::succeeds([&] { bytes = new unsigned char[count]; });
    return bytes;
}

template <class T, class... Arguments>
T* tryNew(Arguments&&... arguments)
{
    T* made = nullptr;
    afx::succeeds([&] { made = new T(std::forward<Arguments>(arguments)...); });
    return made;
}

/// Copies an array's value into a new block of the handle.
KXReturn intoHandle(std::unique_ptr<unsigned char[]> bytes, unsigned short length, MemoryHandle& value)
{
    if (length == 0)
        return KXRNoError;
    MemoryHandle block;
    if (!block.allocate(length))
        return KXRMemoryFull;
    std::memcpy(block.lock(), bytes.get(), length);
    value = block;
    return KXRNoError;
}

} // namespace

// The base supports nothing but what it can build on the other operations.

KXReturn TLVDescriptor::close()
{
    return KXRNoError;
}

KXReturn TLVDescriptor::readRecord(unsigned short&, unsigned short&, MemoryHandle&)
{
    return KXRNotImplemented;
}

KXReturn TLVDescriptor::readRecord(unsigned short&, unsigned short&, unsigned char*&)
{
    return KXRNotImplemented;
}

KXReturn TLVDescriptor::readBytes(unsigned short, unsigned short& countRead, void*)
{
    countRead = 0;
    return KXRNotImplemented;
}

KXReturn TLVDescriptor::writeRecord(unsigned short, unsigned short, const void*)
{
    return KXRNotImplemented;
}

KXReturn TLVDescriptor::writeRecord(unsigned short tag, unsigned short length, MemoryHandle& value)
{
    if (value.isNull())
        return KXRMemoryFull;
    // The handle knows its size: never send bytes from beyond its block.
    if (value.sizeOf() < length)
        return KXRProgrammingError;
    return writeRecord(tag, length, value.lock());
}

KXReturn TLVDescriptor::seekToTag(unsigned short tag)
{
    for (;;) {
        unsigned short found = 0;
        unsigned short length = 0;
        KX_RETURN_IF_FAILED(peek(found, length));
        if (found == tag)
            return KXRNoError;
        KX_RETURN_IF_FAILED(skip());
    }
}

KXReturn TLVDescriptor::peek(unsigned short&, unsigned short&)
{
    return KXRNotImplemented;
}

KXReturn TLVDescriptor::skip()
{
    return KXRNotImplemented;
}

// Byte streams.

KXReturn TLVByteStream::readHeader(unsigned short& tag, unsigned short& length)
{
    unsigned char bytes[TLVHeaderSize];
    unsigned short got = 0;
    KX_RETURN_IF_FAILED(readBytes(TLVHeaderSize, got, bytes));
    if (got != TLVHeaderSize)
        return recordFailure(FEEndOfFile);
    const Header header = decode(bytes);
    if (!header.valid())
        return recordFailure(FEBadTLVRecord);
    tag = header.tag;
    length = header.length;
    return KXRNoError;
}

KXReturn TLVByteStream::peek(unsigned short& tag, unsigned short& length)
{
    unsigned long start = 0;
    KX_RETURN_IF_FAILED(seek(CFile::current, 0, start));
    KX_RETURN_IF_FAILED(readHeader(tag, length));
    return seek(CFile::begin, static_cast<long>(start), start);
}

KXReturn TLVByteStream::skip()
{
    unsigned short tag = 0;
    unsigned short length = 0;
    KX_RETURN_IF_FAILED(peek(tag, length));
    unsigned long position = 0;
    return seek(CFile::current, TLVHeaderSize + length, position);
}

KXReturn TLVByteStream::readRecord(unsigned short& tag, unsigned short& length, unsigned char*& value)
{
    unsigned long start = 0;
    KX_RETURN_IF_FAILED(seek(CFile::current, 0, start));
    const auto failed = [&](KXReturn status) {
        unsigned long ignored = 0;
        seek(CFile::begin, static_cast<long>(start), ignored);
        return status;
    };
    unsigned short foundTag = 0;
    unsigned short foundLength = 0;
    if (const KXReturn status = readHeader(foundTag, foundLength))
        return failed(status);
    std::unique_ptr<unsigned char[]> bytes;
    if (foundLength != 0) {
        bytes.reset(newBytes(foundLength));
        if (!bytes)
            return failed(KXRMemoryFull);
        unsigned short got = 0;
        const KXReturn status = readBytes(foundLength, got, bytes.get());
        if (status == FEEndOfFile || (status == KXRNoError && got != foundLength)) {
            // A file reads what it has without complaint; the end of the data is recorded here.
            if (m_cutShort == FEEndOfFile)
                return failed(status == FEEndOfFile ? status : recordFailure(FEEndOfFile));
            return failed(recordFailure(m_cutShort, status));
        }
        if (status != KXRNoError)
            return failed(status);
    }
    tag = foundTag;
    length = foundLength;
    value = bytes.release();
    return KXRNoError;
}

KXReturn TLVByteStream::readRecord(unsigned short& tag, unsigned short& length, MemoryHandle& value)
{
    unsigned long start = 0;
    KX_RETURN_IF_FAILED(seek(CFile::current, 0, start));
    unsigned char* bytes = nullptr;
    KX_RETURN_IF_FAILED(readRecord(tag, length, bytes));
    const KXReturn status = intoHandle(std::unique_ptr<unsigned char[]>(bytes), length, value);
    // A record that could not be handed over stays to be read again.
    if (status != KXRNoError)
        seek(CFile::begin, static_cast<long>(start), start);
    return status;
}

KXReturn TLVByteStream::writeRecord(unsigned short tag, unsigned short length, const void* value)
{
    if (length != 0 && value == nullptr)
        return KXRProgrammingError;
    const unsigned char header[TLVHeaderSize] = {static_cast<unsigned char>(tag), static_cast<unsigned char>(tag >> 8),
                                                 static_cast<unsigned char>(length),
                                                 static_cast<unsigned char>(length >> 8)};
    unsigned short written = 0;
    KX_RETURN_IF_FAILED(writeBytes(TLVHeaderSize, written, header));
    return length == 0 ? KXRNoError : writeBytes(length, written, value);
}

// Memory blocks.

TLVMemory::TLVMemory(MemoryHandle& block) : m_block(&block), m_data(static_cast<const unsigned char*>(block.lock())) {}

KXReturn TLVMemory::close()
{
    m_data = nullptr;
    return KXRNoError;
}

KXReturn TLVMemory::readBytes(unsigned short count, unsigned short& countRead, void* buffer)
{
    countRead = 0;
    if (!m_data)
        return recordFailure(FEBadTLVRecord);
    const unsigned long left = size() - std::min(m_position, size());
    countRead = static_cast<unsigned short>(std::min<unsigned long>(count, left));
    std::memcpy(buffer, m_data + m_position, countRead);
    m_position += countRead;
    return KXRNoError;
}

KXReturn TLVMemory::seek(CFile::SeekPosition origin, long offset, unsigned long& position)
{
    if (origin != CFile::begin && origin != CFile::current)
        return KXRProgrammingError;
    const long long base = origin == CFile::begin ? 0 : m_position;
    const long long target = base + offset;
    if (!m_data || offset > kMaxBlockSeek || offset < -kMaxBlockSeek || target < 0 || target > size())
        return recordFailure(FEBadTLVRecord);
    m_position = position = static_cast<unsigned long>(target);
    return KXRNoError;
}

KXReturn TLVMemory::peek(unsigned short& tag, unsigned short& length)
{
    if (m_position >= size())
        return recordFailure(FEEndOfFile);
    if (size() - m_position < TLVHeaderSize)
        return recordFailure(FEBadTLVRecord);
    const Header header = decode(m_data + m_position);
    if (!header.valid() || size() - m_position - TLVHeaderSize < header.length)
        return recordFailure(FEBadTLVRecord);
    tag = header.tag;
    length = header.length;
    return KXRNoError;
}

KXReturn TLVMemory::skip()
{
    unsigned short tag = 0;
    unsigned short length = 0;
    KX_RETURN_IF_FAILED(peek(tag, length));
    m_position += TLVHeaderSize + length;
    return KXRNoError;
}

KXReturn TLVMemory::readRecord(unsigned short& tag, unsigned short& length, unsigned char*& value)
{
    unsigned short foundTag = 0;
    unsigned short foundLength = 0;
    KX_RETURN_IF_FAILED(peek(foundTag, foundLength));
    std::unique_ptr<unsigned char[]> bytes;
    if (foundLength != 0) {
        bytes.reset(newBytes(foundLength));
        if (!bytes)
            return KXRMemoryFull;
        std::memcpy(bytes.get(), m_data + m_position + TLVHeaderSize, foundLength);
    }
    m_position += TLVHeaderSize + foundLength;
    tag = foundTag;
    length = foundLength;
    value = bytes.release();
    return KXRNoError;
}

KXReturn TLVMemory::readRecord(unsigned short& tag, unsigned short& length, MemoryHandle& value)
{
    const unsigned long start = m_position;
    unsigned char* bytes = nullptr;
    KX_RETURN_IF_FAILED(readRecord(tag, length, bytes));
    const KXReturn status = intoHandle(std::unique_ptr<unsigned char[]>(bytes), length, value);
    if (status != KXRNoError)
        m_position = start;
    return status;
}

// Compound-file streams.

KXReturn TLVStream::close()
{
    m_stream.Reset();
    return KXRNoError;
}

KXReturn TLVStream::readBytes(unsigned short count, unsigned short& countRead, void* buffer)
{
    countRead = 0;
    if (!m_stream)
        return recordFailure(FEInvalidFile);
    ULONG got = 0;
    const HRESULT result = m_stream->Read(buffer, count, &got);
    countRead = static_cast<unsigned short>(got);
    if (FAILED(result))
        return recordFailure(FileErrorFromHRESULT(result));
    return got < count ? recordFailure(FEEndOfFile) : KXRNoError;
}

KXReturn TLVStream::writeBytes(unsigned short count, unsigned short& countWritten, const void* buffer)
{
    countWritten = 0;
    if (!m_stream)
        return recordFailure(FEInvalidFile);
    ULONG put = 0;
    const HRESULT result = m_stream->Write(buffer, count, &put);
    countWritten = static_cast<unsigned short>(put);
    if (FAILED(result))
        return recordFailure(FileErrorFromHRESULT(result));
    return put < count ? recordFailure(FEDiskFull) : KXRNoError;
}

KXReturn TLVStream::seek(CFile::SeekPosition origin, long offset, unsigned long& position)
{
    if (!m_stream)
        return recordFailure(FEInvalidFile);
    LARGE_INTEGER move{};
    move.QuadPart = offset;
    ULARGE_INTEGER reached{};
    const DWORD how = origin == CFile::begin ? STREAM_SEEK_SET
                      : origin == CFile::end ? STREAM_SEEK_END
                                             : STREAM_SEEK_CUR;
    const HRESULT result = m_stream->Seek(move, how, &reached);
    if (FAILED(result))
        return recordFailure(FileErrorFromHRESULT(result));
    position = static_cast<unsigned long>(reached.QuadPart);
    return KXRNoError;
}

// Disk files.

KXReturn TLVFile::open(const wchar_t* path, unsigned int openFlags)
{
    return m_file.open(path, openFlags);
}

KXReturn TLVFile::close()
{
    return m_file.close();
}

KXReturn TLVFile::readBytes(unsigned short count, unsigned short& countRead, void* buffer)
{
    unsigned long got = 0;
    const KXReturn status = m_file.read(buffer, count, got);
    countRead = static_cast<unsigned short>(got);
    return status;
}

KXReturn TLVFile::writeBytes(unsigned short count, unsigned short& countWritten, const void* buffer)
{
    const KXReturn status = m_file.write(buffer, count);
    countWritten = status == KXRNoError ? count : 0;
    return status;
}

// The file moves forward only, so a backward move becomes a move from the start.
KXReturn TLVFile::seek(CFile::SeekPosition origin, long offset, unsigned long& position)
{
    if (offset >= 0)
        return m_file.seek(static_cast<unsigned long>(offset), origin, position);
    unsigned long base = 0;
    if (origin == CFile::current)
        base = m_file.getPosition();
    else if (origin == CFile::end)
        base = m_file.getLength();
    if (base == KXUnknownLength)
        return recordFailure(FEBadSeek);
    const long long target = static_cast<long long>(base) + offset;
    if (target < 0)
        return recordFailure(FEBadSeek);
    return m_file.seek(static_cast<unsigned long>(target), CFile::begin, position);
}

// The functions.

KXReturn CreateTLVStream(IStorage* storage, const wchar_t* name, TLVDescriptor*& descriptor)
{
    descriptor = nullptr;
    if (!storage || !name)
        return KXRProgrammingError;
    afx::ComPtr<IStream> stream;
    const HRESULT result =
        storage->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &stream);
    if (FAILED(result))
        return recordFailure(FileErrorFromHRESULT(result));
    descriptor = tryNew<TLVStream>(stream.Get());
    if (!descriptor) {
        stream.Reset();
        storage->DestroyElement(name);
        return KXRMemoryFull;
    }
    return KXRNoError;
}

KXReturn OpenTLVBlock(MemoryHandle& block, TLVDescriptor*& descriptor)
{
    descriptor = tryNew<TLVMemory>(block);
    return descriptor ? KXRNoError : KXRMemoryFull;
}

KXReturn OpenTLVStream(IStorage* storage, const wchar_t* name, TLVDescriptor*& descriptor)
{
    descriptor = nullptr;
    if (!storage || !name)
        return KXRProgrammingError;
    afx::ComPtr<IStream> stream;
    const HRESULT result = storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(result))
        return recordFailure(FileErrorFromHRESULT(result));
    descriptor = tryNew<TLVStream>(stream.Get());
    return descriptor ? KXRNoError : KXRMemoryFull;
}

KXReturn OpenTLVFile(const wchar_t* path, unsigned int openFlags, TLVDescriptor*& descriptor)
{
    descriptor = nullptr;
    std::unique_ptr<TLVFile> file(tryNew<TLVFile>());
    if (!file)
        return KXRMemoryFull;
    KX_RETURN_IF_FAILED(file->open(path, openFlags));
    descriptor = file.release();
    return KXRNoError;
}

KXReturn CloseTLV(TLVDescriptor* descriptor)
{
    if (!descriptor)
        return KXRProgrammingError;
    const KXReturn status = descriptor->close();
    delete descriptor;
    return status;
}

KXReturn ReadTLV(TLVDescriptor* descriptor, unsigned short& tag, unsigned short& length, unsigned char*& value)
{
    return descriptor ? descriptor->readRecord(tag, length, value) : KXRProgrammingError;
}

KXReturn ReadTLV(TLVDescriptor* descriptor, unsigned short& tag, unsigned short& length, MemoryHandle& value)
{
    return descriptor ? descriptor->readRecord(tag, length, value) : KXRProgrammingError;
}

KXReturn WriteTLV(TLVDescriptor* descriptor, unsigned short tag, unsigned short length, const void* value)
{
    return descriptor ? descriptor->writeRecord(tag, length, value) : KXRProgrammingError;
}

KXReturn WriteTLV(TLVDescriptor* descriptor, unsigned short tag, unsigned short length, MemoryHandle& value)
{
    return descriptor ? descriptor->writeRecord(tag, length, value) : KXRProgrammingError;
}

KXReturn PeekTLV(TLVDescriptor* descriptor, unsigned short& tag, unsigned short& length)
{
    return descriptor ? descriptor->peek(tag, length) : KXRProgrammingError;
}

KXReturn SkipTLV(TLVDescriptor* descriptor)
{
    return descriptor ? descriptor->skip() : KXRProgrammingError;
}

KXReturn SeekTLV(TLVDescriptor* descriptor, unsigned short tag)
{
    return descriptor ? descriptor->seekToTag(tag) : KXRProgrammingError;
}

KXReturn SeekToTLV(TLVDescriptor* descriptor, CFile::SeekPosition origin, long offset, unsigned long& position)
{
    return descriptor ? descriptor->seek(origin, offset, position) : KXRProgrammingError;
}

KXReturn ReadBytesTLV(TLVDescriptor* descriptor, unsigned short count, unsigned short& countRead, void* buffer)
{
    countRead = 0;
    return descriptor ? descriptor->readBytes(count, countRead, buffer) : KXRProgrammingError;
}

namespace {

/// Reads the next record and checks its tag and that it has a value; the value is handed over.
KXReturn readTagged(TLVDescriptor* descriptor, unsigned short tag, std::unique_ptr<unsigned char[]>& value,
                    unsigned short& length)
{
    if (!descriptor)
        return KXRProgrammingError;
    unsigned short found = 0;
    unsigned char* bytes = nullptr;
    KX_RETURN_IF_FAILED(descriptor->readRecord(found, length, bytes));
    value.reset(bytes);
    if (found != tag)
        return recordFailure(FEBadTLVRecord);
    // Stored files have always reported an empty record as this status.
    return length == 0 ? KXRMemoryFull : KXRNoError;
}

} // namespace

KXReturn ReadTLVRecord(TLVDescriptor* descriptor, unsigned short tag, void* buffer, unsigned short size)
{
    std::unique_ptr<unsigned char[]> value;
    unsigned short length = 0;
    KX_RETURN_IF_FAILED(readTagged(descriptor, tag, value, length));
    if (length < size)
        return recordFailure(FEBadTLVRecord);
    std::memcpy(buffer, value.get(), size);
    return KXRNoError;
}

short ReadTLVRecord(TLVDescriptor* descriptor, unsigned short tag, void* buffer, unsigned short maxSize,
                    unsigned short& length)
{
    std::unique_ptr<unsigned char[]> value;
    unsigned short found = 0;
    length = 0;
    if (readTagged(descriptor, tag, value, found) != KXRNoError || found > maxSize)
        return FALSE;
    std::memcpy(buffer, value.get(), found);
    length = found;
    return TRUE;
}

KXReturn ReadTLVVariantRecord(TLVDescriptor* descriptor, unsigned short tag, void* buffer, unsigned short& length)
{
    std::unique_ptr<unsigned char[]> value;
    unsigned short found = 0;
    KX_RETURN_IF_FAILED(readTagged(descriptor, tag, value, found));
    std::memcpy(buffer, value.get(), std::min(found, length));
    length = found;
    return KXRNoError;
}

} // namespace KXLib300
