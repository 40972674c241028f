// Looking into the system's open and save window around one of the library's file-dialog panels.
#pragma once

#include <kxlib/ids/dialogs.h>
#include <kxlib/winutil.h>

#include <kxframe/string.h>

#include <commctrl.h>
#include <dlgs.h>

#include <vector>

namespace kxtest {

/// The panel: the child dialog that holds the places bar.
inline HWND panelOf(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, IDC_PLACES_BAR))
            return child;
    return nullptr;
}

inline HWND placesBarOf(HWND dialog)
{
    const HWND panel = panelOf(dialog);
    return panel ? GetDlgItem(panel, IDC_PLACES_BAR) : nullptr;
}

/// The places buttons' commands, in order.
inline std::vector<int> placesCommands(HWND dialog)
{
    std::vector<int> commands;
    const HWND places = placesBarOf(dialog);
    const LRESULT count = places ? SendMessageW(places, TB_BUTTONCOUNT, 0, 0) : 0;
    for (LRESULT index = 0; index < count; ++index) {
        TBBUTTON button{};
        SendMessageW(places, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        commands.push_back(button.idCommand);
    }
    return commands;
}

/// Presses a places button as a click would: the panel gets its command.
inline void pressPlace(HWND dialog, int command)
{
    const HWND bar = placesBarOf(dialog);
    SendMessageW(GetParent(bar), WM_COMMAND, command, reinterpret_cast<LPARAM>(bar));
}

inline CString folderOf(HWND dialog)
{
    wchar_t path[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
    return path;
}

/// The special folder's path as the system's window names it, without a separator at the end.
inline CString special(int folder)
{
    KXLib300::KXString path;
    KXLib300::GetSpecialFolder(folder, path);
    if (path.GetLength() > 3 && path[path.GetLength() - 1] == L'\\')
        path.Truncate(path.GetLength() - 1);
    return path;
}

} // namespace kxtest
