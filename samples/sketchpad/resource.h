// The sample's resource ids. Its own lie above the library's and the framework's.
#pragma once

#define IDS_SKETCHPAD_ADD_TEXT_BOX 1004
#define IDS_SKETCHPAD_EDIT_TEXT_BOX 1005
#define IDS_SKETCHPAD_MOVE_TEXT_BOX 1006
#define IDS_SKETCHPAD_NEW_BOX_TEXT 1007
#define IDS_SKETCHPAD_SAVING 1008
#define IDS_SKETCHPAD_ZOOM_FIT 1010
#define IDS_SKETCHPAD_SETTINGS 1011
#define IDS_SKETCHPAD_GALLERY_LINK 1012
#define IDS_SKETCHPAD_FORMAT_TEXT_BOX 1013
#define IDS_SKETCHPAD_PICTURES 1014
#define IDS_SKETCHPAD_INSERT_PICTURE 1015

// The main frame's menu, accelerators and icon, and the sketch document's menu and strings.
#define IDR_MAINFRAME 128
#define IDR_SKETCH 129
// The toolbar's images, in the order of the buttons that have one.
#define IDB_TOOLBAR 130
// The drop-down button's menu in the gallery.
#define IDR_GALLERY_MENU 132
// The images of the format bar's and the zoom bar's buttons.
#define IDB_FORMAT_BAR 133
#define IDB_ZOOM_BAR 134

// Dialog templates.
#define IDD_GALLERY 200
#define IDD_SETTINGS_PAGE 201
#define IDD_SETTINGS_GRID 202

// Commands of the sample's own.
#define ID_EDIT_ADD_BOX 32800
#define ID_VIEW_ZOOM_IN 32801
#define ID_VIEW_ZOOM_OUT 32802
#define ID_VIEW_ZOOM_FIT 32803
#define ID_VIEW_GALLERY 32804
#define ID_FORMAT_COLOUR 32807
#define ID_FILE_PROPERTIES 32808
#define ID_VIEW_SETTINGS 32809
#define ID_GALLERY_FIRST 32810
#define ID_GALLERY_SECOND 32811
#define ID_FORMAT_BOLD 32812
#define ID_FORMAT_ITALIC 32813
#define ID_FORMAT_UNDERLINE 32814
#define ID_FORMAT_FONT 32815
#define ID_VIEW_ZOOM_COMBO 32816
#define ID_EDIT_INSERT_PICTURE 32817
// The bars' child ids, which are also the commands that show and hide them.
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_VIEW_FORMAT_BAR 0xE810
#define ID_VIEW_ZOOM_BAR 0xE811
// A pane of the status bar.
#define ID_INDICATOR_ZOOM 32820

// The gallery's controls.
#define IDC_GALLERY_PUSH 1100
#define IDC_GALLERY_CHECK 1101
#define IDC_GALLERY_RADIO1 1102
#define IDC_GALLERY_RADIO2 1103
#define IDC_GALLERY_IMAGE 1104
#define IDC_GALLERY_BITMAP 1105
#define IDC_GALLERY_DROPDOWN 1106
#define IDC_GALLERY_FLAT 1107
#define IDC_GALLERY_LINK 1108
#define IDC_GALLERY_STATIC 1109
#define IDC_GALLERY_TABS 1110
#define IDC_GALLERY_TREE 1111
#define IDC_GALLERY_MULTITREE 1112
#define IDC_GALLERY_LIST 1113
#define IDC_GALLERY_DRAGLIST 1114
#define IDC_GALLERY_COMBO 1115
#define IDC_GALLERY_AUTOCOMBO 1116
#define IDC_GALLERY_FILTERED 1117
#define IDC_GALLERY_INTEGER 1118
#define IDC_GALLERY_TWIPS 1119
#define IDC_GALLERY_RICHEDIT 1120
#define IDC_GALLERY_PREVIEW 1121
#define IDC_GALLERY_GROUP_BUTTONS 1123
#define IDC_GALLERY_GROUP_TEXT 1124
#define IDC_GALLERY_GROUP_LISTS 1125
#define IDC_GALLERY_GROUP_SHOW 1127

// The settings pages.
#define IDC_SETTINGS_WIDTH 1200
#define IDC_SETTINGS_HEIGHT 1201
#define IDC_SETTINGS_RULED 1202
#define IDC_SETTINGS_SQUARE 1203

// The framework's undo and redo commands, which the library's undo drop-down names.
#ifndef ID_EDIT_UNDO
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C
#endif
// The framework's save-as command.
#ifndef ID_FILE_SAVE_AS
#define ID_FILE_SAVE_AS 0xE104
#endif
#ifndef ID_WINDOW_CASCADE
#define ID_WINDOW_CASCADE 0xE130
#define ID_WINDOW_TILE_HORZ 0xE132
#endif
// The framework names its print command in C++ only.
#ifdef RC_INVOKED
#define ID_FILE_PRINT 0xE107
#endif
