/*
 * Implements a byte string that owns its heap block, with a length and capacity header just before
 * the characters that m_pchData points to. Empty strings that own no block point at one static
 * block of the same layout, so reading the length or the text needs no null test. Assignments,
 * appends and edits go through a few private helpers that allocate, copy and free, and code that
 * writes characters or the header must first hold a block of its own. Searching, trimming and case
 * changes walk forward from the first byte, because a GBK trail byte cannot be recognised on its
 * own.
 */
#include "CString.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "AfxResource.h"

// The characters follow the header in one heap block, with room for a terminator.
struct CString::Data {
    // Bytes of text without the terminator; it stays at or below nAllocLength.
    int nDataLength;
    // Bytes of text the block can hold; one further byte is allocated for the terminator.
    int nAllocLength;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// The shared empty string: never written, never freed.
struct NilString {
    int nDataLength;
    int nAllocLength;
    char chars[8];
};
// A CString without a block points at chars here, so its text reads as "" and its header gives
// length 0 and capacity 0.
NilString g_nil = {0, 0, {0}};

char* NilChars() { return g_nil.chars; }

bool IsSpaceByte(unsigned char c)
{
    // The range '\t' to '\r' is bytes 9 to 13; the test does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Length in bytes of the character at p[i] within a text of n bytes.
inline int CharLen(const char* p, int i, int n)
{
    // A lead byte at the very end, or followed by 0, counts as one byte. A walk that adds this
    // length therefore stops exactly at n and never steps past it.
    if (AfxIsGbkLeadByte(static_cast<unsigned char>(p[i])) && i + 1 < n && p[i + 1] != 0)
        return 2;
    return 1;
}

// The first character boundary at or after nStart.
int AlignToChar(const char* p, int n, int nStart)
{
    // The walk has to start at 0, since a byte in the middle may be a lead or a trail byte. With
    // bytes B0 A1 41 and nStart 1, i goes from 0 to 2 and 2 is returned.
    int i = 0;
    while (i < nStart && i < n)
        i += CharLen(p, i, n);
    return i;
}

// Whether the character (pch, nLen bytes) is one of the characters of pszSet.
bool InSet(const char* pszSet, const char* pch, int nLen)
{
    // A null set matches nothing, so trimming with one removes nothing and FindOneOf gives -1.
    if (pszSet == nullptr)
        return false;
    int n = static_cast<int>(strlen(pszSet));
    for (int i = 0; i < n;) {
        int len = CharLen(pszSet, i, n);
        // Comparing lengths as well as bytes keeps a single-byte character from matching half of a
        // double-byte one.
        if (len == nLen && memcmp(pszSet + i, pch, nLen) == 0)
            return true;
        i += len;
    }
    return false;
}

// Whether the character at p[i] is the single-byte character ch.
inline bool IsSingle(const char* p, int i, int len, char ch)
{
    return len == 1 && p[i] == ch;
}

// Like strchr, but a trail byte equal to ch is skipped. The scan ends before the terminator, so
// searching for 0 gives nullptr.
const char* GbkStrChr(const char* psz, char ch)
{
    int n = static_cast<int>(strlen(psz));
    for (int i = 0; i < n;) {
        int len = CharLen(psz, i, n);
        if (IsSingle(psz, i, len, ch))
            return psz + i;
        i += len;
    }
    return nullptr;
}

// Folds ASCII letters only, whatever the locale; the caller must keep trail bytes away from it.
inline unsigned char FoldLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Treats null as length 0 and refuses texts above INT_MAX / 2, so that later sums of lengths stay
// within int.
int SafeLength(const char* psz)
{
    if (psz == nullptr)
        return 0;
    size_t n = strlen(psz);
    if (n > static_cast<size_t>(INT_MAX / 2))
        throw std::bad_alloc();
    return static_cast<int>(n);
}

// Bounds the doubling in FormatV when vsnprintf reports only failure and not the size it needs.
const size_t kMaxBlindFormat = 16 * 1024 * 1024;

// A non-null pointer value below 0x10000 is an id packed into a pointer and must not be
// dereferenced. Null is excluded and handled separately by the callers.
bool IsResourceId(const void* p)
{
    return p != nullptr && reinterpret_cast<uintptr_t>(p) < 0x10000;
}

}  // namespace

// m_pchData is the only data member; length and capacity are found by stepping back from it.
static_assert(sizeof(CString) == sizeof(char*), "a CString is one pointer wide");

CString::Data* CString::GetData() const
{
    // Stepping back from g_nil.chars must land on g_nil.nDataLength, so both structs have to keep
    // the same header layout.
    static_assert(offsetof(NilString, chars) == sizeof(Data), "empty string layout");
    return reinterpret_cast<Data*>(m_pchData) - 1;
}

// Frees the owned block, if there is one, and leaves a valid empty string. Pointers obtained from
// the old buffer are dead afterwards.
void CString::Release()
{
    if (m_pchData != NilChars())
        free(GetData());
    m_pchData = NilChars();
}

void CString::AllocBuffer(int nLen)
{
    // The old text goes first, so if the allocation below throws, the string is left empty.
    Release();
    if (nLen <= 0)
        return;
    if (nLen > INT_MAX / 2)
        throw std::bad_alloc();
    void* block = malloc(sizeof(Data) + static_cast<size_t>(nLen) + 1);
    if (block == nullptr)
        throw std::bad_alloc();
    Data* d = static_cast<Data*>(block);
    // The length is set at once although the characters are still uninitialised; the caller has to
    // fill all nLen of them.
    d->nDataLength = nLen;
    d->nAllocLength = nLen;
    d->chars()[nLen] = 0;
    m_pchData = d->chars();
}

void CString::Reserve(int nLen)
{
    if (m_pchData != NilChars() && GetData()->nAllocLength >= nLen)
        return;
    if (nLen <= 0 && m_pchData != NilChars())
        return;
    if (nLen > INT_MAX / 2)
        throw std::bad_alloc();
    // Even a request for 0 gets a one-byte block when the string owns none, so that GetBuffer(0)
    // does not hand out the shared empty string.
    int nAlloc = nLen < 1 ? 1 : nLen;
    void* block = malloc(sizeof(Data) + static_cast<size_t>(nAlloc) + 1);
    if (block == nullptr)
        throw std::bad_alloc();
    Data* d = static_cast<Data*>(block);
    int nOld = GetLength();
    // The text and its terminator are copied before Release frees their source. A failed
    // allocation has thrown by now, with the old string untouched.
    memcpy(d->chars(), m_pchData, static_cast<size_t>(nOld) + 1);
    d->nDataLength = nOld;
    d->nAllocLength = nAlloc;
    Release();
    m_pchData = d->chars();
}

// Makes this string the nLen bytes at pch, reusing the block when it is large enough. The length
// is taken as given, so zero bytes inside the text are kept. With nLen 0 or less pch is not read
// and the block is freed.
void CString::AssignCopy(const char* pch, int nLen)
{
    if (nLen <= 0) {
        Release();
        return;
    }
    if (m_pchData != NilChars() && GetData()->nAllocLength >= nLen) {
        memmove(m_pchData, pch, static_cast<size_t>(nLen));  // pch may lie in our buffer
    } else {
        // The new block is filled before the move frees the old one, so an allocation that throws
        // leaves the present text in place.
        CString fresh;
        fresh.AllocBuffer(nLen);
        memcpy(fresh.m_pchData, pch, static_cast<size_t>(nLen));
        *this = static_cast<CString&&>(fresh);
        return;
    }
    GetData()->nDataLength = nLen;
    m_pchData[nLen] = 0;
}

void CString::ConcatInPlace(const char* pch, int nLen)
{
    if (nLen <= 0)
        return;
    int nOld = GetLength();
    // Written as a subtraction because nOld + nLen could overflow int before it was tested.
    if (nLen > INT_MAX / 2 - nOld)
        throw std::bad_alloc();
    int nNew = nOld + nLen;
    if (m_pchData == NilChars() || GetData()->nAllocLength < nNew) {
        // Grow geometrically so that repeated appends stay linear; pch may lie in the
        // old buffer, which lives until the copy is done.
        int nAlloc = nNew;
        // With 100 bytes held, appending 1 needs 101 but allocates 150, while appending 60
        // allocates exactly 160. The INT_MAX / 4 test keeps the enlarged size from overflowing.
        if (nOld > 0 && nAlloc < nOld + nOld / 2 && nOld < INT_MAX / 4)
            nAlloc = nOld + nOld / 2;
        void* block = malloc(sizeof(Data) + static_cast<size_t>(nAlloc) + 1);
        if (block == nullptr)
            throw std::bad_alloc();
        Data* d = static_cast<Data*>(block);
        memcpy(d->chars(), m_pchData, static_cast<size_t>(nOld));
        memcpy(d->chars() + nOld, pch, static_cast<size_t>(nLen));
        d->nAllocLength = nAlloc;
        // Both copies are done, so the old buffer, and pch if it pointed there, may go. The length
        // and terminator are written below for both branches.
        Release();
        m_pchData = d->chars();
    } else {
        memmove(m_pchData + nOld, pch, static_cast<size_t>(nLen));
    }
    GetData()->nDataLength = nNew;
    m_pchData[nNew] = 0;
}

CString::CString() : m_pchData(NilChars()) {}

CString::CString(const CString& src) : m_pchData(NilChars())
{
    AssignCopy(src.m_pchData, src.GetLength());
}

// Takes over the block without copying and leaves src a usable empty string.
CString::CString(CString&& src) noexcept : m_pchData(src.m_pchData)
{
    src.m_pchData = NilChars();
}

CString::CString(const char* psz) : m_pchData(NilChars())
{
    // Only this constructor, and the unsigned char one that delegates to it, turn a small pointer
    // value into a string-table lookup. Assignment and += do not.
    if (IsResourceId(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(psz)));
    else
        AssignCopy(psz, SafeLength(psz));
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}

CString::CString(const char* pch, int nLength) : m_pchData(NilChars())
{
    if (pch != nullptr && nLength > 0)
        AssignCopy(pch, nLength);
}

CString::CString(char ch, int nRepeat) : m_pchData(NilChars())
{
    if (nRepeat > 0) {
        AllocBuffer(nRepeat);
        memset(m_pchData, ch, static_cast<size_t>(nRepeat));
    }
}

CString::CString(const wchar_t* pwsz) : m_pchData(NilChars())
{
    AssignWide(pwsz);
}

void CString::AssignWide(const wchar_t* pwsz)
{
    if (pwsz == nullptr || *pwsz == 0) {
        Release();
        return;
    }
    size_t nWide = wcslen(pwsz);
    if (nWide > static_cast<size_t>(INT_MAX / 4))
        throw std::bad_alloc();
    CString result;
#ifdef _WIN32
    // The first call only measures; the second converts into a buffer of exactly n bytes. If
    // measuring gives nothing, the result stays empty.
    int n = ::WideCharToMultiByte(CP_ACP, 0, pwsz, static_cast<int>(nWide), NULL, 0, NULL, NULL);
    if (n > 0) {
        char* p = result.GetBufferSetLength(n);
        ::WideCharToMultiByte(CP_ACP, 0, pwsz, static_cast<int>(nWide), p, n, NULL, NULL);
    }
#else
    // One byte is written for each wide character, so the length is known beforehand.
    char* p = result.GetBufferSetLength(static_cast<int>(nWide));
    for (size_t i = 0; i < nWide; ++i)
        p[i] = (pwsz[i] > 0 && pwsz[i] < 0x80) ? static_cast<char>(pwsz[i]) : '?';
#endif
    *this = static_cast<CString&&>(result);
}

CString::~CString()
{
    Release();
}

const CString& CString::operator=(const CString& src)
{
    if (this != &src)
        AssignCopy(src.m_pchData, src.GetLength());
    return *this;
}

const CString& CString::operator=(CString&& src) noexcept
{
    // Without this test a self-move would release the block and lose the text.
    if (this != &src) {
        Release();
        m_pchData = src.m_pchData;
        src.m_pchData = NilChars();
    }
    return *this;
}

const CString& CString::operator=(const char* psz)
{
    // A resource id is not loaded here: it gives length 0, which empties the string without
    // reading through the pointer.
    AssignCopy(psz, IsResourceId(psz) ? 0 : SafeLength(psz));
    return *this;
}

const CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<const char*>(psz);
}

const CString& CString::operator=(char ch)
{
    AssignCopy(&ch, 1);
    return *this;
}

const CString& CString::operator=(const wchar_t* pwsz)
{
    AssignWide(pwsz);
    return *this;
}

const CString& CString::operator+=(const CString& s)
{
    // Safe for s += s, because ConcatInPlace copies the source before the old buffer is freed.
    ConcatInPlace(s.m_pchData, s.GetLength());
    return *this;
}

const CString& CString::operator+=(const char* psz)
{
    if (!IsResourceId(psz))
        ConcatInPlace(psz, SafeLength(psz));
    return *this;
}

const CString& CString::operator+=(char ch)
{
    ConcatInPlace(&ch, 1);
    return *this;
}

int CString::GetLength() const
{
    return GetData()->nDataLength;
}

int CString::GetAllocLength() const
{
    return GetData()->nAllocLength;
}

void CString::Empty()
{
    Release();
}

// Works on bytes, so an index inside a double-byte character returns one half of it.
char CString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetLength())
        return 0;
    return m_pchData[nIndex];
}

void CString::SetAt(int nIndex, char ch)
{
    // An empty string rejects any index, which also keeps the shared empty text from being
    // written. Storing 0 does not shorten the recorded length.
    if (nIndex < 0 || nIndex >= GetLength())
        return;
    m_pchData[nIndex] = ch;
}

int CString::Compare(const char* psz) const
{
    // strcmp stops at the first zero byte, so text behind an embedded zero does not count. Null
    // and resource ids compare as "".
    int r = strcmp(m_pchData, IsResourceId(psz) || psz == nullptr ? "" : psz);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* psz) const
{
    if (psz == nullptr || IsResourceId(psz))
        psz = "";
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(psz);
    // Trail bytes are compared unfolded: after the same lead byte, 0x41 and 0x61 belong to
    // different characters although they look like 'A' and 'a'.
    bool aTrail = false, bTrail = false;  // the next byte of a / b is a trail byte
    for (;; ++a, ++b) {
        unsigned char ca = aTrail ? *a : FoldLower(*a);
        unsigned char cb = bTrail ? *b : FoldLower(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // The bytes were equal, so both texts end here. If only one had ended, the test above
        // would have returned, and neither pointer runs past its terminator.
        if (ca == 0)
            return 0;
        aTrail = !aTrail && AfxIsGbkLeadByte(*a) && a[1] != 0;
        bTrail = !bTrail && AfxIsGbkLeadByte(*b) && b[1] != 0;
    }
}

// Orders by the C library's current locale, unlike Compare, which orders by byte value.
int CString::Collate(const char* psz) const
{
    int r = strcoll(m_pchData, IsResourceId(psz) || psz == nullptr ? "" : psz);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Tries a stack buffer first and repeats with a larger heap buffer until the text fits. This
// string is replaced only at the end.
void CString::FormatV(const char* pszFormat, va_list args)
{
    if (pszFormat == nullptr || IsResourceId(pszFormat)) {
        Empty();
        return;
    }
    // Format into a fresh buffer: the arguments may point into this string.
    char stackBuf[512];
    char* buf = stackBuf;
    size_t size = sizeof(stackBuf);
    CString result;
    for (;;) {
        va_list copy;
        // vsnprintf uses up its va_list, so each attempt needs a fresh copy of args.
        va_copy(copy, args);
        int n = vsnprintf(buf, size, pszFormat, copy);
        va_end(copy);
        // n excludes the terminator: in the 512-byte buffer 511 characters fit, while 512 lead to
        // a second attempt with 513 bytes.
        if (n >= 0 && static_cast<size_t>(n) < size) {
            result.AssignCopy(buf, n);
            break;
        }
        // A C99 printf tells the size it needs; an older one only says "too small" (-1),
        // which is also what an encoding error gives: stop doubling at some point.
        if (n < 0 && size >= kMaxBlindFormat)
            break;  // an unformattable text: the result is empty
        size_t want = n >= 0 ? static_cast<size_t>(n) + 1 : size * 2;
        if (want > static_cast<size_t>(INT_MAX / 2)) {
            if (buf != stackBuf)
                free(buf);
            throw std::bad_alloc();
        }
        if (buf != stackBuf)
            free(buf);
        buf = static_cast<char*>(malloc(want));
        if (buf == nullptr)
            throw std::bad_alloc();
        size = want;
    }
    if (buf != stackBuf)
        free(buf);
    *this = static_cast<CString&&>(result);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    CString format;
    // If the id has no text, format is empty and so is the result.
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID)
{
    // A registered lookup is asked first. When it has no text for nID, Windows builds go on to the
    // module's string table.
    if (AfxStringLookupProc lookup = AfxGetStringLookup()) {
        if (const char* text = lookup(nID)) {
            *this = text;
            // An entry that exists but is empty is reported as FALSE, like a missing one.
            return !IsEmpty();
        }
    }
#ifdef _WIN32
    // The string table holds texts of up to 65535 characters; a full buffer may mean
    // the text was cut, so retry larger.
    for (int size = 256; size <= 65536 * 2; size *= 2) {
        CString buf;
        char* p = buf.GetBuffer(size);
        int n = ::LoadStringA(AfxGetResourceHandle(), nID, p, size + 1);
        if (n <= 0) {
            buf.ReleaseBuffer(0);
            break;
        }
        // The call may store up to size characters. With size 256, a result of 255 is known to be
        // complete, but 256 may be a cut text, so the loop retries with 512.
        if (n < size) {
            buf.ReleaseBuffer(n);
            *this = static_cast<CString&&>(buf);
            return TRUE;
        }
    }
#endif
    Empty();
    return FALSE;
}

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const
{
    int n = GetLength();
    if (nStart < 0)
        nStart = 0;
    if (nStart >= n)
        return -1;
    // Starting on a character boundary keeps every later step on one, so a trail byte equal to ch
    // is not reported.
    for (int i = AlignToChar(m_pchData, n, nStart); i < n;) {
        int len = CharLen(m_pchData, i, n);
        if (IsSingle(m_pchData, i, len, ch))
            return i;
        i += len;
    }
    return -1;
}

int CString::Find(const char* pszSub) const
{
    return Find(pszSub, 0);
}

// Finds the first match that begins and ends on character boundaries. An empty pszSub matches at
// once, at nStart moved to the next boundary.
int CString::Find(const char* pszSub, int nStart) const
{
    int n = GetLength();
    if (nStart < 0)
        nStart = 0;
    if (nStart > n || pszSub == nullptr || IsResourceId(pszSub))
        return -1;
    int m = static_cast<int>(strlen(pszSub));
    for (int i = AlignToChar(m_pchData, n, nStart); i + m <= n;) {
        if (memcmp(m_pchData + i, pszSub, static_cast<size_t>(m)) == 0) {
            // The match must also end on a character boundary.
            int j = i;
            while (j < i + m)
                j += CharLen(m_pchData, j, n);
            // Searching for the lone byte B0 in B0 A1 matches in memcmp, but j moves to 2 instead
            // of 1, so the half character is rejected.
            if (j == i + m)
                return i;
        }
        if (i >= n)
            break;
        i += CharLen(m_pchData, i, n);
    }
    return -1;
}

// Scans forward and remembers the last hit, since character boundaries cannot be found from the
// end.
int CString::ReverseFind(char ch) const
{
    int n = GetLength();
    int found = -1;
    for (int i = 0; i < n;) {
        int len = CharLen(m_pchData, i, n);
        if (IsSingle(m_pchData, i, len, ch))
            found = i;
        i += len;
    }
    return found;
}

int CString::FindOneOf(const char* pszCharSet) const
{
    int n = GetLength();
    for (int i = 0; i < n;) {
        int len = CharLen(m_pchData, i, n);
        if (InSet(pszCharSet, m_pchData + i, len))
            return i;
        i += len;
    }
    return -1;
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

// Counts bytes and does not look for boundaries, so a cut may fall inside a double-byte character.
CString CString::Mid(int nFirst, int nCount) const
{
    int n = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst >= n)
        return CString();
    // The sum is formed in 64 bits because nFirst + nCount may exceed int when the caller passes a
    // huge count.
    if (static_cast<long long>(nFirst) + nCount > n)
        nCount = n - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    int n = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > n)
        nCount = n;
    return CString(m_pchData, nCount);
}

CString CString::Right(int nCount) const
{
    int n = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > n)
        nCount = n;
    // After clamping, nCount lies between 0 and n, so the start stays within the text. Like Left,
    // this cuts at bytes.
    return CString(m_pchData + n - nCount, nCount);
}

CString CString::SpanIncluding(const char* pszCharSet) const
{
    int n = GetLength();
    int i = 0;
    while (i < n) {
        int len = CharLen(m_pchData, i, n);
        if (!InSet(pszCharSet, m_pchData + i, len))
            break;
        i += len;
    }
    // i is a character boundary here, so Left does not split a character.
    return Left(i);
}

CString CString::SpanExcluding(const char* pszCharSet) const
{
    int n = GetLength();
    int i = 0;
    while (i < n) {
        int len = CharLen(m_pchData, i, n);
        if (InSet(pszCharSet, m_pchData + i, len))
            break;
        i += len;
    }
    return Left(i);
}

// Changes ASCII letters in place and skips double-byte characters, whose trail bytes can have the
// values of letters. The length stays the same.
void CString::MakeUpper()
{
    int n = GetLength();
    for (int i = 0; i < n;) {
        int len = CharLen(m_pchData, i, n);
        if (len == 1 && m_pchData[i] >= 'a' && m_pchData[i] <= 'z')
            m_pchData[i] = static_cast<char>(m_pchData[i] - ('a' - 'A'));
        i += len;
    }
}

void CString::MakeLower()
{
    int n = GetLength();
    for (int i = 0; i < n;) {
        int len = CharLen(m_pchData, i, n);
        if (len == 1 && m_pchData[i] >= 'A' && m_pchData[i] <= 'Z')
            m_pchData[i] = static_cast<char>(m_pchData[i] + ('a' - 'A'));
        i += len;
    }
}

void CString::MakeReverse()
{
    int n = GetLength();
    if (n < 2)
        return;
    // Characters change places; the two bytes of a double-byte character stay in order.
    CString copy(*this);
    for (int i = 0; i < n;) {
        int len = CharLen(copy.m_pchData, i, n);
        // The character at i lands at n - i - len. For 'A', B0 A1, 'B' with n = 4, 'A' goes to 3,
        // the pair to 1 and 'B' to 0.
        memcpy(m_pchData + n - i - len, copy.m_pchData + i, static_cast<size_t>(len));
        i += len;
    }
}

namespace {
// Trim helpers: which characters go.
struct SpaceMatch {
    bool operator()(const char* p, int len) const
    {
        return len == 1 && IsSpaceByte(static_cast<unsigned char>(*p));
    }
};
struct CharMatch {
    char ch;
    bool operator()(const char* p, int len) const { return len == 1 && *p == ch; }
};
struct SetMatch {
    const char* set;
    bool operator()(const char* p, int len) const { return InSet(set, p, len); }
};

// Returns how many bytes remain after trimming the end. It scans from the front to stay on
// boundaries: for "a b" followed by two spaces, end becomes 1, then 3, and 3 is returned. If
// everything matches, the result is 0.
template <class Match>
int KeepEnd(const char* p, int n, Match match)
{
    int end = 0;  // the end of the last character that stays
    for (int i = 0; i < n;) {
        int len = CharLen(p, i, n);
        if (!match(p + i, len))
            end = i + len;
        i += len;
    }
    return end;
}

// Returns the offset of the first character that stays, or n when all of them match.
template <class Match>
int KeepStart(const char* p, int n, Match match)
{
    int i = 0;
    while (i < n) {
        int len = CharLen(p, i, n);
        if (!match(p + i, len))
            break;
        i += len;
    }
    return i;
}
}  // namespace

void CString::TrimRight()
{
    int end = KeepEnd(m_pchData, GetLength(), SpaceMatch());
    // Skipping the call when nothing was trimmed avoids needless work. Otherwise AssignCopy
    // shortens the text in its own block, or frees the block when end is 0.
    if (end < GetLength())
        AssignCopy(m_pchData, end);
}

void CString::TrimRight(char chTarget)
{
    int end = KeepEnd(m_pchData, GetLength(), CharMatch{chTarget});
    if (end < GetLength())
        AssignCopy(m_pchData, end);
}

void CString::TrimRight(const char* pszTargets)
{
    int end = KeepEnd(m_pchData, GetLength(), SetMatch{pszTargets});
    if (end < GetLength())
        AssignCopy(m_pchData, end);
}

void CString::TrimLeft()
{
    int start = KeepStart(m_pchData, GetLength(), SpaceMatch());
    // Source and target overlap in the same block, which AssignCopy handles with memmove. For "ab"
    // after two spaces, start is 2 and two bytes move to the front.
    if (start > 0)
        AssignCopy(m_pchData + start, GetLength() - start);
}

void CString::TrimLeft(char chTarget)
{
    int start = KeepStart(m_pchData, GetLength(), CharMatch{chTarget});
    if (start > 0)
        AssignCopy(m_pchData + start, GetLength() - start);
}

void CString::TrimLeft(const char* pszTargets)
{
    int start = KeepStart(m_pchData, GetLength(), SetMatch{pszTargets});
    if (start > 0)
        AssignCopy(m_pchData + start, GetLength() - start);
}

int CString::Replace(char chOld, char chNew)
{
    if (chOld == chNew)
        return 0;
    int count = 0;
    int n = GetLength();
    for (int i = 0; i < n;) {
        int len = CharLen(m_pchData, i, n);
        if (IsSingle(m_pchData, i, len, chOld)) {
            m_pchData[i] = chNew;
            ++count;
        }
        // len was measured before the byte was overwritten, so the walk follows the original
        // characters.
        i += len;
    }
    return count;
}

// Builds the result from the pieces between matches and returns the number of replacements.
// Replaced text is not searched again, because Find runs on this string, which stays unchanged
// until the end.
int CString::Replace(const char* pszOld, const char* pszNew)
{
    if (pszOld == nullptr || IsResourceId(pszOld) || *pszOld == 0)
        return 0;
    // The constructor below would load a string-table text for such a value. Null gives an empty
    // replacement instead, so the matches are deleted.
    if (IsResourceId(pszNew))
        pszNew = nullptr;
    // Copies first: either text may lie inside this string.
    CString oldText(pszOld);
    CString newText(pszNew);
    int m = oldText.GetLength();
    CString result;
    int count = 0;
    int last = 0;
    for (int pos = Find(oldText, 0); pos >= 0; pos = Find(oldText, last)) {
        result.ConcatInPlace(m_pchData + last, pos - last);
        result += newText;
        // Replacing "X" by "--" in "aXbXc" finds 1 and 3: "a--" is built with last = 2, then "b--"
        // with last = 4, and the tail "c" follows. The old text is not empty, so last advances
        // each time.
        last = pos + m;
        ++count;
    }
    if (count > 0) {
        result.ConcatInPlace(m_pchData + last, GetLength() - last);
        *this = static_cast<CString&&>(result);
    }
    return count;
}

int CString::Remove(char ch)
{
    int n = GetLength();
    int out = 0;
    int count = 0;
    for (int i = 0; i < n;) {
        int len = CharLen(m_pchData, i, n);
        if (IsSingle(m_pchData, i, len, ch)) {
            ++count;
        } else {
            // out never exceeds i, so characters move only towards the front and nothing unread is
            // overwritten.
            memmove(m_pchData + out, m_pchData + i, static_cast<size_t>(len));
            out += len;
        }
        i += len;
    }
    // A removed character proves the string was not empty, so the header written here belongs to
    // an owned block.
    if (count > 0) {
        GetData()->nDataLength = out;
        m_pchData[out] = 0;
    }
    return count;
}

int CString::Insert(int nIndex, char ch)
{
    // The one-character string is passed on as a C string, so a ch of 0 inserts nothing.
    return Insert(nIndex, CString(ch, 1));
}

int CString::Insert(int nIndex, const char* psz)
{
    if (IsResourceId(psz))
        return GetLength();
    CString text(psz);  // psz may lie inside this string
    int n = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > n)
        nIndex = n;
    int m = text.GetLength();
    if (m == 0)
        return n;
    if (m > INT_MAX / 2 - n)
        throw std::bad_alloc();
    // This may free the old buffer, which is why psz was copied first.
    Reserve(n + m);
    // The extra byte carries the terminator along. Inserting "XY" at 1 in "abcd" moves 4 bytes
    // from offset 1 to 3, and the new length is 6.
    memmove(m_pchData + nIndex + m, m_pchData + nIndex, static_cast<size_t>(n - nIndex) + 1);
    memcpy(m_pchData + nIndex, text.m_pchData, static_cast<size_t>(m));
    GetData()->nDataLength = n + m;
    return n + m;
}

int CString::Delete(int nIndex, int nCount)
{
    int n = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < n) {
        if (nCount > n - nIndex)
            nCount = n - nIndex;
        // Closes the gap, terminator included. Deleting 2 at index 1 from "abcdef" moves 4 bytes
        // from offset 3 to 1 and leaves length 4.
        memmove(m_pchData + nIndex, m_pchData + nIndex + nCount,
                static_cast<size_t>(n - nIndex - nCount) + 1);
        GetData()->nDataLength = n - nCount;
    }
    return GetLength();
}

// Returns a writable buffer that still holds the present text. The pointer is valid until a later
// call reallocates or frees the block, and after changing the length the caller must call
// ReleaseBuffer.
char* CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < GetLength())
        nMinBufLength = GetLength();
    Reserve(nMinBufLength);
    return m_pchData;
}

char* CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    // GetBuffer has made sure of an owned block, so this does not touch the shared header. Bytes
    // beyond the old text are uninitialised until the caller writes them.
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = 0;
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    // No block means that no buffer was handed out, and the shared empty string must not be
    // written.
    if (m_pchData == NilChars())
        return;
    int nAlloc = GetData()->nAllocLength;
    if (nNewLength == -1) {
        // The search is limited to the capacity; if no zero is found, the whole capacity becomes
        // the text.
        const void* end = memchr(m_pchData, 0, static_cast<size_t>(nAlloc));
        nNewLength = end ? static_cast<int>(static_cast<const char*>(end) - m_pchData) : nAlloc;
    }
    if (nNewLength < 0)
        nNewLength = 0;
    if (nNewLength > nAlloc)
        nNewLength = nAlloc;
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = 0;
}

char* CString::LockBuffer()
{
    return GetBuffer(0);
}

void CString::FreeExtra()
{
    if (m_pchData != NilChars() && GetData()->nAllocLength > GetData()->nDataLength) {
        // Copies into a block of exactly the text's length. For an empty text the copy owns no
        // block, so the memory is given back altogether.
        CString exact(m_pchData, GetLength());
        *this = static_cast<CString&&>(exact);
    }
}

CString operator+(const CString& a, const CString& b)
{
    CString s(a);
    s += b;
    return s;
}

CString operator+(const CString& a, const char* b)
{
    CString s(a);
    s += b;
    return s;
}

CString operator+(const char* a, const CString& b)
{
    // The left operand goes through the constructor, so a resource id there loads its text,
    // whereas a right-hand one adds nothing.
    CString s(a);
    s += b;
    return s;
}

CString operator+(const CString& a, char b)
{
    CString s(a);
    s += b;
    return s;
}

CString operator+(char a, const CString& b)
{
    CString s(a, 1);
    s += b;
    return s;
}

BOOL AfxExtractSubString(CString& rString, const char* pszFullString, int iSubString,
                         char chSep)
{
    if (pszFullString == nullptr || IsResourceId(pszFullString) || iSubString < 0) {
        rString.Empty();
        return FALSE;
    }
    // Each round skips one field and its separator. For "x|y|z" and index 1, one round leaves
    // "y|z", and the next separator then gives length 1, hence "y".
    while (iSubString-- > 0) {
        pszFullString = GbkStrChr(pszFullString, chSep);
        if (pszFullString == nullptr) {
            rString.Empty();
            return FALSE;
        }
        ++pszFullString;
    }
    // Without another separator the last field runs to the end of the text. An empty field still
    // counts as found and returns TRUE.
    const char* end = GbkStrChr(pszFullString, chSep);
    int len = end ? static_cast<int>(end - pszFullString) : static_cast<int>(strlen(pszFullString));
    rString = CString(pszFullString, len);  // the source may be rString itself
    return TRUE;
}
