// CString: the layer's ANSI string, with the interface MFC code expects.
//
// Texts are GBK: a byte 0x81..0xFE followed by a non-zero byte is one double-byte
// character, and searching, trimming, case changes and replacing work on whole
// characters, so that a trail byte such as '|' (0x7C) or '\\' (0x5C) is never taken
// for a single-byte character. Indices and lengths are in bytes, as in MFC.
//
// A CString is one pointer wide. Every CString owns its buffer (no shared, reference-
// counted data), so copies may be handed to other threads freely. Bad indices are
// clamped or ignored; nothing here reads or writes outside the buffer.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "WinTypes.h"

// True for a byte that starts a GBK double-byte character.
inline bool AfxIsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

class CString {
public:
    CString();
    CString(const CString& src);
    CString(CString&& src) noexcept;
    // A value below 0x10000 (MAKEINTRESOURCE) loads that string-table text.
    CString(const char* psz);
    CString(const unsigned char* psz);
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1);
    // Wide text is converted to the ANSI code page (natively: ASCII kept, others '?').
    CString(const wchar_t* pwsz);
    ~CString();

    const CString& operator=(const CString& src);
    const CString& operator=(CString&& src) noexcept;
    const CString& operator=(const char* psz);
    const CString& operator=(const unsigned char* psz);
    const CString& operator=(char ch);
    const CString& operator=(const wchar_t* pwsz);

    const CString& operator+=(const CString& s);
    const CString& operator+=(const char* psz);
    const CString& operator+=(char ch);

    operator LPCTSTR() const { return m_pchData; }
    LPCTSTR GetString() const { return m_pchData; }

    int GetLength() const;
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();
    // Out of range: GetAt and [] give 0, SetAt does nothing.
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);

    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;
    int Collate(const char* psz) const;

    // printf-style into this string, any length (empty when the format cannot be
    // applied, e.g. an encoding error). Pass CStrings as (LPCTSTR)s.
    void Format(const char* pszFormat, ...);
    void Format(UINT nFormatID, ...);
    void FormatV(const char* pszFormat, va_list args);

    // The string-table text of nID; FALSE (and an empty string) when there is none.
    BOOL LoadString(UINT nID);

    // Searches from nStart (a byte index; a position inside a double-byte character
    // starts at the next character). -1 when not found.
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(const char* pszSub) const;
    int Find(const char* pszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(const char* pszTargets);
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(const char* pszTargets);

    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);

    // Raw access: the buffer holds at least nMinBufLength characters plus the
    // terminator. ReleaseBuffer(-1) takes the length up to the first 0.
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    char* LockBuffer();
    void UnlockBuffer() {}
    void FreeExtra();
    int GetAllocLength() const;

private:
    struct Data;
    Data* GetData() const;
    void AllocBuffer(int nLen);  // fresh buffer of nLen characters, old one freed
    void Release();
    void AssignCopy(const char* pch, int nLen);
    void AssignWide(const wchar_t* pwsz);
    void ConcatInPlace(const char* pch, int nLen);
    void Reserve(int nLen);  // own a buffer of at least nLen characters, contents kept

    char* m_pchData;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
inline bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

// The iSubString-th field of pszFullString split at chSep (GBK-aware: a trail byte
// equal to chSep does not split). FALSE, with rString empty, past the last field.
BOOL AfxExtractSubString(CString& rString, const char* pszFullString, int iSubString,
                         char chSep = '\n');
