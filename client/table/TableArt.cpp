/*
 * Turns the card library's bitmaps into memory DCs that are ready to blit, and loads the clock
 * digits, the skin's PNG pictures and the fonts. LoadCardPictures maps the library, has
 * BuildStrips fill one strip and one mask per card size and BuildTile enlarge the background tile,
 * then unmaps it. Every GDI bitmap kept for drawing goes through Hold and leaves through Drop, so
 * a slot is either fully set or all zero. FindPicture answers from m_pictureX, which is valid only
 * together with the strips; ReleasePictures therefore resets both, and each load starts with it.
 */
#include "client/table/TableArt.h"

#include <cstring>

#include "client/table/TableResources.h"
#include "ui/HandleTrace.h"

namespace {

const char kCardLibrary[] = "qdcardres.dll";

// "X:\..." or "\\server\...": anything else would be looked up relative to the
// current folder or the search path.
bool IsAbsoluteFolder(const CString& folder) {
  const char* p = folder;
  // Leaves room for the file name: sizeof counts its 13 characters and the terminator, so a folder
  // has at most 245 characters, and 245 + a separator + 13 + the terminator is exactly MAX_PATH
  // (260).
  if (folder.GetLength() < 3 || folder.GetLength() >= MAX_PATH - (int)sizeof kCardLibrary) return false;
  bool drive = ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':' &&
               (p[2] == '\\' || p[2] == '/');
  bool share = p[0] == '\\' && p[1] == '\\';
  return drive || share;
}

CSize BitmapSize(HBITMAP bitmap) {
  BITMAP info;
  if (!bitmap || ::GetObjectA(bitmap, sizeof info, &info) != (int)sizeof info) return CSize(0, 0);
  return CSize(info.bmWidth, info.bmHeight);
}

// The size the library's own picture of a bitmap resource declares; the system
// makes a 1 x 1 bitmap of a picture that has no pixels.
CSize StoredBitmapSize(HMODULE library, int id) {
  HRSRC found = ::FindResourceA(library, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  HGLOBAL data = found ? ::LoadResource(library, found) : NULL;
  const BYTE* bytes = data ? static_cast<const BYTE*>(::LockResource(data)) : nullptr;
  DWORD size = found ? ::SizeofResource(library, found) : 0;
  if (!bytes || size < sizeof(BITMAPCOREHEADER)) return CSize(0, 0);
  DWORD headerSize;
  // Both header kinds start with their own size, which tells them apart. The copies avoid reading
  // the resource bytes through a misaligned pointer.
  memcpy(&headerSize, bytes, sizeof headerSize);
  if (headerSize == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core;
    memcpy(&core, bytes, sizeof core);
    return CSize(core.bcWidth, core.bcHeight);
  }
  if (size < sizeof(BITMAPINFOHEADER)) return CSize(0, 0);
  BITMAPINFOHEADER info;
  memcpy(&info, bytes, sizeof info);
  // A negative height marks a bitmap stored top-down; its size is the absolute value.
  LONG height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  return CSize(info.biWidth > 0 ? info.biWidth : 0, height);
}

void MakeFont(CFont& font, const LOGFONT& lf) {
  if (font.CreateFontIndirect(&lf)) CUiHandleTrace::NoteGdi(font);
}

// A copy of a bitmap's top-left (width x height) into a DC; a monochrome picture
// comes out black and white whatever colours the DC has.
void CopyBitmap(HDC to, int x, HBITMAP from, int width, int height) {
  HDC source = ::CreateCompatibleDC(to);
  if (!source) return;
  // A bitmap can be selected into only one DC at a time, so `from` must not be held in another DC
  // when this is called.
  HGDIOBJ old = ::SelectObject(source, from);
  ::SetTextColor(to, RGB(0, 0, 0));
  ::SetBkColor(to, RGB(255, 255, 255));
  ::BitBlt(to, x, 0, width, height, source, 0, 0, SRCCOPY);
  ::SelectObject(source, old);
  ::DeleteDC(source);
}

}  // namespace

CTableArt::CTableArt() {
  // -1 means missing, because 0 is the left edge of a strip's first picture. The slots must be
  // zero before the first Hold, which drops the old content first.
  for (int& x : m_pictureX) x = -1;
  memset(m_strips, 0, sizeof m_strips);
  memset(m_masks, 0, sizeof m_masks);
  memset(&m_tile, 0, sizeof m_tile);
  memset(&m_digits, 0, sizeof m_digits);
}

CTableArt::~CTableArt() { Release(); }

// Takes ownership of the bitmap in every case: it is kept on success and deleted when no DC can be
// made. The old content is gone even when the call fails.
BOOL CTableArt::Hold(HeldBitmap* held, HBITMAP bitmap) {
  Drop(held);
  if (!bitmap) return FALSE;
  HDC dc = ::CreateCompatibleDC(NULL);
  if (!dc) {
    ::DeleteObject(bitmap);
    return FALSE;
  }
  held->dc = dc;
  held->bitmap = bitmap;
  // The DC's original bitmap is remembered so that Drop can select it back; GDI does not delete a
  // bitmap that is still selected.
  held->previous = ::SelectObject(dc, bitmap);
  CUiHandleTrace::NoteGdi((HGDIOBJ)dc);
  CUiHandleTrace::NoteGdi(bitmap);
  return TRUE;
}

void CTableArt::Drop(HeldBitmap* held) {
  if (held->dc) {
    ::SelectObject(held->dc, held->previous);
    ::DeleteDC(held->dc);
  }
  if (held->bitmap) ::DeleteObject(held->bitmap);
  memset(held, 0, sizeof *held);
}

int CTableArt::LoadCardPictures(const CString& lobbyFolder) {
  ReleasePictures();
  if (!IsAbsoluteFolder(lobbyFolder)) return 0;
  CString path = lobbyFolder;
  if (path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/') path += "\\";
  path += kCardLibrary;
  // As a data file: none of the library's code runs in this process.
  HMODULE library = ::LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (!library) return 0;
  int found = 0;
  BuildStrips(library, &found);
  // The declared size has to be read while the library is mapped. The loaded bitmap cannot tell,
  // since a picture without pixels arrives as 1 x 1 and would look usable.
  CSize stored = StoredBitmapSize(library, kBmpTableTile);
  HBITMAP tile = ::LoadBitmapA(library, MAKEINTRESOURCEA(kBmpTableTile));
  ::FreeLibrary(library);
  if (tile) {
    ++found;
    CSize size = BitmapSize(tile);
    if (stored.cx > 0 && stored.cy > 0 && size.cx > 0 && size.cy > 0) {
      HBITMAP built = BuildTile(tile, size);
      // Measured before Hold, which deletes the bitmap if it fails. When building failed, Hold
      // gets NULL and m_tileSize stays (0, 0), so TileDc gives NULL.
      CSize whole = BitmapSize(built);
      if (Hold(&m_tile, built)) m_tileSize = whole;
    }
    ::DeleteObject(tile);
  }
  return found;
}

void CTableArt::BuildStrips(HMODULE library, int* found) {
  int ids[kCardPictureCount];
  const int count = ListCardPictureIds(ids, kCardPictureCount);
  // The bitmaps are made compatible with the screen, not with a new memory DC, whose initial
  // bitmap is monochrome and would make them monochrome too.
  HDC screen = ::GetDC(NULL);
  for (int size = 0; size < kCardSizes; ++size) {
    const int w = CardSizeWidth(size), h = CardSizeHeight(size);
    // The mask comes before the size's pictures because each picture is blackened through it as
    // soon as it is copied.
    HBITMAP mono = ::LoadBitmapA(library, MAKEINTRESOURCEA(MaskOfCardSize(size)));
    if (mono) {
      // Kept in colour, white where it is transparent: copying a monochrome source
      // onto a colour target costs a conversion at every card.
      ++*found;
      if (Hold(&m_masks[size], ::CreateCompatibleBitmap(screen, w, h))) CopyBitmap(m_masks[size].dc, 0, mono, w, h);
      ::DeleteObject(mono);
    }
    int slots = 0;
    // Counts the listed ids, not the pictures present, so the strip's width is known before any is
    // loaded.
    for (int i = 0; i < count; ++i) slots += CardSizeOfPicture(ids[i]) == size ? 1 : 0;
    if (!Hold(&m_strips[size], ::CreateCompatibleBitmap(screen, w * slots, h))) continue;
    HDC strip = m_strips[size].dc;
    int slot = 0;
    for (int i = 0; i < count; ++i) {
      if (CardSizeOfPicture(ids[i]) != size) continue;
      // The slot is used up even if the load below fails: the gap stays in the strip and the id
      // keeps -1. With 71-pixel cards the third id lies at 142 whether or not the second was
      // found.
      const int x = w * slot++;
      HBITMAP picture = ::LoadBitmapA(library, MAKEINTRESOURCEA(ids[i]));
      if (!picture) continue;
      CopyBitmap(strip, x, picture, w, h);
      ::DeleteObject(picture);
      m_pictureX[ids[i] - kFirstId] = x;
      ++*found;
      if (m_masks[size].dc) {
        // The picture turns black where the mask is transparent (white).
        ::BitBlt(strip, x, 0, w, h, m_masks[size].dc, 0, 0, 0x00220326 /* DSna: target AND NOT source */);
      }
    }
  }
  ::ReleaseDC(NULL, screen);
}

// Both sides of `size` must be positive, as they are divisors here. Rounding up gives whole tiles:
// a side of 50 gives (128 + 49) / 50 = 3 tiles, 150 pixels; a side of 200 gives one. The caller
// keeps `tile` and owns the result.
HBITMAP CTableArt::BuildTile(HBITMAP tile, CSize size) {
  const int across = (kMinTileSide + size.cx - 1) / size.cx;
  const int down = (kMinTileSide + size.cy - 1) / size.cy;
  const CSize whole(size.cx * across, size.cy * down);
  HDC screen = ::GetDC(NULL);
  HDC to = ::CreateCompatibleDC(screen);
  HBITMAP built = ::CreateCompatibleBitmap(screen, whole.cx, whole.cy);
  ::ReleaseDC(NULL, screen);
  if (to && built) {
    HGDIOBJ old = ::SelectObject(to, built);
    CopyBitmap(to, 0, tile, size.cx, size.cy);
    // Doubling what is there: a few copies whatever the tile's size.
    for (int w = size.cx; w < whole.cx; w *= 2)
      ::BitBlt(to, w, 0, w * 2 <= whole.cx ? w : whole.cx - w, size.cy, to, 0, 0, SRCCOPY);
    // Copies whole rows, so the top row must already be filled across. For 150 pixels from 50, the
    // first step copies 50 and the second only the 50 that remain.
    for (int h = size.cy; h < whole.cy; h *= 2)
      ::BitBlt(to, 0, h, whole.cx, h * 2 <= whole.cy ? h : whole.cy - h, to, 0, 0, SRCCOPY);
    ::SelectObject(to, old);
  } else if (built) {
    ::DeleteObject(built);
    built = NULL;
  }
  if (to) ::DeleteDC(to);
  return built;
}

BOOL CTableArt::LoadClockDigits() {
  Drop(&m_digits);
  LPCSTR name = MAKEINTRESOURCEA(IDB_TABLE_CLOCK_DIGITS);
  HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  return Hold(&m_digits, ::LoadBitmapA(module, name));
}

// `exeFolder` must end with a separator, as the paths are joined without one. The old pictures are
// destroyed first, so an empty folder leaves none, and a failed load does not stop the others.
void CTableArt::LoadTicketsPictures(const CString& exeFolder) {
  for (CxImage& picture : m_tipFrames) picture.Destroy();
  for (CxImage& picture : m_tipDigits) picture.Destroy();
  if (exeFolder.IsEmpty()) return;
  CString path;
  for (int k = 0; k < kTipFrames; ++k) {
    path.Format("%sskins\\skin1\\GetTicketsTip\\GetTicketsTip%d.png", (LPCTSTR)exeFolder, k);
    m_tipFrames[k].Load(path, CXIMAGE_FORMAT_PNG);
  }
  for (int d = 0; d < kTipDigits; ++d) {
    path.Format("%sskins\\skin1\\GetTicketsTip\\Digit%d.png", (LPCTSTR)exeFolder, d);
    m_tipDigits[d].Load(path, CXIMAGE_FORMAT_PNG);
  }
}

CSize CTableArt::TipSize() const {
  return CSize((int)m_tipFrames[0].GetWidth(), (int)m_tipFrames[0].GetHeight());
}

void CTableArt::CreateFonts() {
  // An MFC font object must be empty before a new font is created in it, so this makes repeated
  // calls possible.
  m_buttonFont.DeleteObject();
  m_uprightFont.DeleteObject();
  m_downFont.DeleteObject();
  m_upFont.DeleteObject();
  LOGFONT button;
  memset(&button, 0, sizeof button);
  button.lfHeight = -16;
  button.lfWeight = FW_BOLD;
  button.lfCharSet = GB2312_CHARSET;
  button.lfOutPrecision = OUT_STROKE_PRECIS;
  button.lfClipPrecision = CLIP_STROKE_PRECIS;
  button.lfQuality = DRAFT_QUALITY;
  button.lfPitchAndFamily = VARIABLE_PITCH;
  strcpy(button.lfFaceName, "楷体_GB2312");
  MakeFont(m_buttonFont, button);

  LOGFONT lf;
  memset(&lf, 0, sizeof lf);
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  // A negative height asks for the character height without internal leading. The same `lf` serves
  // three fonts in turn, so the upright one has to be made before the angles are set.
  lf.lfHeight = -16;
  lf.lfWidth = 0;
  lf.lfWeight = FW_NORMAL;
  MakeFont(m_uprightFont, lf);
  // Makes the direction of rotation follow the coordinate system for every kind of font. The
  // angles are in tenths of a degree, and escapement and orientation are equal so that the letters
  // turn with their line.
  lf.lfClipPrecision |= CLIP_LH_ANGLES;
  lf.lfEscapement = lf.lfOrientation = 2700;  // running down the left plate
  MakeFont(m_downFont, lf);
  lf.lfEscapement = lf.lfOrientation = 900;  // running up the right plate
  MakeFont(m_upFont, lf);
}

// The font still belongs to this object; its handle lasts until the next CreateFonts or Release.
CFont* CTableArt::PlateFont(int seat) const {
  const CFont* font = seat == 0 ? &m_downFont : seat == 2 ? &m_upFont : &m_uprightFont;
  return const_cast<CFont*>(font);
}

BOOL CTableArt::FindPicture(int id, HDC* strip, int* x) const {
  // The range is checked before the id is used as an index. On FALSE the outputs are left
  // untouched, and either may be null, as HasPicture passes them.
  if (id < kFirstId || id > kLastId || m_pictureX[id - kFirstId] < 0) return FALSE;
  int size = CardSizeOfPicture(id);
  if (size < 0 || !m_strips[size].dc) return FALSE;
  if (strip) *strip = m_strips[size].dc;
  if (x) *x = m_pictureX[id - kFirstId];
  return TRUE;
}

HDC CTableArt::MaskDc(int cardSize) const {
  return cardSize >= 0 && cardSize < kCardSizes ? m_masks[cardSize].dc : NULL;
}

void CTableArt::ReleasePictures() {
  for (int& x : m_pictureX) x = -1;
  for (HeldBitmap& held : m_strips) Drop(&held);
  for (HeldBitmap& held : m_masks) Drop(&held);
  Drop(&m_tile);
  m_tileSize = CSize(0, 0);
}

// May be called repeatedly, and the object can be loaded again afterwards.
void CTableArt::Release() {
  ReleasePictures();
  Drop(&m_digits);
  for (CxImage& picture : m_tipFrames) picture.Destroy();
  for (CxImage& picture : m_tipDigits) picture.Destroy();
  m_buttonFont.DeleteObject();
  m_uprightFont.DeleteObject();
  m_downFont.DeleteObject();
  m_upFont.DeleteObject();
}
