// The ids of the framework's own resources and standard commands. Resource scripts include this file too.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Strings that a host may supply.
#define AFX_IDS_APP_TITLE 0xE000

// The status bar's text while it shows nothing else. The framework has one; a host's own comes first.
#define AFX_IDS_IDLEMESSAGE 0xE001

// Commands.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_LAST 0xE11F ///< Sixteen recent files at most.
#define ID_APP_EXIT 0xE141
#define ID_CONTEXT_HELP 0xE145 ///< Shift+F1: the next click asks help for the window under the pointer.
#define ID_HELP 0xE146         ///< The Help button of a dialog.

// Windows.
#define AFX_IDW_PANE_FIRST 0xE900 ///< The view of a frame.

// The texts of the standard file commands. The %1 of a prompt stands for the path.
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_ALLFILTER 0xF002
#define AFX_IDS_UNTITLED 0xF003
#define AFX_IDP_INVALID_FILENAME 0xF100
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104

// Descriptions of exceptions.
#define AFX_IDS_NO_ERROR_AVAILABLE 0xF020
#define AFX_IDS_NOT_SUPPORTED_EXCEPTION 0xF021
#define AFX_IDS_RESOURCE_EXCEPTION 0xF022
#define AFX_IDS_MEMORY_EXCEPTION 0xF023
#define AFX_IDS_INVALID_ARG_EXCEPTION 0xF024
#define AFX_IDS_UNNAMED_FILE 0xF025
#define AFX_IDP_INTERNAL_FAILURE 0xF026
#define AFX_IDP_COMMAND_FAILURE 0xF027

// What a dialog says of a text that is no number of the kind its member holds.
#define AFX_IDP_PARSE_INT 0xF028
#define AFX_IDP_PARSE_UINT 0xF029

// One string for each cause, in the order of the causes.
#define AFX_IDP_FILE_NONE 0xF1A0
#define AFX_IDP_ARCH_NONE 0xF1B0

// Commands of documents.
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_OLE_EDIT_LINKS 0xE201
#define ID_OLE_EDIT_CONVERT 0xE202
#define ID_OLE_VERB_FIRST 0xE210
#define ID_OLE_VERB_LAST 0xE21F

// The name of a document that has none yet.
#define AFX_IDS_UNTITLED 0xF003

// Prompts about documents; each takes the document's path.
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#define AFX_IDP_ASK_TO_SAVE 0xF10F
#define AFX_IDP_FAILED_INVALID_PATH 0xF121
#define AFX_IDP_FAILED_DISK_FULL 0xF122
#define AFX_IDP_FAILED_ACCESS_READ 0xF123
#define AFX_IDP_FAILED_ACCESS_WRITE 0xF124
#define AFX_IDP_FAILED_IO_ERROR_READ 0xF125
#define AFX_IDP_FAILED_IO_ERROR_WRITE 0xF126
#define AFX_IDP_ASK_TO_DISCARD 0xF18E

// Prompts about OLE objects.
#define AFX_IDP_STATIC_OBJECT 0xF180
#define AFX_IDP_FAILED_TO_CONNECT 0xF181
#define AFX_IDP_SERVER_BUSY 0xF182
#define AFX_IDP_FAILED_TO_LAUNCH 0xF186
#define AFX_IDP_FAILED_TO_CREATE 0xF18F
#define AFX_IDP_FAILED_TO_CONVERT 0xF190

// The cursors of a rectangle tracker's handles.
#define AFX_IDC_TRACKNWSE 30983 ///< The top-left and bottom-right corners.
#define AFX_IDC_TRACKNESW 30984 ///< The top-right and bottom-left corners.
#define AFX_IDC_TRACKNS 30985   ///< The top and bottom sides.
#define AFX_IDC_TRACKWE 30986   ///< The left and right sides.
#define AFX_IDC_TRACK4WAY 30987 ///< The inside.
#define AFX_IDC_MOVE4WAY 30988  ///< A hatched border.
