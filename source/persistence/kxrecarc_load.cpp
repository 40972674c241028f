// The record archive's reader: headers, record bounds, values and strings.
#include <kxlib/kxfile.h>
#include <kxlib/kxrecarc.h>

#include "core/failure.h"
#include "core/kxassert.h"
#include "persistence/kxutf8.h"
#include "persistence/kxzfcmps.h"
#include "persistence/record_format.h"
#include "persistence/record_window.h"
#include "persistence/twip_fields.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace KXLib300 {

namespace {

/// The first piece of a string read into the scratch buffer; it doubles from there as the bytes arrive.
constexpr unsigned long kFirstStringPiece = 4096;

} // namespace

// Keeps what must be known while a record is open: where its body starts and how long it is, for
// the bounds checks, and its own mask byte, which popReadInfo needs to take the mask off again.
KXReturn KXRecordArchive::pushReadInfo(unsigned long start, unsigned short lengthBytes, BYTE maskByte,
                                       KXBool enhancedStrings, unsigned long length)
{
    KXRecordInfo entry;
    entry.start = start;
    entry.lengthBytes = lengthBytes;
    entry.maskByte = maskByte;
    entry.enhancedStrings = enhancedStrings;
    entry.length = length;
    return pushInfo(m_readInfos, m_readLevel, entry);
}

// Leaves the innermost record without moving the read position; skipRestOfRecord is the one that
// also goes to its end. `info` points at the level just given up, so it must be used before
// another header is loaded.
KXReturn KXRecordArchive::popReadInfo(KXRecordInfo*& info)
{
    info = nullptr;
    if (m_readLevel == 0)
        return KXRProgrammingError;
    info = m_readInfos.at(--m_readLevel);
    // XOR undoes itself. With an outer byte 0x12 and an inner 0x34 the mask is 0x26, and 0x26 ^
    // 0x34 gives 0x12 back for the outer record.
    m_mask ^= info->maskByte;
    m_readStringsEnhanced = info->enhancedStrings;
    return KXRNoError;
}

KXRecordArchive::KXRecordInfo* KXRecordArchive::getTopReadInfo() const
{
    return m_readLevel != 0 ? m_readInfos.at(static_cast<unsigned short>(m_readLevel - 1)) : nullptr;
}

// For the callers that have read a header and go back to it. The record's mask byte must be gone
// before the header is read again, or it would be applied to the header as well.
KXReturn KXRecordArchive::resetReadState()
{
    KXRecordInfo* ignored = nullptr;
    return popReadInfo(ignored);
}

KXReturn KXRecordArchive::loadBlock(void* buffer, unsigned long count)
{
    // Most values lie unmasked in the window, well inside their record; the rest takes the longer way.
    if (m_readLevel != 0 && m_mask == 0 && !m_readingHeader && m_currentBuffer && !readingCompressed()) {
        const KXRecordInfo* const top = m_readInfos.at(static_cast<unsigned short>(m_readLevel - 1));
        RecordWindow* const window = windowOf(m_currentBuffer);
        // This difference wraps when the position lies before the start, so the condition below
        // tests the position first. Comparing `count` with what is left, instead of adding it to
        // `consumed`, keeps a huge count from overflowing.
        const unsigned long consumed = window->position() - top->start;
        if (window->position() >= top->start && consumed <= top->length && count <= top->length - consumed &&
            window->tryRead(buffer, count))
            return KXRNoError;
    }
    return loadBlockChecked(buffer, count);
}

// Checks the record's bound, then demands all `count` bytes from the source and unmasks them in
// place. After a failure the buffer may be partly filled or still masked, so its contents must not
// be used.
KXReturn KXRecordArchive::loadBlockChecked(void* buffer, unsigned long count)
{
    // Header bytes are not held against a bound: at the outermost level no record is open yet, and
    // for a nested header the top entry is still the outer record.
    if (!m_readingHeader && count != 0) {
        if (m_readLevel == 0)
            return KXRProgrammingError;
        KXRecordInfo* const top = m_readInfos.at(static_cast<unsigned short>(m_readLevel - 1));
        const unsigned long position = getPositionInLoading();
        const unsigned long consumed = position - top->start;
        // A position before the body leaves the whole length; one past the end leaves nothing, not
        // a wrapped difference.
        const unsigned long left = position < top->start     ? top->length
                                   : consumed <= top->length ? top->length - consumed
                                                             : 0;
        if (left < count) {
            KX_ASSERT(left >= count);
            // Only one- and two-byte length fields can be widened. A record without a length field
            // has length 0, so reading any byte of its body ends here.
            if (top->lengthBytes != 1 && top->lengthBytes != 2)
                return recordFailure(KXRReadPastRecord);
            // The writer let a short length field wrap: the record is longer by whole turns of the field, as many
            // as it takes for `count` bytes to be left after the position.
            const unsigned long long turn = top->lengthBytes == 1 ? 0x100 : 0x10000;
            const unsigned long long needed = (position < top->start ? 0ULL : consumed) + count;
            // `needed` is greater than the length whenever this is reached, so the subtraction
            // cannot wrap. With a one-byte length of 4, 4 bytes consumed and 2 wanted, `needed` is
            // 6 and (6 - 4 + 255) / 256 is 1 turn, which raises the length to 260.
            const unsigned long long raised = top->length + (needed - top->length + turn - 1) / turn * turn;
            if (raised > 0xFFFFFFFFULL)
                return recordFailure(FEEndOfFile);
            // The wider length stays in the entry, so getNBytesLeftInRecord and skipRestOfRecord
            // use it from now on: in that example 254 bytes are left after the read.
            top->length = static_cast<unsigned long>(raised);
        }
    }
    unsigned long got = 0;
    KX_RETURN_IF_FAILED(readFromSource(buffer, count, got));
    // The source can succeed with fewer bytes than asked, so the short count is what shows the end
    // of the data.
    if (got < count)
        return recordFailure(FEEndOfFile);
    // The mask combines the bytes of the open masked records and applies to nested headers too, as
    // they are part of the outer record's body.
    if (m_mask != 0) {
        auto* bytes = static_cast<BYTE*>(buffer);
        for (unsigned long i = 0; i < count; ++i)
            bytes[i] ^= m_mask;
    }
    return KXRNoError;
}

// The flags in the first byte decide which parts follow, in this order: wide type, schema, length.
// The outputs are written only once the whole header has been read. On success the record is open,
// and later reads are bounded and unmasked by its entry until it is popped.
KXReturn KXRecordArchive::loadTSLVHeader(unsigned short& type, unsigned short& schema, unsigned long& length,
                                         unsigned long* count)
{
    // Clears the flag on every way out, failures included; left set, it would switch off the
    // bounds check for later reads.
    struct HeaderScope
    {
        explicit HeaderScope(KXBool& flag) : flag(flag) { flag = TRUE; }
        ~HeaderScope() { flag = FALSE; }
        KXBool& flag;
    } scope(m_readingHeader);
    unsigned long consumed = 0;
    const auto take = [&](BYTE* bytes, unsigned long size) {
        // Added before the read, so after a failure `count` includes the piece that could not be
        // read.
        consumed += size;
        return loadBlock(bytes, size);
    };
    const auto finish = [&](KXReturn status) {
        if (count)
            *count += consumed;
        return status;
    };

    BYTE first[2];
    if (const KXReturn status = take(first, 2); status != KXRNoError)
        return finish(status);
    const BYTE flags = first[0];
    unsigned short readType = 0;
    if (flags & record::kLongFormFlag) {
        BYTE typeBytes[2];
        if (const KXReturn status = take(typeBytes, 2); status != KXRNoError)
            return finish(status);
        readType = record::getBigEndian<uint16_t>(typeBytes);
    } else {
        // The short form splits the type between the flags byte and the second byte. In the long
        // form the second byte is read but not used.
        readType = static_cast<unsigned short>(((flags & record::kShortTypeHighBits) << 8) | first[1]);
    }
    unsigned short readSchema = m_defaultSchema;
    if (flags & record::kSchemaFlag) {
        BYTE schemaBytes[2];
        if (const KXReturn status = take(schemaBytes, 2); status != KXRNoError)
            return finish(status);
        readSchema = record::getBigEndian<uint16_t>(schemaBytes);
    }
    const unsigned short lengthBytes = record::lengthBytesOf(flags);
    unsigned long readLength = 0;
    if (lengthBytes != 0) {
        BYTE lengthField[4];
        if (const KXReturn status = take(lengthField, lengthBytes); status != KXRNoError)
            return finish(status);
        // Most significant byte first for any width: the bytes 01 2C give 1 << 8 | 0x2C = 300.
        // Without a length field the length stays 0.
        for (unsigned short i = 0; i < lengthBytes; ++i)
            readLength = readLength << 8 | lengthField[i];
    }

    m_readStringsEnhanced = (flags & record::kEnhancedStringsFlag) != 0;
    m_useSimpleEncryption = (flags & record::kMaskedFlag) != 0;
    // The mask is the low byte of the type: a masked record of type 0x0123 is XORed with 0x23. Its
    // header was read under the outer mask alone.
    const BYTE maskByte = m_useSimpleEncryption ? static_cast<BYTE>(readType) : 0;
    // The entry is made before the mask changes, so that a failure leaves the reader as it was.
    if (const KXReturn status = reserveInfo(m_readInfos, m_readLevel); status != KXRNoError)
        return finish(status);
    m_mask ^= maskByte;
    type = readType;
    schema = readSchema;
    length = readLength;
    // The position is now just behind the header, so start and length describe the body only.
    return finish(pushReadInfo(getPositionInLoading(), lengthBytes, maskByte, m_readStringsEnhanced, readLength));
}

// Walks over records until one of `type` turns up and leaves that one open for the caller to read
// and close. `schema` goes in as the highest schema the caller accepts and comes out as the
// record's own. `count` grows by the skipped records and the header that was found.
KXReturn KXRecordArchive::loadNextRecordHeader(unsigned short type, unsigned short& schema, unsigned short stopType,
                                               unsigned long& length, unsigned long* count)
{
    length = 0;
    unsigned long consumed = 0;
    const auto finish = [&](KXReturn status) {
        if (count)
            *count += consumed;
        return status;
    };
    unsigned long headerStart = getPositionInLoading();
    unsigned short readType = 0, readSchema = 0;
    unsigned long readLength = 0, headerBytes = 0;
    while (true) {
        headerBytes = 0;
        const KXReturn status = loadTSLVHeader(readType, readSchema, readLength, &headerBytes);
        consumed += headerBytes;
        if (status != KXRNoError)
            return finish(status);
        // Tested before the stop type, so a caller that passes the same value for both still finds
        // the record.
        if (readType == type)
            break;
        if (readType == stopType) {
            // The stop record stays unread: its header counts for nothing.
            consumed -= headerBytes;
            // The entry and its mask are dropped and the position goes back, so the next header
            // read meets the stop record again.
            resetReadState();
            unsigned long ignored = 0;
            if (const KXReturn sought = seekInLoading(headerStart, CFile::begin, ignored); sought != KXRNoError)
                return finish(sought);
            return finish(recordFailure(KXRNoMoreRecords));
        }
        if (const KXReturn skipped = skipRestOfRecord(); skipped != KXRNoError)
            return finish(skipped);
        // The full length is right because no byte of the body was read here before
        // skipRestOfRecord passed over it.
        consumed += readLength;
        headerStart = getPositionInLoading();
    }
    if (readSchema > schema)
        return finish(KXRBadFormat);
    schema = readSchema;
    length = readLength;
    return finish(KXRNoError);
}

// A peek: after success the position, the mask and the open records are as before. The position is
// not put back when the header itself cannot be read.
KXReturn KXRecordArchive::isTSLVRecordOfType(unsigned short type, short& result)
{
    result = FALSE;
    const unsigned long position = getPositionInLoading();
    unsigned short readType = 0, readSchema = 0;
    unsigned long readLength = 0;
    KX_RETURN_IF_FAILED(loadTSLVHeader(readType, readSchema, readLength));
    resetReadState();
    unsigned long ignored = 0;
    KX_RETURN_IF_FAILED(seekInLoading(position, CFile::begin, ignored));
    result = readType == type;
    return KXRNoError;
}

// Zero means either that the record is used up or that none is open. A length widened by
// loadBlockChecked counts here.
unsigned long KXRecordArchive::getNBytesLeftInRecord()
{
    const KXRecordInfo* const top = getTopReadInfo();
    if (!top)
        return 0;
    const unsigned long position = getPositionInLoading();
    if (position < top->start)
        return top->length;
    const unsigned long consumed = position - top->start;
    return consumed <= top->length ? top->length - consumed : 0;
}

// The counterpart of a successful loadNextRecordHeader. The entry is popped first, so the record
// is closed even if the skip then fails.
KXReturn KXRecordArchive::skipRestOfRecord()
{
    KXRecordInfo* info = nullptr;
    KX_RETURN_IF_FAILED(popReadInfo(info));
    const unsigned long position = getPositionInLoading();
    KX_ASSERT(position >= info->start);
    const unsigned long consumed = position - info->start;
    // A nested record longer than its parent can carry the position past the parent's end; that is
    // an error, as there is nothing left to skip.
    if (consumed > info->length)
        return KXRBadFormat;
    return consumed < info->length ? skipBlock(info->length - consumed) : KXRNoError;
}

// Without a source this succeeds, where seekInLoading would fail. Open records are not closed by
// it.
KXReturn KXRecordArchive::seekToBegin()
{
    if (!m_currentBuffer && !readingCompressed())
        return KXRNoError;
    unsigned long ignored = 0;
    return seekInLoading(0, CFile::begin, ignored);
}

// Values.

template <class T>
KXReturn KXRecordArchive::loadBigEndian(T& value)
{
    BYTE bytes[sizeof(T)];
    KX_RETURN_IF_FAILED(loadBlock(bytes, sizeof bytes));
    // The bit pattern is kept: FF FE becomes 0xFFFE, which is -2 as a short. `value` is untouched
    // when the read fails.
    value = std::bit_cast<T>(record::getBigEndian<record::UnsignedOf<T>>(bytes));
    return KXRNoError;
}

template <class Load>
KXReturn KXRecordArchive::counted(unsigned long& counter, Load&& load)
{
    // Measured by position and not by size, so it also suits loads of varying width: loadTwip adds
    // 2 or 4. A failed load leaves the counter alone.
    const unsigned long before = getPositionInLoading();
    KX_RETURN_IF_FAILED(load());
    counter += getPositionInLoading() - before;
    return KXRNoError;
}

// The exported overloads, one for each value type, all read most significant byte first.
#define KX_LOAD_VALUE(Type) \
    KXReturn KXRecordArchive::load(Type& value) \
    { \
        return loadBigEndian(value); \
    }
KX_LOAD_VALUE(unsigned char)
KX_LOAD_VALUE(signed char)
KX_LOAD_VALUE(unsigned short)
KX_LOAD_VALUE(short)
KX_LOAD_VALUE(long)
KX_LOAD_VALUE(unsigned long)
KX_LOAD_VALUE(float)
KX_LOAD_VALUE(double)
#undef KX_LOAD_VALUE

KXReturn KXRecordArchive::load8_16(unsigned short& value)
{
    BYTE first = 0;
    KX_RETURN_IF_FAILED(load(first));
    if (!(first & record::kLongCompressedMark)) {
        value = first;
        return KXRNoError;
    }
    BYTE second = 0;
    KX_RETURN_IF_FAILED(load(second));
    // Seven bits remain beside the mark, so the range ends at 0x7FFF. Low bits of 1 followed by
    // 0x2C give 0x012C = 300.
    value = static_cast<unsigned short>((first & 0x7F) << 8 | second);
    return KXRNoError;
}

// The value comes from load8_16, so it lies between 0 and 0x7FFF. It is not checked against any
// enumeration; that is up to the caller.
KXReturn KXRecordArchive::loadEnum(int& value)
{
    unsigned short read = 0;
    KX_RETURN_IF_FAILED(load8_16(read));
    value = read;
    return KXRNoError;
}

KXReturn KXRecordArchive::loadTwip(long& value)
{
    BYTE bytes[4];
    KX_RETURN_IF_FAILED(loadBlock(bytes, 2));
    if (!(bytes[0] & record::kLongCompressedMark)) {
        value = record::getBigEndian<uint16_t>(bytes);
        return KXRNoError;
    }
    KX_RETURN_IF_FAILED(loadBlock(bytes + 2, 2));
    // Left in place, the mark would become part of the value. A marked but otherwise zero byte
    // followed by 00 or more works as in 00 01 86 A0, which is 100000.
    bytes[0] &= static_cast<BYTE>(~record::kLongCompressedMark);
    value = static_cast<long>(record::getBigEndian<uint32_t>(bytes));
    return KXRNoError;
}

// Each field takes two or four bytes on its own, so the stored size varies; the counted overload
// tells how much was read.
KXReturn KXRecordArchive::load(TwipPoint& value)
{
    return twips::forEachField(value, [this](long& field) { return loadTwip(field); });
}

KXReturn KXRecordArchive::load(TwipSize& value)
{
    return twips::forEachField(value, [this](long& field) { return loadTwip(field); });
}

KXReturn KXRecordArchive::load(TwipRect& value)
{
    return twips::forEachField(value, [this](long& field) { return loadTwip(field); });
}

KXReturn KXRecordArchive::load(KXString& text)
{
    wchar_t* units = nullptr;
    unsigned long length = 0, ignored = 0;
    KX_RETURN_IF_FAILED(loadUTF16(units, length, ignored));
    // `units` points into the archive's scratch buffer, which the next string overwrites.
    text = units ? KXString(units) : KXString();
    return KXRNoError;
}

// `bstr` must come in null, as its old value is overwritten without being freed. Empty and absent
// text both come out as null; any other result belongs to the caller, to be freed with
// SysFreeString.
KXReturn KXRecordArchive::load(wchar_t*& bstr)
{
    KX_ASSERT(bstr == nullptr);
    wchar_t* units = nullptr;
    unsigned long length = 0, ignored = 0;
    KX_RETURN_IF_FAILED(loadUTF16(units, length, ignored));
    if (!units || units[0] == L'\0') {
        bstr = nullptr;
        return KXRNoError;
    }
    bstr = SysAllocString(units);
    return bstr ? KXRNoError : KXRMemoryFull;
}

// The caller owns the copy and frees it with delete[]. `count` is added to, while `length` is set.
// A null text with success means a length prefix of zero.
KXReturn KXRecordArchive::load(wchar_t*& text, unsigned long& count, unsigned long& length)
{
    text = nullptr;
    length = 0;
    wchar_t* units = nullptr;
    unsigned long converted = 0, consumed = 0;
    KX_RETURN_IF_FAILED(loadUTF16(units, converted, consumed));
    count += consumed;
    if (!units)
        return KXRNoError;
    // One unit more than converted: the scratch buffer is always terminated, and so is the copy.
    text = new (std::nothrow) wchar_t[converted + 1];
    if (!text)
        return KXRMemoryFull;
    std::memcpy(text, units, (converted + 1) * sizeof(wchar_t));
    length = converted;
    return KXRNoError;
}

#define KX_COUNTED_LOAD(Name, Type) \
    KXReturn KXRecordArchive::Name(Type& value, unsigned long& counter) \
    { \
        return counted(counter, [&] { return Name(value); }); \
    }

KX_COUNTED_LOAD(load, unsigned char)
KX_COUNTED_LOAD(load, signed char)
KX_COUNTED_LOAD(load, unsigned short)
KX_COUNTED_LOAD(load, short)
KX_COUNTED_LOAD(load, long)
KX_COUNTED_LOAD(load, unsigned long)
KX_COUNTED_LOAD(load, float)
KX_COUNTED_LOAD(load, double)
KX_COUNTED_LOAD(load8_16, unsigned short)
KX_COUNTED_LOAD(loadEnum, int)
KX_COUNTED_LOAD(loadTwip, long)
KX_COUNTED_LOAD(load, TwipPoint)
KX_COUNTED_LOAD(load, TwipSize)
KX_COUNTED_LOAD(load, TwipRect)
KX_COUNTED_LOAD(load, KXString)

#undef KX_COUNTED_LOAD

KXReturn KXRecordArchive::load(wchar_t*& bstr, unsigned long& counter)
{
    return counted(counter, [&] { return load(bstr); });
}

// Strings.

KXReturn KXRecordArchive::growUtf8Scratch(unsigned long size)
{
    // One byte more than asked, for the zero that always follows.
    if (size < m_utf8Capacity)
        return KXRNoError;
    // The old buffer is kept until the new one exists, so a failure loses nothing. Pointers taken
    // into the scratch earlier are stale afterwards, which is why callers fetch it anew.
    std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[size + 1ULL]);
    if (!grown)
        return KXRMemoryFull;
    if (m_utf8Scratch)
        std::memcpy(grown.get(), m_utf8Scratch.get(), m_utf8Capacity);
    m_utf8Scratch = std::move(grown);
    m_utf8Capacity = size + 1;
    return KXRNoError;
}

KXReturn KXRecordArchive::readIntoScratch(unsigned long count)
{
    unsigned long done = 0;
    while (done < count) {
        // A count of 20000 arrives as 4096, 4096, 8192 and 3616 bytes. A length far larger than
        // the data thus fails at the end of the data, before the full size is allocated.
        const unsigned long piece = std::min<unsigned long>(count - done, std::max(kFirstStringPiece, done));
        KX_RETURN_IF_FAILED(growUtf8Scratch(done + piece));
        KX_RETURN_IF_FAILED(loadBlock(m_utf8Scratch.get() + done, piece));
        done += piece;
    }
    // Matters for a count of 0, where the loop has allocated nothing and the zero still needs a
    // place.
    KX_RETURN_IF_FAILED(growUtf8Scratch(count));
    m_utf8Scratch[count] = 0;
    return KXRNoError;
}

KXReturn KXRecordArchive::loadUTF8Simple(unsigned char*& bytes, unsigned long& length, unsigned long& count)
{
    KX_ASSERT(bytes == nullptr);
    // One pass: a seek back would restart the decompression of a compressed stream.
    unsigned long size = 0;
    while (true) {
        // Keeps room for this byte and the extra zero. With a capacity of 4097 the buffer grows at
        // size 4096, to 8193.
        if (size + 1 >= m_utf8Capacity)
            KX_RETURN_IF_FAILED(growUtf8Scratch(std::max(2 * size, kFirstStringPiece)));
        KX_RETURN_IF_FAILED(loadBlock(m_utf8Scratch.get() + size, 1));
        if (m_utf8Scratch[size++] == 0)
            break;
    }
    m_utf8Scratch[size] = 0;
    bytes = m_utf8Scratch.get();
    // The length includes the stored zero: "abc" gives 4.
    length = size;
    count += size;
    return KXRNoError;
}

KXReturn KXRecordArchive::loadUTF8LengthPrefixed(unsigned char*& bytes, unsigned long& length, unsigned long& count)
{
    KX_ASSERT(bytes == nullptr);
    unsigned long size = 0;
    KX_RETURN_IF_FAILED(load(size));
    count += 4;
    // An empty string is just its four-byte prefix here and gives null; in the simple form it is
    // one zero byte of length 1.
    if (size == 0) {
        bytes = nullptr;
        length = 0;
        return KXRNoError;
    }
    KX_RETURN_IF_FAILED(readIntoScratch(size));
    bytes = m_utf8Scratch.get();
    length = size;
    count += size;
    return KXRNoError;
}

KXReturn KXRecordArchive::loadUTF8(unsigned char*& bytes, unsigned long& length, unsigned long& count)
{
    // The bytes do not show which layout they have, so the choice rests on the flag taken from the
    // record header.
    return m_readStringsEnhanced ? loadUTF8LengthPrefixed(bytes, length, count) : loadUTF8Simple(bytes, length, count);
}

KXReturn KXRecordArchive::loadUTF16(wchar_t*& text, unsigned long& length, unsigned long& count)
{
    text = nullptr;
    length = 0;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    KX_RETURN_IF_FAILED(loadUTF8(bytes, size, count));
    if (!bytes || size == 0)
        return KXRNoError;
    KX_ASSERT(size <= 0x3FFFFFFF);
    // As many units as bytes, and one more, so that text stored without its zero is still terminated.
    if (size >= m_utf16Capacity) {
        std::unique_ptr<wchar_t[]> grown(new (std::nothrow) wchar_t[size + 1ULL]);
        if (!grown)
            return KXRMemoryFull;
        m_utf16Scratch = std::move(grown);
        m_utf16Capacity = size + 1;
    }
    // Zeroing everything puts a terminator wherever the conversion ends.
    std::memset(m_utf16Scratch.get(), 0, (size + 1ULL) * sizeof(wchar_t));
    const BYTE* source = bytes;
    wchar_t* target = m_utf16Scratch.get();
    // One to three bytes of UTF-8 make one unit and four make two, so `size` units are enough.
    // `target` is moved on, and its distance from the start is the length.
    Utf8ToUtf16(source, bytes + size, target, m_utf16Scratch.get() + size, Utf8Lenient);
    text = m_utf16Scratch.get();
    length = static_cast<unsigned long>(target - text);
    return KXRNoError;
}

// The source of the bytes: the archive's window, or the decompressed body of a compressed stream.

KXReturn KXRecordArchive::readFromSource(void* buffer, unsigned long count, unsigned long& got)
{
    got = 0;
    if (readingCompressed())
        return m_compressor->read(buffer, count, got);
    if (!m_currentBuffer)
        return noBuffer();
    if (windowOf(m_currentBuffer)->tryRead(buffer, count)) {
        got = count;
        return KXRNoError;
    }
    return m_currentBuffer->read(buffer, count, got);
}

// In a compressed stream these are positions in the decompressed data, so a record start noted
// before the switch means nothing after it.
unsigned long KXRecordArchive::getPositionInLoading()
{
    if (readingCompressed())
        return m_compressor->getDecompressedPosition();
    return m_currentBuffer ? windowOf(m_currentBuffer)->position() : 0;
}

KXReturn KXRecordArchive::seekInLoading(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition)
{
    if (readingCompressed())
        return m_compressor->seekDecompressed(offset, from, newPosition);
    if (!m_currentBuffer)
        return noBuffer();
    return m_currentBuffer->seek(offset, from, newPosition);
}

KXReturn KXRecordArchive::skipBlock(unsigned long count)
{
    const unsigned long position = getPositionInLoading();
    // Summed in 64 bits: 0xFFFFFFF0 + 0x20 is 0x100000010 and is refused, where 32 bits would wrap
    // to 0x10.
    const unsigned long long target = static_cast<unsigned long long>(position) + count;
    // Neither round the 32-bit positions nor past the end: a skip that wrapped would read old records again.
    if (target > 0xFFFFFFFFULL)
        return recordFailure(FEEndOfFile);
    if (readingCompressed())
        return m_compressor->skip(count);
    if (!m_currentBuffer)
        return noBuffer();
    const unsigned long length = m_currentBuffer->getLength();
    // A file seek may go past the end without an error, so the length is compared first. Where it
    // is unknown, the position reached is the only check.
    if (length != KXUnknownLength && target > length)
        return recordFailure(FEEndOfFile);
    unsigned long reached = 0;
    KX_RETURN_IF_FAILED(m_currentBuffer->seek(count, CFile::current, reached));
    if (reached != target)
        return recordFailure(FEEndOfFile);
    return KXRNoError;
}

} // namespace KXLib300
