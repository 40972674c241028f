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

/// The panel of the file dialogs, left of the system's controls: the places bar and the host's check box.
#define IDD_FILE_DIALOG_PANEL 4102
#define IDC_PLACES_BAR 4352
#define IDC_FILE_DIALOG_CHECK 4353
// The places bar's icons and labels.
#define IDI_PLACES_DESKTOP 4368
#define IDI_PLACES_FAVORITES 4369
#define IDI_PLACES_HISTORY 4371
#define IDI_PLACES_PERSONAL 4372
#define IDS_PLACES_HISTORY 4416
#define IDS_PLACES_DESKTOP 4417
#define IDS_PLACES_PERSONAL_OLD 4418 ///< The documents folder's name on systems before Windows 2000.
#define IDS_PLACES_PERSONAL 4419
#define IDS_PLACES_FAVORITES 4420

// The full file dialog: its places commands (the string of each command's id is its tooltip), the preview buttons it
// adds to the system's toolbar, and its web-folders view.
#define ID_FILE_VIEW_SUMMARY 10000
#define ID_FILE_VIEW_THUMBNAIL 10001
#define ID_PLACES_HISTORY 10002
#define ID_PLACES_DESKTOP 10003
#define ID_PLACES_PERSONAL 10004
#define ID_PLACES_FAVORITES 10005
#define ID_PLACES_WEB_FOLDERS 10006
#define IDB_FILE_VIEW_SUMMARY 4363
#define IDB_FILE_VIEW_THUMBNAIL 4364
#define IDI_WEB_FOLDER_ITEM 4370    ///< Items below the web folders' root.
#define IDI_PLACES_WEB_FOLDERS 4373 ///< Also the items at the web folders' root.
#define IDS_FILE_VIEW_SUMMARY_TIP 4405
#define IDS_FILE_VIEW_THUMBNAIL_TIP 4406
#define IDS_PLACES_WEB_FOLDERS 4421 ///< Also the text of the web view's look-in combo.
#define IDS_WEB_FOLDER_NAME_COLUMN 4423
#define IDS_WEB_FOLDER_URL_COLUMN 4424
#define IDS_FILE_DIALOG_OPEN_CAPTION 4425 ///< The caption of the open dialog's warnings.
#define IDS_FILE_DIALOG_SAVE_CAPTION 4426 ///< The caption of the save dialog's warnings.
#define IDS_WEB_FILE_NOT_FOUND 4427       ///< %s: the name typed.
#define IDS_WEB_NO_FOLDER_OPEN 4428       ///< %s: the current web path.
