// The record archive's window on its file: a KXFileBuffer whose common case, a few bytes that the window holds or
// has room for, the archive serves inline, and which patches a length without moving the window.
#pragma once

#include <kxlib/kxfile.h>

#include <algorithm>
#include <cstring>

namespace KXLib300 {

/// Values of 1 to 8 bytes are copied inline: a call to the C library's memcpy costs more than the copy.
inline void copyBytes(BYTE* target, const BYTE* source, unsigned long count)
{
    switch (count) {
    case 1:
        *target = *source;
        return;
    case 2:
        std::memcpy(target, source, 2);
        return;
    case 4:
        std::memcpy(target, source, 4);
        return;
    case 8:
        std::memcpy(target, source, 8);
        return;
    default:
        std::memcpy(target, source, count);
        return;
    }
}

class RecordWindow : public KXFileBuffer
{
public:
    using KXFileBuffer::KXFileBuffer;

    unsigned long position() const { return m_lFileOffset + m_buffer.offset; }

    /// Copies `count` bytes when the window holds them all at the position; false, having done nothing, otherwise.
    bool tryRead(void* out, unsigned long count)
    {
        if (count == 0 || m_buffer.nBytes - m_buffer.offset < count)
            return false;
        copyBytes(static_cast<BYTE*>(out), m_buffer.buffer + m_buffer.offset, count);
        m_buffer.offset += count;
        return true;
    }

    /// Takes `count` bytes when the window has room for them all at the position; false, having done nothing,
    /// otherwise.
    bool tryWrite(const void* in, unsigned long count)
    {
        if (count == 0 || !m_buffer.buffer || m_buffer.size - m_buffer.offset < count)
            return false;
        copyBytes(m_buffer.buffer + m_buffer.offset, static_cast<const BYTE*>(in), count);
        m_buffer.offset += count;
        m_buffer.nBytes = std::max(m_buffer.nBytes, m_buffer.offset);
        m_bBufferNeedsWrite = TRUE;
        return true;
    }

    /// Writes `count` bytes at `place`, which lies before the position, and leaves the position where it is. Bytes
    /// that the window holds are changed there; bytes before the window go straight to the file, which already holds
    /// everything before the window.
    KXReturn patch(unsigned long place, const BYTE* bytes, unsigned long count)
    {
        if (m_buffer.buffer && place >= m_lFileOffset && place + count <= m_lFileOffset + m_buffer.nBytes) {
            std::memcpy(m_buffer.buffer + (place - m_lFileOffset), bytes, count);
            m_bBufferNeedsWrite = TRUE;
            return KXRNoError;
        }
        if (place + count <= m_lFileOffset) {
            unsigned long ignored = 0;
            KX_RETURN_IF_FAILED(m_pFile->seek(place, CFile::begin, ignored));
            return m_pFile->write(bytes, count);
        }
        const unsigned long back = position();
        unsigned long ignored = 0;
        KX_RETURN_IF_FAILED(seek(place, CFile::begin, ignored));
        KX_RETURN_IF_FAILED(write(bytes, count));
        return seek(back, CFile::begin, ignored);
    }
};

/// Every window of a record archive is a RecordWindow.
inline RecordWindow* windowOf(KXFileBuffer* buffer)
{
    return static_cast<RecordWindow*>(buffer);
}

} // namespace KXLib300
