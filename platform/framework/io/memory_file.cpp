// Files in memory, and in global memory blocks.
#include <kxframe/file.h>

#include <kxframe/scoped.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes) {}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    Close();
    m_lpBuffer = buffer;
    m_nBufferSize = buffer ? size : 0;
    m_nGrowBytes = growBytes;
    m_nFileSize = growBytes == 0 ? m_nBufferSize : 0;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* const buffer = m_lpBuffer;
    reset();
    return buffer;
}

void CMemFile::reset()
{
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Close()
{
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    reset();
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_nPosition >= m_nFileSize || count == 0)
        return 0;
    const SIZE_T got = std::min<SIZE_T>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_lpBuffer + m_nPosition, got);
    m_nPosition += got;
    return static_cast<UINT>(got);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (m_nPosition > std::numeric_limits<SIZE_T>::max() - count)
        AfxThrowFileException(CFileException::diskFull);
    const SIZE_T after = m_nPosition + count;
    if (after > m_nBufferSize)
        GrowFile(after);
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = after;
    m_nFileSize = std::max(m_nFileSize, after);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = 0;
    if (from == current)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (from == end)
        base = static_cast<LONGLONG>(m_nFileSize);
    else if (from != begin)
        AfxThrowFileException(CFileException::badSeek);
    LONGLONG position = 0;
    if (__builtin_add_overflow(base, offset, &position) || position < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<SIZE_T>(position);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG length)
{
    if (length > std::numeric_limits<UINT>::max())
        AfxThrowMemoryException();
    const auto size = static_cast<SIZE_T>(length);
    if (size > m_nBufferSize)
        GrowFile(size);
    if (size > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, size - m_nFileSize);
    m_nFileSize = size;
    m_nPosition = std::min(m_nPosition, size);
}

CFile* CMemFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}

void CMemFile::GrowFile(SIZE_T bytes)
{
    if (m_nGrowBytes == 0 || bytes > std::numeric_limits<UINT>::max())
        AfxThrowMemoryException();
    // Whole steps of the grow size, so that many small writes reallocate rarely.
    const SIZE_T steps = (bytes + m_nGrowBytes - 1) / m_nGrowBytes;
    const SIZE_T size = steps * m_nGrowBytes;
    BYTE* const grown = m_lpBuffer ? Realloc(m_lpBuffer, size) : Alloc(size);
    if (!grown)
        AfxThrowMemoryException();
    m_lpBuffer = grown;
    m_nBufferSize = size;
}

BYTE* CMemFile::Alloc(SIZE_T bytes)
{
    return static_cast<BYTE*>(std::malloc(bytes));
}

BYTE* CMemFile::Realloc(BYTE* block, SIZE_T bytes)
{
    return static_cast<BYTE*>(std::realloc(block, bytes));
}

void CMemFile::Free(BYTE* block)
{
    std::free(block);
}

// The shared file keeps its block locked from allocation to release, so that m_lpBuffer stays valid. A block of
// size 0 cannot be locked (the lock gives null), so the file holds it with a null buffer until it grows.

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes)
    : CMemFile(growBytes), m_nAllocFlags(allocFlags), m_nDefaultGrowBytes(growBytes)
{}

CSharedFile::~CSharedFile()
{
    Close();
}

void CSharedFile::SetHandle(HGLOBAL block, BOOL allowGrow)
{
    Close();
    m_hGlobalMemory = block;
    m_lpBuffer = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    m_nBufferSize = m_nFileSize = m_lpBuffer ? GlobalSize(block) : 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    m_nGrowBytes = allowGrow ? m_nDefaultGrowBytes : 0;
}

// The block goes to its new owner holding the file and nothing beyond it, so that a reader who goes by its size
// sees neither the spare room of the last step nor what lay there.
HGLOBAL CSharedFile::Detach()
{
    HGLOBAL block = std::exchange(m_hGlobalMemory, nullptr);
    if (block && m_lpBuffer)
        GlobalUnlock(block);
    if (block && m_nFileSize != 0 && m_nFileSize < m_nBufferSize)
        if (const HGLOBAL shrunk = GlobalReAlloc(block, m_nFileSize, GMEM_MOVEABLE))
            block = shrunk;
    reset();
    return block;
}

void CSharedFile::Close()
{
    if (m_hGlobalMemory) {
        if (m_lpBuffer)
            GlobalUnlock(m_hGlobalMemory);
        if (m_bAutoDelete)
            GlobalFree(m_hGlobalMemory);
        m_hGlobalMemory = nullptr;
    }
    reset();
}

BYTE* CSharedFile::Alloc(SIZE_T bytes)
{
    if (m_hGlobalMemory) // an empty block taken over by SetHandle
        return Realloc(nullptr, bytes);
    const HGLOBAL block = GlobalAlloc(m_nAllocFlags, bytes);
    if (!block)
        return nullptr;
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    m_hGlobalMemory = block;
    return data;
}

BYTE* CSharedFile::Realloc(BYTE* block, SIZE_T bytes)
{
    if (!m_hGlobalMemory)
        return Alloc(bytes);
    if (block)
        GlobalUnlock(m_hGlobalMemory);
    const HGLOBAL grown = GlobalReAlloc(m_hGlobalMemory, bytes, GMEM_MOVEABLE);
    if (grown)
        m_hGlobalMemory = grown;
    auto* data = static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
    if (!grown || !data) {
        m_lpBuffer = data; // the old block, locked again
        return nullptr;
    }
    return data;
}

void CSharedFile::Free(BYTE* block)
{
    if (!m_hGlobalMemory)
        return;
    if (block)
        GlobalUnlock(m_hGlobalMemory);
    GlobalFree(m_hGlobalMemory);
    m_hGlobalMemory = nullptr;
}
