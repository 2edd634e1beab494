/*
 * Draws a push button or check box from its own state and reacts to the pointer, the keyboard
 * focus and clicks. PreSubclassWindow records the button's type and then makes it owner-drawn, so
 * DrawItem paints it from members that the message handlers and setters change. The rules for
 * layout, colour slots and image choice come from the functions in ui/ImageButtonLayout.h. Icons
 * and bitmaps exclude each other, since setting either kind first releases both. In transparent
 * mode a cached copy of the parent's area replaces the background fill until DiscardBackground
 * drops it.
 */
#include "ui/ImageButton.h"

#include <mmsystem.h>
#include <shellapi.h>

#include "net/ResourceSound.h"
#include "ui/HandleTrace.h"

IMPLEMENT_DYNAMIC(CImageButton, CButton)

BEGIN_MESSAGE_MAP(CImageButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_KILLFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_CANCELMODE()
  ON_WM_ENABLE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_GETDLGCODE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
  ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
  ON_MESSAGE(BM_SETCHECK, OnSetCheck)
  ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

const HICON CImageButton::kGreyIcon = (HICON)(INT_PTR)-2;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// Two lines from a through b to c in one colour, each short of its end point.
void DrawCorner(CDC* pDC, int colourIndex, POINT a, POINT b, POINT c) {
  CPen pen(PS_SOLID, 1, ::GetSysColor(colourIndex));
  CUiHandleTrace::NoteGdi(pen);
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(a);
  pDC->LineTo(b);
  pDC->LineTo(c);
  // The pen must leave the DC before its destructor deletes it.
  pDC->SelectObject(old);
}

}  // namespace

CImageButton::CImageButton()
    : m_bPressed(FALSE),
      m_bFocused(FALSE),
      m_bDisabled(FALSE),
      m_bHovered(FALSE),
      m_bFlat(TRUE),
      m_bTransparent(FALSE),
      m_bDefault(FALSE),
      m_bCheckBox(FALSE),
      m_bChecked(FALSE),
      m_pressedOffset(1, 1),
      m_hOldBg(NULL) {
  // Zeroed entries stand for no image and no sound, which ReleaseImages, DrawItem and
  // PlayButtonSound test for.
  memset(m_icons, 0, sizeof(m_icons));
  memset(m_bitmaps, 0, sizeof(m_bitmaps));
  memset(m_sounds, 0, sizeof(m_sounds));
  m_clickUrl[0] = '\0';
  ResetColors(FALSE);
}

CImageButton::~CImageButton() {
  DiscardBackground();
  ReleaseImages();
}

void CImageButton::PreSubclassWindow() {
  // The type bits must be read before the style is rewritten: BS_AUTOCHECKBOX (3) becomes 0xB, and
  // from then on only m_bCheckBox and m_bDefault tell what the button was.
  DWORD style = GetStyle();
  m_bCheckBox = ImageButtonIsCheckBoxStyle(style);
  m_bDefault = (style & kImageButtonTypeMask) == BS_DEFPUSHBUTTON;
  ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)ImageButtonOwnerDrawStyle(style));
  ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CImageButton::PreTranslateMessage(MSG* pMsg) {
  // A double click is two clicks: the second press goes on as a plain press.
  if (pMsg->message == WM_LBUTTONDBLCLK) pMsg->message = WM_LBUTTONDOWN;
  // The message was changed in place, so the dispatch that follows sees a plain press too. An
  // owner-drawn button would otherwise report BN_DOUBLECLICKED, which the message map does not
  // handle.
  return CButton::PreTranslateMessage(pMsg);
}

void CImageButton::Repaint(BOOL repaint) {
  // The handle test lets the setters run before the window exists; the first paint reads the
  // members anyway.
  if (repaint && m_hWnd != NULL) Invalidate();
}

// ---- images ----

void CImageButton::ReleaseImages() {
  // A handle shared by both looks is destroyed once, while each mask is built for its own entry
  // and needs no such test. The arrays are cleared at the end, so a second call finds nothing to
  // free.
  if (m_icons[0].icon != NULL) ::DestroyIcon(m_icons[0].icon);
  if (m_icons[1].icon != NULL && m_icons[1].icon != m_icons[0].icon) ::DestroyIcon(m_icons[1].icon);
  if (m_bitmaps[0].bitmap != NULL) ::DeleteObject(m_bitmaps[0].bitmap);
  if (m_bitmaps[1].bitmap != NULL && m_bitmaps[1].bitmap != m_bitmaps[0].bitmap) ::DeleteObject(m_bitmaps[1].bitmap);
  for (int i = 0; i < 2; ++i) {
    if (m_bitmaps[i].mask != NULL) ::DeleteObject(m_bitmaps[i].mask);
  }
  memset(m_icons, 0, sizeof(m_icons));
  memset(m_bitmaps, 0, sizeof(m_bitmaps));
}

int CImageButton::SetIcons(UINT activeId, UINT restingId) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA(activeId), (LPCSTR)RT_GROUP_ICON);
  // Size 0 without LR_DEFAULTSIZE loads the icon at its resource size, and without LR_SHARED the
  // handle is the button's to destroy.
  HICON active = (HICON)::LoadImageA(module, MAKEINTRESOURCEA(activeId), IMAGE_ICON, 0, 0, 0);
  HICON resting = NULL;
  if (restingId == kGreyIconId)
    resting = kGreyIcon;
  else if (restingId != 0)
    resting = (HICON)::LoadImageA(module, MAKEINTRESOURCEA(restingId), IMAGE_ICON, 0, 0, 0);
  CUiHandleTrace::NoteIcon(active);
  // kGreyIcon is a marker value and not a handle, so it is kept away from calls that take real
  // icons.
  if (resting != kGreyIcon) CUiHandleTrace::NoteIcon(resting);
  return SetIcons(active, resting);
}

// The size of an icon: twice its hot spot. The answer's bitmaps are deleted.
static BOOL IconSize(HICON icon, int* width, int* height) {
  ICONINFO info;
  if (!::GetIconInfo(icon, &info)) return FALSE;
  *width = (int)info.xHotspot * 2;
  *height = (int)info.yHotspot * 2;
  if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
  if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
  return TRUE;
}

// Takes over both handles on every path, failures included. The old images go first, so the caller
// must not pass a handle that the button already holds.
int CImageButton::SetIcons(HICON activeIcon, HICON restingIcon) {
  ReleaseImages();
  if (activeIcon == NULL) {
    // The button owns what it is given, so a resting icon alone is not kept.
    if (restingIcon != NULL && restingIcon != kGreyIcon) ::DestroyIcon(restingIcon);
    return IMAGEBUTTON_OK;
  }
  m_icons[0].icon = activeIcon;
  // The marker is not stored: if IconSize fails next, ReleaseImages would hand it to DestroyIcon.
  if (restingIcon != kGreyIcon) m_icons[1].icon = restingIcon;
  if (!IconSize(activeIcon, &m_icons[0].width, &m_icons[0].height)) {
    ReleaseImages();
    return IMAGEBUTTON_BAD_IMAGE;
  }
  if (restingIcon == kGreyIcon) {
    // If no grey copy can be made, the entry stays NULL, the active icon serves both states and
    // the status is still IMAGEBUTTON_OK.
    m_icons[1].icon = MakeGreyIcon(activeIcon);
    CUiHandleTrace::NoteIcon(m_icons[1].icon);
  }
  if (m_icons[1].icon != NULL && !IconSize(m_icons[1].icon, &m_icons[1].width, &m_icons[1].height)) {
    ReleaseImages();
    return IMAGEBUTTON_BAD_IMAGE;
  }
  Repaint(TRUE);
  return IMAGEBUTTON_OK;
}

// Turns the colour bitmap grey pixel by pixel and joins it with the original mask, so the shape
// stays the same. Returns NULL for an icon without a colour bitmap or when the new bitmap or a DC
// cannot be made; the caller owns the result.
HICON CImageButton::MakeGreyIcon(HICON icon) {
  ICONINFO info;
  if (!::GetIconInfo(icon, &info)) return NULL;
  HICON grey = NULL;
  BITMAP colour;
  int width = (int)info.xHotspot * 2;
  int height = (int)info.yHotspot * 2;
  if (info.hbmColor != NULL && ::GetObjectA(info.hbmColor, sizeof(colour), &colour) != 0 && width > 0 &&
      height > 0) {
    HBITMAP greyBitmap = ::CreateBitmap(width, height, colour.bmPlanes, colour.bmBitsPixel, NULL);
    HDC screen = ::GetDC(NULL);
    HDC source = ::CreateCompatibleDC(screen);
    HDC target = ::CreateCompatibleDC(screen);
    ::ReleaseDC(NULL, screen);
    if (greyBitmap != NULL && source != NULL && target != NULL) {
      HGDIOBJ oldSource = ::SelectObject(source, info.hbmColor);
      HGDIOBJ oldTarget = ::SelectObject(target, greyBitmap);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
          ::SetPixelV(target, x, y, ImageButtonGreyPixel(::GetPixel(source, x, y)));
      }
      ::SelectObject(source, oldSource);
      ::SelectObject(target, oldTarget);
      // Both bitmaps are out of their DCs by now. CreateIconIndirect copies them, so the originals
      // are still deleted below.
      ICONINFO made = {TRUE, info.xHotspot, info.yHotspot, info.hbmMask, greyBitmap};
      grey = ::CreateIconIndirect(&made);
    }
    if (source != NULL) ::DeleteDC(source);
    if (target != NULL) ::DeleteDC(target);
    if (greyBitmap != NULL) ::DeleteObject(greyBitmap);
  }
  if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
  if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
  return grey;
}

int CImageButton::SetBitmapImages(UINT activeId, COLORREF activeTransparent, UINT restingId,
                                  COLORREF restingTransparent, BOOL repaint) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA(activeId), (LPCSTR)RT_BITMAP);
  HBITMAP active = ::LoadBitmapA(module, MAKEINTRESOURCEA(activeId));
  HBITMAP resting = restingId != 0 ? ::LoadBitmapA(module, MAKEINTRESOURCEA(restingId)) : NULL;
  CUiHandleTrace::NoteGdi(active);
  CUiHandleTrace::NoteGdi(resting);
  return SetBitmapImages(active, activeTransparent, resting, restingTransparent, repaint);
}

int CImageButton::SetBitmapImages(HBITMAP active, COLORREF activeTransparent, HBITMAP resting,
                                  COLORREF restingTransparent, BOOL repaint) {
  ReleaseImages();
  if (active == NULL) {
    if (resting != NULL) ::DeleteObject(resting);
    return IMAGEBUTTON_OK;
  }
  m_bitmaps[0].bitmap = active;
  m_bitmaps[0].transparent = activeTransparent;
  // Both handles are stored before the loop, so that a failure on the first bitmap frees the
  // second as well.
  m_bitmaps[1].bitmap = resting;
  m_bitmaps[1].transparent = restingTransparent;
  for (int i = 0; i < 2; ++i) {
    BitmapImage& image = m_bitmaps[i];
    if (image.bitmap == NULL) continue;
    BITMAP info;
    if (::GetObjectA(image.bitmap, sizeof(info), &info) == 0) {
      ReleaseImages();
      return IMAGEBUTTON_BAD_IMAGE;
    }
    image.width = info.bmWidth;
    image.height = info.bmHeight;
    // BuildMask also blackens the bitmap's transparent pixels, which the OR step in PaintBitmap
    // depends on.
    image.mask = BuildMask(image.bitmap, image.width, image.height, image.transparent);
    if (image.mask == NULL) {
      ReleaseImages();
      return IMAGEBUTTON_MASK_FAILED;
    }
  }
  Repaint(repaint);
  return IMAGEBUTTON_OK;
}

// Makes a monochrome mask, 1 where the bitmap has the transparent colour and 0 elsewhere, and
// changes the bitmap to match. A transparent pixel ends as mask 1 and colour black, an opaque red
// one as mask 0 and still red. On NULL the bitmap is untouched.
HBITMAP CImageButton::BuildMask(HBITMAP bitmap, int width, int height, COLORREF transparent) {
  HBITMAP mask = ::CreateBitmap(width, height, 1, 1, NULL);
  if (mask == NULL) return NULL;
  CUiHandleTrace::NoteGdi(mask);
  HDC source = ::CreateCompatibleDC(NULL);
  HDC target = ::CreateCompatibleDC(NULL);
  if (source == NULL || target == NULL) {
    if (source != NULL) ::DeleteDC(source);
    if (target != NULL) ::DeleteDC(target);
    ::DeleteObject(mask);
    return NULL;
  }
  // GDI lets a bitmap be selected into one DC at a time, so the caller's bitmap must be free of
  // others here.
  HGDIOBJ oldSource = ::SelectObject(source, bitmap);
  HGDIOBJ oldTarget = ::SelectObject(target, mask);
  // Into the mask: the source's background colour becomes white, all else black.
  ::SetBkColor(source, transparent);
  ::BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
  // Back into the bitmap with AND: white mask bits turn black, black ones keep.
  ::SetTextColor(source, kWhite);
  ::SetBkColor(source, RGB(0, 0, 0));
  ::BitBlt(source, 0, 0, width, height, target, 0, 0, SRCAND);
  ::SelectObject(source, oldSource);
  ::SelectObject(target, oldTarget);
  ::DeleteDC(source);
  ::DeleteDC(target);
  return mask;
}

// ---- settings ----

int CImageButton::SetFlatLook(BOOL flat, BOOL repaint) {
  m_bFlat = flat;
  Repaint(repaint);
  return IMAGEBUTTON_OK;
}

int CImageButton::SetStateColor(BYTE index, COLORREF colour, BOOL repaint) {
  // The index is an unsigned byte, so the upper bound is the only one to test.
  if (index >= IMAGEBUTTON_COLORS) return IMAGEBUTTON_BAD_INDEX;
  m_colors[index] = colour;
  Repaint(repaint);
  return IMAGEBUTTON_OK;
}

int CImageButton::AdjustColor(BYTE index, short offset, BOOL repaint) {
  if (index >= IMAGEBUTTON_COLORS) return IMAGEBUTTON_BAD_INDEX;
  // The helper writes its output only on success, so a refused offset leaves the colour as it was.
  int status = ImageButtonAdjustColor(m_colors[index], offset, &m_colors[index]);
  if (status != IMAGEBUTTON_OK) return status;
  Repaint(repaint);
  return IMAGEBUTTON_OK;
}

int CImageButton::ResetColors(BOOL repaint) {
  // Slots come in pairs, a background at the even index and its text colour right after it. Every
  // slot is rewritten, so colours set with SetStateColor or AdjustColor are lost.
  for (int i = 0; i < IMAGEBUTTON_COLORS; i += 2) {
    m_colors[i] = ::GetSysColor(COLOR_BTNFACE);
    m_colors[i + 1] = ::GetSysColor(COLOR_BTNTEXT);
  }
  Repaint(repaint);
  return IMAGEBUTTON_OK;
}

COLORREF CImageButton::GetStateColor(int index) const {
  // An index outside the table answers 0, which cannot be told from black.
  return index >= 0 && index < IMAGEBUTTON_COLORS ? m_colors[index] : 0;
}

int CImageButton::SetPressedOffset(int style, BOOL repaint) {
  UiPoint offset = {m_pressedOffset.x, m_pressedOffset.y};
  int status = ImageButtonPressedOffset(style, &offset);
  if (status != IMAGEBUTTON_OK) return status;
  m_pressedOffset = CPoint(offset.x, offset.y);
  Repaint(repaint);
  return IMAGEBUTTON_OK;
}

int CImageButton::SetChecked(BOOL checked, BOOL repaint) {
  // On a plain push button the call changes nothing and still reports success.
  if (m_bCheckBox) {
    m_bChecked = checked;
    Repaint(repaint);
  }
  return IMAGEBUTTON_OK;
}

int CImageButton::SetTransparent(BOOL repaint) {
  // Transparent mode is one-way: no method of the class clears the flag.
  m_bTransparent = TRUE;
  DiscardBackground();
  Repaint(repaint);
  return IMAGEBUTTON_OK;
}

int CImageButton::SetClickUrl(LPCTSTR target) {
  return UiCopyText(m_clickUrl, sizeof(m_clickUrl), target) ? IMAGEBUTTON_OK : IMAGEBUTTON_TOO_LONG;
}

int CImageButton::SetButtonSound(LPCTSTR sound, HMODULE module, int which, BOOL async) {
  ButtonSound& slot = m_sounds[which ? 1 : 0];
  // The slot is cleared first and its sound pointer is set only after the checks, so a refused
  // name leaves a silent slot.
  memset(&slot, 0, sizeof(slot));
  if (sound == NULL) return IMAGEBUTTON_OK;
  // SND_NODEFAULT keeps a missing sound silent instead of playing the system's default one.
  DWORD flags = SND_NODEFAULT | SND_NOWAIT | (async ? SND_ASYNC : 0);
  if (module != NULL) {
    flags |= SND_RESOURCE;
    // A resource id is a small number in a pointer type, so it is stored as it is; copying it as
    // text would read from an invalid address.
    if (IS_INTRESOURCE(sound)) {
      slot.sound = sound;
      slot.module = module;
      slot.flags = flags;
      return IMAGEBUTTON_OK;
    }
  } else {
    flags |= SND_FILENAME;
  }
  // A name is copied, so the caller's text may go away.
  if (!UiCopyText(slot.name, sizeof(slot.name), sound)) return IMAGEBUTTON_TOO_LONG;
  // This points into the slot itself, so a ButtonSound copied elsewhere would still refer to the
  // old slot's name.
  slot.sound = slot.name;
  slot.module = module;
  slot.flags = flags;
  return IMAGEBUTTON_OK;
}

void CImageButton::PlayButtonSound(const ButtonSound& sound, DWORD extraFlags) {
  if (sound.sound == NULL) return;
  DWORD flags = sound.flags | extraFlags;
  if ((flags & SND_RESOURCE) == 0) {
    ::PlaySoundA(sound.sound, NULL, flags);
    return;
  }
  // The resource mode of PlaySound looks only for the type "WAVE", and the
  // program carries its sounds as "SOUND": find either and play it from memory
  // (resource memory lives as long as its module).
  const void* image = FindModuleSound(sound.module, sound.sound, NULL);
  // The first argument is now a pointer to sound data, so SND_RESOURCE has to give way to
  // SND_MEMORY.
  if (image != NULL) ::PlaySoundA((LPCSTR)image, NULL, (flags & ~SND_RESOURCE) | SND_MEMORY);
}

// ---- the parent's background ----

CRect CImageButton::AreaInParent() const {
  // Takes the corner from the window, in the parent's client coordinates, and the size from the
  // client area, which is what PaintParentCopy fills. A button at screen (110, 220) in a parent
  // whose client area starts at (100, 200) gives the corner (10, 20).
  CRect window;
  GetWindowRect(&window);
  CWnd* parent = GetParent();
  if (parent != NULL) parent->ScreenToClient(&window);
  CRect client;
  GetClientRect(&client);
  return CRect(window.TopLeft(), client.Size());
}

BOOL CImageButton::CopyParentArea(CDC* pSource, const CRect& area) {
  // m_bgDC must be empty here, so an older copy has to be discarded before this call.
  if (!m_bgDC.CreateCompatibleDC(pSource)) return FALSE;
  CUiHandleTrace::NoteDC(m_bgDC);
  if (!m_bgBitmap.CreateCompatibleBitmap(pSource, area.Width(), area.Height())) {
    // A non-null m_bgDC is the sign of a usable copy, so a DC without its bitmap must not stay
    // behind.
    m_bgDC.DeleteDC();
    return FALSE;
  }
  CUiHandleTrace::NoteGdi(m_bgBitmap);
  m_hOldBg = ::SelectObject(m_bgDC.m_hDC, m_bgBitmap.m_hObject);
  m_bgDC.BitBlt(0, 0, area.Width(), area.Height(), pSource, area.left, area.top, SRCCOPY);
  return TRUE;
}

void CImageButton::DiscardBackground() {
  // The DC's first bitmap goes back in before the DC is deleted, because a bitmap still selected
  // into a DC cannot be deleted.
  if (m_bgDC.m_hDC != NULL) {
    ::SelectObject(m_bgDC.m_hDC, m_hOldBg);
    m_bgDC.DeleteDC();
  }
  m_bgBitmap.DeleteObject();
  m_hOldBg = NULL;
}

int CImageButton::CaptureBackground(CDC* pDC) {
  if (!m_bTransparent || pDC == NULL || pDC->m_hDC == NULL) return IMAGEBUTTON_BAD_OFFSET;
  DiscardBackground();
  // A failed copy is not reported; m_bgDC stays empty and PaintParentCopy tries again through the
  // parent's client DC.
  CopyParentArea(pDC, AreaInParent());
  return IMAGEBUTTON_OK;
}

void CImageButton::PaintParentCopy(CDC* pDC) {
  // The copy is taken only when none is cached, so later paints leave the parent alone until
  // DiscardBackground runs.
  if (m_bgDC.m_hDC == NULL) {
    CWnd* parent = GetParent();
    if (parent == NULL) return;
    // Given back when it goes out of scope.
    CClientDC parentDC(parent);
    CopyParentArea(&parentDC, AreaInParent());
  }
  if (m_bgDC.m_hDC == NULL) return;
  CRect client;
  GetClientRect(&client);
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &m_bgDC, 0, 0, SRCCOPY);
}

// ---- painting ----

int CImageButton::ChosenImage() const {
  // Icons come before bitmaps here, in the same order as in DrawItem.
  BOOL hasResting = m_icons[0].icon != NULL ? m_icons[1].icon != NULL : m_bitmaps[1].bitmap != NULL;
  return ImageButtonChooseImage(m_bPressed, m_bHovered, m_bCheckBox, hasResting);
}

// Refreshes the state members from the item, then paints in layers: frame, background, edge,
// image, caption and focus rectangle. Later layers cover earlier ones, so their order matters.
void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC dc;
  // The DC belongs to the caller. It is only attached here, and Detach at the end keeps the CDC
  // destructor from deleting it.
  dc.Attach(lpDrawItemStruct->hDC);
  CDC* pDC = &dc;
  UINT state = lpDrawItemStruct->itemState;
  // A checked box counts as pressed even when no mouse button is down, so it keeps the active
  // image and the pressed edge.
  m_bPressed = (state & ODS_SELECTED) != 0 || (m_bCheckBox && m_bChecked);
  m_bFocused = (state & ODS_FOCUS) != 0;
  m_bDisabled = (state & ODS_DISABLED) != 0;
  int oldMode = pDC->SetBkMode(TRANSPARENT);

  CRect item(lpDrawItemStruct->rcItem);
  if (!m_bFlat && (m_bFocused || m_bDefault)) {
    CBrush black(RGB(0, 0, 0));
    CUiHandleTrace::NoteGdi(black);
    pDC->FrameRect(&item, &black);
    item.DeflateRect(1, 1);
  }

  if (m_bTransparent)
    PaintParentCopy(pDC);
  else
    PaintBackground(pDC, item);

  if (m_bPressed) {
    if (m_bFlat) {
      PaintBorder(pDC, item);
    } else {
      CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
      CUiHandleTrace::NoteGdi(shadow);
      pDC->FrameRect(&item, &shadow);
    }
  } else if (!m_bFlat) {
    const int l = item.left, t = item.top, r = item.right, b = item.bottom;
    // Right and bottom lie just outside the item, hence r - 1 and b - 1. For a 20 by 10 item at
    // (0, 0) the highlight runs from (0, 9) to (0, 0) and on to x = 19. The dark shadow then runs
    // from (0, 9) to (19, 9) and up to y = 0, overwriting the corners (0, 9) and (19, 0). The dark
    // lines must therefore follow the light ones.
    DrawCorner(pDC, COLOR_BTNHIGHLIGHT, CPoint(l, b - 1), CPoint(l, t), CPoint(r, t));
    DrawCorner(pDC, COLOR_3DLIGHT, CPoint(l + 1, b - 1), CPoint(l + 1, t + 1), CPoint(r, t + 1));
    DrawCorner(pDC, COLOR_3DDKSHADOW, CPoint(l, b - 1), CPoint(r - 1, b - 1), CPoint(r - 1, t - 1));
    DrawCorner(pDC, COLOR_BTNSHADOW, CPoint(l + 1, b - 2), CPoint(r - 2, b - 2), CPoint(r - 2, t));
  } else if (m_bHovered) {
    PaintBorder(pDC, item);
  }

  CString caption;
  GetWindowText(caption);
  // Starts as the whole item. With a caption present, the image step moves its left edge past the
  // image, so the caption can only be painted afterwards.
  CRect captionRect = item;
  if (m_icons[0].icon != NULL) {
    PaintIcon(pDC, !caption.IsEmpty(), item, &captionRect, m_bPressed, m_bDisabled);
  } else if (m_bitmaps[0].bitmap != NULL) {
    pDC->SetBkColor(kWhite);
    PaintBitmap(pDC, !caption.IsEmpty(), item, &captionRect, m_bPressed, m_bDisabled);
  }
  if (!caption.IsEmpty()) PaintCaption(pDC, caption, item, captionRect, m_bPressed, m_bDisabled);

  if (!m_bFlat && m_bFocused) {
    CRect focus = item;
    focus.DeflateRect(kImageButtonFocusInset, kImageButtonFocusInset);
    pDC->DrawFocusRect(&focus);
  }
  pDC->SetBkMode(oldMode);
  dc.Detach();
}

CRect CImageButton::PlaceImage(BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed, int width,
                               int height) const {
  UiPoint offset = {m_pressedOffset.x, m_pressedOffset.y};
  // Only a push button shifts when pressed. For a check box, pressed may just mean checked, and
  // its image would stay displaced.
  return CRect(ImageButtonLayoutImage(hasCaption, item, caption, pressed && !m_bCheckBox, offset, width, height));
}

void CImageButton::PaintBackground(CDC* pDC, const CRect& rect) {
  pDC->FillSolidRect(&rect, m_colors[ImageButtonColorSlot(m_bHovered || m_bPressed, m_bFocused, FALSE)]);
}

// Draws nothing itself; DrawItem calls it in the flat look when the button is pressed or hovered.
void CImageButton::PaintBorder(CDC*, const CRect&) {}

void CImageButton::PaintIcon(CDC* pDC, BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed,
                             BOOL disabled) {
  const IconImage& image = m_icons[ChosenImage()];
  if (image.icon == NULL) return;
  CRect place = PlaceImage(hasCaption, item, caption, pressed, image.width, image.height);
  pDC->DrawState(place.TopLeft(), place.Size(), image.icon, DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL),
                 (HBRUSH)NULL);
}

void CImageButton::PaintBitmap(CDC* pDC, BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed,
                               BOOL disabled) {
  const BitmapImage& image = m_bitmaps[ChosenImage()];
  if (image.bitmap == NULL) return;
  CRect place = PlaceImage(hasCaption, item, caption, pressed, image.width, image.height);
  const int x = place.left, y = place.top, w = image.width, h = image.height;
  CDC source;
  if (!source.CreateCompatibleDC(pDC)) return;
  CUiHandleTrace::NoteDC(source);
  if (disabled) {
    // The image on white, then drawn embossed by the system.
    CBitmap work;
    CDC workDC;
    if (work.CreateCompatibleBitmap(pDC, w, h) && workDC.CreateCompatibleDC(pDC)) {
      CUiHandleTrace::NoteGdi(work);
      CUiHandleTrace::NoteDC(workDC);
      HGDIOBJ oldWork = ::SelectObject(workDC.m_hDC, work.m_hObject);
      workDC.FillSolidRect(0, 0, w, h, kWhite);
      // A monochrome mask copied to a colour DC takes the target's text colour for 0 bits and its
      // background colour for 1 bits, so black and white must be set before the AND.
      workDC.SetTextColor(RGB(0, 0, 0));
      workDC.SetBkColor(kWhite);
      HGDIOBJ oldSource = ::SelectObject(source.m_hDC, image.mask);
      workDC.BitBlt(0, 0, w, h, &source, 0, 0, SRCAND);
      ::SelectObject(source.m_hDC, image.bitmap);
      workDC.BitBlt(0, 0, w, h, &source, 0, 0, SRCPAINT);
      ::SelectObject(source.m_hDC, oldSource);
      ::SelectObject(workDC.m_hDC, oldWork);
      // The work bitmap has left workDC by now, so DrawState is free to select it.
      pDC->DrawState(CPoint(x, y), CSize(w, h), (HBITMAP)work.m_hObject, DST_BITMAP | DSS_DISABLED, (HBRUSH)NULL);
    }
    return;
  }
  // Through the mask: its set bits keep what lies beneath (white background colour
  // in the AND), its clear bits turn black; then the blackened bitmap ORs in.
  COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
  COLORREF oldBk = pDC->SetBkColor(kWhite);
  HGDIOBJ oldSource = ::SelectObject(source.m_hDC, image.mask);
  // Over a grey background, an opaque red pixel gives grey AND 0 = 0, then 0 OR red = red. A
  // transparent pixel gives grey AND white = grey, then grey OR 0 = grey.
  pDC->BitBlt(x, y, w, h, &source, 0, 0, SRCAND);
  ::SelectObject(source.m_hDC, image.bitmap);
  pDC->BitBlt(x, y, w, h, &source, 0, 0, SRCPAINT);
  ::SelectObject(source.m_hDC, oldSource);
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBk);
}

void CImageButton::PaintCaption(CDC* pDC, const CString& text, const CRect&, const CRect& caption, BOOL pressed,
                                BOOL disabled) {
  CRect area = caption;
  if (pressed && !m_bCheckBox) area.OffsetRect(m_pressedOffset);
  CRect measured = area;
  // DT_CALCRECT draws nothing and resizes the rectangle to the wrapped text, which
  // ImageButtonCenterText then places in the middle of the area.
  pDC->DrawText(text, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  CRect place(ImageButtonCenterText(area, measured));
  if (disabled) {
    // The light copy, one pixel down and to the right, comes first so that the shadow-coloured
    // text lies on top and looks engraved.
    CRect raised = place;
    raised.OffsetRect(1, 1);
    pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
    pDC->DrawText(text, &raised, DT_WORDBREAK | DT_CENTER);
    pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
    pDC->DrawText(text, &place, DT_WORDBREAK | DT_CENTER);
    return;
  }
  int slot = ImageButtonColorSlot(m_bHovered || pressed, m_bFocused, TRUE);
  pDC->SetTextColor(m_colors[slot]);
  // The slot chosen above is a text slot, so the one before it is its background.
  pDC->SetBkColor(m_colors[slot - 1]);
  pDC->DrawText(text, &place, DT_WORDBREAK | DT_CENTER);
}

// ---- hover ----

void CImageButton::EndHover() {
  // Several handlers call this for the same departure; the m_bHovered test keeps the repeated
  // calls from repainting.
  if (m_bFlat && m_bHovered) {
    m_bHovered = FALSE;
    Invalidate();
  }
}

void CImageButton::OnMouseMove(UINT nFlags, CPoint point) {
  Default();
  if (!m_bFlat) return;
  // The left button is down but no hover came first: a drag that began elsewhere must not light
  // the button or play its sound.
  if ((nFlags & MK_LBUTTON) != 0 && !m_bHovered) return;
  // During a press the button has the mouse capture and gets moves from outside its window too, so
  // the pointer's real place is checked.
  if (!IsWindowUnderPointer(point)) {
    EndHover();
    return;
  }
  if (m_bHovered) return;
  m_bHovered = TRUE;
  Invalidate();
  // SND_NOSTOP makes the hover sound give way to one already playing; the click sound is played
  // without it.
  PlayButtonSound(m_sounds[0], SND_NOSTOP);
  // A tracking request ends with the WM_MOUSELEAVE it causes, so it is made anew at the start of
  // each hover.
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&track);
}

BOOL CImageButton::IsWindowUnderPointer(CPoint point) const {
  CPoint screen = point;
  ClientToScreen(&screen);
  return ::WindowFromPoint(screen) == m_hWnd;
}

void CImageButton::OnMouseLeave() {
  Default();
  EndHover();
}

void CImageButton::OnKillFocus(CWnd*) {
  Default();
  EndHover();
}

void CImageButton::OnActivate(UINT nState, CWnd*, BOOL) {
  Default();
  if (nState == WA_INACTIVE) EndHover();
}

void CImageButton::OnCancelMode() {
  Default();
  EndHover();
}

void CImageButton::OnEnable(BOOL bEnable) {
  Default();
  if (bEnable) return;
  // A disabled button cannot keep the keyboard: the focus moves on, but only
  // when it is here (disabling a button must not take it from the chat input).
  CWnd* parent = GetParent();
  if (parent != NULL && ::GetFocus() == m_hWnd) {
    CWnd* next = parent->GetNextDlgTabItem(this);
    // The search can come back to this very button when no other control can take the focus; the
    // parent takes it then.
    if (next != NULL && next->m_hWnd != m_hWnd)
      next->SetFocus();
    else
      parent->SetFocus();
  }
  // A disabled window gets no mouse input, so no later move would clear the hover.
  EndHover();
}

// ---- messages of the button itself ----

void CImageButton::OnSysColorChange() {
  Default();
  // The cached copy still shows the parent in the old colours.
  DiscardBackground();
  ResetColors(FALSE);
}

UINT CImageButton::OnGetDlgCode() {
  UINT code = (UINT)Default();
  // The window style now says owner-drawn, so the default state has to come from m_bDefault. The
  // dialog manager reads this code when it moves the default button and then sends BM_SETSTYLE,
  // which OnSetStyle handles.
  return code | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// The hollow brush leaves the background to DrawItem. It is a stock object, so it needs no
// deleting.
HBRUSH CImageButton::CtlColor(CDC*, UINT) { return (HBRUSH)::GetStockObject(NULL_BRUSH); }

BOOL CImageButton::OnClicked() {
  SetFocus();
  PlayButtonSound(m_sounds[1], 0);
  if (m_bCheckBox) {
    // The state flips before the parent is told, so its handler already reads the new value. A
    // check box does not open the click target, even when one is set.
    m_bChecked = !m_bChecked;
    Invalidate();
  } else if (m_clickUrl[0] != '\0') {
    SHELLEXECUTEINFOA info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    // A target that cannot be opened brings up no error box, and the click still goes on to the
    // parent.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = m_hWnd;
    info.lpVerb = "open";
    info.lpFile = m_clickUrl;
    info.nShow = SW_SHOWMAXIMIZED;
    ::ShellExecuteExA(&info);
  }
  // The parent gets the click as well.
  return FALSE;
}

LRESULT CImageButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  DWORD type = (DWORD)wParam & kImageButtonTypeMask;
  if (type == BS_DEFPUSHBUTTON)
    m_bDefault = TRUE;
  else if (type == BS_PUSHBUTTON)
    m_bDefault = FALSE;
  // The type is forced back to owner-drawn: a request for BS_DEFPUSHBUTTON (1) sets m_bDefault and
  // goes on as 0xB. Passed through unchanged, it would end the calls to DrawItem.
  return DefWindowProc(BM_SETSTYLE, ImageButtonOwnerDrawStyle((DWORD)wParam), lParam);
}

LRESULT CImageButton::OnSetCheck(WPARAM wParam, LPARAM) {
  if (m_bCheckBox) {
    // Three states become two: an indeterminate box (2) is kept as checked, and BM_GETCHECK then
    // answers 1.
    m_bChecked = wParam == BST_CHECKED || wParam == BST_INDETERMINATE;
    Invalidate();
  }
  return 0;
}

// Answered from the member because an owner-drawn button keeps no check state of its own.
LRESULT CImageButton::OnGetCheck(WPARAM, LPARAM) { return m_bChecked; }
