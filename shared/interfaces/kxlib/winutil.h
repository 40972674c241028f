// Windows utilities: which Windows the library runs on, the system profile (win.ini), the application's profile and
// its machine-wide defaults, and the folder of the current module.
//
// Recurring Windows chores: special folders, URL tests, running programs while messages flow, dialog templates,
// colours and text for HTML and XML, clipboard formats, focus and MDI frames, currency values and twips, the .NET
// Framework 2.0 folder, and bitmaps whose button colours follow the system's.
//
// Each reports failure by its result alone (FALSE, null or an empty text); none records an error or throws.
#pragma once

#include <kxframe/gdi.h>
#include <kxframe/window.h>
#include <kxlib/kxstring.h>

class COleDataSource; // <kxframe/data_source.h>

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

namespace KXLib300 {

// Folders and URLs. Paths are at most MAX_PATH units.

/// The file-system path of a shell special folder (CSIDL_PERSONAL, ...); FALSE when it has none.
KXLIB_API KXBool GetSpecialFolder(int folder, KXString& path);
/// The user's documents folder.
KXLIB_API KXBool GetPersonalFolder(KXString& path);
/// The special folder has a path, and it exists.
KXLIB_API KXBool SpecialFolderExists(int folder);
/// My Computer holds the web-folders namespace.
KXLIB_API KXBool IsWebFoldersAvailable();
/// Begins with "http://", in lower case.
KXLIB_API KXBool IsURLPathName(const CString& text);
/// TRUE for a text without a scheme (a path, a drive path, a relative name) and for the schemes http, https, ftp,
/// mailto, news and file; FALSE for every other scheme. Tabs and line ends anywhere, and white space (also beyond
/// ASCII) and control characters in front, are ignored, as browsers ignore them; a scheme is letters, digits, "+",
/// "-" and ".". A null text counts as having no scheme.
KXLIB_API KXBool IsSafeURI(const wchar_t* uri);

// Programs and waiting. The waits dispatch the calling thread's messages, so its window procedures run inside them;
// a quit message that arrives meanwhile is posted again for the thread's own loop.

/// Starts `"program" arguments` with the show command, under the wait cursor, and with `wait` waits until it ends.
/// TRUE when the process was created; FALSE also when the two texts together are longer than 518 units. The quit
/// message ends the wait at once.
KXLIB_API KXBool RunAndWaitForProgram(const wchar_t* program, const wchar_t* arguments, int showCommand, KXBool wait);
/// Opens `file` through the shell, elevated ("runas") when asked, and waits without limit for the process it
/// started; `exitCode` is its exit code, or 0 when the shell started no process of its own (a document handed to a
/// program that was running already). FALSE when the shell fails.
KXLIB_API KXBool RunShellCommand(KXBool runAs, HWND parent, const wchar_t* file, const wchar_t* parameters,
                                 int showCommand, DWORD& exitCode);
/// Waits without limit for the handle while dispatching messages; TRUE when it was signalled.
KXLIB_API KXBool WaitWithMessageLoop(HANDLE handle);

// Dialog templates.

/// The dialog resource `id` from the module that the framework's resource search names; null when absent. The
/// handle is the resource's own and is not freed.
KXLIB_API HGLOBAL LoadDlgTemplate(UINT id);
/// The template with the system's dialog font, in a new block that the caller frees; null when it needs no change
/// (it names a font other than the old dialog fonts, or the system has no double-byte characters) or cannot be read.
/// The size stays, but 8 points and a template without a font take the system font's own size.
KXLIB_API HGLOBAL SetDlgTemplateFont(HGLOBAL dialogTemplate);

// Text and colours.

/// "#rrggbb" in lower case.
KXLIB_API KXString ColorToHtmlString(COLORREF colour);
/// The text up to its terminator, with the five characters that XML reserves written as entities.
KXLIB_API KXString EncodeXMLEntityString(const wchar_t* text);

// Clipboard formats, registered on first use and kept for the process.
KXLIB_API CLIPFORMAT GetCfRTF();
KXLIB_API CLIPFORMAT GetCfHTML();
/// Offers the text, with its terminator, to the data source as Unicode text, in a new global block that the source
/// then owns. FALSE when the block cannot be had.
KXLIB_API KXBool CacheClipboardText(const KXString& text, COleDataSource& source);

// Windows.

/// While no window has the focus, gives it to the controls of the dialog's tab order after `from` (before it with
/// `previous`) in turn, so that the first enabled one takes it. Does nothing for a null dialog or control.
KXLIB_API void SetFocusToNextEnabledCtrl(CWnd* dialog, CWnd* from, KXBool previous);
/// One of the window's children is an MDI client.
KXLIB_API KXBool IsMDIFrame(CWnd* frame);
/// That child; null when there is none.
KXLIB_API CWnd* GetMDIClient(CWnd* frame);

// Units and installation.

/// Points with four decimals, to twips, rounded to the nearest, halves to even; 0 when the result is outside 32 bits.
KXLIB_API long CyToTwips(CY points);
KXLIB_API CY TwipsToCy(long twips);
/// The folder of the .NET Framework 2.0, with its backslash; empty when it is not installed.
KXLIB_API KXString GetDotNetToolDir();
/// Loads a bitmap of at most 16 colours from the current resource module, with its black, dark grey, light grey and
/// white made the button text, shadow, face and highlight colours of the system, into `bitmap`. FALSE when the
/// resource is missing or not such a bitmap, or the bitmap cannot be made.
KXLIB_API KXBool LoadSysColorBitmap(const wchar_t* name, CBitmap& bitmap);

} // namespace KXLib300
