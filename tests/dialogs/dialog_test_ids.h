// The ids of the dialog tests' own resources.
#pragma once

#define IDD_TEST_FILLED 30001
#define IDD_TEST_TRUNCATED 30002
#define IDD_TEST_FONT8 30003
#define IDD_TEST_FONT12 30004
#define IDD_TEST_MODELESS 30005
#define IDD_TEST_UNMAKEABLE 30006
#define IDC_TEST_LIST 200
#define IDC_TEST_COMBO 201
#define IDC_TEST_EDIT 202
#define IDC_TEST_CHECK 203
