// The resource ids of the property sheets, the document properties and the undo and redo drop-down.
#pragma once

// Captions of the sheets' buttons.
#define IDS_SHEET_OK 4460
#define IDS_SHEET_CANCEL 4444 ///< Also the drop-down's caption while nothing is chosen.
#define IDS_SHEET_HELP 4390
#define IDS_WIZARD_FINISH 4413
#define IDS_WIZARD_NEXT 4414
#define IDS_WIZARD_BACK 4415

/// The document properties sheet and its two pages.
#define IDS_DOC_PROPERTIES 4359
#define IDD_DOC_SUMMARY 4096
#define IDC_DOC_AUTHOR 4097
#define IDC_DOC_KEYWORDS 4098
#define IDC_DOC_SUBJECT 4099
#define IDC_DOC_TEMPLATE 4100
#define IDC_DOC_APPLICATION 4101
#define IDC_DOC_COMMENTS 4112
#define IDC_DOC_TITLE 4113
#define IDC_DOC_SAVE_PREVIEW 4114
#define IDD_DOC_STATISTICS 4097
#define IDC_DOC_CREATED 4102
#define IDC_DOC_EDITING_TIME 4103
#define IDC_DOC_PRINTED 4104
#define IDC_DOC_SAVED 4105
#define IDC_DOC_REVISION 4109
#define IDC_DOC_LAST_AUTHOR 4110

/// The undo and redo drop-down.
#define IDD_UNDO_REDO 4101
#define IDC_UNDO_REDO_LIST 4160
#define IDS_UNDO_ACTIONS 4393 ///< %1l: how many actions are undone, above one.
#define IDS_REDO_ACTIONS 4400 ///< %1l: how many actions are redone, above one.
#define IDS_UNDO_ONE_ACTION 4401
#define IDS_REDO_ONE_ACTION 4402
