/*
 * Finds the visible dialog boxes of other processes, presses their buttons and describes them as
 * JSON. ListOpenBoxes walks the top-level windows through AddBox, which fills one OpenBox per
 * dialog and lets AddChild gather its texts and buttons. The result is a snapshot, so a box may be
 * gone by the time ClickBoxButton is called.
 */
#include "tests/peers/lobby/DialogBoxes.h"

#include "tests/peers/lobby/AgentJson.h"
#include "tests/peers/lobby/ProcessInfo.h"

namespace {

std::wstring WindowText(HWND window)
{
    int n = GetWindowTextLengthW(window);
    // One place more than the length, for the terminator: a length of 5 gives a buffer of 6, which
    // is then cut to the number of characters really copied.
    std::wstring text((size_t)(n > 0 ? n + 1 : 1), L'\0');
    n = GetWindowTextW(window, &text[0], (int)text.size());
    text.resize(n > 0 ? (size_t)n : 0);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

BOOL CALLBACK AddChild(HWND child, LPARAM param)
{
    OpenBox* box = (OpenBox*)param;
    std::wstring cls = ClassOf(child);
    // Returning TRUE goes on to the next child; FALSE would end the enumeration and lose the rest.
    if (!IsWindowVisible(child))
        return TRUE;
    if (_wcsicmp(cls.c_str(), L"Button") == 0)
        box->buttons.push_back({GetDlgCtrlID(child), WindowText(child)});
    else if (_wcsicmp(cls.c_str(), L"Static") == 0)
    {
        std::wstring text = WindowText(child);
        // The mask isolates the kind of static control from the other style bits, so that icons
        // add no line to the text.
        if (!text.empty() && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        {
            if (!box->text.empty())
                box->text += L"\n";
            box->text += text;
        }
    }
    return TRUE;
}

BOOL CALLBACK AddBox(HWND window, LPARAM param)
{
    std::vector<OpenBox>* boxes = (std::vector<OpenBox>*)param;
    DWORD pid = WindowProcessId(window);
    // #32770 is the window class of system dialogs, message boxes included. This process's own
    // windows are left out.
    if (pid == GetCurrentProcessId() || !IsWindowVisible(window) || ClassOf(window) != L"#32770")
        return TRUE;
    OpenBox box;
    box.window = window;
    box.pid = pid;
    box.title = WindowText(window);
    EnumChildWindows(window, AddChild, (LPARAM)&box);
    boxes->push_back(box);
    return TRUE;
}

}  // namespace

std::vector<OpenBox> ListOpenBoxes()
{
    std::vector<OpenBox> boxes;
    EnumWindows(AddBox, (LPARAM)&boxes);
    return boxes;
}

bool ClickBoxButton(HWND box, int id)
{
    HWND button = GetDlgItem(box, id);
    if (!IsWindow(box) || button == nullptr)
        return false;
    // Posted rather than sent, so the call returns without waiting for the box to act; true means
    // only that the command was queued.
    return PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button) != 0;
}

std::string OpenBoxesJson(const std::vector<OpenBox>& boxes)
{
    std::string out = "[";
    for (const OpenBox& b : boxes)
    {
        std::string buttons = "[";
        for (const BoxButton& k : b.buttons)
        {
            // The array starts as "[", so a size above 1 means an entry precedes this one.
            if (buttons.size() > 1)
                buttons += ",";
            buttons += CJsonOut().Int("id", k.id).Str("text", WideToUtf8(k.text.c_str())).Done();
        }
        buttons += "]";
        if (out.size() > 1)
            out += ",";
        out += CJsonOut()
                   .Int("hwnd", WindowValue(b.window))
                   .Int("pid", b.pid)
                   .Str("title", WideToUtf8(b.title.c_str()))
                   .Str("text", WideToUtf8(b.text.c_str()))
                   .Raw("buttons", buttons)
                   .Done();
    }
    return out + "]";
}
