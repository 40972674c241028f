// The appender that extends its file ahead of the data.
#include "persistence/kxfaststream.h"

#include "core/failure.h"
#include "core/kxassert.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace KXLib300 {

namespace {

constexpr unsigned long kSmallestIncrement = 4096;

} // namespace

KXFastStreamOutput::KXFastStreamOutput(KXFileBase* file, unsigned long bufferSize, unsigned long initialExtension,
                                       unsigned long increment, short geometric, unsigned long largestIncrement)
    : m_file(file),
      m_bufferSize(bufferSize),
      m_initialExtension(initialExtension),
      m_increment(increment != 0 ? std::max(increment, kSmallestIncrement) : 0),
      m_geometric(geometric),
      m_largestIncrement(std::max(largestIncrement, m_increment))
{
    KX_ASSERT(file != nullptr);
}

KXFastStreamOutput::~KXFastStreamOutput()
{
    if (m_bytesInBuffer != 0) {
        const KXReturn status = writeToDisk(m_buffer.get(), m_bytesInBuffer);
        KX_ASSERT(status == KXRNoError);
    }
    // Whatever was extended ahead and never written goes, whether it came from the steps or the first extension.
    if (m_initialised && m_currentStreamSize != m_startOffset + m_bytesWritten)
        setStreamSize(m_startOffset + m_bytesWritten);
}

KXReturn KXFastStreamOutput::initialise()
{
    m_bytesInBuffer = 0;
    if (m_bufferSize != 0 && !m_buffer) {
        m_buffer.reset(new (std::nothrow) BYTE[m_bufferSize]);
        if (!m_buffer)
            return recordFailure(KXRMemoryFull);
    }
    // Writing starts at the end, where the counting starts, wherever the file's position was.
    unsigned long length = 0;
    KX_RETURN_IF_FAILED(m_file->seekToEnd(length));
    m_startOffset = length;
    m_bytesWritten = 0;
    m_currentStreamSize = m_startOffset + m_initialExtension;
    if (m_initialExtension != 0)
        KX_RETURN_IF_FAILED(setStreamSize(m_currentStreamSize));
    m_initialised = TRUE;
    return KXRNoError;
}

KXReturn KXFastStreamOutput::setStreamSize(unsigned long size)
{
    const unsigned long position = m_file->getPosition();
    KX_RETURN_IF_FAILED(m_file->setLength(size));
    unsigned long ignored = 0;
    KX_RETURN_IF_FAILED(m_file->seek(position, CFile::begin, ignored));
    KX_ASSERT(m_file->getLength() == size);
    m_currentStreamSize = size;
    return KXRNoError;
}

KXReturn KXFastStreamOutput::writeToDisk(const void* data, unsigned long count)
{
    KX_ASSERT(m_initialised);
    // Counted in 64 bits: near the 32-bit limit a step would wrap round and the growth would never end.
    const unsigned long long needed = 0ULL + m_startOffset + m_bytesWritten + count;
    if (needed >= KXUnknownLength)
        return recordFailure(FEDiskFull);
    if (m_increment != 0 && needed > m_currentStreamSize) {
        unsigned long long reached = m_currentStreamSize;
        while (reached < needed) {
            reached += m_increment;
            if (m_geometric)
                m_increment = std::min(m_largestIncrement, m_increment / 2 * 3);
        }
        // The last step may not pass the largest length a file of this layer can have.
        KX_RETURN_IF_FAILED(
            setStreamSize(static_cast<unsigned long>(std::min<unsigned long long>(reached, KXUnknownLength - 1))));
    }
    KX_RETURN_IF_FAILED(m_file->write(data, count));
    m_bytesWritten += count;
    return KXRNoError;
}

KXReturn KXFastStreamOutput::write(const void* data, unsigned long count)
{
    if (!m_initialised)
        KX_RETURN_IF_FAILED(initialise());
    if (!m_buffer || count >= m_bufferSize) {
        if (m_bytesInBuffer != 0) {
            KX_RETURN_IF_FAILED(writeToDisk(m_buffer.get(), m_bytesInBuffer));
            m_bytesInBuffer = 0;
        }
        return writeToDisk(data, count);
    }
    if (m_bytesInBuffer + count > m_bufferSize) {
        KX_RETURN_IF_FAILED(writeToDisk(m_buffer.get(), m_bytesInBuffer));
        m_bytesInBuffer = 0;
    }
    std::memcpy(m_buffer.get() + m_bytesInBuffer, data, count);
    m_bytesInBuffer += count;
    return KXRNoError;
}

} // namespace KXLib300
