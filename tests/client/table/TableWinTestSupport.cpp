/*
 * Builds repeatable card tables and the tools that check how they are painted. Both deals name the
 * plates, then draw cards off one fixed shuffle, so each run puts the same cards in the same hands
 * and no drawn card turns up twice. The colour functions tie a pixel to a picture id or a tile
 * point, the GDI count is a scan over handle values, and pictures are encoded to PNG in memory
 * before the file is opened.
 */
#include "tests/client/table/TableWinTestSupport.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace tabletest {

CString ExeFolder() {
  char path[MAX_PATH] = {0};
  ::GetModuleFileNameA(NULL, path, MAX_PATH);
  // Cutting one past the last backslash keeps it, so CardsFolder can append directly: "C:\t\a.exe"
  // becomes "C:\t\".
  char* slash = strrchr(path, '\\');
  if (slash) slash[1] = 0;
  return CString(path);
}

CString CardsFolder(const char* variant) {
  CString folder;
  folder.Format("%scards_%s\\", (LPCTSTR)ExeFolder(), variant);
  return folder;
}

// Red holds the low byte of the offset from 28500 and green's low four bits the rest, so ids 28500
// to 32595 survive the round trip. Id 28800 is offset 300 (0x12C): red 0x2C, green 0x41, and
// PictureOfColour rebuilds 0x12C.
COLORREF PictureColour(int id) {
  int v = id - 28500;
  return RGB(v & 0xFF, 0x40 | (v >> 8), 0xC0);
}

int PictureOfColour(COLORREF colour) {
  if (GetBValue(colour) != 0xC0 || (GetGValue(colour) & 0xF0) != 0x40) return 0;
  return 28500 + (((GetGValue(colour) & 0x0F) << 8) | GetRValue(colour));
}

// The pattern repeats every 40 by 30 pixels and stays below 256 per channel. Blue is 1, so
// PictureOfColour answers 0 for a tile pixel.
COLORREF TileColourAt(int x, int y) { return RGB(10 + 5 * (x % 40), 10 + 7 * (y % 30), 1); }

namespace {

// The two packs in a fixed shuffled order.
std::vector<CardId> Shuffled() {
  std::vector<CardId> ids;
  for (int i = 0; i < kCardCount; ++i) ids.push_back(i);
  // The fixed seed makes the order repeatable. Unsigned arithmetic wraps by definition, and the
  // shift drops the low bits, which vary least in such a generator.
  unsigned seed = 20061u;
  for (int i = kCardCount - 1; i > 0; --i) {
    seed = seed * 1103515245u + 12345u;
    int j = (int)((seed >> 8) % (unsigned)(i + 1));
    CardId t = ids[i];
    ids[i] = ids[j];
    ids[j] = t;
  }
  return ids;
}

// Draws from the back and shrinks the caller's pack, so successive calls never share a card. Slots
// beyond n, or beyond the end of the pack, stay kNoCard; n must not exceed kHandSlots.
void Take(std::vector<CardId>& from, int n, CardId out[kHandSlots]) {
  for (int i = 0; i < kHandSlots; ++i) out[i] = kNoCard;
  for (int i = 0; i < n && !from.empty(); ++i) {
    out[i] = from.back();
    from.pop_back();
  }
}

void NamePlayers(CTableModel* m) {
  PlayerInfo players[kSeatCount];
  memset(players, 0, sizeof players);
  const char* names[kSeatCount] = {"东方不败", "lucky_star", "老王头", "棋牌高手88"};
  for (int c = 0; c < kSeatCount; ++c) {
    players[c].UserId = 1000 + c;
    // The copy leaves out the last byte, which the memset zeroed, so a long name is still
    // terminated.
    strncpy(players[c].UserName, names[c], sizeof players[c].UserName - 1);
  }
  // A viewer already set (a watcher, another chair) stays.
  m->SetViewer(m->MyChair() >= 0 ? m->MyChair() : 0, m->IsWatcher());
  m->FillPlates(players);
  m->ResetCardAreas();
}

}  // namespace

void DealBusyTable(CTableModel* m) {
  NamePlayers(m);
  std::vector<CardId> pack = Shuffled();
  CardId ids[kHandSlots];
  Take(pack, 20, ids);
  m->SetHandCards(kSeatMine, 20, ids);
  m->SortHand(kSeatMine, kSortValueDown);
  m->ToggleCard(6);
  m->ToggleCard(11);
  // 20 + 20 + 18 + 16 in the hands and 26 played: 100 of the 108 cards.
  Take(pack, 20, ids);
  m->SetHandCards(kSeatTop, 20, ids);
  Take(pack, 18, ids);
  m->SetHandCards(kSeatLeft, 18, ids);
  Take(pack, 16, ids);
  m->SetHandCards(kSeatRight, 16, ids);
  const int played[kSeatCount] = {8, 5, 9, 4};
  for (int seat = 0; seat < kSeatCount; ++seat) {
    Take(pack, played[seat], ids);
    m->PutPlayedCards(seat, played[seat], ids);
  }
  m->Game.TurnedCard = 57;
  m->BuildDealPile(TRUE);
  // Slots 0 to 29 are emptied after the pile is built, and PileIndex is set to the same 30; change
  // both together.
  for (int i = 0; i < 30; ++i) m->SetPileSlotPresent(i, FALSE);
  m->Game.PileIndex = 30;
  m->Game.BaseLabelShown = 1;
  m->Game.BaseScore = 5;
  m->Turn.ClockShown = 1;
  m->Turn.SeatToPlay = kSeatLeft;
  m->Turn.Countdown = 17;
  m->SetPlateReady(kSeatLeft, TRUE);
  m->SetPlateReady(kSeatMine, TRUE);
  m->Game.TicketsFrame = 3;
  m->Game.TicketsAmount = 120;
}

void DealFreshTable(CTableModel* m) {
  NamePlayers(m);
  std::vector<CardId> pack = Shuffled();
  CardId ids[kHandSlots];
  // Four hands of 27 use up all 108 cards.
  for (int seat = 0; seat < kSeatCount; ++seat) {
    Take(pack, kHandSlots, ids);
    m->SetHandCards(seat, kHandSlots, ids);
  }
  m->SortHand(kSeatMine, kSortValueDown);
  m->SetHandFaceDown(kSeatTop);
  m->Game.BaseLabelShown = 1;
  m->Game.BaseScore = 3;
  m->Game.Round = 1;
  m->SetAllPlatesReady(TRUE);
  m->Turn.ClockShown = 1;
  m->Turn.SeatToPlay = kSeatMine;
  m->Turn.Countdown = 25;
  m->Turn.MustLead = 1;
}

int CountLiveGdiObjects() {
  int n = 0;
  // Slot 0 is the null handle.
  for (UINT_PTR slot = 1; slot < 0x10000; ++slot)
    if (::GetObjectType((HGDIOBJ)slot) != 0) ++n;
  return n;
}

namespace {

// PNG stores numbers high byte first: 300 goes out as 00 00 01 2C.
void PutBig(std::vector<unsigned char>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back((unsigned char)(x >> s));
}

// The length counts the data alone, while the checksum covers the type and the data.
void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  PutBig(out, (uint32_t)data.size());
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBig(out, (uint32_t)crc32(0, body.data(), (uInt)body.size()));
}

}  // namespace

BOOL SavePng(const char* path, const DWORD* pixels, int width, int height) {
  std::vector<unsigned char> raw;
  raw.reserve((size_t)(width * 3 + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      // A pixel is 0xXXRRGGBB; the top byte is dropped.
      DWORD p = pixels[(size_t)y * width + x];
      raw.push_back((unsigned char)(p >> 16));
      raw.push_back((unsigned char)(p >> 8));
      raw.push_back((unsigned char)p);
    }
  }
  uLongf packedSize = compressBound((uLong)raw.size());
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), (uLong)raw.size(), 6) != Z_OK) return FALSE;
  // compress2 replaced the upper bound in packedSize with the real size, so the spare tail is cut
  // off.
  packed.resize(packedSize);
  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutBig(header, (uint32_t)width);
  PutBig(header, (uint32_t)height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});
  HANDLE f = ::CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (f == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  // A short write counts as failure too.
  BOOL ok = ::WriteFile(f, file.data(), (DWORD)file.size(), &written, NULL) && written == file.size();
  ::CloseHandle(f);
  return ok;
}

}  // namespace tabletest
