// Handles on heap blocks that know their own size.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Points at the data of a block on the C runtime heap, just behind the block's 32-bit size. The data area is the
/// size rounded up to even and starts zero-filled; the block never moves while held. Copies share the block without
/// counting: exactly one holder frees it. Sizes are meant to stay below 65535.
class KXLIB_API MemoryHandle
{
public:
    MemoryHandle() = default;

    friend bool operator==(const MemoryHandle&, const MemoryHandle&) = default;

    KXBool isNull() const { return m_data == nullptr; }

    /// A new zeroed block; a block held before is not freed. On FALSE the handle is null.
    KXBool allocate(unsigned long size);
    /// A block holding the text and its terminator; a null text gives an empty one.
    KXBool allocateFromString(const wchar_t* text);
    /// Resizes the block held, zeroing what is new. On FALSE the handle and its block are unchanged.
    KXBool reallocate(unsigned long size);

    void* lock() const { return m_data; }
    void unlock() const {}
    /// Frees the block, if any, and makes the handle null.
    void free();
    unsigned long sizeOf() const;

    /// The system's figure for the largest free block.
    static unsigned long SizeOfBiggestFreeBlock();
    static unsigned long TotalFreeMemory() { return 1048576; }

private:
    unsigned char* m_data = nullptr;
};

KXLIB_API extern const MemoryHandle NullMemoryHandle;

} // namespace KXLib300
