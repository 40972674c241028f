// What a window's WM_SYSCOMMAND asks for.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// The system uses the low four bits of a system command itself; the rest names the command.
inline constexpr UINT kSystemCommandMask = 0xFFF0;

/// The caption's context-help button was pressed.
inline bool isContextHelpCommand(UINT command)
{
    return (command & kSystemCommandMask) == SC_CONTEXTHELP;
}

} // namespace KXLib300
