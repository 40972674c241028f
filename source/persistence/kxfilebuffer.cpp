// One memory window over another file.
#include <kxlib/kxfile.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace KXLib300 {

KXBuffer::~KXBuffer()
{
    delete[] buffer;
}

KXReturn KXBuffer::setBuffer(unsigned long newSize)
{
    delete[] std::exchange(buffer, nullptr);
    size = newSize;
    offset = nBytes = 0;
    if (newSize == 0)
        return KXRNoError;
    buffer = new (std::nothrow) BYTE[newSize];
    if (buffer)
        return KXRNoError;
    size = 0;
    return recordFailure(KXRMemoryFull);
}

IMPLEMENT_DYNAMIC(KXFileBuffer, KXFileBase)

KXFileBuffer::KXFileBuffer(KXFileBase* file, unsigned long bufferSize) : m_pFile(file)
{
    KX_ASSERT(file != nullptr);
    setBufferSize(bufferSize);
}

KXFileBuffer::~KXFileBuffer()
{
    close();
}

unsigned long KXFileBuffer::windowEnd() const
{
    // An empty window placed beyond the end by a seek makes the file no longer.
    return m_buffer.nBytes != 0 ? m_lFileOffset + m_buffer.nBytes : 0;
}

KXReturn KXFileBuffer::noFile()
{
    KX_ASSERT(m_pFile != nullptr);
    return recordFailure(FEInvalidFile);
}

KXReturn KXFileBuffer::close()
{
    return m_pFile ? setBufferSize(0) : KXRNoError;
}

void KXFileBuffer::abort()
{
    if (m_pFile)
        setBufferSize(0);
}

KXBool KXFileBuffer::lock()
{
    return m_pFile ? m_pFile->lock() : FALSE;
}

KXBool KXFileBuffer::unlock()
{
    return m_pFile ? m_pFile->unlock() : FALSE;
}

KXReturn KXFileBuffer::setLength(unsigned long)
{
    return recordFailure(KXRNotImplemented);
}

KXReturn KXFileBuffer::flushBuffer()
{
    if (m_pFile && m_buffer.buffer && m_bBufferNeedsWrite)
        return writeBuffer();
    return KXRNoError;
}

KXReturn KXFileBuffer::setBufferSize(unsigned long size)
{
    const KXReturn flushed = flushBuffer();
    // A window that could not be written is dropped all the same: the caller hears of it from the status.
    m_bBufferNeedsWrite = FALSE;
    const KXReturn allocated = m_buffer.setBuffer(size);
    m_lFileOffset = m_pFile ? m_pFile->getPosition() : 0;
    return allocated != KXRNoError ? allocated : flushed;
}

KXReturn KXFileBuffer::setFilePointer(KXFileBase* file)
{
    const KXReturn flushed = flushBuffer();
    m_bBufferNeedsWrite = FALSE;
    m_pFile = file;
    const unsigned long size = file ? (m_buffer.size != 0 ? m_buffer.size : ZLibBufferSize) : 0;
    const KXReturn resized = setBufferSize(size);
    return resized != KXRNoError ? resized : flushed;
}

void KXFileBuffer::resetBufferInfo()
{
    KX_ASSERT(!m_bBufferNeedsWrite);
    m_lFileOffset = 0;
    m_buffer.offset = m_buffer.nBytes = 0;
}

unsigned long KXFileBuffer::getPosition()
{
    return logicalPosition();
}

unsigned long KXFileBuffer::getLength()
{
    if (!m_pFile)
        return KXUnknownLength;
    const unsigned long length = m_pFile->getLength();
    if (length == KXUnknownLength)
        return length;
    return std::max(length, windowEnd());
}

KXReturn KXFileBuffer::seekInFile(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition)
{
    if (!m_pFile)
        return noFile();
    if (from == CFile::current) {
        unsigned long ignored = 0;
        KX_RETURN_IF_FAILED(m_pFile->seek(logicalPosition(), CFile::begin, ignored));
    }
    KX_RETURN_IF_FAILED(m_pFile->seek(offset, from, newPosition));
    if (m_buffer.size == 0)
        m_lFileOffset = newPosition;
    return KXRNoError;
}

KXReturn KXFileBuffer::seek(unsigned long offset, CFile::SeekPosition from, unsigned long& newPosition)
{
    if (!m_pFile)
        return noFile();
    unsigned long target = 0;
    switch (from) {
    case CFile::begin:
        target = offset;
        break;
    case CFile::current:
        target = logicalPosition() + offset;
        break;
    case CFile::end: {
        // Finding the end moves the position of a buffer without a window; a seek that fails keeps it.
        const unsigned long before = m_lFileOffset;
        unsigned long fileEnd = 0;
        KX_RETURN_IF_FAILED(seekInFile(0, CFile::end, fileEnd));
        const unsigned long end = std::max(fileEnd, windowEnd());
        if (offset > end) {
            m_lFileOffset = before;
            return recordFailure(FEBadSeek);
        }
        target = end - offset;
        break;
    }
    default:
        break;
    }
    if (m_buffer.size == 0) {
        KX_RETURN_IF_FAILED(seekInFile(target, CFile::begin, newPosition));
    } else if (target >= m_lFileOffset && target <= m_lFileOffset + m_buffer.nBytes) {
        m_buffer.offset = target - m_lFileOffset;
    } else {
        KX_RETURN_IF_FAILED(flushBuffer());
        m_buffer.offset = m_buffer.nBytes = 0;
        m_lFileOffset = target;
    }
    newPosition = target;
    return KXRNoError;
}

KXReturn KXFileBuffer::seekToBegin()
{
    unsigned long ignored = 0;
    return seek(0, CFile::begin, ignored);
}

KXReturn KXFileBuffer::seekToEnd(unsigned long& length)
{
    return seek(0, CFile::end, length);
}

KXReturn KXFileBuffer::readFromFile(void* buffer, unsigned long count, unsigned long& bytesRead)
{
    bytesRead = 0;
    const unsigned long position = m_lFileOffset + m_buffer.nBytes;
    unsigned long ignored = 0;
    KX_RETURN_IF_FAILED(m_pFile->seek(position, CFile::begin, ignored));
    if (position >= m_pFile->getLength())
        return KXRNoError;
    return m_pFile->read(buffer, count, bytesRead);
}

KXReturn KXFileBuffer::writeToFile(const void* data, unsigned long count)
{
    unsigned long ignored = 0;
    KX_RETURN_IF_FAILED(m_pFile->seek(m_lFileOffset, CFile::begin, ignored));
    return m_pFile->write(data, count);
}

KXReturn KXFileBuffer::writeBuffer()
{
    KX_ASSERT(m_bBufferNeedsWrite && m_buffer.buffer != nullptr);
    KX_RETURN_IF_FAILED(writeToFile(m_buffer.buffer, m_buffer.nBytes));
    // The position stays where it was: a flush moves nothing.
    m_bBufferNeedsWrite = FALSE;
    return KXRNoError;
}

KXReturn KXFileBuffer::refillBuffer(unsigned long position)
{
    KX_RETURN_IF_FAILED(flushBuffer());
    unsigned long bytesRead = 0;
    const unsigned long end = m_lFileOffset + m_buffer.nBytes;
    if (position < m_lFileOffset || position >= end) {
        m_lFileOffset = position;
        m_buffer.offset = m_buffer.nBytes = 0;
        const KXReturn status = readFromFile(m_buffer.buffer, m_buffer.size, bytesRead);
        m_buffer.nBytes = bytesRead;
        return status;
    }
    const unsigned long kept = end - position;
    std::memmove(m_buffer.buffer, m_buffer.buffer + (position - m_lFileOffset), kept);
    m_lFileOffset = position;
    m_buffer.offset = 0;
    m_buffer.nBytes = kept;
    const KXReturn status = readFromFile(m_buffer.buffer + kept, m_buffer.size - kept, bytesRead);
    m_buffer.nBytes = kept + bytesRead;
    return status;
}

KXReturn KXFileBuffer::readLarge(BYTE* out, unsigned long count, unsigned long& bytesRead)
{
    const unsigned long held = getNBytesAvailable();
    const unsigned long rest = count - held;
    const unsigned long direct = rest / m_buffer.size * m_buffer.size;
    // A dirty window is written before the file is read behind it; a failure then has consumed nothing.
    if (direct != 0)
        KX_RETURN_IF_FAILED(flushBuffer());
    std::memcpy(out, m_buffer.buffer + m_buffer.offset, held);
    m_buffer.offset = m_buffer.nBytes;
    unsigned long done = held;
    if (direct != 0) {
        // Whole windows go straight from the file. The window then lies empty behind them, so that none of its old
        // bytes is served for a place they do not belong to.
        unsigned long got = 0;
        const KXReturn status = readFromFile(out + done, direct, got);
        m_lFileOffset += m_buffer.nBytes + got;
        m_buffer.offset = m_buffer.nBytes = 0;
        done += got;
        if (status != KXRNoError || got < direct) {
            bytesRead = done;
            return status;
        }
    }
    unsigned long more = 0;
    const KXReturn status = rest > direct ? read(out + done, rest - direct, more) : KXRNoError;
    bytesRead = done + more;
    return status;
}

KXReturn KXFileBuffer::read(void* buffer, unsigned long count, unsigned long& bytesRead)
{
    bytesRead = 0;
    if (!m_pFile)
        return noFile();
    auto* out = static_cast<BYTE*>(buffer);
    if (m_buffer.size == 0) {
        unsigned long ignored = 0;
        KX_RETURN_IF_FAILED(m_pFile->seek(m_lFileOffset, CFile::begin, ignored));
        KX_RETURN_IF_FAILED(m_pFile->read(out, count, bytesRead));
        m_lFileOffset += bytesRead;
        return KXRNoError;
    }
    if (count > m_buffer.size)
        return readLarge(out, count, bytesRead);
    if (getNBytesAvailable() < count)
        KX_RETURN_IF_FAILED(refillBuffer(logicalPosition()));
    const unsigned long take = std::min(count, getNBytesAvailable());
    std::memcpy(out, m_buffer.buffer + m_buffer.offset, take);
    m_buffer.offset += take;
    bytesRead = take;
    return KXRNoError;
}

KXReturn KXFileBuffer::write(const void* data, unsigned long count)
{
    if (!m_pFile)
        return noFile();
    const auto* in = static_cast<const BYTE*>(data);
    if (m_buffer.size == 0) {
        KX_RETURN_IF_FAILED(writeToFile(in, count));
        m_lFileOffset += count;
        return KXRNoError;
    }
    while (true) {
        const unsigned long take = std::min(count, m_buffer.size - m_buffer.offset);
        if (take != 0) {
            std::memcpy(m_buffer.buffer + m_buffer.offset, in, take);
            m_buffer.offset += take;
            m_buffer.nBytes = std::max(m_buffer.nBytes, m_buffer.offset);
            m_bBufferNeedsWrite = TRUE;
        }
        if (take == count)
            return KXRNoError;
        in += take;
        count -= take;
        // The next window starts with the file's bytes at the position, so that what follows a write is kept.
        KX_RETURN_IF_FAILED(refillBuffer(logicalPosition()));
    }
}

KXReturn KXFileBuffer::copyTo(KXFileBuffer* destination, unsigned long count, unsigned long*, unsigned long*)
{
    if (!destination || !m_pFile)
        return recordFailure(KXRProgrammingError);
    if (destination->m_pFile == m_pFile && destination->getPosition() == getPosition())
        return KXRNoError;
    const bool borrowedWindow = m_buffer.size == 0;
    if (borrowedWindow)
        KX_RETURN_IF_FAILED(setBufferSize(ZLibBufferSize));
    KXReturn status = KXRNoError;
    unsigned long position = logicalPosition();
    while (count != 0) {
        status = refillBuffer(position);
        if (status != KXRNoError)
            break;
        if (m_buffer.nBytes == 0) {
            status = recordFailure(FEEndOfFile);
            break;
        }
        const unsigned long take = std::min(count, m_buffer.nBytes);
        status = destination->write(m_buffer.buffer, take);
        if (status != KXRNoError)
            break;
        count -= take;
        position += take;
    }
    if (borrowedWindow) {
        const KXReturn dropped = setBufferSize(0);
        if (status == KXRNoError)
            status = dropped;
    }
    // The source goes on after the bytes it copied, so that copies in several steps join up.
    unsigned long ignored = 0;
    const KXReturn placed = seek(position, CFile::begin, ignored);
    return status != KXRNoError ? status : placed;
}

} // namespace KXLib300
