// Windows utilities: which Windows the library runs on, the system profile (win.ini), the application's profile and
// its machine-wide defaults, and the folder of the current module.
#pragma once

#include <kxlib/kxstring.h>

namespace KXLib300 {

// The Windows family, from the version that the system reports on the first call; the answer is kept for the life
// of the process. Any thread may ask.

KXLIB_API BOOL IsWindowsNT();
KXLIB_API BOOL IsWindows95();
/// The NT family at major version 5 only (2000, XP and Server 2003); later systems do not count.
KXLIB_API BOOL IsWindows2000();
/// Nothing is left to prepare; kept for the modules that call it.
KXLIB_API void InitForWindows9x();

// The system profile, win.ini. In thread-safe mode one thread at a time reads it.

/// At most 259 units: a longer value is cut. A null fallback is the empty text. With a null section or key, the
/// first of the names that the system lists.
KXLIB_API CString GetSysProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* fallback);
KXLIB_API UINT GetSysProfileInt(const wchar_t* section, const wchar_t* key, int fallback);

// The application's profile: the registry or an INI file, as the current module's application object decides. That
// object must exist; without one the reads give the fallback and the writes FALSE.

KXLIB_API CString GetAppProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* fallback);
KXLIB_API BOOL WriteAppProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);
KXLIB_API UINT GetAppProfileInt(const wchar_t* section, const wchar_t* entry, int fallback);
KXLIB_API BOOL WriteAppProfileInt(const wchar_t* section, const wchar_t* entry, int value);

// The application's machine-wide defaults: values of HKEY_LOCAL_MACHINE "SOFTWARE\<registry key>\<profile name>\
// <section>", the names being those of the current module's application object. Without an application object
// whose registry key and profile name are both set, or without a section, the reads give the fallback and the writes
// FALSE. A missing key or value, and a value of another type, read as the fallback; a value of another type is also
// reported as a failed check.

/// A REG_SZ value, whole: it ends at its first zero unit or at its end.
KXLIB_API CString GetAppDefaultString(const wchar_t* section, const wchar_t* entry, const wchar_t* fallback);
/// Creates the key when it is missing and writes a REG_SZ value with its terminator; a null value is the empty text.
KXLIB_API BOOL WriteAppDefaultString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);
/// A REG_DWORD value of four bytes.
KXLIB_API DWORD GetAppDefaultInt(const wchar_t* section, const wchar_t* entry, DWORD fallback);
KXLIB_API BOOL WriteAppDefaultInt(const wchar_t* section, const wchar_t* entry, DWORD value);

/// The drive and folder of the current module's file, ending in a backslash; empty when its name cannot be read in
/// 260 units.
KXLIB_API KXString GetCurModuleDirectory();

} // namespace KXLib300
