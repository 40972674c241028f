// Deflating a file onto the end of another, and reading a compressed stream back with random access.
#include "persistence/kxzfcmps.h"

#include "core/failure.h"
#include "core/kxassert.h"
#include "persistence/zstream.h"

#include <kxframe/exception.h>

#include <algorithm>
#include <cstring>

namespace KXLib300 {
namespace {

/// Bytes of the previous output window kept at hand, so that the record reader can step back over a record header.
constexpr unsigned long kLookBack = 100;
constexpr int kCompressionLevel = 3;

// Counts passed to zlib go through here. The assertion guards the cast: 65536 would be cut to 0,
// which the loops below take for an empty input or a full output window.
unsigned short count16(unsigned long count)
{
    KX_ASSERT(count <= ZLibBufferSize);
    return static_cast<unsigned short>(count);
}

/// A window of at most ZLibBufferSize, so that zlib's 16-bit counts hold it; one that exists is kept.
KXReturn allocateWindow(KXBuffer& window)
{
    if (window.buffer && window.size <= ZLibBufferSize) {
        window.offset = window.nBytes = 0;
        return KXRNoError;
    }
    if (window.setBuffer(ZLibBufferSize) != KXRNoError)
        return recordFailure(KXRMemoryFull);
    return KXRNoError;
}

} // namespace

KXZFileBufferCompressor::KXZFileBufferCompressor(KXFileBase* file, KXFileBase* outputFile)
    : KXFileBuffer(file, ZLibBufferSize), m_pOutputFile(outputFile)
{
    KX_ASSERT(file != nullptr && outputFile != nullptr);
}

// Leaves m_pOutputFile null, which marks a reader: startCompressing refuses to run without an
// output file, and seekDecompressed refuses to run with one.
KXZFileBufferCompressor::KXZFileBufferCompressor(KXFileBase* file, unsigned long startOffset)
    : KXFileBuffer(file, ZLibBufferSize), m_startOffset(startOffset)
{}

KXZFileBufferCompressor::~KXZFileBufferCompressor()
{
    endStream();
    releaseWindows();
}

// Gives both windows or neither, so a failure on the second also gives back the first.
KXReturn KXZFileBufferCompressor::allocateWindows()
{
    KXReturn status = allocateWindow(m_buffer);
    if (status == KXRNoError)
        status = allocateWindow(m_outputBuffer);
    if (status != KXRNoError)
        releaseWindows();
    return status;
}

void KXZFileBufferCompressor::releaseWindows()
{
    m_buffer.setBuffer(0);
    m_outputBuffer.setBuffer(0);
}

// m_deflating must still describe the open stream here, since it picks the matching zlib call.
// Both starters therefore call this before they set the flag for the new stream.
void KXZFileBufferCompressor::endStream()
{
    if (m_stream)
        m_deflating ? ZStreamDeflateEnd(m_stream) : ZStreamInflateEnd(m_stream);
    m_stream = nullptr;
    m_streamEnded = false;
}

KXReturn KXZFileBufferCompressor::setEncryption(const BYTE* key, const BYTE* iv)
{
    // seekDecompressed passes m_key and m_iv themselves, so source and destination can be the same
    // bytes; memmove allows that, memcpy does not.
    std::memmove(m_key, key, sizeof m_key);
    std::memmove(m_iv, iv, sizeof m_iv);
    // The modes were made with a pointer to the cipher, so they go before it.
    m_cfbEncryption.reset();
    m_cfbDecryption.reset();
    m_cipher.reset();
    const bool made = afx::succeeds([&] {
        m_cipher = std::make_unique<RijndaelEncryption>(m_key, static_cast<int>(sizeof m_key));
        m_cfbEncryption = std::make_unique<CFBMode>(m_cipher.get(), m_iv);
        m_cfbDecryption = std::make_unique<CFBMode>(m_cipher.get(), m_iv);
    });
    // The three objects exist together or not at all: refillInput takes m_cfbDecryption, and
    // seekDecompressed takes m_cipher, as the sign of an encrypted stream.
    if (!made) {
        m_cfbEncryption.reset();
        m_cfbDecryption.reset();
        m_cipher.reset();
        return recordFailure(KXRMemoryFull);
    }
    return KXRNoError;
}

// Compressing.

KXReturn KXZFileBufferCompressor::compress(unsigned long& compressedLength, KXBool encrypt, const BYTE* key,
                                           const BYTE* iv)
{
    compressedLength = 0;
    KXReturn status = startCompressing();
    if (status == KXRNoError && encrypt)
        status = setEncryption(key, iv);
    if (status == KXRNoError)
        status = deflateAll(compressedLength, encrypt != 0);
    // Only the windows go here. A zlib stream left open by a failure is ended by the destructor or
    // by the next start.
    releaseWindows();
    return status;
}

KXReturn KXZFileBufferCompressor::startCompressing()
{
    if (!m_pFile || !m_pOutputFile)
        return recordFailure(KXRProgrammingError);
    KX_RETURN_IF_FAILED(allocateWindows());
    KX_RETURN_IF_FAILED(m_pFile->seekToBegin());
    m_lFileOffset = m_startOffset = 0;
    unsigned long outputLength = 0;
    KX_RETURN_IF_FAILED(m_pOutputFile->seekToEnd(outputLength));
    // Output is appended: writeOutput begins at the old end of the file and moves this on with
    // each write.
    m_outputBase = outputLength;
    endStream();
    m_deflating = true;
    if (ZStreamDeflateInit(m_stream, kCompressionLevel) != ZStreamOK)
        return recordFailure(KXRZStreamFailed);
    return KXRNoError;
}

// Runs one loop over two windows: input is refilled when zlib has used it up, output is written
// when it is full. If refills of a 250-byte file bring 100, 100 and 50 bytes, `finish` turns true
// with the third, and the loop goes on without refilling until zlib has handed out all it still
// holds.
KXReturn KXZFileBufferCompressor::deflateAll(unsigned long& compressedLength, bool encrypt)
{
    const unsigned long total = m_pFile->getLength();
    if (total == KXUnknownLength)
        return recordFailure(KXRProgrammingError);
    const unsigned long windowSize = m_outputBuffer.size;
    unsigned short availableIn = 0;
    unsigned short availableOut = count16(windowSize);
    bool finish = false;
    unsigned long taken = 0;
    for (;;) {
        if (availableIn == 0 && !finish) {
            // The input window is used up here, so its file offset plus its own offset is the
            // first byte not yet read.
            KX_RETURN_IF_FAILED(refillBuffer(m_lFileOffset + m_buffer.offset));
            taken += m_buffer.nBytes;
            // A file that grows or ends early while it is read is not the file that was measured.
            if (taken > total || (taken < total && m_buffer.nBytes == 0))
                return recordFailure(KXRZStreamFailed);
            // An empty file gets here with 0 == 0 on the first pass, so it still yields a
            // complete, if tiny, zlib stream.
            finish = taken == total;
            availableIn = count16(m_buffer.nBytes);
        }
        const int step =
            ZStreamDeflate(m_stream, finish, m_buffer.buffer, availableIn, m_outputBuffer.buffer, availableOut);
        if (step == ZStreamError)
            return recordFailure(KXRZStreamFailed);
        // zlib has lowered both counts to what is left, so the differences are the bytes used and
        // the bytes produced.
        m_buffer.offset = m_buffer.nBytes - availableIn;
        m_outputBuffer.nBytes = m_outputBuffer.offset = windowSize - availableOut;
        if (availableOut == 0) {
            KX_RETURN_IF_FAILED(writeOutput(windowSize, encrypt));
            availableOut = count16(windowSize);
        }
        if (step == ZStreamEnd) {
            // Writes the last, partly filled window. If the stream ended exactly on a full window,
            // that was written just above and nBytes is 0, so nothing is written twice.
            KX_RETURN_IF_FAILED(writeOutput(m_outputBuffer.nBytes, encrypt));
            unsigned long totalIn = 0;
            // The totals live in the stream and must be read before it is ended.
            ZStreamTotals(m_stream, totalIn, compressedLength);
            const int ended = ZStreamDeflateEnd(m_stream);
            // Cleared whatever the result, so that endStream does not end the same stream again.
            m_stream = nullptr;
            return ended == ZStreamOK ? KXRNoError : recordFailure(KXRZStreamFailed);
        }
    }
}

// Encrypts in place, so the window's plain content is gone afterwards. CFB chains each block to
// the one before, so windows must come through here once each and in stream order.
KXReturn KXZFileBufferCompressor::writeOutput(unsigned long count, bool encrypt)
{
    if (count == 0)
        return KXRNoError;
    if (encrypt)
        m_cfbEncryption->encrypt(m_outputBuffer.buffer, count);
    unsigned long ignored = 0;
    KX_RETURN_IF_FAILED(m_pOutputFile->seek(m_outputBase, CFile::begin, ignored));
    KX_RETURN_IF_FAILED(m_pOutputFile->write(m_outputBuffer.buffer, count));
    // Moves on only after a successful write: from 1000, a write of 300 bytes puts the next window
    // at 1300.
    m_outputBase += count;
    m_outputBuffer.offset = m_outputBuffer.nBytes = 0;
    return KXRNoError;
}

// Decompressing.

KXReturn KXZFileBufferCompressor::beginDecompress()
{
    if (!m_pFile)
        return recordFailure(KXRProgrammingError);
    KX_RETURN_IF_FAILED(allocateWindows());
    endStream();
    m_lFileOffset = m_startOffset;
    m_outputBase = 0; // a restart begins the data again
    unsigned long ignored = 0;
    KXReturn status = m_pFile->seek(m_startOffset, CFile::begin, ignored);
    // Set before the stream is made, so that endStream will end it as an inflating one.
    m_deflating = false;
    if (status == KXRNoError && ZStreamInflateInit(m_stream) != ZStreamOK)
        status = recordFailure(KXRZStreamFailed);
    if (status != KXRNoError)
        releaseWindows();
    return status;
}

KXReturn KXZFileBufferCompressor::endDecompress()
{
    // A deflating stream is left alone, and with no stream open this succeeds, so a second call
    // does no harm.
    const int ended = m_stream && !m_deflating ? ZStreamInflateEnd(m_stream) : ZStreamOK;
    if (!m_deflating)
        m_stream = nullptr;
    m_streamEnded = false;
    releaseWindows();
    return ended == ZStreamOK ? KXRNoError : recordFailure(KXRZStreamFailed);
}

// Called only when the input window is used up. The new bytes are decrypted once, in file order,
// as the CFB chain requires.
KXReturn KXZFileBufferCompressor::refillInput()
{
    KX_RETURN_IF_FAILED(refillBuffer(m_lFileOffset + m_buffer.offset));
    if (m_cfbDecryption)
        m_cfbDecryption->decrypt(m_buffer.buffer, m_buffer.nBytes);
    return KXRNoError;
}

// Slides the window forward without changing the decompressed position. With base 0 and 1000 bytes
// all consumed, the base goes to 1000, the last 100 bytes move to the front, and base 900 with
// offset 100 still gives 1000. New data follows the kept bytes.
KXReturn KXZFileBufferCompressor::fillOutputWindow()
{
    // A window no larger than the look-back could be filled by kept bytes alone, leaving no room
    // for new ones.
    if (!m_stream || m_deflating || m_outputBuffer.size <= kLookBack)
        return recordFailure(KXRProgrammingError);
    m_outputBase += m_outputBuffer.offset;
    const unsigned long kept = std::min(kLookBack, m_outputBuffer.nBytes);
    // The ranges overlap when fewer than 200 bytes are held, hence memmove.
    std::memmove(m_outputBuffer.buffer, m_outputBuffer.buffer + m_outputBuffer.nBytes - kept, kept);
    m_outputBuffer.nBytes = m_outputBuffer.offset = kept;
    m_outputBase -= kept;

    // Input left over from the previous call is used before the file is read again.
    unsigned short availableIn = count16(m_buffer.nBytes - m_buffer.offset);
    unsigned short availableOut = count16(m_outputBuffer.size - m_outputBuffer.nBytes);
    while (availableOut != 0 && !m_streamEnded) {
        if (availableIn == 0) {
            KX_RETURN_IF_FAILED(refillInput());
            availableIn = count16(m_buffer.nBytes);
        }
        const int step = ZStreamInflate(m_stream, m_buffer.buffer, availableIn,
                                        m_outputBuffer.buffer + m_outputBuffer.nBytes, availableOut);
        if (step == ZStreamError)
            return recordFailure(KXRZStreamFailed);
        // Kept current in each round, because refillInput works out the next file position from
        // it.
        m_buffer.offset = m_buffer.nBytes - availableIn;
        m_streamEnded = step == ZStreamEnd;
    }
    m_outputBuffer.nBytes = m_outputBuffer.size - availableOut;
    return KXRNoError;
}

// The common loop of read and skip: a null buffer consumes bytes without copying them. `taken` is
// kept up to date, so after a failure it still counts the bytes delivered before it.
KXReturn KXZFileBufferCompressor::take(BYTE* buffer, unsigned long count, unsigned long& taken)
{
    taken = 0;
    while (taken < count) {
        if (getNBytesAvailableInOutputBuffer() == 0) {
            if (m_streamEnded)
                break;
            if (const KXReturn status = fillOutputWindow(); status != KXRNoError) {
                releaseWindows();
                return status;
            }
            // A refill can succeed with no new bytes, when only the end of the zlib stream was
            // left to process.
            if (getNBytesAvailableInOutputBuffer() == 0)
                break;
        }
        const unsigned long n = std::min(count - taken, getNBytesAvailableInOutputBuffer());
        if (buffer)
            std::memcpy(buffer + taken, m_outputBuffer.buffer + m_outputBuffer.offset, n);
        m_outputBuffer.offset += n;
        taken += n;
    }
    return KXRNoError;
}

KXReturn KXZFileBufferCompressor::read(void* buffer, unsigned long count, unsigned long& bytesRead)
{
    return take(static_cast<BYTE*>(buffer), count, bytesRead);
}

// When the data ends first, the position stays at the end of the data.
KXReturn KXZFileBufferCompressor::skip(unsigned long count)
{
    unsigned long skipped = 0;
    KX_RETURN_IF_FAILED(take(nullptr, count, skipped));
    return skipped == count ? KXRNoError : recordFailure(FEEndOfFile);
}

// Picks the cheapest of three ways. With base 900 and offset 500 the position is 1400: targets
// from 1400 on are reached by inflating and discarding, 900 to 1399 by moving the offset, and
// anything below 900 by a restart.
KXReturn KXZFileBufferCompressor::seekDecompressed(unsigned long position, CFile::SeekPosition from,
                                                   unsigned long& newPosition)
{
    if (m_pOutputFile || (from != CFile::begin && from != CFile::current))
        return recordFailure(KXRNotImplemented);
    const unsigned long current = getDecompressedPosition();
    const unsigned long target = from == CFile::current ? current + position : position;
    // The 32-bit sum wrapped: 10 + 0xFFFFFFFF gives 9. A negative distance cast to unsigned ends
    // here too, so relative seeks only go forward.
    if (target < position) // past 4 GiB: beyond any stream's end
        return recordFailure(FEEndOfFile);
    if (target >= current) {
        KX_RETURN_IF_FAILED(skip(target - current));
    } else if (target >= m_outputBase) {
        m_outputBuffer.offset = target - m_outputBase;
    } else {
        const bool encrypted = m_cipher != nullptr;
        KX_RETURN_IF_FAILED(endDecompress());
        KX_RETURN_IF_FAILED(beginDecompress());
        // The CFB chain has run on with the bytes already read. Decrypting from the first byte
        // again needs fresh modes started from the iv, made before skip causes the first refill.
        if (encrypted)
            KX_RETURN_IF_FAILED(setEncryption(m_key, m_iv));
        KX_RETURN_IF_FAILED(skip(target));
    }
    newPosition = target;
    return KXRNoError;
}

} // namespace KXLib300
