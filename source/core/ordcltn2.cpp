// Arrays of bits.
#include <kxlib/ordcltn2.h>

#include <kxframe/archive.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace KXLib300 {

// Stores bits packed eight to a byte, lowest bit first, and lets callers resize, copy, shift and
// serialize them. The bit count m_nBits is kept beside the byte array m_bytes, and each method
// that changes one has to keep the other in step or leave that to its caller. Single bits are
// reached through a byte index and a mask, and both shiftData and serialize build on the smaller
// methods here.
IMPLEMENT_DYNAMIC(KXBitArray, KXObject)

namespace {

/// Stored bytes are read in steps of this many.
constexpr unsigned long kReadStep = 65536;

int bytesFor(int bits)
{
    // Rounds up to whole bytes: 8 bits need 1 byte, 9 bits need 2, and 0 bits need none.
    return (bits + 7) / 8;
}

BYTE maskOf(int bit)
{
    // Bit 10 lies in byte 10 / 8 = 1 under the mask 1 << 2 = 4.
    return static_cast<BYTE>(1u << (bit % 8));
}

} // namespace

BOOL KXBitArray::setSize(int bits, int growBits)
{
    // The growth step is given in bits too and is rounded up to bytes; zero or less passes -1, the
    // default that keeps the step. m_nBits changes only after the bytes are there.
    if (!m_bytes.setSize(bytesFor(bits), growBits > 0 ? bytesFor(growBits) : -1))
        return FALSE;
    m_nBits = bits;
    return TRUE;
}

void KXBitArray::setAt(int index, BOOL value)
{
    KX_ASSERT(index < m_nBits && (value == TRUE || value == FALSE));
    BYTE& byte = m_bytes[index / 8];
    byte = value ? byte | maskOf(index) : byte & ~maskOf(index);
}

int KXBitArray::getAt(int index) const
{
    KX_ASSERT(index < m_nBits);
    return (m_bytes[index / 8] & maskOf(index)) != 0;
}

void KXBitArray::removeAll()
{
    m_nBits = 0;
    m_bytes.removeAll();
}

BOOL KXBitArray::set(const KXBitArray& other)
{
    if (&other == this)
        return TRUE;
    // The copy may throw when memory runs out; the wrapper turns that into FALSE, and m_nBits then
    // keeps its old value.
    if (!afx::succeeds([&] { m_bytes.Copy(other.m_bytes); }))
        return FALSE;
    m_nBits = other.m_nBits;
    return TRUE;
}

void KXBitArray::getData(int* byteCount, BYTE** data)
{
    KX_ASSERT(byteCount && data);
    if (byteCount && data) {
        *byteCount = static_cast<int>(m_bytes.size());
        *data = m_bytes.getData();
    }
}

void KXBitArray::getData(int* byteCount, const BYTE** data) const
{
    KX_ASSERT(byteCount && data);
    if (byteCount && data) {
        *byteCount = static_cast<int>(m_bytes.size());
        *data = m_bytes.getData();
    }
}

// Replaces the bytes only. m_nBits is not touched, so the caller sets it, as serialize does before
// calling here.
BOOL KXBitArray::setData(int byteCount, const BYTE* data)
{
    if (!m_bytes.setSize(byteCount))
        return FALSE;
    if (byteCount > 0)
        std::copy(data, data + byteCount, m_bytes.getData());
    return TRUE;
}

BOOL KXBitArray::shiftData(int from, int to, int count)
{
    KX_ASSERT(to + count <= m_nBits && from + count <= m_nBits);
    // The ranges may overlap, so the direction matters. Moving 4 bits from 0 to 2 front to back
    // would overwrite bit 2 before it was read; going from the back avoids that, and a move
    // downwards needs the opposite order.
    if (from < to) {
        for (int i = count; i-- > 0;)
            setAt(to + i, getAt(from + i));
    } else {
        for (int i = 0; i < count; ++i)
            setAt(to + i, getAt(from + i));
    }
    return TRUE;
}

KXReturn KXBitArray::serialize(CArchive& archive)
{
    return statusOf([&]() -> KXReturn {
        if (archive.IsStoring()) {
            const int byteCount = static_cast<int>(m_bytes.size());
            // The bit count precedes the byte count, and loading reads them in the same order and
            // widths.
            archive << static_cast<long>(m_nBits) << static_cast<unsigned long>(byteCount);
            archive.Write(m_bytes.getData(), static_cast<UINT>(byteCount));
            return KXRNoError;
        }
        long bits = 0;
        unsigned long byteCount = 0;
        archive >> bits;
        m_nBits = bits;
        archive >> byteCount;
        KX_ASSERT(byteCount <= static_cast<unsigned long>(INT_MAX));
        if (byteCount > static_cast<unsigned long>(INT_MAX))
            AfxThrowArchiveException(CArchiveException::badIndex);
        // The bytes are read as they arrive, so a damaged count ends at the end of the data.
        std::vector<BYTE> bytes;
        // A count of 100000 is read as 65536 and then 34464 bytes, and the vector grows by one
        // step at a time instead of by the whole stated count.
        for (unsigned long done = 0; done < byteCount;) {
            const unsigned long step = std::min<unsigned long>(byteCount - done, kReadStep);
            bytes.resize(done + step);
            if (archive.Read(bytes.data() + done, step) != step)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            done += step;
        }
        if (!setData(static_cast<int>(byteCount), bytes.data()))
            return recordFailure(KXRMemoryFull);
        return KXRNoError;
    });
}

} // namespace KXLib300
