// The lobby installation as the client's own code finds and reads it: the lobby's
// paths from mefa.ini, the allow list through the link filter under the domain
// key of dorq.ini, the portraits and emoticons as bitmaps of their sizes, and the
// keys themselves (fresh, and three different ones).
#include "tests/support/TestLobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/LobbyPaths.h"
#include "ui/LinkFilter.h"

namespace {

// Two digits make one byte, so "0a10" gives 10 and 16. An odd last digit is left out.
std::vector<BYTE> KeyBytes(const std::string& hex)
{
    std::vector<BYTE> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back((BYTE)strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

// A file that cannot be opened gives the same empty result as an empty file, which is why the test
// asserts that the list is not empty before it uses it.
std::vector<BYTE> ReadWholeFile(const std::string& path)
{
    std::vector<BYTE> out;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return out;
    BYTE buf[4096];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0)
        out.insert(out.end(), buf, buf + n);
    CloseHandle(f);
    return out;
}

SIZE BitmapSize(const std::string& path)
{
    SIZE size = {0, 0};
    // With both sizes 0 and no default-size flag, the bitmap keeps the size stored in the file. A
    // file that does not load leaves 0 by 0, so the size checks fail for it too.
    HBITMAP bmp = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    BITMAP info;
    if (bmp != nullptr && GetObjectA(bmp, sizeof info, &info) == sizeof info)
        size = {info.bmWidth, info.bmHeight};
    if (bmp != nullptr)
        DeleteObject(bmp);
    return size;
}

// Each path is obtained twice, from the test's own view of the installation and from the client's
// functions, and the two must agree.
TEST(LobbyInstallation, IsFoundAndReadAsTheClientDoes)
{
    CTestInstall install;
    ASSERT_TRUE(install.Load()) << install.Error;
    EXPECT_EQ(install.LobbyExe, (const char*)GetLobbyExePath());
    EXPECT_EQ(install.LobbyFolder, (const char*)GetLobbyFolder());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(install.LobbyExe.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(GetLobbyFilePath("qdcardres.dll")));
    char need[8] = {};
    // The default is empty, so a missing file or entry fails the comparison with "0" instead of
    // passing for a direct connection.
    GetPrivateProfileStringA("PROXY", "Need", "", need, sizeof need, GetLobbyFilePath("Roomdeck.ini"));
    EXPECT_STREQ("0", need) << "a direct connection";

    std::string keys[] = {install.Key("ServerKey"), install.Key("LobbyKey"), install.Key("DomainKey")};
    for (const std::string& k : keys)
        EXPECT_EQ(32u, k.size());
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_NE(keys[1], keys[2]);

    std::vector<BYTE> dat = ReadWholeFile((const char*)GetAdvertDomainFilePath());
    ASSERT_FALSE(dat.empty());
    // The list consists of records of one size; a remainder would mean that the last one is cut
    // short.
    EXPECT_EQ(0u, dat.size() % kAllowListRecordSize);
    std::vector<BYTE> key = KeyBytes(keys[2]);
    // The filter calls this to fill its list from the bytes read above, so the test uses the
    // installed file and key without the client's own loading.
    auto load = [&](CStringList& list) { return AppendAllowListRecords(dat.data(), dat.size(), key.data(), list); };
    EXPECT_TRUE(IsUrlAllowedWith("http://127.0.0.1/advert/window/1/qd.htm", load));
    EXPECT_TRUE(IsUrlAllowedWith("http://localhost/advert/banner/1/qd.htm", load));
    // The ".invalid" domain is reserved and belongs to no one, so the list has no reason to hold
    // it.
    EXPECT_FALSE(IsUrlAllowedWith("http://example.invalid/", load));

    std::string share = install.LobbyFolder + "Share\\Image\\";
    for (int n : {0, 1, 4, 15})
    {
        SIZE s = BitmapSize(share + "portrait\\" + std::to_string(n) + "_0.bmp");
        EXPECT_EQ(32, s.cx) << "portrait " << n;
        EXPECT_EQ(32, s.cy) << "portrait " << n;
    }
    for (int n : {1, 12, 24})
    {
        SIZE s = BitmapSize(share + "face\\" + std::to_string(n) + ".bmp");
        EXPECT_EQ(20, s.cx) << "face " << n;
        EXPECT_EQ(20, s.cy) << "face " << n;
    }
}

}  // namespace
