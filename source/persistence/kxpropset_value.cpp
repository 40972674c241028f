// Properties: their values in memory and in the property-set layout.
#include <kxlib/kxpropset.h>

#include "persistence/propset_codec.h"

#include <kxframe/exception.h>

#include <cwchar>
#include <limits>

namespace KXLib300 {

IMPLEMENT_DYNCREATE(KXProperty, KXObject)

namespace propset {

namespace {

/// Types 73 and 74 have a memory form but no stored one.
constexpr DWORD kFirstUnstoredType = 73;
constexpr DWORD kLastUnstoredType = 74;

} // namespace

TypeForm formOf(DWORD baseType)
{
    switch (baseType) {
    case VT_EMPTY:
        return {Form::Fixed, 0};
    case VT_I2:
    case VT_BOOL:
        return {Form::Fixed, 2};
    case VT_I4:
    case VT_R4:
        return {Form::Fixed, 4};
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_FILETIME:
        return {Form::Fixed, 8};
    case VT_CLSID:
        return {Form::Fixed, 16};
    case VT_LPSTR:
        return {Form::AnsiText, 0};
    case VT_LPWSTR:
        return {Form::WideText, 0};
    case VT_BSTR:
    case VT_STREAM:
    case VT_STORAGE:
    case VT_STREAMED_OBJECT:
    case VT_STORED_OBJECT:
        return {Form::Converted, 0};
    case VT_BLOB:
    case VT_BLOB_OBJECT:
        return {Form::Block, 0};
    case VT_CF:
        return {Form::Clipboard, 0};
    case VT_VARIANT:
        return {Form::Variant, 0};
    default:
        if (baseType >= kFirstUnstoredType && baseType <= kLastUnstoredType)
            return {Form::Unstored, 0};
        return {Form::Unknown, 0};
    }
}

std::optional<size_t> variantSize(const BYTE* data, size_t size)
{
    Reader item(data, size, 0);
    const auto type = item.u32();
    if (!type || (*type & VT_VECTOR))
        return std::nullopt;
    const TypeForm carried = formOf(*type);
    switch (carried.form) {
    case Form::Fixed:
        return item.bytes(carried.fixedSize) ? std::optional(item.offset()) : std::nullopt;
    case Form::Variant:
    case Form::Unstored:
    case Form::Unknown:
        return std::nullopt;
    default: {
        // Counted, as stored: wide text in UTF-16 units, everything else in bytes; unpadded, as vector items are.
        const auto count = item.u32();
        const size_t unit = carried.form == Form::WideText ? 2 : 1;
        if (!count || !item.bytes(size_t{*count} * unit))
            return std::nullopt;
        return item.offset();
    }
    }
}

std::string toAnsi(const wchar_t* text, size_t length)
{
    if (length == 0 || length > static_cast<size_t>(std::numeric_limits<int>::max()))
        return {};
    const int count = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string converted(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, count, converted.data(), bytes, nullptr, nullptr);
    return converted;
}

std::wstring fromAnsi(const char* text, size_t length, UINT codePage)
{
    if (length == 0 || length > static_cast<size_t>(std::numeric_limits<int>::max()))
        return {};
    const int count = static_cast<int>(length);
    const int units = MultiByteToWideChar(codePage, 0, text, count, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring converted(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, text, count, converted.data(), units);
    return converted;
}

std::optional<ULONGLONG> positionOf(IStream* stream)
{
    ULARGE_INTEGER position{};
    if (!stream || FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position)))
        return std::nullopt;
    return position.QuadPart;
}

bool seekTo(IStream* stream, ULONGLONG position)
{
    LARGE_INTEGER move{};
    move.QuadPart = static_cast<LONGLONG>(position);
    return SUCCEEDED(stream->Seek(move, STREAM_SEEK_SET, nullptr));
}

bool readFrom(IStream* stream, ULONGLONG from, std::vector<BYTE>& bytes)
{
    STATSTG statistics{};
    if (!stream || FAILED(stream->Stat(&statistics, STATFLAG_NONAME)))
        return false;
    const ULONGLONG size = statistics.cbSize.QuadPart;
    if (from > size || size - from > std::numeric_limits<ULONG>::max() || !seekTo(stream, from))
        return false;
    if (!afx::succeeds([&] { bytes.assign(static_cast<size_t>(size - from), 0); }))
        return false;
    ULONG got = 0;
    if (!bytes.empty() && FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got)))
        return false;
    return got == bytes.size();
}

bool writeAll(IStream* stream, const std::vector<BYTE>& bytes)
{
    if (!stream || bytes.size() > std::numeric_limits<ULONG>::max())
        return false;
    ULONG written = 0;
    if (bytes.empty())
        return true;
    return SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) &&
           written == bytes.size();
}

} // namespace propset

using namespace propset;

namespace {

/// The memory form of one item that a caller hands in, walked by its counts.
size_t itemSize(const TypeForm& type, const BYTE* item)
{
    if (type.form == Form::Fixed)
        return type.fixedSize;
    if (type.form == Form::Variant)
        return variantSize(item, std::numeric_limits<size_t>::max() / 2).value_or(0);
    std::uint32_t count = 0;
    std::memcpy(&count, item, 4);
    return 4 + size_t{count} * unitSize(type.form);
}

/// The memory form of a caller's value; nothing for an unknown type.
std::optional<std::vector<BYTE>> memoryForm(const BYTE* value, DWORD type)
{
    const TypeForm base = formOf(type & ~VT_VECTOR);
    if (base.form == Form::Unknown)
        return std::nullopt;
    std::vector<BYTE> form;
    if (type & VT_VECTOR) {
        // A vector of empty items would have a count and nothing else to check it by.
        if (base.form == Form::Fixed && base.fixedSize == 0)
            return std::nullopt;
        std::uint32_t count = 0;
        std::memcpy(&count, value, 4);
        size_t size = 4;
        if (base.form == Form::Fixed)
            size += size_t{count} * base.fixedSize;
        else
            for (std::uint32_t item = 0; item < count; ++item) {
                const size_t one = itemSize(base, value + size);
                if (one == 0)
                    return std::nullopt; // a variant that carries what it cannot
                size += one;
            }
        putBytes(form, value, size);
        return form;
    }
    switch (base.form) {
    case Form::AnsiText: {
        const size_t count = std::strlen(reinterpret_cast<const char*>(value)) + 1;
        putU32(form, static_cast<std::uint32_t>(count));
        putBytes(form, value, count);
        break;
    }
    case Form::WideText:
    case Form::Converted: {
        const size_t count = std::wcslen(reinterpret_cast<const wchar_t*>(value)) + 1;
        putU32(form, static_cast<std::uint32_t>(count));
        putBytes(form, value, count * sizeof(wchar_t));
        break;
    }
    default: {
        const size_t size = itemSize(base, value);
        if (size == 0)
            return std::nullopt;
        putBytes(form, value, size);
        break;
    }
    }
    return form;
}

/// Appends one item's stored form, read from its memory form.
bool encodeItem(const TypeForm& type, Reader& memory, std::vector<BYTE>& out)
{
    if (type.form == Form::Fixed) {
        const BYTE* bytes = memory.bytes(type.fixedSize);
        if (!bytes)
            return false;
        putBytes(out, bytes, type.fixedSize);
        return true;
    }
    if (type.form == Form::Variant) {
        const auto size = variantSize(memory.bytes(0), memory.left());
        const BYTE* bytes = size ? memory.bytes(*size) : nullptr;
        if (!bytes)
            return false;
        putBytes(out, bytes, *size);
        return true;
    }
    const auto count = memory.u32();
    if (!count)
        return false;
    const size_t size = size_t{*count} * unitSize(type.form);
    const BYTE* units = memory.bytes(size);
    if (!units)
        return false;
    switch (type.form) {
    case Form::Converted: {
        const std::string ansi = toAnsi(reinterpret_cast<const wchar_t*>(units), *count);
        putU32(out, static_cast<std::uint32_t>(ansi.size()));
        putBytes(out, ansi.data(), ansi.size());
        return true;
    }
    case Form::Unstored:
    case Form::Unknown:
        return false;
    default:
        putU32(out, *count);
        putBytes(out, units, size);
        return true;
    }
}

/// Appends one item's memory form, read from its stored form within the stored bytes.
bool decodeItem(const TypeForm& type, Reader& stored, std::vector<BYTE>& memory)
{
    if (type.form == Form::Fixed) {
        const BYTE* bytes = stored.bytes(type.fixedSize);
        if (!bytes)
            return false;
        putBytes(memory, bytes, type.fixedSize);
        return true;
    }
    if (type.form == Form::Variant) {
        const auto size = variantSize(stored.bytes(0), stored.left());
        const BYTE* bytes = size ? stored.bytes(*size) : nullptr;
        if (!bytes)
            return false;
        putBytes(memory, bytes, *size);
        return true;
    }
    const auto count = stored.u32();
    const size_t storedUnit = type.form == Form::WideText ? 2 : 1;
    if (!count || !stored.has(size_t{*count} * storedUnit))
        return false;
    const BYTE* bytes = stored.bytes(size_t{*count} * storedUnit);
    if (type.form == Form::Converted) {
        const std::wstring wide = fromAnsi(reinterpret_cast<const char*>(bytes), *count);
        putU32(memory, static_cast<std::uint32_t>(wide.size()));
        putBytes(memory, wide.data(), wide.size() * sizeof(wchar_t));
        return true;
    }
    putU32(memory, *count);
    putBytes(memory, bytes, size_t{*count} * storedUnit);
    return true;
}

size_t paddedTo4(size_t size)
{
    return (size + 3) & ~size_t{3};
}

} // namespace

KXProperty::KXProperty(DWORD propertyId, const void* value, DWORD type) : m_id(propertyId)
{
    Set(value, type);
}

BOOL KXProperty::assign(std::vector<BYTE> memoryForm, DWORD type)
{
    if (!afx::succeeds([&] { memoryForm.insert(memoryForm.end(), 2, 0); }))
        return FALSE;
    m_value.swap(memoryForm);
    m_type = type;
    return TRUE;
}

BOOL KXProperty::Set(const void* value)
{
    return Set(value, m_type);
}

BOOL KXProperty::Set(const void* value, DWORD type)
{
    if (!value || type == VT_EMPTY) {
        m_value.clear();
        m_type = type;
        return TRUE;
    }
    // The new value is made whole before the old one goes, so that a failure keeps the property as it was.
    std::optional<std::vector<BYTE>> form;
    if (!afx::succeeds([&] { form = memoryForm(static_cast<const BYTE*>(value), type); }) || !form)
        return FALSE;
    return assign(std::move(*form), type);
}

BOOL KXProperty::Set(DWORD propertyId, const void* value, DWORD type)
{
    if (!Set(value, type))
        return FALSE;
    m_id = propertyId;
    return TRUE;
}

void* KXProperty::Get(DWORD* size)
{
    if (m_value.empty() || (m_type & VT_VECTOR))
        return nullptr;
    const TypeForm type = formOf(m_type);
    BYTE* data = m_value.data();
    DWORD bytes = 0;
    if (type.form == Form::Fixed) {
        bytes = static_cast<DWORD>(type.fixedSize);
    } else if (type.form == Form::Variant) {
        bytes = static_cast<DWORD>(variantSize(data, m_value.size()).value_or(0));
    } else {
        std::uint32_t count = 0;
        std::memcpy(&count, data, 4);
        bytes = static_cast<DWORD>(count * unitSize(type.form));
        if (type.form != Form::Block)
            data += 4;
    }
    if (size)
        *size = bytes;
    return data;
}

BOOL KXProperty::encode(std::vector<BYTE>& out) const
{
    const TypeForm base = formOf(m_type & ~VT_VECTOR);
    if (base.form == Form::Unknown || base.form == Form::Unstored)
        return FALSE;
    putU32(out, m_type);
    const size_t start = out.size();
    // A property without a value is stored in the empty form of its type: zeros, or a count of 0.
    const std::vector<BYTE> zeros(16, 0);
    const std::vector<BYTE>& memory = m_value.empty() ? zeros : m_value;
    Reader reader(memory.data(), memory.size(), 0);
    if (m_type == VT_EMPTY)
        return TRUE;
    if (m_type & VT_VECTOR) {
        const std::uint32_t count = reader.vouchedU32();
        putU32(out, count);
        if (base.form == Form::Fixed) {
            const size_t size = size_t{count} * base.fixedSize;
            const BYTE* items = reader.bytes(size);
            if (size == 0 && count != 0)
                return FALSE;
            if (!items)
                return FALSE;
            putBytes(out, items, size);
        } else {
            for (std::uint32_t item = 0; item < count; ++item)
                if (!encodeItem(base, reader, out))
                    return FALSE;
        }
    } else if (!encodeItem(base, reader, out)) {
        return FALSE;
    }
    out.resize(start + paddedTo4(out.size() - start), 0);
    return TRUE;
}

BOOL KXProperty::decode(const BYTE* data, size_t size, size_t offset, size_t& end)
{
    Reader stored(data, size, offset);
    const auto type = stored.u32();
    if (!type)
        return FALSE;
    const TypeForm base = formOf(*type & ~VT_VECTOR);
    if (base.form == Form::Unknown || base.form == Form::Unstored)
        return FALSE;
    std::vector<BYTE> memory;
    if (*type & VT_VECTOR) {
        const auto count = stored.u32();
        if (!count)
            return FALSE;
        // Every item takes stored bytes, so the count cannot ask for more than the data holds.
        const size_t least = base.form == Form::Fixed ? base.fixedSize : 4;
        if (least == 0 || *count > stored.left() / least)
            return FALSE;
        putU32(memory, *count);
        for (std::uint32_t item = 0; item < *count; ++item)
            if (!decodeItem(base, stored, memory))
                return FALSE;
    } else if (!decodeItem(base, stored, memory)) {
        return FALSE;
    }
    end = offset + 4 + paddedTo4(stored.offset() - offset - 4);
    if (*type == VT_EMPTY) {
        m_value.clear();
        m_type = VT_EMPTY;
        return TRUE;
    }
    return assign(std::move(memory), *type);
}

BOOL KXProperty::WriteToStream(IStream* stream)
{
    std::vector<BYTE> bytes;
    BOOL encoded = FALSE;
    if (!afx::succeeds([&] { encoded = encode(bytes); }) || !encoded)
        return FALSE;
    return writeAll(stream, bytes);
}

BOOL KXProperty::ReadFromStream(IStream* stream)
{
    const auto start = positionOf(stream);
    std::vector<BYTE> bytes;
    if (!start || !readFrom(stream, *start, bytes))
        return FALSE;
    size_t end = 0;
    BOOL decoded = FALSE;
    if (!afx::succeeds([&] { decoded = decode(bytes.data(), bytes.size(), 0, end); }) || !decoded)
        return FALSE;
    return seekTo(stream, *start + end);
}

} // namespace KXLib300
