// Arrays of dates and of bits.
#pragma once

#include <kxlib/ordcltn.h>

namespace KXLib300 {

/// 32-bit dates in a form of the caller's choosing; the array does not interpret them. A bad index throws the
/// framework's invalid-argument exception.
class KXLIB_API KXDateArray : public CDWordArray
{
public:
    KXDateArray() = default;

    long size() const { return static_cast<long>(GetSize()); }
    void setAt(int index, long value) { SetAt(index, static_cast<DWORD>(value)); }
    long getAt(int index) const { return static_cast<long>(GetAt(index)); }
    long operator[](int index) const { return getAt(index); }
    const long* getData() const { return reinterpret_cast<const long*>(GetData()); }
    long* getData() { return reinterpret_cast<long*>(GetData()); }
    /// FALSE when memory runs out; the array then stays as it was.
    BOOL setSize(int size, int growBy = -1)
    {
        return afx::succeeds([&] { SetSize(size, growBy); });
    }
};

/// Bits packed eight to a byte: bit i is bit i % 8 of byte i / 8.
class KXLIB_API KXBitArray : public KXObject
{
    DECLARE_DYNAMIC(KXBitArray)

    KXBitArray() = default;

    int size() const { return m_nBits; }
    /// The bytes grow by (growBits + 7) / 8 at a time, or as before when growBits is not positive. On FALSE the
    /// array is unchanged.
    BOOL setSize(int bits, int growBits = 0);
    /// These throw the invalid-argument exception for a bit beyond the bytes.
    void setAt(int index, BOOL value);
    int getAt(int index) const;
    int operator[](int index) const { return getAt(index); }
    void removeAll();
    BOOL set(const KXBitArray& other);

    void getData(int* byteCount, BYTE** data);
    void getData(int* byteCount, const BYTE** data) const;
    /// Leaves the bit count alone; set it with setSize. On FALSE the bytes are unchanged.
    BOOL setData(int byteCount, const BYTE* data);
    /// Copies `count` bits as a memory move does, so the ranges may overlap.
    BOOL shiftData(int from, int to, int count);

    /// Writes straight to a framework archive: the bit count, the byte count and the bytes.
    virtual KXReturn serialize(CArchive& archive);
    using KXObject::serialize;

protected:
    int m_nBits = 0;
    KXByteArray m_bytes;
};

} // namespace KXLib300
