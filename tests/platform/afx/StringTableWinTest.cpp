// LoadString from the module's own string table (Windows only).
#include <afx.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTableWinTest, LoadsTextsOfAnyLengthInTheAnsiCodePage)
{
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleA(NULL));
    CString s;
    ASSERT_TRUE(s.LoadString(104));
    EXPECT_STREQ(s, "\xCD\xF8\xC2\xE7");  // GBK
    ASSERT_TRUE(s.LoadString(201));
    // A text of 100 * 10 = 1000 characters shows that loading does not cut long strings at a fixed
    // buffer size.
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "0123456789";
    EXPECT_EQ(std::string(s), expected);
    // The string still holds the 1000 characters here, so a failed load must also clear it.
    EXPECT_FALSE(s.LoadString(4321));
    EXPECT_TRUE(s.IsEmpty());
    // The unsigned literal selects the overload that takes the format from the string table by
    // number.
    s.Format(200u, 2, "three");
    EXPECT_STREQ(s, "2 of three");
    CString byId(MAKEINTRESOURCEA(104));
    EXPECT_STREQ(byId, "\xCD\xF8\xC2\xE7");
}

// Returning null passes the lookup on to the module's string table.
const char* OnlyTwoHundred(UINT id)
{
    return id == 200 ? "hooked" : nullptr;
}

TEST(StringTableWinTest, TheHookAnswersFirstAndTheModuleTheRest)
{
    AfxStringLookupProc previous = AfxSetStringLookup(&OnlyTwoHundred);
    CString s;
    EXPECT_TRUE(s.LoadString(200));
    EXPECT_STREQ(s, "hooked");
    EXPECT_TRUE(s.LoadString(104));
    EXPECT_STREQ(s, "\xCD\xF8\xC2\xE7");
    // The hook outlives this test, so the previous one has to go back for later loads.
    AfxSetStringLookup(previous);
}

TEST(StringTableWinTest, ResourceHandleCanBeMoved)
{
    HINSTANCE original = AfxGetResourceHandle();
    HINSTANCE other = ::GetModuleHandleA("kernel32.dll");
    AfxSetResourceHandle(other);
    EXPECT_EQ(AfxGetResourceHandle(), other);
    CString s;
    s.LoadString(201);  // not this program's text any more
    EXPECT_NE(s.GetLength(), 1000);
    // Without this, later loads would still search the other module.
    AfxSetResourceHandle(original);
    EXPECT_TRUE(s.LoadString(201));
    EXPECT_EQ(s.GetLength(), 1000);
}

}  // namespace
