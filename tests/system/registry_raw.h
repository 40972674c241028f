// The registry through the system's own calls: the judge of the library's keys and values.
#pragma once

#include "support/files.h"

#include <kxframe/scoped.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace systemtest {

/// Creates the key when it is missing; throws when it cannot.
inline afx::UniqueKey rawKey(HKEY root, const wchar_t* path, DWORD options = REG_OPTION_NON_VOLATILE)
{
    afx::UniqueKey key;
    if (RegCreateKeyExW(root, path, 0, nullptr, options, KEY_ALL_ACCESS, nullptr, key.put(), nullptr))
        throw std::runtime_error("a test key could not be created");
    return key;
}

inline bool keyExists(HKEY root, const wchar_t* path)
{
    afx::UniqueKey key;
    return RegOpenKeyExW(root, path, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

/// Stores exactly `size` bytes. The system adds a terminator to a string whose next unit in memory is zero, so a
/// string that is to be stored without one must be followed by another unit.
inline void setRaw(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    if (RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size))
        throw std::runtime_error("a test value could not be written");
}

struct RawValue
{
    DWORD type;
    kxtest::Bytes data;

    friend bool operator==(const RawValue&, const RawValue&) = default;
};

inline std::optional<RawValue> rawValue(HKEY root, const wchar_t* path, const wchar_t* name)
{
    afx::UniqueKey key;
    DWORD size = 0;
    RawValue value{};
    if (RegOpenKeyExW(root, path, 0, KEY_READ, key.put()) ||
        RegQueryValueExW(key.get(), name, nullptr, &value.type, nullptr, &size))
        return std::nullopt;
    value.data.resize(size + 1);
    if (RegQueryValueExW(key.get(), name, nullptr, &value.type, value.data.data(), &size))
        return std::nullopt;
    value.data.resize(size);
    return value;
}

/// The bytes of wide text, `units` long.
inline kxtest::Bytes textBytes(std::wstring_view text)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    return kxtest::Bytes(bytes, bytes + text.size() * sizeof(wchar_t));
}

} // namespace systemtest
