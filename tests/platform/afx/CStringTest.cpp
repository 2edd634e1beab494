/*
 * Checks the CString class and AfxExtractSubString against literal expected results, with most
 * weight on double-byte text. A double-byte character's trail byte can equal '|', a backslash or a
 * letter, so searching, trimming, replacing, case changes and splitting must walk the text from
 * its start by characters, not bytes. Results pass through S(), which turns a CString into a
 * std::string for comparison. Other cases cover arguments that point into the string being
 * changed, out-of-range indices and counts, and null pointers. The string-id tests run on a
 * fixture that swaps in a small lookup table and puts the former one back.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// GBK double-byte characters whose trail bytes are '|' and '\\'.
#define PIPE_TRAIL "\xD5\x7C"
#define SLASH_TRAIL "\xCA\x5C"
// Neither byte of this character is ASCII. Two in a row hold the bytes CB AB CB AB, so AB CB
// occurs in the middle without being a character there.
#define HAN "\xCB\xAB"

// Copies exactly GetLength() bytes instead of stopping at the terminator, so a wrong stored length
// fails the comparison even when the visible text is right.
std::string S(const CString& s)
{
    return std::string(static_cast<LPCTSTR>(s), s.GetLength());
}

TEST(CStringTest, ConstructionAndAssignment)
{
    EXPECT_EQ(S(CString()), "");
    EXPECT_EQ(S(CString("abc")), "abc");
    EXPECT_EQ(S(CString(static_cast<const char*>(nullptr))), "");
    EXPECT_EQ(S(CString("abcdef", 3)), "abc");
    // A negative length must give an empty string; converted to an unsigned size it would become a
    // huge copy.
    EXPECT_EQ(S(CString("abc", -1)), "");
    EXPECT_EQ(S(CString('x', 4)), "xxxx");
    EXPECT_EQ(S(CString('x', -4)), "");
    CString a("copy");
    CString b(a);
    b += "!";
    EXPECT_EQ(S(a), "copy");
    EXPECT_EQ(S(b), "copy!");
    a = b;
    CString& alias = a;
    // Self-assignment: the text has to survive even though source and target share one object.
    a = alias;
    EXPECT_EQ(S(a), "copy!");
    a = static_cast<LPCTSTR>(a) + 2;  // a pointer into its own buffer
    EXPECT_EQ(S(a), "py!");
    a = 'z';
    EXPECT_EQ(S(a), "z");
    a = static_cast<const char*>(nullptr);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_STREQ(static_cast<LPCTSTR>(a), "");
}

TEST(CStringTest, WideTextIsConvertedToAnsi)
{
    EXPECT_EQ(S(CString(L"plain")), "plain");
    EXPECT_EQ(S(CString(static_cast<const wchar_t*>(nullptr))), "");
    CString s("old");
    s = L"";
    EXPECT_TRUE(s.IsEmpty());
    // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
    // \x4E2D escape.
    s = L"a\x4E2D" L"b";
#ifdef _WIN32
    EXPECT_EQ(S(s), "a\xD6\xD0" "b");  // the GBK code page
#else
    EXPECT_EQ(S(s), "a?b");
#endif
}

TEST(CStringTest, ConcatenationOnEitherSide)
{
    CString s("ab");
    EXPECT_EQ(S(s + "cd"), "abcd");
    EXPECT_EQ(S("cd" + s), "cdab");
    EXPECT_EQ(S(s + 'c'), "abc");
    EXPECT_EQ(S('c' + s), "cab");
    EXPECT_EQ(S(s + s), "abab");
    // The appended text lies in the buffer that may have to grow, so growing must not lose it. The
    // next append adds the tail "bab" to "abab", giving seven characters.
    s += s;
    EXPECT_EQ(S(s), "abab");
    s += static_cast<LPCTSTR>(s) + 1;
    EXPECT_EQ(S(s), "ababbab");
    CString big;
    for (int i = 0; i < 10000; ++i)
        big += 'q';
    EXPECT_EQ(big.GetLength(), 10000);
}

TEST(CStringTest, Comparisons)
{
    CString s("abc");
    EXPECT_TRUE(s == "abc");
    EXPECT_TRUE("abc" == s);
    EXPECT_TRUE(s != "abd");
    EXPECT_TRUE(s < "abd");
    EXPECT_TRUE("abd" > s);
    EXPECT_TRUE(s <= CString("abc"));
    EXPECT_TRUE(s >= "ab");
    EXPECT_LT(s.Compare("b"), 0);
    EXPECT_EQ(s.Compare("abc"), 0);
    // 0xB0 is 176 as an unsigned byte and sorts after 'a' (97); as a signed char it would be -80
    // and sort before it.
    EXPECT_GT(CString("\xB0\xA1").Compare("a"), 0);  // bytes compare unsigned
    EXPECT_EQ(CString("HeLLo").CompareNoCase("hello"), 0);
    // By plain byte value 'a' (97) comes after 'B' (66), so this order holds only when case is
    // folded first.
    EXPECT_LT(CString("apple").CompareNoCase("Banana"), 0);
    // A trail byte is not a letter: 0x41 'A' after a lead byte keeps its case.
    EXPECT_NE(CString("\x81\x41").CompareNoCase("\x81\x61"), 0);
    EXPECT_EQ(CString("\x81\x41" "A").CompareNoCase("\x81\x41" "a"), 0);
    EXPECT_EQ(s.Collate("abc"), 0);
}

// One search case. Positions are byte offsets; start applies to Find alone, while reverse is the
// result of ReverseFind over the whole text.
struct FindCase {
    const char* text;
    char ch;
    int start;
    int find;
    int reverse;
};

TEST(CStringTest, FindOfACharSkipsTrailBytes)
{
    // In PIPE_TRAIL "|x" the bytes D5 7C fill offsets 0 and 1, so the first real '|' is at 2. A
    // negative start counts as 0, and a start past the end finds nothing.
    const FindCase cases[] = {
        {"a|b|c", '|', 0, 1, 3},
        {"a|b|c", '|', 2, 3, 3},
        {"a|b|c", '|', 4, -1, 3},
        {PIPE_TRAIL "|x", '|', 0, 2, 2},
        {PIPE_TRAIL PIPE_TRAIL, '|', 0, -1, -1},
        {"x" SLASH_TRAIL "\\", '\\', 0, 3, 3},
        {SLASH_TRAIL, '\\', 0, -1, -1},
        {"ab", 'a', -5, 0, 0},
        {"ab", 'b', 99, -1, 1},
        {"", 'a', 0, -1, -1},
        // A start inside a double-byte character begins at the next character.
        {PIPE_TRAIL "|", '|', 1, 2, 2},
        // A lead byte at the very end stands alone.
        {"a\xD5", '\xD5', 0, 1, 1},
    };
    for (const FindCase& c : cases) {
        CString s(c.text);
        EXPECT_EQ(s.Find(c.ch, c.start), c.find) << c.text << " from " << c.start;
        EXPECT_EQ(s.ReverseFind(c.ch), c.reverse) << c.text;
    }
    EXPECT_EQ(CString("a|b").Find('|'), 1);
}

TEST(CStringTest, FindOfASubstringMatchesWholeCharacters)
{
    // A match must begin and end on character boundaries. An empty substring is found at start
    // itself while start is within the text: 2 gives 2 in "hello", but 6 lies past its length of 5
    // and gives -1.
    struct Case {
        const char* text;
        const char* sub;
        int start;
        int expected;
    } cases[] = {
        {"hello world", "world", 0, 6},
        {"hello world", "o", 5, 7},
        {"hello", "", 2, 2},
        {"hello", "", 6, -1},
        {"hello", "xyz", 0, -1},
        {PIPE_TRAIL "b", "|b", 0, -1},           // '|' is the trail of the first character
        {PIPE_TRAIL "|b", "|b", 0, 2},
        {HAN HAN, "\xAB\xCB", 0, -1},            // straddles two characters
        {"a" HAN "b", HAN "b", 0, 1},
        {"a" HAN, "a\xCB", 0, -1},                // would cut a character in two
        {"\\" SLASH_TRAIL "\\", "\\", 1, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expected) << c.text << " / " << c.sub;
    EXPECT_EQ(CString("abc").Find(static_cast<const char*>(nullptr)), -1);
}

TEST(CStringTest, FindOneOfAndSpans)
{
    EXPECT_EQ(CString(PIPE_TRAIL ",|").FindOneOf("|,"), 2);
    // The set is read as characters too: HAN is one member, not two separate bytes.
    EXPECT_EQ(CString("ab" HAN "c").FindOneOf(HAN), 2);
    EXPECT_EQ(CString("abc").FindOneOf("xyz"), -1);
    EXPECT_EQ(S(CString("aabbc").SpanIncluding("ab")), "aabb");
    EXPECT_EQ(S(CString(HAN HAN "x").SpanIncluding(HAN)), HAN HAN);
    EXPECT_EQ(S(CString(PIPE_TRAIL "|rest").SpanExcluding("|")), PIPE_TRAIL);
    EXPECT_EQ(S(CString("abc").SpanExcluding("")), "abc");
}

TEST(CStringTest, MidLeftRightClampAsMfcDoes)
{
    CString s("abcdef");
    // A negative first becomes 0 and leaves count as it is, so (-3, 2) gives "ab". In the last
    // case first + count would overflow an int; the usable count is the length minus first, 6 - 1
    // = 5.
    struct Case {
        int first, count;
        const char* expected;
    } mids[] = {
        {0, 3, "abc"}, {2, 2, "cd"}, {4, 100, "ef"}, {-3, 2, "ab"}, {6, 1, ""},
        {100, 5, ""},  {2, -1, ""},  {1, 0x7FFFFFFF, "bcdef"},
    };
    for (const auto& c : mids)
        EXPECT_EQ(S(s.Mid(c.first, c.count)), c.expected) << c.first << "," << c.count;
    EXPECT_EQ(S(s.Mid(3)), "def");
    EXPECT_EQ(S(s.Mid(-1)), "abcdef");
    EXPECT_EQ(S(s.Mid(10)), "");
    EXPECT_EQ(S(s.Left(2)), "ab");
    EXPECT_EQ(S(s.Left(-2)), "");
    EXPECT_EQ(S(s.Left(20)), "abcdef");
    EXPECT_EQ(S(s.Right(2)), "ef");
    EXPECT_EQ(S(s.Right(-2)), "");
    EXPECT_EQ(S(s.Right(20)), "abcdef");
}

TEST(CStringTest, CaseChangesAndReverseLeaveDoubleByteCharactersWhole)
{
    // 0x41 'A' and 0x61 'a' as trail bytes must keep their value.
    CString s("ab\x81\x61Z\x81\x41");
    s.MakeUpper();
    EXPECT_EQ(S(s), "AB\x81\x61Z\x81\x41");
    s.MakeLower();
    EXPECT_EQ(S(s), "ab\x81\x61z\x81\x41");
    CString r("ab" HAN "c" PIPE_TRAIL);
    // Characters change places but the two bytes of each pair keep their order; a bytewise
    // reversal would turn CB AB into AB CB.
    r.MakeReverse();
    EXPECT_EQ(S(r), PIPE_TRAIL "c" HAN "ba");
    CString one("x");
    one.MakeReverse();
    EXPECT_EQ(S(one), "x");
}

TEST(CStringTest, TrimNeverCutsATrailByte)
{
    struct Case {
        const char* text;
        int kind;  // 0 spaces, 1 the char, 2 the set
        char ch;
        const char* set;
        const char* left;
        const char* right;
    } cases[] = {
        {"  a b \t\r\n", 0, 0, nullptr, "a b \t\r\n", "  a b"},
        {"   ", 0, 0, nullptr, "", ""},
        {"", 0, 0, nullptr, "", ""},
        {"||" PIPE_TRAIL "||", 1, '|', nullptr, PIPE_TRAIL "||", "||" PIPE_TRAIL},
        {"\\" SLASH_TRAIL, 1, '\\', nullptr, SLASH_TRAIL, "\\" SLASH_TRAIL},
        {"xy" HAN "yx", 2, 0, "xy", HAN "yx", "xy" HAN},
        {HAN "a" HAN, 2, 0, HAN, "a" HAN, HAN "a"},
        {"abc", 2, 0, "", "abc", "abc"},
    };
    for (const auto& c : cases) {
        // Each side is trimmed on its own copy, so left and right each show the effect of one
        // call. Trimming from the right cannot judge by the last byte alone: in "||" PIPE_TRAIL
        // "||" the third 7C from the end belongs to D5 and must stay.
        CString l(c.text), r(c.text);
        if (c.kind == 0) {
            l.TrimLeft();
            r.TrimRight();
        } else if (c.kind == 1) {
            l.TrimLeft(c.ch);
            r.TrimRight(c.ch);
        } else {
            l.TrimLeft(c.set);
            r.TrimRight(c.set);
        }
        EXPECT_EQ(S(l), c.left) << c.text;
        EXPECT_EQ(S(r), c.right) << c.text;
    }
}

TEST(CStringTest, ReplaceAndRemoveKeepTrailBytes)
{
    // Matches are taken from the left without overlap, so "aaa" becomes "ba". Inserted text is not
    // searched again, which lets "ab" grow to "abab" without looping. An empty from changes
    // nothing, and a null to deletes.
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        int count;
        const char* expected;
    } cases[] = {
        {"a|b|c", "|", ", ", 2, "a, b, c"},
        {PIPE_TRAIL "|", "|", "#", 1, PIPE_TRAIL "#"},
        {"aaa", "aa", "b", 1, "ba"},
        {"abc", "", "x", 0, "abc"},
        {"abc", "b", "", 1, "ac"},
        {"abc", "b", nullptr, 1, "ac"},
        {HAN HAN, HAN, "x", 2, "xx"},
        {"abab", "ab", "abab", 2, "abababab"},
    };
    for (const auto& c : cases) {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
        EXPECT_EQ(S(s), c.expected) << c.text;
    }
    CString p("a\\" SLASH_TRAIL "\\");
    EXPECT_EQ(p.Replace('\\', '/'), 2);
    EXPECT_EQ(S(p), "a/" SLASH_TRAIL "/");
    // Replacing a character by itself counts as no change, although two '/' are present.
    EXPECT_EQ(p.Replace('/', '/'), 0);
    CString q("|" PIPE_TRAIL "|x|");
    // The text has four 7C bytes, but the one after D5 is a trail byte, so three are removed.
    EXPECT_EQ(q.Remove('|'), 3);
    EXPECT_EQ(S(q), PIPE_TRAIL "x");
    CString self("abc");
    self.Replace(static_cast<LPCTSTR>(self) + 1, static_cast<LPCTSTR>(self));  // "bc" -> "abc"
    EXPECT_EQ(S(self), "aabc");
}

TEST(CStringTest, InsertAndDeleteClampIndices)
{
    CString s("ace");
    EXPECT_EQ(s.Insert(1, 'b'), 4);
    EXPECT_EQ(s.Insert(3, "d"), 5);
    EXPECT_EQ(S(s), "abcde");
    EXPECT_EQ(s.Insert(-5, "<"), 6);
    EXPECT_EQ(s.Insert(100, ">"), 7);
    EXPECT_EQ(S(s), "<abcde>");
    // Inserting the 7 characters at index 1 makes 14. The source sits in the buffer being shifted,
    // so it must be preserved before the tail moves.
    s.Insert(1, static_cast<LPCTSTR>(s));  // its own text
    EXPECT_EQ(S(s), "<<abcde>abcde>");
    EXPECT_EQ(s.Delete(0, 8), 6);
    EXPECT_EQ(S(s), "abcde>");
    EXPECT_EQ(s.Delete(4, 100), 4);
    EXPECT_EQ(s.Delete(10), 4);
    // The index -1 is clamped to 0, so this removes 'a' from "abcd"; the negative count after it
    // removes nothing.
    EXPECT_EQ(s.Delete(-1, 1), 3);
    EXPECT_EQ(s.Delete(0, -3), 3);
    EXPECT_EQ(S(s), "bcd");
}

TEST(CStringTest, ElementAccess)
{
    CString s("abc");
    EXPECT_EQ(s.GetAt(1), 'b');
    EXPECT_EQ(s[2], 'c');
    EXPECT_EQ(s.GetAt(3), 0);
    EXPECT_EQ(s.GetAt(-1), 0);
    s.SetAt(0, 'x');
    // Writes at the length or below zero are ignored, which keeps the terminator intact.
    s.SetAt(3, 'y');
    s.SetAt(-1, 'y');
    EXPECT_EQ(S(s), "xbc");
    CString e;
    e.SetAt(0, 'x');
    EXPECT_EQ(e[0], 0);
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, FormatAnyLength)
{
    CString s;
    s.Format("%d|%s|%05.1f|%c", 42, "x", 3.14159, 'z');
    EXPECT_EQ(S(s), "42|x|003.1|z");
    std::string big(5000, 'g');
    s.Format("[%s][%s]", big.c_str(), big.c_str());
    EXPECT_EQ(s.GetLength(), 10004);
    EXPECT_EQ(S(s), "[" + big + "][" + big + "]");
    // The arguments may be the string itself.
    CString t("abc");
    // Both arguments point into the text being replaced, so the result must be complete before the
    // old buffer is overwritten or freed.
    t.Format("%s-%s", static_cast<LPCTSTR>(t), static_cast<LPCTSTR>(t));
    EXPECT_EQ(S(t), "abc-abc");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
    s.Format("\xCB\xAB%s", HAN);
    EXPECT_EQ(S(s), HAN HAN);
#ifndef _WIN32
    // A text that cannot be formatted (no ANSI form of this wide character in the C
    // locale) gives an empty string instead of an endless retry.
    s = "old";
    s.Format("%ls", L"\x4E2D");
    EXPECT_TRUE(s.IsEmpty());
#endif
}

TEST(CStringTest, GetBufferAndReleaseBuffer)
{
    CString s("abc");
    char* p = s.GetBuffer(100);
    ASSERT_GE(s.GetAllocLength(), 100);
    EXPECT_STREQ(p, "abc");
    strcpy(p, "a longer text that fits");
    // Without an argument the length is taken from the terminator strcpy wrote. Until this call
    // the stored length does not follow writes made through p.
    s.ReleaseBuffer();
    EXPECT_EQ(S(s), "a longer text that fits");
    p = s.GetBuffer(0);  // keeps the contents
    EXPECT_STREQ(p, "a longer text that fits");
    s.ReleaseBuffer(8);
    EXPECT_EQ(S(s), "a longer");
    s.ReleaseBuffer(100000);  // beyond the buffer: clamped to it
    EXPECT_LE(s.GetLength(), s.GetAllocLength());
    s.FreeExtra();

    CString e;
    p = e.GetBuffer(0);  // an empty string still gives a writable terminator
    p[0] = 0;
    e.ReleaseBuffer();
    EXPECT_TRUE(e.IsEmpty());

    CString f;
    p = f.GetBufferSetLength(5);
    // GetBufferSetLength has already set the length to 5, so copying five bytes without a
    // terminator is enough and no ReleaseBuffer is needed.
    memcpy(p, "12345", 5);
    EXPECT_EQ(f.GetLength(), 5);
    EXPECT_EQ(S(f), "12345");
    p = f.GetBuffer(10);
    memset(p, 'x', 10);  // no terminator written
    // With no terminator written, the search for one must stop at the buffer's end; the strlen
    // check below shows the string is terminated again.
    f.ReleaseBuffer();
    EXPECT_LE(f.GetLength(), f.GetAllocLength());
    EXPECT_EQ(f.GetLength(), static_cast<int>(strlen(f)));

    CString never;
    never.ReleaseBuffer(3);  // no buffer taken: nothing happens
    EXPECT_TRUE(never.IsEmpty());
    EXPECT_EQ(CString().GetBufferSetLength(-3)[0], 0);
}

// Stands in for the string table. Id 300 exists but is empty and unknown ids give null; LoadString
// reports FALSE for both.
const char* LookupForTest(UINT id)
{
    switch (id) {
    case 104:
        return "\xCD\xF8\xC2\xE7";
    case 200:
        return "%d of %s";
    case 300:
        return "";
    default:
        return nullptr;
    }
}

// The lookup hook outlives a single test, so the previous one is saved and restored to keep these
// ids from leaking into other tests.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = AfxSetStringLookup(&LookupForTest); }
    void TearDown() override { AfxSetStringLookup(previous_); }
    AfxStringLookupProc previous_ = nullptr;
};

TEST_F(StringTableTest, LoadStringFormatByIdAndResourceIdConstructor)
{
    CString s("old");
    EXPECT_TRUE(s.LoadString(104));
    EXPECT_EQ(S(s), "\xCD\xF8\xC2\xE7");
    EXPECT_FALSE(s.LoadString(300));
    EXPECT_TRUE(s.IsEmpty());
    s = "old";
    EXPECT_FALSE(s.LoadString(12345));  // unknown everywhere: empty
    EXPECT_TRUE(s.IsEmpty());
    s.Format(200u, 3, "four");
    EXPECT_EQ(S(s), "3 of four");
    // A pointer whose value is just the small number 104 names a string id, so the constructor
    // must recognise it before reading through it.
    CString r(reinterpret_cast<const char*>(static_cast<uintptr_t>(104)));
    EXPECT_EQ(S(r), "\xCD\xF8\xC2\xE7");
}

TEST(AfxExtractSubStringTest, SplitsAtSeparatorsButNotAtTrailBytes)
{
    // The fields are "a", the double-byte character, an empty one between two adjacent separators,
    // and "c". An empty field still returns TRUE; index 4 is past the last field, returns FALSE
    // and clears the output.
    const char* text = "a|" PIPE_TRAIL "|" "|c";
    const char* fields[] = {"a", PIPE_TRAIL, "", "c"};
    CString field;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(AfxExtractSubString(field, text, i, '|'));
        EXPECT_EQ(S(field), fields[i]);
    }
    EXPECT_FALSE(AfxExtractSubString(field, text, 4, '|'));
    EXPECT_TRUE(field.IsEmpty());
    EXPECT_FALSE(AfxExtractSubString(field, nullptr, 0, '|'));
    CString self("x|y");
    // Source and output are the same object, so the field must be copied out before the old text
    // is dropped.
    EXPECT_TRUE(AfxExtractSubString(self, self, 1, '|'));
    EXPECT_EQ(S(self), "y");
}

}  // namespace
