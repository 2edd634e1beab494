// The last events of a helper program, painted in its window so that a person
// (or a screenshot) sees what the program has been doing. Lines may be added
// from any thread.
#pragma once

#include "platform/afx/WinTypes.h"

#include <deque>
#include <mutex>
#include <string>

class CEventBoard
{
public:
    explicit CEventBoard(size_t lines) : m_max(lines) {}
    // A line (UTF-8) with the time in front; repaints window when it is one.
    void Add(const std::string& utf8, HWND window);
    // A coloured band with the title and the status at its right, then the lines.
    void Paint(HWND window, const std::wstring& title, const std::wstring& status, COLORREF band);

private:
    size_t m_max;
    std::mutex m_lock;
    std::deque<std::wstring> m_lines;
};
