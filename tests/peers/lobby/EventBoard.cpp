/*
 * Keeps a bounded list of time-stamped lines and paints them under a coloured band with a title
 * and a status. Add and Paint share the list under m_lock, and Add asks the window to repaint
 * after each new line.
 */
#include "tests/peers/lobby/EventBoard.h"

#include <cwchar>

#include "tests/peers/lobby/AgentJson.h"

void CEventBoard::Add(const std::string& utf8, HWND window)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        SYSTEMTIME now;
        GetLocalTime(&now);
        wchar_t stamp[16];
        swprintf(stamp, 16, L"%02d:%02d:%02d  ", now.wHour, now.wMinute, now.wSecond);
        m_lines.push_back(stamp + Utf8ToWide(utf8));
        // The oldest lines go first, so the newest m_max remain.
        while (m_lines.size() > m_max)
            m_lines.pop_front();
    }
    // Done after the lock is released; a null window means the line is only recorded.
    if (window != nullptr)
        InvalidateRect(window, nullptr, TRUE);
}

void CEventBoard::Paint(HWND window, const std::wstring& title, const std::wstring& status, COLORREF colour)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    HBRUSH band = CreateSolidBrush(colour);
    RECT top = {0, 0, r.right, 44};
    FillRect(dc, &top, band);
    DeleteObject(band);
    HFONT large = CreateFontW(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                              L"WenQuanYi Micro Hei");
    HFONT small = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                              L"WenQuanYi Micro Hei");
    // The earlier font is kept to be put back at the end, since a font must not be deleted while
    // selected into a device context.
    HGDIOBJ old = SelectObject(dc, large);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT tr = {12, 10, r.right - 12, 40};
    DrawTextW(dc, title.c_str(), -1, &tr, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, small);
    RECT sr = {12, 14, r.right - 12, 40};
    DrawTextW(dc, status.c_str(), -1, &sr, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, RGB(32, 32, 32));
    // Drawing works on a copy, so that Add isn't held up while the text is painted.
    std::deque<std::wstring> lines;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        lines = m_lines;
    }
    // Rows start 10 pixels below the 44-pixel band and step by 22, so the third is at 98; the
    // oldest line is on top.
    int y = 54;
    for (const std::wstring& text : lines)
    {
        RECT lr = {12, y, r.right - 12, y + 20};
        DrawTextW(dc, text.c_str(), -1, &lr, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        y += 22;
    }
    SelectObject(dc, old);
    DeleteObject(large);
    DeleteObject(small);
    EndPaint(window, &ps);
}
