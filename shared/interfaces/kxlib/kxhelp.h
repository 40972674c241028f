// Showing a module's help in the format its installation chose: a WinHelp file, a compiled HTML Help file, or a
// folder of HTML pages with a map file (".hhm") from help context ids to page names.
#pragma once

#include <kxframe/map.h>
#include <kxframe/window.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// The values of the help key's "Format".
enum KXHelpFormat : int
{
    noHelpFormat = 0,
    winHelpFormat = 1,
    chmHelpFormat = 2,
    htmlHelpFormat = 3,
};

/// One module's help. It records nothing in the error chain: a failure shows the help failure message, which appears
/// even in silent mode, and returns a code. An object belongs to one thread at a time.
class KXLIB_API KXHelpManager
{
public:
    KXHelpManager();
    KXHelpManager(const KXHelpManager&) = delete;
    KXHelpManager& operator=(const KXHelpManager&) = delete;
    virtual ~KXHelpManager();

    // Each is meant to be set once; setting one again is reported as a failed check, and takes effect.
    void setFormat(KXHelpFormat format);
    /// Adds a backslash to a folder that ends in neither backslash nor slash.
    void setDirectory(const wchar_t* folder);
    /// The help file's name without its extension.
    void setBaseName(const wchar_t* name);

    KXHelpFormat getFormat() const { return format; }
    const KXString& getDirectory() const { return directory; }
    const KXString& getBaseName() const { return baseName; }

    /// Shows help for a WinHelp command and its data (a context id, a keyword's address, ...) in the window's name,
    /// or the desktop's when `window` is null. 0; KXRUserCancelled when the map file cannot be opened;
    /// KXRProgrammingError when no format is set.
    KXReturn showHelp(CWnd* window, UINT command, DWORD_PTR data);

protected:
    KXReturn showWinHelp(CWnd* window, UINT command, DWORD_PTR data);
    KXReturn showChmHelp(CWnd* window, UINT command, DWORD_PTR data);
    KXReturn showHtmlHelp(CWnd* window, UINT command, DWORD_PTR data);
    /// Reads the map file while the map is empty; KXRUserCancelled, after the failure message, when it cannot.
    KXReturn initHtmlHelp();
    /// 0 and the page when `id` is mapped, else KXRUserCancelled with `page` unchanged.
    KXReturn mapContextID(DWORD id, KXString& page) const;

    KXString directory;
    KXString baseName;
    KXHelpFormat format = noHelpFormat;
    CMap<DWORD, DWORD, KXString, const KXString&> contextMap;

private:
    KXString helpFile(const wchar_t* extension) const;
};

/// A REG_SZ value of at most 255 bytes with its terminator. FALSE, with `result` unchanged, otherwise.
KXLIB_API KXBool regQueryStringValue(HKEY key, const wchar_t* name, KXString& result);
/// A REG_DWORD value of exactly four bytes. FALSE, with `result` unchanged, otherwise.
KXLIB_API KXBool regQueryDwordValue(HKEY key, const wchar_t* name, DWORD& result);

} // namespace KXLib300
