// The skin library is a load-time import of the program, bound by ordinal.
#include "platform/skin/vlSkin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// The ordinals through which this program imports a DLL, read from its own import table.
std::set<unsigned> ImportedOrdinals(const char* dllName, int* byName)
{
    std::set<unsigned> ordinals;
    *byName = 0;
    const BYTE* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(NULL));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS32* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const IMAGE_IMPORT_DESCRIPTOR* imp =
        reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
    for (; imp->Name; ++imp) {
        if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), dllName) != 0) continue;
        const IMAGE_THUNK_DATA32* t = reinterpret_cast<const IMAGE_THUNK_DATA32*>(
            base + (imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk));
        for (; t->u1.AddressOfData; ++t) {
            if (IMAGE_SNAP_BY_ORDINAL32(t->u1.Ordinal))
                ordinals.insert(IMAGE_ORDINAL32(t->u1.Ordinal));
            else
                ++*byName;
        }
    }
    return ordinals;
}

TEST(SkinLibrary, IsImportedByTheTwoOrdinalsOnly)
{
    int byName = 0;
    std::set<unsigned> ordinals = ImportedOrdinals("vlSkin.dll", &byName);
    EXPECT_EQ(ordinals, (std::set<unsigned>{5, 12}));
    EXPECT_EQ(byName, 0);
    HMODULE lib = GetModuleHandleA("vlSkin.dll");
    ASSERT_NE(lib, nullptr) << "loaded with the program";
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCEA(12))),
              reinterpret_cast<void*>(&SkinAttachWindow));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCEA(5))),
              reinterpret_cast<void*>(&SkinApplyPath));
    EXPECT_EQ(GetProcAddress(lib, "SkinAttachWindow"), nullptr) << "no names are exported";
}

TEST(SkinLibrary, CallsAsTheFrameMakesThemReturnAndChangeNothing)
{
    HWND w = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                             GetModuleHandleA(NULL), NULL);
    ASSERT_NE(w, nullptr);
    char before[64] = {0}, after[64] = {0};
    GetWindowTextA(w, before, sizeof before);
    RECT r0, r1;
    GetWindowRect(w, &r0);
    EXPECT_EQ(SkinAttachWindow(w, 128), 1);
    EXPECT_EQ(SkinApplyPath("C:\\game\\skins\\skin2\\skin.ini", 1), 1);
    GetWindowTextA(w, after, sizeof after);
    GetWindowRect(w, &r1);
    EXPECT_STREQ(before, after);
    EXPECT_TRUE(EqualRect(&r0, &r1));
    EXPECT_FALSE(IsWindowVisible(w));
    DestroyWindow(w);
    // bad arguments are refused, not followed
    EXPECT_EQ(SkinAttachWindow(reinterpret_cast<HWND>(0x7FFF0), 128), 0);
    EXPECT_EQ(SkinApplyPath(nullptr, 1), 0);
    std::string tooLong(MAX_PATH + 10, 'a');
    EXPECT_EQ(SkinApplyPath(tooLong.c_str(), 1), 0);
}

}  // namespace
