// What the library's two pairs of property sheets share: the page area, the page font and the button captions.
#pragma once

#include <kxframe/gdi.h>
#include <kxframe/property_sheet.h>

namespace KXLib300::sheet {

// Controls of the system's property sheet.
inline constexpr int kApplyButton = 12321;
inline constexpr int kBackButton = 12323;
inline constexpr int kNextButton = 12324;
inline constexpr int kFinishButton = 12325;
inline constexpr int kBottomDivider = 12326;
inline constexpr int kTopDivider = 12327;
inline constexpr int kHelpButton = 9;

/// The framework's request for help on a command, sent to the window that should answer it.
inline constexpr UINT kCommandHelpMessage = 0x0365;

bool isWizard(const CPropertySheet& sheet);

/// The area that pages occupy, in the sheet's client coordinates: between a wizard's dividers, else the tab
/// control's display area. False, with `area` untouched, when the controls are missing (reported).
bool findPageArea(CPropertySheet& sheet, CRect& area);

/// Makes `font` from the sheet's current font with `face` and the height of `points`; nothing without one.
void createPageFont(CWnd& sheet, CFont& font, const wchar_t* face, int points);

/// Gives the control the string as its caption, when both exist.
void setCaptionFromString(CWnd& sheet, int controlId, UINT stringId);

/// Hides Help (reported when missing) and turns on the caption's help button. For a sheet that is no wizard, moves
/// OK and Cancel right to where Help ended. True when Help was there.
bool hideHelpButton(CPropertySheet& sheet);

/// The rectangle of a child in the parent's client coordinates.
CRect childRect(CWnd& parent, HWND child);

} // namespace KXLib300::sheet
