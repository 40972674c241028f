// The locale library: the locales that the product family works in, and its language DLLs.
// The DLL exports these functions by ordinal only (see mirtel.def).
#pragma once

#include <windows.h>

extern "C" {

// The locales follow the user's regional settings as they are at each call.

/// For comparing texts, and for reading and writing numbers.
LCID MirtelGetCompareLocale();
LCID MirtelGetCalendarLocale();
/// The language of the error messages in logs.
LANGID MirtelGetMessageLanguage();
/// For testing whether a text starts or ends with another.
LCID MirtelGetAffixLocale();

/// `flags` for MirtelOpenResourceManager: map the DLLs as resources only, so that none of their code runs.
#define MIRTEL_RESOURCES_ONLY 0x1

/// Opens a manager of the language DLLs beside `module`. In `pattern`, %M stands for the module's base name and %L for
/// the language's name, of three letters or else two; %% is a percent sign. `reserved` must be 0. Null on failure,
/// with the system's last error set. Any thread may use the manager; DLLs are loaded when first asked for.
HANDLE MirtelOpenResourceManager(HINSTANCE module, DWORD reserved, const wchar_t* pattern, DWORD flags);
/// Also frees the DLLs that it loaded.
void MirtelCloseResourceManager(HANDLE manager);
/// Null when the language has no DLL.
HMODULE MirtelGetResourceModule(HANDLE manager, LANGID language);
/// Copies a string of that DLL, terminated; a text that must be cut fills the whole buffer. FALSE when there is none.
BOOL MirtelLoadString(HANDLE manager, LANGID language, UINT id, wchar_t* buffer, int capacity);

/// The three-letter name of a language, whose first two letters are its short code; null when it is unknown. A bare
/// primary language stands for its default country. The text lasts until the thread's next call.
const wchar_t* MirtelGetLanguageName(LANGID language);
/// The locale with that name or short code, in either case; 0 when there is none.
LCID MirtelGetLanguageLocale(const wchar_t* name);
}
