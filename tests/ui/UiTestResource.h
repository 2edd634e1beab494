// Ids of the controls' test resources.
#pragma once

#define IDD_TEST_SLIDE 218
#define IDD_TEST_SLIDE_BROKEN 3901
#define IDC_TEST_LABEL 1020
#define IDC_TEST_AGREE 1026
