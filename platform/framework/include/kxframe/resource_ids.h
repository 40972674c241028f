// The ids of the framework's own resources and standard commands. Resource scripts include this file too.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Strings that a host may supply.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001

// Commands.
#define ID_APP_EXIT 0xE141
#define ID_HELP 0xE146 ///< The Help button of a dialog.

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
