// What the helper programs of the test peers (the test lobby, the fake client)
// write on their line to the hub: JSON objects built member by member, and the
// conversions between the system's code page, UTF-16 and the UTF-8 of JSON.
#pragma once

#include "platform/afx/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One JSON object, built member by member; Done() closes it.
class CJsonOut
{
public:
    CJsonOut& Int(const char* key, long long value);
    CJsonOut& Bool(const char* key, bool value);
    CJsonOut& Str(const char* key, const std::string& utf8);
    CJsonOut& Hex(const char* key, const void* data, size_t size);
    CJsonOut& Raw(const char* key, const std::string& json);   // a value already in JSON
    std::string Done() const { return m_text + "}"; }

private:
    CJsonOut& Key(const char* key);
    std::string m_text = "{";
};

std::string AnsiToUtf8(const char* text, int length = -1);   // the system's code page
std::string WideToUtf8(const wchar_t* text, int length = -1);
std::wstring Utf8ToWide(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);
std::string BytesToHex(const void* data, size_t size);

// A window handle as the 32-bit value that travels in records and on the line.
uint32_t WindowValue(HWND window);
