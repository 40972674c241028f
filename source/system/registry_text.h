// The text of string data read from the registry.
#pragma once

#include <kxlib/kxstring.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace KXLib300 {

/// Up to the first zero unit, or all of the data when it has none: the registry keeps what was written, terminator
/// or not. A trailing odd byte is no unit. The data need not be aligned.
inline KXString registryText(const BYTE* data, DWORD size)
{
    std::wstring units(size / sizeof(wchar_t), L'\0');
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(wchar_t));
    units.resize(std::min(units.size(), units.find(L'\0')));
    return KXString(units.data(), static_cast<int>(units.size()));
}

} // namespace KXLib300
