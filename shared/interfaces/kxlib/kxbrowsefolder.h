// Asking the user for a folder of the file system with the shell's folder browser.
#pragma once

#include <kxframe/window.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>

#include <shlobj.h>

namespace KXLib300 {

/// The shell's folder browser, opening at a given folder and showing the path of the folder under selection. Only
/// folders of the file system can be chosen. User-interface thread only.
class KXLIB_API KXBrowseFolder : public KXObject
{
public:
    /// Null texts are empty; an empty initial folder leaves the browser's own first selection. The browser is owned
    /// by `parent`'s window (none without a parent), which must outlive doModal.
    KXBrowseFolder(const wchar_t* initialFolder, const wchar_t* title, CWnd* parent);

    /// Runs the browser. TRUE when a folder was chosen and its file-system path is in getSelectedFolder; FALSE on a
    /// cancel or a failure, and the selected folder's content is then unspecified.
    KXBool doModal();
    const wchar_t* getSelectedFolder() const { return m_selectedFolder; }

    /// The browser's callback: selects the initial folder at the start and shows the path of each new selection.
    static int CALLBACK BrowseCallbackProc(HWND window, UINT message, LPARAM lParam, LPARAM data);

private:
    static constexpr UINT kBrowseFlags =
        BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

    KXString m_initialFolder;
    KXString m_title;
    BROWSEINFOW m_browseInfo{};
    wchar_t m_selectedFolder[MAX_PATH]{};
};

} // namespace KXLib300
