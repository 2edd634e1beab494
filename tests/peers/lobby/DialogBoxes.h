// The dialog boxes open on the desktop (message boxes and the client's timed
// boxes), as the test lobby lists and presses them for a test.
#pragma once

#include "platform/afx/WinTypes.h"

#include <string>
#include <vector>

struct BoxButton
{
    int id;
    std::wstring text;
};

struct OpenBox
{
    HWND window;
    DWORD pid;
    std::wstring title;
    std::wstring text;   // its static texts, one per line
    std::vector<BoxButton> buttons;
};

// Every visible top-level dialog box of another process.
std::vector<OpenBox> ListOpenBoxes();

// Clicks button id of the box as a user would (the box's own command); false
// when the box or the button is gone.
bool ClickBoxButton(HWND box, int id);

// The JSON array of the boxes, for the line to the hub.
std::string OpenBoxesJson(const std::vector<OpenBox>& boxes);
