// The sources of tag-length-value records: the abstract descriptor and byte stream, and the three that the library
// makes: a memory block, a compound-file stream and a disk file. Only the Open functions of <kxlib/tlvio.h> create
// them; none is exported.
#pragma once

#include <kxframe/scoped.h>
#include <kxlib/kxfile.h>
#include <kxlib/tlvio.h>

namespace KXLib300 {

/// A source of records, made by the Open functions and destroyed by CloseTLV. The base supports nothing.
class TLVDescriptor : public CObject
{
    DECLARE_DYNAMIC(TLVDescriptor)

    virtual KXReturn close();
    /// A new block holding the value; the handle is left as it was for a value of length 0.
    virtual KXReturn readRecord(unsigned short& tag, unsigned short& length, MemoryHandle& value);
    /// A new array (delete[]) holding the value; null for a value of length 0.
    virtual KXReturn readRecord(unsigned short& tag, unsigned short& length, unsigned char*& value);
    /// Raw bytes at the current position; `countRead` receives what was copied.
    virtual KXReturn readBytes(unsigned short count, unsigned short& countRead, void* buffer);
    virtual KXReturn writeRecord(unsigned short tag, unsigned short length, const void* value);
    /// KXRMemoryFull for a handle without data; KXRProgrammingError when the block is shorter than `length`.
    virtual KXReturn writeRecord(unsigned short tag, unsigned short length, MemoryHandle& value);
    /// Stops at the next record with `tag`, the current one included; FEEndOfFile when none follows.
    virtual KXReturn seekToTag(unsigned short tag);
    /// `origin` is CFile::begin, current or end; the offset is signed.
    virtual KXReturn seek(CFile::SeekPosition origin, long offset, unsigned long& position) = 0;
    virtual KXReturn peek(unsigned short& tag, unsigned short& length);
    virtual KXReturn skip();
};

/// A source that is a plain byte stream: records are built on readBytes, writeBytes and seek. A failed record read
/// leaves the position at the record's start; a failed peek of a damaged header leaves it behind the header.
class TLVByteStream : public TLVDescriptor
{
    DECLARE_DYNAMIC(TLVByteStream)

protected:
    /// `cutShort` is what reading a record whose value ends early reports: FEBadTLVRecord, or FEEndOfFile where the
    /// source's users have always seen the end of the data in it.
    explicit TLVByteStream(KXReturn cutShort = FEBadTLVRecord) : m_cutShort(cutShort) {}

public:
    KXReturn readRecord(unsigned short& tag, unsigned short& length, MemoryHandle& value) override;
    KXReturn readRecord(unsigned short& tag, unsigned short& length, unsigned char*& value) override;
    KXReturn writeRecord(unsigned short tag, unsigned short length, const void* value) override;
    using TLVDescriptor::writeRecord;
    KXReturn peek(unsigned short& tag, unsigned short& length) override;
    KXReturn skip() override;

    /// Writes all `count` bytes or fails; `countWritten` receives what was written.
    virtual KXReturn writeBytes(unsigned short count, unsigned short& countWritten, const void* buffer) = 0;

private:
    KXReturn readHeader(unsigned short& tag, unsigned short& length);

    KXReturn m_cutShort;
};

/// Records in a caller's block, read-only. The position is kept in 32 bits, so that in a block longer than 65535
/// bytes a search cannot wrap round to the block's start and run for ever.
class TLVMemory : public TLVDescriptor
{
    DECLARE_DYNAMIC(TLVMemory)

    explicit TLVMemory(MemoryHandle& block);

    KXReturn close() override;
    KXReturn readRecord(unsigned short& tag, unsigned short& length, MemoryHandle& value) override;
    KXReturn readRecord(unsigned short& tag, unsigned short& length, unsigned char*& value) override;
    /// Copies what remains, up to `count`; a short read is no failure. FEBadTLVRecord once closed.
    KXReturn readBytes(unsigned short count, unsigned short& countRead, void* buffer) override;
    /// Only begin and current (KXRProgrammingError otherwise), within the block and within 32767 either way.
    KXReturn seek(CFile::SeekPosition origin, long offset, unsigned long& position) override;
    KXReturn peek(unsigned short& tag, unsigned short& length) override;
    KXReturn skip() override;

private:
    unsigned long size() const { return m_data ? m_block->sizeOf() : 0; }

    MemoryHandle* m_block;
    const unsigned char* m_data;
    unsigned long m_position = 0;
};

/// Records in a stream of a compound file, of which it holds one reference.
class TLVStream : public TLVByteStream
{
    DECLARE_DYNAMIC(TLVStream)

    explicit TLVStream(IStream* stream) : m_stream(stream) {}

    KXReturn close() override;
    /// A short read gives FEEndOfFile with the count read.
    KXReturn readBytes(unsigned short count, unsigned short& countRead, void* buffer) override;
    KXReturn writeBytes(unsigned short count, unsigned short& countWritten, const void* buffer) override;
    KXReturn seek(CFile::SeekPosition origin, long offset, unsigned long& position) override;

private:
    afx::ComPtr<IStream> m_stream;
};

/// Records in a disk file that it opens and owns.
class TLVFile : public TLVByteStream
{
    DECLARE_DYNAMIC(TLVFile)

    /// A record cut short by the end of the file reports the end of the file.
    TLVFile() : TLVByteStream(FEEndOfFile) {}

    KXReturn close() override;
    /// The file's own status: a short read is no failure unless no byte was read (FEEndOfFile).
    KXReturn readBytes(unsigned short count, unsigned short& countRead, void* buffer) override;
    KXReturn writeBytes(unsigned short count, unsigned short& countWritten, const void* buffer) override;
    /// A negative offset moves back, as it does in a stream.
    KXReturn seek(CFile::SeekPosition origin, long offset, unsigned long& position) override;

    virtual KXReturn open(const wchar_t* path, unsigned int openFlags);

private:
    KXFile m_file;
};

/// A descriptor on a new stream `name` of `storage`, created to be read and written; the stream is destroyed again
/// when the descriptor cannot be made.
KXReturn CreateTLVStream(IStorage* storage, const wchar_t* name, TLVDescriptor*& descriptor);

} // namespace KXLib300
