/*
 * Writes JSON objects as text and converts strings between the system's code page, UTF-16 and
 * UTF-8. Each member goes through Key, which places the comma and the quoted name before the value
 * is appended. The code page and UTF-8 meet by way of UTF-16, and each conversion asks Windows for
 * the size first, then fills a buffer of that size. A conversion that fails gives an empty string,
 * the same as empty input.
 */
#include "tests/peers/lobby/AgentJson.h"

#include "net/WinUtil.h"
#include "tests/support/PeerControl.h"

#include <cstdio>
#include <vector>

CJsonOut& CJsonOut::Key(const char* key)
{
    // The text starts as "{", so a size above 1 means a member is already there: Int("a", 1) then
    // Int("b", 2) gives {"a":1,"b":2 until Done adds the brace.
    if (m_text.size() > 1)
        m_text += ",";
    m_text += CPeerJson::Quote(key) + ":";
    return *this;
}

CJsonOut& CJsonOut::Int(const char* key, long long value)
{
    Key(key);
    m_text += std::to_string(value);
    return *this;
}

CJsonOut& CJsonOut::Bool(const char* key, bool value)
{
    Key(key);
    m_text += value ? "true" : "false";
    return *this;
}

CJsonOut& CJsonOut::Str(const char* key, const std::string& utf8)
{
    Key(key);
    m_text += CPeerJson::Quote(utf8);
    return *this;
}

CJsonOut& CJsonOut::Hex(const char* key, const void* data, size_t size)
{
    return Str(key, BytesToHex(data, size));
}

// The value goes in unquoted and unchecked, so it must be one complete JSON value, such as the
// button array from OpenBoxesJson.
CJsonOut& CJsonOut::Raw(const char* key, const std::string& json)
{
    Key(key);
    m_text += json;
    return *this;
}

std::string WideToUtf8(const wchar_t* text, int length)
{
    if (text == nullptr)
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
    // A negative length makes Windows count the terminating zero as well: L"ab" gives n = 3, cut
    // to 2 here. With an explicit length nothing may be cut.
    if (length < 0 && !out.empty())
        out.resize(out.size() - 1);   // the terminator
    return out;
}

std::string AnsiToUtf8(const char* text, int length)
{
    if (text == nullptr)
        return std::string();
    // Measuring here keeps the terminator out of the count, so WideToUtf8 gets an explicit length
    // and trims nothing.
    if (length < 0)
        length = (int)strlen(text);
    if (length == 0)
        return std::string();
    int n = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (n <= 0)
        return std::string();
    std::vector<wchar_t> wide((size_t)n);
    MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), n);
    return WideToUtf8(wide.data(), n);
}

std::wstring Utf8ToWide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring out((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n);
    return out;
}

std::string Utf8ToAnsi(const std::string& text)
{
    std::wstring wide = Utf8ToWide(text);
    if (wide.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), &out[0], n, nullptr, nullptr);
    return out;
}

std::string BytesToHex(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    const unsigned char* p = (const unsigned char*)data;
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; i++)
    {
        // High half first, so the byte 0x0a becomes "0a".
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

uint32_t WindowValue(HWND window) { return HwndToWire(window); }
