// The fixed words of a dialog template, in either form (DLGTEMPLATE and DLGTEMPLATEEX), read from unaligned bytes.
#pragma once

#include <cstring>

namespace afx::dialog_template {

/// Before a 16-bit value where a template may hold a text or an ordinal: the value is an ordinal.
inline constexpr WORD kOrdinalMarker = 0xFFFF;
/// The second word of the extended form, whose first word (its version) is 1.
inline constexpr WORD kExtendedSignature = 0xFFFF;
inline constexpr size_t kHeaderSize = 18;         // DLGTEMPLATE
inline constexpr size_t kExtendedHeaderSize = 26; // DLGTEMPLATEEX up to its items' count and rectangle
/// Where each form keeps its style and extended style: the extended form puts the extended style first.
inline constexpr size_t kStyleOffset = 0, kExStyleOffset = 4;
inline constexpr size_t kExtendedStyleOffset = 12, kExtendedExStyleOffset = 8;

inline WORD wordAt(const void* base, size_t offset)
{
    WORD value;
    std::memcpy(&value, static_cast<const BYTE*>(base) + offset, sizeof value);
    return value;
}

inline DWORD dwordAt(const void* base, size_t offset)
{
    DWORD value;
    std::memcpy(&value, static_cast<const BYTE*>(base) + offset, sizeof value);
    return value;
}

inline bool isExtended(const void* base)
{
    return wordAt(base, 0) == 1 && wordAt(base, 2) == kExtendedSignature;
}

} // namespace afx::dialog_template
