// Handles on heap blocks that know their own size.
#include <kxlib/memhandle.h>

#include "core/kxassert.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace KXLib300 {

const MemoryHandle NullMemoryHandle;

namespace {

using SizeField = std::uint32_t;

/// The sizes of 16-bit blocks, which callers still assume.
constexpr unsigned long kLargestExpectedSize = 65535;

// The size field, the data and a padding byte for odd sizes: 5 bytes of data take 4 + 5 + 1 = 10.
size_t blockBytes(unsigned long size)
{
    return sizeof(SizeField) + size + size % 2;
}

// Valid only for data pointers set by `allocate` or `reallocate`, which lie just after the size
// field.
SizeField* header(unsigned char* data)
{
    return reinterpret_cast<SizeField*>(data) - 1;
}

} // namespace

KXBool MemoryHandle::allocate(unsigned long size)
{
    // `calloc` clears the padding too, and `allocateFromString` relies on the zeros for its
    // terminator.
    auto* block = static_cast<SizeField*>(std::calloc(1, blockBytes(size)));
    if (!block) {
        *this = NullMemoryHandle;
        return FALSE;
    }
    *block = size;
    m_data = reinterpret_cast<unsigned char*>(block + 1);
    return TRUE;
}

KXBool MemoryHandle::allocateFromString(const wchar_t* text)
{
    const size_t length = text ? std::wcslen(text) : 0;
    const std::uint64_t bytes = (static_cast<std::uint64_t>(length) + 1) * sizeof(wchar_t);
    // Below this limit the size field still fits on top without overflowing 32 bits.
    if (bytes >= 0xFFFFFFFBu || !allocate(static_cast<unsigned long>(bytes)))
        return FALSE;
    // `text` may be null here, which gives a block holding just a terminator.
    if (length != 0)
        std::memcpy(m_data, text, length * sizeof(wchar_t));
    return TRUE;
}

KXBool MemoryHandle::reallocate(unsigned long size)
{
    if (!KX_VERIFY(m_data))
        return FALSE;
    // Must be read first, because `realloc` may release the old block.
    const unsigned long old = *header(m_data);
    auto* block = static_cast<SizeField*>(std::realloc(header(m_data), blockBytes(size)));
    // The old block is still valid and stays with the handle.
    if (!block)
        return FALSE;
    auto* data = reinterpret_cast<unsigned char*>(block + 1);
    // `realloc` leaves added bytes undefined. Growing from 5 to 7 clears 7 + 1 - 5 = 3 bytes,
    // padding included.
    if (size > old)
        std::memset(data + old, 0, size + size % 2 - old);
    *block = size;
    m_data = data;
    return TRUE;
}

void MemoryHandle::free()
{
    if (m_data)
        std::free(header(m_data));
    *this = NullMemoryHandle;
}

unsigned long MemoryHandle::sizeOf() const
{
    if (!m_data)
        return 0;
    const unsigned long size = *header(m_data);
    KX_ASSERT(size < kLargestExpectedSize);
    return size;
}

unsigned long MemoryHandle::SizeOfBiggestFreeBlock()
{
    return static_cast<unsigned long>(GlobalCompact(1));
}

} // namespace KXLib300
