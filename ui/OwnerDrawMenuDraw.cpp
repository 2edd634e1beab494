// COwnerDrawMenu: drawing. A classic look in the system's menu colours with 3-D
// frames around images and check boxes, and a flat look with a button-face image
// column, a light selection bar framed in the highlight colour and light check
// cells. Every brush, pen, font and bitmap made for one item goes with the call.
#include "ui/OwnerDrawMenu.h"

#include "ui/HandleTrace.h"
#include "ui/MemoryDC.h"

namespace {

// Paints one menu item per call in one of two looks. DrawItem first matches the item data to a
// record, then picks the look from the device and two system colours. Both looks derive the same
// facts and geometry from the item, then paint in layers: background, image or check cell, and
// text last. The caller's DC is only borrowed by a local CDC, so every path has to detach it
// before returning. GDI objects are selected out again before their wrappers are destroyed,
// because a selected object cannot be deleted properly.
const DWORD kRopBrushWhereMaskIsBlack = 0x00E20746;

// The layout helpers take UTF-16 strings. Both character types are 16 bits wide on Windows, so
// lengths and tab positions stay the same in either direction.
std::u16string ToU16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::wstring ToWide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// Draws a one-pixel outline, the top and left edges in one colour and the bottom and right in the
// other. Shadow before highlight looks sunken, the reverse raised, and the same colour twice gives
// a plain frame or wipes an old one.
void Frame(CDC* pDC, const UiRect& r, COLORREF topLeft, COLORREF bottomRight) {
  CRect rect(r);
  pDC->Draw3dRect(&rect, topLeft, bottomRight);
}

void Fill(CDC* pDC, const UiRect& r, COLORREF colour) {
  CRect rect(r);
  pDC->FillSolidRect(&rect, colour);
}

void Groove(CDC* pDC, int left, int top, int right, int bottom) {
  CRect rect(left, top, right, bottom);
  // BF_TOP draws only the upper edge, so the etched line lies at top and the value of bottom does
  // not show.
  pDC->DrawEdge(&rect, EDGE_ETCHED, BF_TOP);
}

void DrawRecordImage(CDC* pDC, const MenuItemRecord& record, int x, int y) {
  // A record without an image list draws nothing. Otherwise ILD_TRANSPARENT leaves the background
  // painted earlier visible around the shape.
  if (record.m_pImages == NULL || record.m_pImages->m_hImageList == NULL) return;
  record.m_pImages->Draw(pDC, record.m_nImageIndex, CPoint(x, y), ILD_TRANSPARENT);
}

// What both looks read of one item.
struct ItemFacts {
  // Members are initialised in the order of their declaration, so r has to stay ahead of the edges
  // and g, and checked ahead of drawsCheck. An item with an image shows its checked state by the
  // cell around it; only one without an image gets a drawn mark.
  ItemFacts(const DRAWITEMSTRUCT* dis, const MenuItemRecord& record, int w, int h)
      : r(dis->rcItem),
        L(r.left),
        T(r.top),
        Rt(r.right),
        B(r.bottom),
        selected((dis->itemState & ODS_SELECTED) != 0),
        disabled((dis->itemState & ODS_GRAYED) != 0),
        checked((dis->itemState & ODS_CHECKED) != 0),
        hasImage(record.m_nImageSource != -1),
        drawsCheck(checked && record.m_nImageSource < 0),
        separator((record.m_nFlags & MF_SEPARATOR) != 0),
        g(MenuItemLayoutFor(r, w, h, MenuTextHasTab(ToU16(record.GetWideText())))) {}
  const UiRect r;
  const int L, T, Rt, B;
  const BOOL selected, disabled, checked, hasImage, drawsCheck, separator;
  const MenuItemGeometry g;
};

// In the menu's text colour: the radio dot at (left + 5, top + 4) for a radio item
// (one with a checked-state bitmap), else the check glyph at (left + glyphX, top + 4).
void DrawCheckMark(CDC* pDC, const CRect& box, HBITMAP checkedBitmap, int glyphX) {
  const COLORREF mark = ::GetSysColor(COLOR_MENUTEXT);
  if (checkedBitmap != NULL)
    COwnerDrawMenu::PaintRadioMark(pDC, box.left + 5, box.top + 4, mark);
  else
    COwnerDrawMenu::DrawCheckGlyph(pDC, box.left + glyphX, box.top + 4, mark);
}

}  // namespace

BOOL COwnerDrawMenu::PicksFlatLook(BOOL paletteDevice, COLORREF face, COLORREF menu) {
  return !paletteDevice && face != menu;
}

// Without the new shell look this is the menu colour itself. PicksFlatLook then sees two equal
// colours, so such a system gets the classic look.
COLORREF COwnerDrawMenu::FaceColor() {
  return ::GetSysColor(UsesNewShellLook() ? COLOR_BTNFACE : COLOR_MENU);
}

void COwnerDrawMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == NULL || dis->hDC == NULL) return;
  MenuItemRecord* record = RecordFor(dis->itemID, dis->itemData);
  // Item data that matches no record of this menu ends the call before anything is painted.
  if (record == NULL) return;
  const BOOL palette = (::GetDeviceCaps(dis->hDC, RASTERCAPS) & RC_PALETTE) != 0;
  if (PicksFlatLook(palette, FaceColor(), ::GetSysColor(COLOR_MENU)))
    DrawFlat(dis, *record);
  else
    DrawClassic(dis, *record);
}

HBITMAP COwnerDrawMenu::CheckedStateBitmap(const DRAWITEMSTRUCT* dis) {
  MENUITEMINFOA info;
  memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  info.fMask = MIIM_CHECKMARKS;
  // For a menu item hwndItem holds the menu's handle, and FALSE makes the lookup go by command id.
  // The bitmap stays the menu's property and is not deleted here; NULL leads to the ordinary check
  // glyph.
  if (!::GetMenuItemInfoA((HMENU)dis->hwndItem, dis->itemID, FALSE, &info)) return NULL;
  return info.hbmpChecked;
}

void COwnerDrawMenu::DrawTexts(CDC* pDC, const DRAWITEMSTRUCT* dis, const MenuItemRecord& record,
                               const CRect& textRect, COLORREF colour) {
  const std::wstring& text = record.GetWideText();
  if (text.empty()) return;
  LOGFONTA logFont;
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
  // Bold is made by changing a copy of the stock font's description, so a new font is created for
  // each call and the stock font stays as it is.
  if (dis->itemID == m_nBoldItem) logFont.lfWeight = FW_BOLD;
  CFont font;
  font.CreateFontIndirect(&logFont);
  CUiHandleTrace::NoteGdi(font);
  CFont* oldFont = pDC->SelectObject(&font);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldColour = pDC->SetTextColor(colour);
  std::u16string left, right;
  // The text is split into a left and a right part, which are drawn separately into the same
  // rectangle: the first at its left edge, the second at its right.
  SplitMenuText(ToU16(text), &left, &right);
  CRect rect = textRect;
  std::wstring leftText = ToWide(left), rightText = ToWide(right);
  pDC->DrawTextW(leftText.c_str(), (int)leftText.size(), &rect, DT_SINGLELINE | DT_VCENTER);
  if (!rightText.empty()) {
    rect = textRect;
    pDC->DrawTextW(rightText.c_str(), (int)rightText.size(), &rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  pDC->SetTextColor(oldColour);
  pDC->SetBkMode(oldMode);
  // The old font returns before the local one is destroyed at the end of the method.
  pDC->SelectObject(oldFont);
}

void COwnerDrawMenu::DrawClassic(const DRAWITEMSTRUCT* dis, const MenuItemRecord& record) {
  CDC dc;
  // The CDC's destructor would delete an attached DC, and this one belongs to the caller. Both
  // exits therefore call Detach.
  dc.Attach(dis->hDC);
  CDC* pDC = &dc;
  const ItemFacts item(dis, record, m_nIconWidth, m_nIconHeight);
  const UiRect& r = item.r;
  const int L = item.L, T = item.T, Rt = item.Rt, B = item.B, W = m_nIconWidth, H = m_nIconHeight;
  const BOOL selected = item.selected, disabled = item.disabled, checked = item.checked;
  const BOOL hasImage = item.hasImage, drawsCheck = item.drawsCheck;
  const MenuItemGeometry& g = item.g;
  const COLORREF F = FaceColor();
  const BOOL newShell = UsesNewShellLook();

  if (item.separator) {
    Fill(pDC, r, F);
    // The groove lies at half the height: T = 40 and B = 49 give 40 + 9 / 2 = 44.
    Groove(pDC, L, T + (B - T) / 2, Rt, B);
    dc.Detach();
    return;
  }
  if (selected) {
    // With an image or a check the bar starts at L + W + 5, which is 21 for L = 0 and W = 16, and
    // leaves the cell on the left to the code below. Otherwise it covers the whole item.
    Fill(pDC, hasImage || checked ? UiMakeRect(L + W + 5, T, Rt, B) : r, ::GetSysColor(COLOR_HIGHLIGHT));
  } else {
    Fill(pDC, r, F);
    Frame(pDC, r, F, F);
  }
  if (hasImage) {
    Frame(pDC, g.inner, F, F);
    const int ix = L + 2, iy = T + g.dy + 2;
    // Tested before selected, so a disabled item keeps its embossed image even under the selection
    // bar.
    if (disabled) {
      Frame(pDC, g.cell, F, F);
      CBitmap bitmap;
      // DrawDisabledImage paints over the bitmap it is given, so it gets a fresh copy instead of
      // the record's image list.
      if (record.m_pImages != NULL && ImageToBitmap(pDC, record.m_pImages, record.m_nImageIndex, &bitmap))
        DrawDisabledImage(pDC, ix, iy, W, H, &bitmap, 0, 0, F);
    } else if (selected) {
      Fill(pDC, g.inner, F);
      if (newShell) {
        // A checked item looks pressed in, with shadow at the top left. An unchecked one looks
        // raised under the selection.
        if (checked)
          Frame(pDC, g.cell, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        else
          Frame(pDC, g.cell, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
      }
      DrawRecordImage(pDC, record, ix, iy);
    } else if (checked) {
      Fill(pDC, g.inner, ::GetSysColor(COLOR_3DLIGHT));
      if (newShell) Frame(pDC, g.cell, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawRecordImage(pDC, record, ix, iy);
    } else {
      Fill(pDC, g.inner, F);
      Frame(pDC, g.cell, F, F);
      DrawRecordImage(pDC, record, ix, iy);
    }
  }
  if (drawsCheck) {
    // The box is exactly as large as an image: for L = 0 and W = 16 it runs from 1 to 17.
    RECT box = {L + 1, T + g.dy + 2, L + W + 1, T + g.dy + H + 2};
    DrawCheckClassic(pDC, &box, selected, CheckedStateBitmap(dis));
  }
  const CRect x(g.text);
  if (!disabled) {
    DrawTexts(pDC, dis, record, x, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  } else if (!selected) {
    // The light copy, one pixel down and right, has to come first so that the grey text lies over
    // it and looks engraved.
    CRect raised = x;
    raised.OffsetRect(1, 1);
    DrawTexts(pDC, dis, record, raised, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTexts(pDC, dis, record, x, m_disabledColor);
  } else {
    // On the selection bar a disabled text is drawn once in the face colour, without the light
    // copy.
    DrawTexts(pDC, dis, record, x, F);
  }
  dc.Detach();
}

void COwnerDrawMenu::DrawFlat(const DRAWITEMSTRUCT* original, const MenuItemRecord& record) {
  // A disabled item is never drawn selected; the caller's structure stays as it is.
  DRAWITEMSTRUCT item = *original;
  const BOOL disabled = (item.itemState & ODS_GRAYED) != 0;
  // The flag is cleared in the local copy before ItemFacts reads it, so the branches below never
  // see an item that is both disabled and selected.
  if (disabled) item.itemState &= ~ODS_SELECTED;
  const DRAWITEMSTRUCT* dis = &item;

  CDC screen;
  screen.Attach(dis->hDC);
  {
    // Disabled items, with their several passes over the image, are painted
    // off-screen and copied in one step.
    std::unique_ptr<CMemoryDC> memory(disabled ? new CMemoryDC(&screen, &dis->rcItem) : NULL);
    CDC* pDC = memory ? static_cast<CDC*>(memory.get()) : &screen;

    const ItemFacts facts(dis, record, m_nIconWidth, m_nIconHeight);
    const UiRect& r = facts.r;
    const int L = facts.L, T = facts.T, Rt = facts.Rt, B = facts.B, W = m_nIconWidth, H = m_nIconHeight;
    const BOOL selected = facts.selected, checked = facts.checked;
    const BOOL hasImage = facts.hasImage, drawsCheck = facts.drawsCheck;
    const MenuItemGeometry& g = facts.g;
    const COLORREF M = ::GetSysColor(COLOR_MENU);
    const COLORREF F = FaceColor();
    const COLORREF Hl = ::GetSysColor(COLOR_HIGHLIGHT);
    // S fills the selection bar and Hc the cell of a checked, unselected image. Both derive from
    // the highlight colour and so follow the user's colour scheme.
    const COLORREF S = TintTowardWhite(Hl, 0.7);
    const COLORREF Hc = TintTowardWhite(Hl, 0.85);

    if (facts.separator) {
      Fill(pDC, r, M);
      Fill(pDC, g.column, F);
      Frame(pDC, g.column, F, F);
      // The line starts at L + W + 9, which is 25 for L = 0 and W = 16, so it leaves the image
      // column free.
      Groove(pDC, L + W + 9, T + (B - T) / 2, Rt, B);
    } else {
      if (selected) {
        // The bar covers the image column too. The unselected branch instead fills the item first
        // and then lays the column over it, so that order matters.
        Fill(pDC, r, S);
        Frame(pDC, r, Hl, Hl);
      } else {
        Fill(pDC, r, M);
        Fill(pDC, g.column, F);
        Frame(pDC, r, M, M);
        Frame(pDC, g.column, F, F);
      }
      if (hasImage) {
        Frame(pDC, g.inner, F, F);
        const int iy = T + g.dy + 2;
        if (disabled) {
          Frame(pDC, g.cell, F, F);
          CBitmap bitmap;
          if (record.m_pImages != NULL && ImageToBitmap(pDC, record.m_pImages, record.m_nImageIndex, &bitmap))
            DrawDisabledImage(pDC, L + 2, iy, W, H, &bitmap, 0, 0, F);
        } else if (selected) {
          // Filled with the bar's colour, not the face colour, so that the image does not sit in a
          // differently coloured patch.
          Fill(pDC, g.inner, S);
          if (checked) Frame(pDC, UiMakeRect(L, T, L + W + 4, B), Hl, Hl);
          DrawRecordImage(pDC, record, L + 3, iy);
        } else if (checked) {
          // The cell stays one pixel inside the item at the left and bottom. For L = 0 and W = 16
          // it runs from 1 to 20, and the image starts at 3.
          const UiRect cellRect = UiMakeRect(L + 1, T, L + W + 4, B - 1);
          Fill(pDC, cellRect, Hc);
          Frame(pDC, cellRect, Hl, Hl);
          DrawRecordImage(pDC, record, L + 3, iy);
        } else {
          Fill(pDC, g.inner, F);
          Frame(pDC, g.cell, F, F);
          DrawRecordImage(pDC, record, L + 3, iy);
        }
      }
      if (drawsCheck) {
        // One pixel taller than the image: a 16 by 15 image gives a box of 16 by 16.
        RECT box = {L + 2, T + g.dy + 2, L + W + 2, T + g.dy + H + 3};
        DrawCheckFlat(pDC, &box, CheckedStateBitmap(dis), Hl);
      }
      // A disabled text is drawn once in grey here, without the light copy of the classic look.
      DrawTexts(pDC, dis, record, CRect(g.text), disabled ? m_disabledColor : ::GetSysColor(COLOR_MENUTEXT));
    }
  }
  screen.Detach();
}

BOOL COwnerDrawMenu::DrawCheckClassic(CDC* pDC, const RECT* box, BOOL selected, HBITMAP checkedBitmap) {
  const BOOL newShell = UsesNewShellLook();
  CRect rect(*box);
  // The lighter fill marks a checked item only while it is not selected and the new shell look is
  // on. In the other cases the box has the menu colour.
  COLORREF fill = selected ? ::GetSysColor(COLOR_MENU) : ::GetSysColor(newShell ? COLOR_3DLIGHT : COLOR_MENU);
  pDC->FillSolidRect(&rect, fill);
  if (newShell) pDC->DrawEdge(&rect, BDR_SUNKENOUTER, BF_RECT);
  // The glyph starts 4 pixels from the left here and 5 in the flat box. The radio dot ignores this
  // value.
  DrawCheckMark(pDC, rect, checkedBitmap, 4);
  return TRUE;
}

BOOL COwnerDrawMenu::DrawCheckFlat(CDC* pDC, const RECT* box, HBITMAP checkedBitmap, const COLORREF& highlight) {
  CRect rect(*box);
  pDC->FillSolidRect(&rect, TintTowardWhite(highlight, 0.85));
  // The frame is drawn after the fill, which covers the whole rectangle including its edge.
  pDC->Draw3dRect(&rect, highlight, highlight);
  DrawCheckMark(pDC, rect, checkedBitmap, 5);
  return TRUE;
}

void COwnerDrawMenu::DrawCheckGlyph(CDC* pDC, int x, int y, COLORREF colour) {
  CPen pen(PS_SOLID, 1, colour);
  CUiHandleTrace::NoteGdi(pen);
  CPen* old = pDC->SelectObject(&pen);
  // Each stroke is one column of the glyph, starting at the row the table gives for it. LineTo
  // leaves out its end point, so y + row + 3 makes a stroke three pixels tall.
  for (int k = 0; k < kCheckGlyphStrokes; ++k) {
    pDC->MoveTo(x + k, y + kCheckGlyphRows[k]);
    pDC->LineTo(x + k, y + kCheckGlyphRows[k] + 3);
  }
  pDC->SelectObject(old);
}

void COwnerDrawMenu::PaintRadioMark(CDC* pDC, int x, int y, COLORREF colour) {
  // Brush and pen share the colour, so the outline merges with the inside into one filled dot.
  CBrush brush(colour);
  CPen pen(PS_SOLID, 1, colour);
  CUiHandleTrace::NoteGdi(brush);
  CUiHandleTrace::NoteGdi(pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->Ellipse(x, y, x + 6, y + 6);
  // Pen and brush are both selected out before their wrappers delete them at the end of the
  // method.
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// Renders one image into *out at the menu's icon size, replacing any bitmap it held. FALSE means
// the image could not be extracted or the DC or bitmap not created; the icon is destroyed in each
// case where it was made.
BOOL COwnerDrawMenu::ImageToBitmap(CDC* pDC, CImageList* images, int index, CBitmap* out) {
  HICON icon = images->ExtractIcon(index);
  if (icon == NULL) return FALSE;
  CUiHandleTrace::NoteIcon(icon);
  CDC memory;
  BOOL done = FALSE;
  if (memory.CreateCompatibleDC(pDC)) {
    CUiHandleTrace::NoteDC(memory);
    out->DeleteObject();
    // Made compatible with pDC and not with the memory DC, which starts out with a monochrome
    // bitmap and would give a bitmap without colour.
    if (out->CreateCompatibleBitmap(pDC, m_nIconWidth, m_nIconHeight)) {
      CUiHandleTrace::NoteGdi(*out);
      CBitmap* old = memory.SelectObject(out);
      ::DrawIconEx(memory.m_hDC, 0, 0, icon, m_nIconWidth, m_nIconHeight, 0, ::GetSysColorBrush(COLOR_MENU),
                   DI_NORMAL);
      // A bitmap can be selected into only one DC at a time, and DrawDisabledImage selects this
      // one into its own.
      memory.SelectObject(old);
      done = TRUE;
    }
  }
  ::DestroyIcon(icon);
  return done;
}

// Reduces the image to a one-bit mask of its shape, then paints that shape twice to look engraved.
// The source bitmap also serves as the work surface and its picture is lost, so the caller has to
// pass a copy.
void COwnerDrawMenu::DrawDisabledImage(CDC* pDC, int x, int y, int w, int h, CBitmap* source, int sx, int sy,
                                       COLORREF background) {
  CDC maskDC, sourceDC;
  if (!maskDC.CreateCompatibleDC(pDC) || !sourceDC.CreateCompatibleDC(pDC)) return;
  CUiHandleTrace::NoteDC(maskDC);
  CUiHandleTrace::NoteDC(sourceDC);
  CBitmap mask;
  if (!mask.CreateBitmap(w, h, 1, 1, NULL)) return;
  CUiHandleTrace::NoteGdi(mask);
  CBitmap* oldMask = maskDC.SelectObject(&mask);
  maskDC.PatBlt(0, 0, w, h, WHITENESS);
  CBitmap* oldSource = sourceDC.SelectObject(source);
  // Mask white where the source shows the button face or the highlight (the
  // background), black where the image's shape is.
  sourceDC.SetBkColor(::GetSysColor(COLOR_BTNFACE));
  // When a colour bitmap is copied to a one-bit one, pixels equal to the source DC's background
  // colour become white and the others black.
  maskDC.BitBlt(0, 0, w, h, &sourceDC, sx, sy, SRCCOPY);
  sourceDC.SetBkColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
  // SRCPAINT combines both passes with OR. A highlight pixel is black after the first pass and
  // turns white here; a face pixel stays white; a pixel of another colour stays black.
  maskDC.BitBlt(0, 0, w, h, &sourceDC, sx, sy, SRCPAINT);
  sourceDC.FillSolidRect(0, 0, w, h, background);
  // Has to follow FillSolidRect, which changes the background colour itself. In a copy from the
  // one-bit mask black pixels take the text colour and white ones the background colour. The shape
  // thus arrives as white, where the raster operation paints the brush, and the rest as black,
  // where the surface is kept.
  sourceDC.SetBkColor(RGB(0, 0, 0));
  sourceDC.SetTextColor(RGB(255, 255, 255));
  // The shape in the highlight colour one pixel down and right, then in the shadow
  // colour in place.
  CBrush highlight(::GetSysColor(COLOR_BTNHIGHLIGHT));
  CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
  CUiHandleTrace::NoteGdi(highlight);
  CUiHandleTrace::NoteGdi(shadow);
  CBrush* oldBrush = sourceDC.SelectObject(&highlight);
  sourceDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, kRopBrushWhereMaskIsBlack);
  // Copied one pixel down and right. The copy to (x, y) below covers all of it but the last column
  // and row: with w = 16 only column x + 16 remains from this one.
  pDC->BitBlt(x + 1, y + 1, w, h, &sourceDC, 0, 0, SRCCOPY);
  // Repeats the light shape inside the surface at the same offset, so that it survives the second
  // copy. The shadow shape painted next covers the light one left at (0, 0).
  sourceDC.BitBlt(1, 1, w, h, &maskDC, 0, 0, kRopBrushWhereMaskIsBlack);
  sourceDC.SelectObject(&shadow);
  sourceDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, kRopBrushWhereMaskIsBlack);
  pDC->BitBlt(x, y, w, h, &sourceDC, 0, 0, SRCCOPY);
  // Brush, source bitmap and mask are all selected out here. The local brushes and the mask are
  // destroyed before the DCs, and the source goes back to the caller free for use.
  sourceDC.SelectObject(oldBrush);
  sourceDC.SelectObject(oldSource);
  maskDC.SelectObject(oldMask);
}
