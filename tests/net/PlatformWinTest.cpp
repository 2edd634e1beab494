// The Windows platform helpers: machine id, lobby paths, the shared ini files'
// lock, the transparent blit, DPI scaling of the screen and text extents.
#include "platform/afx/WinTypes.h"

#include <iphlpapi.h>

#include <gtest/gtest.h>

#include "tests/support/TempIni.h"

#include <cctype>
#include <cstring>
#include <string>

#include "net/Dpi.h"
#include "net/IniFileLock.h"
#include "net/LobbyPaths.h"
#include "net/MachineId.h"
#include "net/TextExtent.h"
#include "net/TransparentBlit.h"

namespace {

// An empty string passes too, so callers check the length separately. The cast matters because
// isdigit is undefined for negative values, which bytes above 0x7F give where char is signed.
bool IsLowerHex(const std::string& s) {
  for (char c : s)
    if (!isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'f')) return false;
  return true;
}

// Zeroing the record leaves Next null, so an adapter ends the list until a test links another
// behind it. The address may have at most 8 bytes, the size of the Address field.
IP_ADAPTER_INFO Adapter(UINT type, std::initializer_list<BYTE> address) {
  IP_ADAPTER_INFO a;
  memset(&a, 0, sizeof a);
  a.Type = type;
  a.AddressLength = static_cast<UINT>(address.size());
  size_t i = 0;
  for (BYTE b : address) a.Address[i++] = b;
  return a;
}

// The list runs first, loopback, empty, second. The count of 2 shows that the loopback is skipped
// for its type and the empty one for its zero length, and that neither ends the walk before the
// last adapter.
TEST(MachineId, EthernetAddressesInListOrder) {
  IP_ADAPTER_INFO first = Adapter(MIB_IF_TYPE_ETHERNET, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
  IP_ADAPTER_INFO loopback = Adapter(MIB_IF_TYPE_LOOPBACK, {1, 2, 3, 4, 5, 6});
  IP_ADAPTER_INFO second = Adapter(MIB_IF_TYPE_ETHERNET, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5});
  IP_ADAPTER_INFO empty = Adapter(MIB_IF_TYPE_ETHERNET, {});
  first.Next = &loopback;
  loopback.Next = &empty;
  empty.Next = &second;
  BYTE out[kAdapterBufferSize] = {};
  EXPECT_EQ(2, CollectEthernetAddresses(&first, out, sizeof out));
  // The thirteenth byte is 0 to show that nothing is written behind the two six-byte addresses.
  const BYTE expected[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0};
  EXPECT_EQ(0, memcmp(expected, out, sizeof expected));
  // An address that would not fit ends the walk.
  BYTE small[10] = {};
  // The first address takes six of the ten bytes and leaves four, too few for the second.
  EXPECT_EQ(1, CollectEthernetAddresses(&first, small, sizeof small));
  EXPECT_EQ(0, CollectEthernetAddresses(nullptr, out, sizeof out));
  // A length beyond the address field is bounded by it.
  IP_ADAPTER_INFO odd = Adapter(MIB_IF_TYPE_ETHERNET, {1, 2, 3, 4, 5, 6, 7, 8});
  odd.AddressLength = 200;
  EXPECT_EQ(1, CollectEthernetAddresses(&odd, out, sizeof out));
}

// One address gives 12 digits, and the zero bytes behind it in the buffer supply the other 19 of
// the 31.
TEST(MachineId, FromOneAdapterIsNotStored) {
  TempIni ini;
  BYTE addresses[kAdapterBufferSize] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  char id[kMachineIdSize];
  // The filler makes a missing terminator visible, as the id would then run on into '#'
  // characters.
  memset(id, '#', sizeof id);
  MachineIdFrom(id, addresses, 1, ini.path());
  EXPECT_STREQ("001a2b3c4d5e0000000000000000000", id);
  EXPECT_EQ(31u, strlen(id));
  // An id taken from hardware can be derived again at any time, so no ini file may appear.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(ini.path()));
  // Two adapters: 24 digits and 7 of the third address.
  BYTE three[kAdapterBufferSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xAB, 0xCD, 0xEF, 0x12};
  // The count of 2 does not limit the digits. 31 digits use fifteen bytes and the high half of the
  // sixteenth, so 0x12 adds only its 1.
  MachineIdFrom(id, three, 2, ini.path());
  EXPECT_STREQ("0102030405060708090a0b0cabcdef1", id);
}

TEST(MachineId, WithoutAdapterMadeOnceThenReadBack) {
  TempIni ini;
  char id[kMachineIdSize];
  // A count of -1 with no buffer and, further down, a count of 0 with an empty buffer both lead to
  // the stored id. A made id has 30 digits, one fewer than an id from adapters.
  MachineIdFrom(id, nullptr, -1, ini.path());
  EXPECT_EQ(30u, strlen(id));
  EXPECT_TRUE(IsLowerHex(id));
  EXPECT_EQ(id, ini.Read("SYSTEM", "UniqueID"));
  char again[kMachineIdSize];
  BYTE none[kAdapterBufferSize] = {};
  // The same ini file is passed again. Were the stored id ignored, a newly made one would differ
  // from the first.
  MachineIdFrom(again, none, 0, ini.path());
  EXPECT_STREQ(id, again);
}

TEST(MachineId, StoredIdIsTrimmedAndBounded) {
  TempIni ini;
  // Profile reads in Windows drop one pair of enclosing quotes, so the quotes let the inner blanks
  // survive until the id is trimmed.
  ini.Write("SYSTEM", "UniqueID", "\"  abc123  \"");
  char id[kMachineIdSize];
  MachineIdFrom(id, nullptr, 0, ini.path());
  EXPECT_STREQ("abc123", id);
  // A stored value of 60 characters is cut to the 31 that fit before the terminator.
  ini.Write("SYSTEM", "UniqueID", std::string(60, 'f').c_str());
  MachineIdFrom(id, nullptr, 0, ini.path());
  EXPECT_EQ(std::string(31, 'f'), id);
  // Spaces only: a new id replaces them.
  ini.Write("SYSTEM", "UniqueID", "\"   \"");
  MachineIdFrom(id, nullptr, 0, ini.path());
  EXPECT_EQ(30u, strlen(id));
  EXPECT_EQ(id, ini.Read("SYSTEM", "UniqueID"));
}

TEST(MachineId, OfThisMachineIsStable) {
  char a[kMachineIdSize], b[kMachineIdSize];
  GetMachineUniqueID(a);
  GetMachineUniqueID(b);
  EXPECT_STREQ(a, b);
  size_t n = strlen(a);
  // Either length is right: 31 digits come from an adapter address, 30 from a made and stored id,
  // and which one applies depends on the machine running the test.
  EXPECT_TRUE(n == 30 || n == 31) << a;
}

// A path counts as absolute with a drive, colon and slash, or as a network share. "\lobby\..."
// still depends on the current drive and "C:Roomdeck.exe" on the current folder of C:, so both
// give an empty folder. The closing separator is kept, so a file name can be appended directly.
TEST(LobbyPaths, FolderOnlyFromAnAbsolutePath) {
  const struct {
    const char* exe;
    const char* folder;
  } cases[] = {
      {"C:\\Game\\Roomdeck.exe", "C:\\Game\\"},
      {"d:/lobby/Roomdeck.exe", "d:/lobby/"},
      {"C:\\Roomdeck.exe", "C:\\"},
      {"\\\\server\\share\\Roomdeck.exe", "\\\\server\\share\\"},
      {"", ""},
      {"Roomdeck.exe", ""},
      {"lobby\\Roomdeck.exe", ""},
      {"\\lobby\\Roomdeck.exe", ""},
      {"C:Roomdeck.exe", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.folder, LobbyFolderOf(c.exe)) << c.exe;
  EXPECT_STREQ("", LobbyFolderOf(nullptr));
}

TEST(LobbyPaths, ExePathFromTheIni) {
  TempIni ini;
  EXPECT_STREQ("", LobbyExePathFrom(ini.path()));
  ini.Write("SYSTEM", "ExePath", "C:\\Lobby\\Roomdeck.exe");
  EXPECT_STREQ("C:\\Lobby\\Roomdeck.exe", LobbyExePathFrom(ini.path()));
  EXPECT_STREQ("", LobbyExePathFrom(""));
  CString mefa = GetMefaIniPath();
  // "\mefa.ini" has 9 characters, so a match at length minus 9 means the path ends with it and
  // that it does not occur earlier.
  EXPECT_EQ(mefa.GetLength() - 9, mefa.Find("\\mefa.ini"));
}

TEST(LobbyPaths, NoLobbyFolderGivesNoPaths) {
  // The test machine has no lobby: every derived path is empty, never relative.
  if (!GetLobbyExePath().IsEmpty()) GTEST_SKIP() << "a lobby is installed here";
  EXPECT_STREQ("", GetLobbyFolder());
  EXPECT_STREQ("", GetAdvertDomainFilePath());
  EXPECT_STREQ("", GetLobbyFilePath("Roomdeck.ini"));
}

// One file, one lock, however its path is written; another file has another.
TEST(IniFileLock, NamedByTheFileNotByItsSpelling) {
  const std::string name = CIniFileLock::NameFor("C:\\Games\\Dorq\\dorq.ini");
  const char* same[] = {"c:\\games\\dorq\\DORQ.INI", "C:/Games/Dorq/dorq.ini", "C:\\Games\\Other\\..\\Dorq\\dorq.ini"};
  for (const char* path : same) EXPECT_EQ(name, CIniFileLock::NameFor(path)) << path;
  const char* other[] = {"C:\\Games\\Dorq\\Roomdeck.ini", "C:\\Games\\dorq.ini", "D:\\Games\\Dorq\\dorq.ini"};
  for (const char* path : other) EXPECT_NE(name, CIniFileLock::NameFor(path)) << path;
  EXPECT_EQ(std::string::npos, name.find('\\')) << "a backslash would name a namespace";
}

// A second taker waits for the first (here another thread; between programs alike);
// an empty path locks nothing.
TEST(IniFileLock, ASecondTakerWaitsForTheFirst) {
  TempIni ini;
  struct Second {
    const char* path;
    HANDLE taken;
    static DWORD WINAPI Run(LPVOID p) {
      Second* s = static_cast<Second*>(p);
      CIniFileLock lock(s->path);
      if (lock.IsHeld()) ::SetEvent(s->taken);
      return 0;
    }
  } second = {ini.path(), ::CreateEventA(NULL, TRUE, FALSE, NULL)};
  HANDLE thread = NULL;
  {
    CIniFileLock first(ini.path());
    ASSERT_TRUE(first.IsHeld());
    thread = ::CreateThread(NULL, 0, Second::Run, &second, 0, NULL);
    ASSERT_NE((HANDLE)NULL, thread);
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, ::WaitForSingleObject(second.taken, 300)) << "taken while the first held it";
  }
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(second.taken, 30000));
  ::WaitForSingleObject(thread, 30000);
  ::CloseHandle(thread);
  ::CloseHandle(second.taken);
  EXPECT_FALSE(CIniFileLock("").IsHeld());
}

// A 24-bit DIB section that the test can read back pixel by pixel.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  BYTE* bits = nullptr;
  int width, height;
  // The bitmap stays selected in the memory DC for the lifetime of the object, so GDI calls on dc
  // and direct access through bits reach the same pixels.
  Canvas(int w, int h) : width(w), height(h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down: row 0 comes first in memory, which the offset y *
    // width + x relies on.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    // With 32 bits per pixel a row is exactly width * 4 bytes. At 24 bits, rows would be padded to
    // a multiple of four and the offsets in Set and Get would be wrong for some widths.
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<BYTE*>(p);
    old = SelectObject(dc, bitmap);
  }
  // The order counts: a bitmap still selected in a DC cannot be deleted, so the old one goes back
  // in first.
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void Fill(COLORREF c) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Set(x, y, c);
  }
  // The DIB stores blue, green, red, while a COLORREF holds red in its lowest byte, hence the
  // reversed order. The fourth byte is left alone and Get ignores it. Coordinates are not checked.
  void Set(int x, int y, COLORREF c) {
    BYTE* p = bits + (y * width + x) * 4;
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
  }
  COLORREF Get(int x, int y) const {
    const BYTE* p = bits + (y * width + x) * 4;
    return RGB(p[2], p[1], p[0]);
  }
};

TEST(TransparentBlit, KeyColourLeavesTheTarget) {
  const COLORREF key = RGB(255, 0, 255), red = RGB(200, 10, 10), ground = RGB(10, 120, 30);
  Canvas source(4, 2), target(8, 4);
  source.Fill(key);
  source.Set(1, 0, red);
  source.Set(2, 1, red);
  target.Fill(ground);
  // GDI may batch its drawing, so it is flushed before switching between direct pixel access and
  // GDI calls, here and again before the target is read back.
  GdiFlush();
  DrawTransparentBitmap(target.dc, 3, 1, 4, 2, source.dc, 0, 0, key);
  GdiFlush();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The copy lands at (3,1), so source pixel (1,0) arrives at (4,1) and (2,1) at (5,2). The
      // other six source pixels have the key colour and must leave the ground visible.
      bool opaque = (x == 4 && y == 1) || (x == 5 && y == 2);
      EXPECT_EQ(opaque ? red : ground, target.Get(x, y)) << x << "," << y;
    }
  }
  // White background and black text are the defaults of a new DC. Masked blits depend on these two
  // colours, so the call must leave them as it found them.
  EXPECT_EQ(RGB(255, 255, 255), GetBkColor(target.dc));
  EXPECT_EQ(RGB(0, 0, 0), GetTextColor(target.dc));
  DrawTransparentBitmap(target.dc, 0, 0, 0, 2, source.dc, 0, 0, key);  // nothing to copy
}

TEST(Dpi, ScreenFactorIsReadOnce) {
  HDC screen = GetDC(nullptr);
  int x = GetDeviceCaps(screen, LOGPIXELSX), y = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // The expected values come from the screen's own resolution and the plain arithmetic helper, so
  // the test holds at whatever DPI the machine uses. The negative value covers truncation toward
  // zero.
  EXPECT_EQ(ScaleForPixelsPerInch(160, x), ScaleByDpiX(160));
  EXPECT_EQ(ScaleForPixelsPerInch(250, y), ScaleByDpiY(250));
  EXPECT_EQ(ScaleForPixelsPerInch(-7, x), ScaleByDpiX(-7));
}

TEST(TextExtent, MeasuresInTheFontAndRestoresTheOldOne) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A negative height asks for a character height of 40 units without internal leading. The
  // measured cell includes that leading, hence "at least 40" below.
  HFONT big = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  // A null font measures in whatever font the DC has selected, here its default one.
  SIZE small = GetTextSize(dc, nullptr, "WWWW");
  SIZE large = GetTextSize(dc, big, "WWWW");
  EXPECT_GT(large.cx, small.cx);
  EXPECT_GE(large.cy, 40);
  EXPECT_EQ(before, GetCurrentObject(dc, OBJ_FONT));
  SIZE none = GetTextSize(dc, big, "");
  EXPECT_EQ(0, none.cx);
  // The font may be deleted now because the measuring calls have put the previous one back.
  DeleteObject(big);
  DeleteDC(dc);
}

}  // namespace
