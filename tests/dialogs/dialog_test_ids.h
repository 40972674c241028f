// The ids of the dialog tests' own resources.
#pragma once

#define IDD_TEST_FILLED 30001
#define IDD_TEST_TRUNCATED 30002
#define IDC_TEST_LIST 200
#define IDC_TEST_COMBO 201
