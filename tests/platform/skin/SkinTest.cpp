// The skin library is a load-time import of the program, bound by ordinal.
#include "platform/skin/vlSkin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// The ordinals named by one import descriptor's lookup table, whose entries are 32 or
// 64 bits wide as the image is.
template <typename Thunk, typename Ordinal>
void ReadThunks(const BYTE* base, DWORD rva, Ordinal ordinalFlag, std::set<unsigned>* ordinals, int* byName)
{
    // A zero entry ends the table. An entry with the top bit set holds an ordinal in its low 16
    // bits, so 0x80000005 on a 32-bit image is ordinal 5; others refer to a name and are only
    // counted.
    for (const Thunk* t = reinterpret_cast<const Thunk*>(base + rva); t->u1.AddressOfData; ++t) {
        if (t->u1.Ordinal & ordinalFlag)
            ordinals->insert(static_cast<unsigned>(t->u1.Ordinal & 0xFFFF));
        else
            ++*byName;
    }
}

// The ordinals through which this program imports a DLL, read from its own import table;
// the optional header's magic says whether the image is a 32-bit or a 64-bit one.
std::set<unsigned> ImportedOrdinals(const char* dllName, int* byName)
{
    std::set<unsigned> ordinals;
    *byName = 0;
    const BYTE* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(NULL));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const BYTE* nt = base + dos->e_lfanew;
    // The magic lies at the same offset in both header layouts, so it can be read through the
    // 32-bit type before the width is known.
    const WORD magic = reinterpret_cast<const IMAGE_NT_HEADERS32*>(nt)->OptionalHeader.Magic;
    const bool wide = magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    EXPECT_TRUE(wide || magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) << magic;
    EXPECT_EQ(wide, sizeof(void*) == 8) << "the image's width is the program's";
    // The directory array starts at a different offset in each layout, 96 or 112 bytes into the
    // optional header, so the matching type has to be used.
    const IMAGE_DATA_DIRECTORY& dir =
        wide ? reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT]
             : reinterpret_cast<const IMAGE_NT_HEADERS32*>(nt)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const IMAGE_IMPORT_DESCRIPTOR* imp =
        reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
    // A descriptor with a zero name ends the table. If the DLL is not imported at all, the set
    // stays empty and the count zero.
    for (; imp->Name; ++imp) {
        if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), dllName) != 0) continue;
        // The loader overwrites the FirstThunk table with function addresses, while the original
        // table still holds the ordinals.
        const DWORD rva = imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk;
        if (wide)
            ReadThunks<IMAGE_THUNK_DATA64>(base, rva, IMAGE_ORDINAL_FLAG64, &ordinals, byName);
        else
            ReadThunks<IMAGE_THUNK_DATA32>(base, rva, IMAGE_ORDINAL_FLAG32, &ordinals, byName);
    }
    return ordinals;
}

TEST(SkinLibrary, IsImportedByTheTwoOrdinalsOnly)
{
    int byName = 0;
    std::set<unsigned> ordinals = ImportedOrdinals("vlSkin.dll", &byName);
    EXPECT_EQ(ordinals, (std::set<unsigned>{5, 12}));
    EXPECT_EQ(byName, 0);
    // GetModuleHandle finds a module only if it is already loaded and does not load it itself.
    HMODULE lib = GetModuleHandleA("vlSkin.dll");
    ASSERT_NE(lib, nullptr) << "loaded with the program";
    // Comparing addresses ties each number to its function; with the two ordinals swapped, the set
    // above would still match.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCEA(12))),
              reinterpret_cast<void*>(&SkinAttachWindow));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCEA(5))),
              reinterpret_cast<void*>(&SkinApplyPath));
    EXPECT_EQ(GetProcAddress(lib, "SkinAttachWindow"), nullptr) << "no names are exported";
}

TEST(SkinLibrary, CallsAsTheFrameMakesThemReturnAndChangeNothing)
{
    // STATIC is a system class, so nothing needs registering. Without WS_VISIBLE the window starts
    // hidden, which lets the check further down notice a call that shows it.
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
    // At 270 characters the string is longer than MAX_PATH, so its length alone must cause the
    // refusal.
    std::string tooLong(MAX_PATH + 10, 'a');
    EXPECT_EQ(SkinApplyPath(tooLong.c_str(), 1), 0);
}

}  // namespace
