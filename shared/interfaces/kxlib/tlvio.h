// Tag-length-value streams: records of a 16-bit tag (never 0), a 16-bit length (at most 65520) and that many bytes of
// value, little-endian and unpadded, read from and written to a memory block, a compound-file stream or a disk file.
//
// A descriptor belongs to one thread at a time. Every function returns a status; damaged records (FEBadTLVRecord),
// the end of the data (FEEndOfFile) and a missing stream (FEInvalidFile) are recorded in the calling thread's error
// chain, while KXRNotImplemented, KXRMemoryFull and KXRProgrammingError are only returned.
#pragma once

#include <kxframe/file.h>
#include <kxlib/kxdefs.h>
#include <kxlib/memhandle.h>

#include <objidl.h>

namespace KXLib300 {

/// The largest length a reader accepts.
inline constexpr unsigned short MaxTLVLength = 0xFFF0;
/// Tag and length.
inline constexpr unsigned short TLVHeaderSize = 4;

/// A source of records, made by the Open functions and destroyed by CloseTLV. Its kinds are the library's own and not
/// exported: hosts hold the pointer and pass it to the functions below.
class TLVDescriptor;

/// Records in `block`, which must outlive the descriptor; the block is only read.
KXLIB_API KXReturn OpenTLVBlock(MemoryHandle& block, TLVDescriptor*& descriptor);
/// The stream `name` of `storage`, opened to be read.
KXLIB_API KXReturn OpenTLVStream(IStorage* storage, const wchar_t* name, TLVDescriptor*& descriptor);
/// A disk file opened with the CFile open flags `openFlags`; on failure `descriptor` is null.
KXLIB_API KXReturn OpenTLVFile(const wchar_t* path, unsigned int openFlags, TLVDescriptor*& descriptor);
/// Closes and deletes the descriptor, returning the close status.
KXLIB_API KXReturn CloseTLV(TLVDescriptor* descriptor);

/// The next record; the value is a new array that the caller deletes, null for length 0.
KXLIB_API KXReturn ReadTLV(TLVDescriptor* descriptor, unsigned short& tag, unsigned short& length,
                           unsigned char*& value);
/// The next record in a new block, which the caller frees; the handle is left untouched for length 0.
KXLIB_API KXReturn ReadTLV(TLVDescriptor* descriptor, unsigned short& tag, unsigned short& length, MemoryHandle& value);
/// Writes the header, then the value when `length` is not 0. Tag and length are not checked.
KXLIB_API KXReturn WriteTLV(TLVDescriptor* descriptor, unsigned short tag, unsigned short length, const void* value);
KXLIB_API KXReturn WriteTLV(TLVDescriptor* descriptor, unsigned short tag, unsigned short length, MemoryHandle& value);
/// The next record's tag and length, without consuming it.
KXLIB_API KXReturn PeekTLV(TLVDescriptor* descriptor, unsigned short& tag, unsigned short& length);
KXLIB_API KXReturn SkipTLV(TLVDescriptor* descriptor);
/// Moves to the next record with `tag`, the current one included.
KXLIB_API KXReturn SeekTLV(TLVDescriptor* descriptor, unsigned short tag);
/// A raw seek, backwards too; `position` receives the new position.
KXLIB_API KXReturn SeekToTLV(TLVDescriptor* descriptor, CFile::SeekPosition origin, long offset,
                             unsigned long& position);
/// Raw bytes at the current position, such as a file's leading bytes that are not records.
KXLIB_API KXReturn ReadBytesTLV(TLVDescriptor* descriptor, unsigned short count, unsigned short& countRead,
                                void* buffer);

/// Reads the next record, which must carry `tag` and at least `size` bytes, and copies its first `size` bytes.
/// A record of another tag or a shorter one gives FEBadTLVRecord, an empty one KXRMemoryFull; either is consumed.
KXLIB_API KXReturn ReadTLVRecord(TLVDescriptor* descriptor, unsigned short tag, void* buffer, unsigned short size);
/// Reads the next record, which must carry `tag` and at most `maxSize` bytes, into `buffer`: TRUE with its length;
/// otherwise FALSE with `length` 0.
KXLIB_API short ReadTLVRecord(TLVDescriptor* descriptor, unsigned short tag, void* buffer, unsigned short maxSize,
                              unsigned short& length);
/// Reads the next record, which must carry `tag`, and copies as much of it as `length` allows; `length` then holds
/// the record's full length.
KXLIB_API KXReturn ReadTLVVariantRecord(TLVDescriptor* descriptor, unsigned short tag, void* buffer,
                                        unsigned short& length);

} // namespace KXLib300
