// Records what the library asks of the shaping library, then lets the system's do it, so that output stays real.
#include "recording.h"

#include <usp10.h>

#include <cstring>
#include <vector>

namespace {

std::vector<kxtest::RecordedScriptCall> calls;

/// The system's own library, loaded by its full path beside this one.
HMODULE systemLibrary()
{
    static HMODULE library = [] {
        wchar_t path[MAX_PATH];
        const UINT length = GetSystemDirectoryW(path, MAX_PATH);
        if (length == 0 || length > MAX_PATH - 12)
            return HMODULE{};
        wcscat_s(path, L"\\usp10.dll");
        return LoadLibraryW(path);
    }();
    return library;
}

template <class Function>
Function real(const char* name)
{
    HMODULE library = systemLibrary();
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

#define KX_FORWARD(name, ...) \
    static const auto function = real<decltype(&::name)>(#name); \
    return function ? function(__VA_ARGS__) : E_NOTIMPL

} // namespace

extern "C" {

int __cdecl RecordedScriptCalls()
{
    return static_cast<int>(calls.size());
}

const kxtest::RecordedScriptCall* __cdecl RecordedScriptCall(int index)
{
    return index >= 0 && index < static_cast<int>(calls.size()) ? &calls[static_cast<size_t>(index)] : nullptr;
}

void __cdecl ForgetScriptCalls()
{
    calls.clear();
}

HRESULT WINAPI ScriptStringAnalyse(HDC dc, const void* text, int length, int glyphs, int charSet, DWORD flags,
                                   int requiredWidth, SCRIPT_CONTROL* control, SCRIPT_STATE* state, const int* advances,
                                   SCRIPT_TABDEF* tabs, const BYTE* classes, SCRIPT_STRING_ANALYSIS* analysis)
{
    kxtest::RecordedScriptCall call{};
    call.kind = kxtest::RecordedScriptCall::analyse;
    call.dc = dc;
    call.length = length;
    call.glyphs = glyphs;
    call.charSet = charSet;
    call.flags = flags;
    call.requiredWidth = requiredWidth;
    call.textAlign = GetTextAlign(dc);
    const int recorded = length < kxtest::kRecordedUnits - 1 ? length : kxtest::kRecordedUnits - 1;
    if (text && recorded > 0)
        std::memcpy(call.text, text, static_cast<size_t>(recorded) * sizeof(wchar_t));
    call.advancesGiven = advances != nullptr;
    if (advances && recorded > 0)
        std::memcpy(call.advances, advances, static_cast<size_t>(recorded) * sizeof(int));
    if (control && state)
        call.digitSubstitute = static_cast<WORD>(control->uDefaultLanguage | (state->fDigitSubstitute << 15));
    static const auto function = real<decltype(&::ScriptStringAnalyse)>("ScriptStringAnalyse");
    call.result = function ? function(dc, text, length, glyphs, charSet, flags, requiredWidth, control, state, advances,
                                      tabs, classes, analysis)
                           : E_NOTIMPL;
    calls.push_back(call);
    return call.result;
}

HRESULT WINAPI ScriptStringOut(SCRIPT_STRING_ANALYSIS analysis, int x, int y, UINT options, const RECT* clip,
                               int selectionStart, int selectionEnd, BOOL disabled)
{
    kxtest::RecordedScriptCall call{};
    call.kind = kxtest::RecordedScriptCall::output;
    call.x = x;
    call.y = y;
    call.options = options;
    call.clipGiven = clip != nullptr;
    if (clip)
        call.clip = *clip;
    static const auto function = real<decltype(&::ScriptStringOut)>("ScriptStringOut");
    call.result =
        function ? function(analysis, x, y, options, clip, selectionStart, selectionEnd, disabled) : E_NOTIMPL;
    calls.push_back(call);
    return call.result;
}

HRESULT WINAPI ScriptStringFree(SCRIPT_STRING_ANALYSIS* analysis)
{
    KX_FORWARD(ScriptStringFree, analysis);
}

const SIZE* WINAPI ScriptString_pSize(SCRIPT_STRING_ANALYSIS analysis)
{
    static const auto function = real<decltype(&::ScriptString_pSize)>("ScriptString_pSize");
    return function ? function(analysis) : nullptr;
}

HRESULT WINAPI ScriptRecordDigitSubstitution(LCID locale, SCRIPT_DIGITSUBSTITUTE* digits)
{
    KX_FORWARD(ScriptRecordDigitSubstitution, locale, digits);
}

HRESULT WINAPI ScriptApplyDigitSubstitution(const SCRIPT_DIGITSUBSTITUTE* digits, SCRIPT_CONTROL* control,
                                            SCRIPT_STATE* state)
{
    KX_FORWARD(ScriptApplyDigitSubstitution, digits, control, state);
}

HRESULT WINAPI ScriptFreeCache(SCRIPT_CACHE* cache)
{
    KX_FORWARD(ScriptFreeCache, cache);
}

} // extern "C"
