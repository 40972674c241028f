// The resource ids of the dialogs: templates, their controls and their messages.
#pragma once

/// The yardstick of the dialog font: a template whose size with the dialog font, against its size with its own,
/// gives the font's ratios.
#define IDD_DIALOG_FONT_REFERENCE 4104

/// The question asked before a link that is no web or mail address is opened.
#define IDD_HYPERLINK_APPROVAL 10704
#define IDC_HYPERLINK_APPROVAL_TEXT 1028
#define IDC_HYPERLINK_APPROVAL_ICON 1033
/// %1s: the link's target.
#define IDS_HYPERLINK_APPROVAL 12290

// What the validators of dialog data say. Messages with placeholders of the message loader, except 4453, whose
// bare %1 and %2 are the bounds as texts.
#define IDS_DDV_MAX_CHARS 4450     ///< %1l: the most characters.
#define IDS_DDV_RANGE 4451         ///< %1l, %2l: the bounds of a whole number.
#define IDS_DDV_RANGE_LONG 4452    ///< %1l, %2l: the bounds of a long whole number.
#define IDS_DDV_RANGE_DECIMAL 4453 ///< %1, %2: the bounds of a decimal number.
#define IDS_DDX_NOT_A_NUMBER 4454  ///< A text that is no decimal number.
#define IDS_DDV_AT_LEAST 4455      ///< %1l: the least whole number.
