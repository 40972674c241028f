// The ids of the framework's own resources and standard commands. Resource scripts include this file too.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Strings that a host may supply.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001

// Commands.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_LAST 0xE11F ///< Sixteen recent files at most.
#define ID_APP_EXIT 0xE141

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

// One string for each cause, in the order of the causes.
#define AFX_IDP_FILE_NONE 0xF1A0
#define AFX_IDP_ARCH_NONE 0xF1B0
