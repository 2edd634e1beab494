// Resource ids of the window layer's tests.
#pragma once

#define IDD_TEST_DDX 100
#define IDD_TEST_MODAL 101
#define IDD_TEST_MODELESS 102

#define IDC_TEST_NAME 1001
#define IDC_TEST_COUNT 1002
#define IDC_TEST_CHECK 1003
#define IDC_TEST_LABEL 1004
