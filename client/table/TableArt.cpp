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
  memcpy(&headerSize, bytes, sizeof headerSize);
  if (headerSize == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core;
    memcpy(&core, bytes, sizeof core);
    return CSize(core.bcWidth, core.bcHeight);
  }
  if (size < sizeof(BITMAPINFOHEADER)) return CSize(0, 0);
  BITMAPINFOHEADER info;
  memcpy(&info, bytes, sizeof info);
  LONG height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  return CSize(info.biWidth > 0 ? info.biWidth : 0, height);
}

void MakeFont(CFont& font, const LOGFONT& lf) {
  if (font.CreateFontIndirect(&lf)) CUiHandleTrace::NoteGdi(font);
}

}  // namespace

CTableArt::CTableArt() : m_tile(NULL) { memset(m_pictures, 0, sizeof m_pictures); }

CTableArt::~CTableArt() { Release(); }

int CTableArt::LoadCardPictures(const CString& lobbyFolder) {
  ReleasePictures();
  if (!IsAbsoluteFolder(lobbyFolder)) return 0;
  CString path = lobbyFolder;
  if (path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/') path += "\\";
  path += kCardLibrary;
  // As a data file: none of the library's code runs in this process.
  HMODULE library = ::LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (!library) return 0;
  int ids[kCardPictureCount];
  int count = ListCardPictureIds(ids, kCardPictureCount);
  int found = 0;
  for (int i = 0; i < count; ++i) {
    HBITMAP bitmap = ::LoadBitmapA(library, MAKEINTRESOURCEA(ids[i]));
    if (!bitmap) continue;
    CUiHandleTrace::NoteGdi(bitmap);
    m_pictures[ids[i] - kFirstId] = bitmap;
    ++found;
  }
  CSize stored = StoredBitmapSize(library, kBmpTableTile);
  ::FreeLibrary(library);
  CSize tile = BitmapSize(Picture(kBmpTableTile));
  if (stored.cx > 0 && stored.cy > 0 && tile.cx > 0 && tile.cy > 0) BuildTile(Picture(kBmpTableTile), tile);
  PremaskPictures();
  return found;
}

void CTableArt::BuildTile(HBITMAP tile, CSize size) {
  const int across = (kMinTileSide + size.cx - 1) / size.cx;
  const int down = (kMinTileSide + size.cy - 1) / size.cy;
  const CSize whole(size.cx * across, size.cy * down);
  HDC screen = ::GetDC(NULL);
  HDC from = ::CreateCompatibleDC(screen);
  HDC to = ::CreateCompatibleDC(screen);
  HBITMAP built = ::CreateCompatibleBitmap(screen, whole.cx, whole.cy);
  ::ReleaseDC(NULL, screen);
  if (from && to && built) {
    HGDIOBJ oldFrom = ::SelectObject(from, tile);
    HGDIOBJ oldTo = ::SelectObject(to, built);
    // A monochrome tile comes out black and white, whatever colours a target has.
    ::SetTextColor(to, RGB(0, 0, 0));
    ::SetBkColor(to, RGB(255, 255, 255));
    ::BitBlt(to, 0, 0, size.cx, size.cy, from, 0, 0, SRCCOPY);
    // Doubling what is there: a few copies whatever the tile's size.
    for (int w = size.cx; w < whole.cx; w *= 2)
      ::BitBlt(to, w, 0, w * 2 <= whole.cx ? w : whole.cx - w, size.cy, to, 0, 0, SRCCOPY);
    for (int h = size.cy; h < whole.cy; h *= 2)
      ::BitBlt(to, 0, h, whole.cx, h * 2 <= whole.cy ? h : whole.cy - h, to, 0, 0, SRCCOPY);
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
    m_tile = built;
    m_tileSize = whole;
    CUiHandleTrace::NoteGdi(built);
  } else if (built) {
    ::DeleteObject(built);
  }
  if (from) ::DeleteDC(from);
  if (to) ::DeleteDC(to);
}

void CTableArt::PremaskPictures() {
  HDC screen = ::GetDC(NULL);
  HDC cardDc = ::CreateCompatibleDC(screen);
  HDC maskDc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(NULL, screen);
  if (cardDc && maskDc) {
    for (int id = kFirstId; id <= kLastId; ++id) {
      HBITMAP card = Picture(id);
      HBITMAP mask = Picture(MaskOfPicture(id));
      if (!card || !mask) continue;
      CSize size = BitmapSize(mask);
      HGDIOBJ oldCard = ::SelectObject(cardDc, card);
      HGDIOBJ oldMask = ::SelectObject(maskDc, mask);
      // Mask bit 1 (transparent) becomes black, bit 0 keeps the card.
      ::SetBkColor(cardDc, RGB(0, 0, 0));
      ::SetTextColor(cardDc, RGB(255, 255, 255));
      ::BitBlt(cardDc, 0, 0, size.cx, size.cy, maskDc, 0, 0, SRCAND);
      ::SelectObject(cardDc, oldCard);
      ::SelectObject(maskDc, oldMask);
    }
  }
  if (cardDc) ::DeleteDC(cardDc);
  if (maskDc) ::DeleteDC(maskDc);
}

BOOL CTableArt::LoadClockDigits() {
  m_clockDigits.DeleteObject();
  if (!m_clockDigits.LoadBitmap(IDB_TABLE_CLOCK_DIGITS)) return FALSE;
  CUiHandleTrace::NoteGdi(m_clockDigits);
  return TRUE;
}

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
  lf.lfHeight = -16;
  lf.lfWidth = 0;
  lf.lfWeight = FW_NORMAL;
  MakeFont(m_uprightFont, lf);
  lf.lfClipPrecision |= CLIP_LH_ANGLES;
  lf.lfEscapement = lf.lfOrientation = 2700;  // running down the left plate
  MakeFont(m_downFont, lf);
  lf.lfEscapement = lf.lfOrientation = 900;  // running up the right plate
  MakeFont(m_upFont, lf);
}

CFont* CTableArt::PlateFont(int seat) const {
  const CFont* font = seat == 0 ? &m_downFont : seat == 2 ? &m_upFont : &m_uprightFont;
  return const_cast<CFont*>(font);
}

HBITMAP CTableArt::Picture(int id) const {
  if (id < kFirstId || id > kLastId) return NULL;
  return m_pictures[id - kFirstId];
}

void CTableArt::ReleasePictures() {
  for (HBITMAP& bitmap : m_pictures) {
    if (bitmap) ::DeleteObject(bitmap);
    bitmap = NULL;
  }
  if (m_tile) ::DeleteObject(m_tile);
  m_tile = NULL;
  m_tileSize = CSize(0, 0);
}

void CTableArt::Release() {
  ReleasePictures();
  m_clockDigits.DeleteObject();
  for (CxImage& picture : m_tipFrames) picture.Destroy();
  for (CxImage& picture : m_tipDigits) picture.Destroy();
  m_buttonFont.DeleteObject();
  m_uprightFont.DeleteObject();
  m_downFont.DeleteObject();
  m_upFont.DeleteObject();
}
