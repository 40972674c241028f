// The pieces of the property-set layout that properties, sections and sets share: reading numbers within bounds,
// appending them, the forms of the value types, and text in the system's ANSI code page.
#pragma once

#include <kxframe/string.h>

#include <objidl.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace KXLib300::propset {

/// Reads little-endian numbers from a block of stored bytes, never past its end.
class Reader
{
public:
    Reader(const BYTE* data, size_t size, size_t offset) : m_data(data), m_size(size), m_offset(offset) {}

    size_t offset() const { return m_offset; }
    size_t left() const { return m_offset <= m_size ? m_size - m_offset : 0; }
    bool has(size_t count) const { return count <= left(); }

    std::optional<std::uint32_t> u32()
    {
        if (!has(4))
            return std::nullopt;
        std::uint32_t value = 0;
        std::memcpy(&value, m_data + m_offset, 4);
        m_offset += 4;
        return value;
    }
    /// The next 32 bits, where has() or a count checked before vouches for them; 0 should they be missing after all.
    std::uint32_t vouchedU32() { return u32().value_or(0); }
    /// The next `count` bytes, or null when fewer remain.
    const BYTE* bytes(size_t count)
    {
        if (!has(count))
            return nullptr;
        const BYTE* at = m_data + m_offset;
        m_offset += count;
        return at;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_offset;
};

inline void putU32(std::vector<BYTE>& out, std::uint32_t value)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), bytes, bytes + 4);
}

inline void putBytes(std::vector<BYTE>& out, const void* data, size_t count)
{
    const BYTE* bytes = static_cast<const BYTE*>(data);
    out.insert(out.end(), bytes, bytes + count);
}

inline void patchU32(std::vector<BYTE>& out, size_t at, std::uint32_t value)
{
    std::memcpy(out.data() + at, &value, 4);
}

/// How a value type is held and stored.
enum class Form
{
    Fixed,     ///< a fixed number of bytes, the same in memory and stream
    AnsiText,  ///< VT_LPSTR: counted bytes in both
    WideText,  ///< VT_LPWSTR: counted UTF-16 units in both
    Converted, ///< VT_BSTR and the stream and storage names: counted UTF-16 units, stored as counted ANSI bytes
    Block,     ///< VT_BLOB, VT_BLOB_OBJECT: counted bytes; Get gives the count too
    Clipboard, ///< VT_CF: counted bytes; Get gives the bytes after the count
    Unstored,  ///< types 73 and 74: counted UTF-16 units that can be neither written nor read
    Variant,   ///< VT_VARIANT: a type word and a value of that type in its stored form, held as stored
    Unknown,
};

struct TypeForm
{
    Form form;
    size_t fixedSize;
};

/// The form of a type without its vector bit.
TypeForm formOf(DWORD baseType);

/// Bytes per counted unit in memory.
inline size_t unitSize(Form form)
{
    return form == Form::WideText || form == Form::Converted || form == Form::Unstored ? 2 : 1;
}

/// Counted forms.
inline bool isCounted(Form form)
{
    return form != Form::Fixed && form != Form::Unknown && form != Form::Variant;
}

/// The bytes of the variant item at the start of `data` (its type word and value), within `size`; nothing for a
/// type that a variant cannot carry here (a vector, a variant, a type without a stored form).
std::optional<size_t> variantSize(const BYTE* data, size_t size);

/// The text in the system's ANSI code page, with no terminator.
std::string toAnsi(const wchar_t* text, size_t length);
/// ANSI bytes as UTF-16, with no terminator.
std::wstring fromAnsi(const char* text, size_t length, UINT codePage = CP_ACP);

/// The stream's position.
std::optional<ULONGLONG> positionOf(IStream* stream);
/// Everything from `from` to the end of the stream; false when it cannot be had whole.
bool readFrom(IStream* stream, ULONGLONG from, std::vector<BYTE>& bytes);
/// Writes all of `bytes` at the stream's position; false for a failed or short write.
bool writeAll(IStream* stream, const std::vector<BYTE>& bytes);
bool seekTo(IStream* stream, ULONGLONG position);

} // namespace KXLib300::propset
