// What the recording shaping library heard: one entry per string analysis and per string output, in order.
#pragma once

#include <windows.h>

namespace kxtest {

inline constexpr int kRecordedUnits = 256;

struct RecordedScriptCall
{
    enum Kind
    {
        analyse,
        output
    } kind;
    // Analysis.
    HDC dc;
    wchar_t text[kRecordedUnits]; ///< The first units, terminated.
    int length;
    int glyphs;
    int charSet;
    DWORD flags;
    int requiredWidth;
    bool advancesGiven;
    int advances[kRecordedUnits]; ///< The first advances, when given.
    WORD digitSubstitute;         ///< The control's uDefaultLanguage and the state's fDigitSubstitute, packed.
    UINT textAlign;               ///< The context's text alignment while it is analysed.
    // Output.
    int x;
    int y;
    UINT options;
    bool clipGiven;
    RECT clip;
    HRESULT result; ///< What the system's library answered.
};

using RecordedScriptCallsFunction = int(__cdecl*)();
using RecordedScriptCallFunction = const RecordedScriptCall*(__cdecl*)(int index);
using ForgetScriptCallsFunction = void(__cdecl*)();

} // namespace kxtest
