// The card table's drawing on memory device contexts, with a test card library whose
// pictures are solid colours that tell their ids: which card lies on top where cards
// overlap, the masks' corners, the tiling, that every partial repaint equals the full
// paint pixel for pixel at both sizes, libraries without a tile or none at all, and
// that painting releases every GDI object it makes.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/table/TableArt.h"
#include "client/table/TableModel.h"
#include "client/table/TablePainter.h"
#include "tests/client/table/TableWinTestSupport.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/HandleTrace.h"

namespace {

using tabletest::PictureColour;
using tabletest::PictureOfColour;
using uitest::DibCanvas;

struct Size {
  const char* name;
  BOOL small;
  int width, height;
};
const Size kSizes[] = {{"800x600", TRUE, 600, 540}, {"1280x1024", FALSE, 960, 990}};

// The pictures of a library (loaded once per library), a model and a painter.
CTableArt& ArtOf(const char* variant) {
  static std::map<std::string, std::unique_ptr<CTableArt>> loaded;
  std::unique_ptr<CTableArt>& art = loaded[variant ? variant : ""];
  if (!art) {
    art.reset(new CTableArt);
    if (variant) art->LoadCardPictures(tabletest::CardsFolder(variant));
    art->LoadClockDigits();
    art->LoadTicketsPictures(tabletest::ExeFolder());
    art->CreateFonts();
  }
  return *art;
}

struct Table {
  CTableModel model;
  CTableArt& art;
  CTablePainter painter{model, art};
  explicit Table(const Size& size, const char* variant = "full") : art(ArtOf(variant)) {
    model.SetMetrics(MakeTableMetrics(size.small));
    model.SetClientSize(size.width, size.height);
    model.SetTicketsTipSize(art.TipSize());
  }
  std::unique_ptr<DibCanvas> Paint() {
    std::unique_ptr<DibCanvas> c(new DibCanvas(model.Geometry().Width(), model.Geometry().Height()));
    EXPECT_TRUE(painter.PaintArea(&c->dc, model.Geometry().ClientRect()));
    return c;
  }
  int PictureAt(const DibCanvas& c, int x, int y) { return PictureOfColour(c.Pixel(x, y)); }
};

// Pixels of a rectangle that pass a test.
int CountPixels(const DibCanvas& c, const CRect& r, const std::function<bool(COLORREF)>& test) {
  ::GdiFlush();
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      DWORD v = c.Bits()[y * c.Width() + x];
      n += test(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF)) ? 1 : 0;
    }
  return n;
}

int CountColour(const DibCanvas& c, const CRect& r, COLORREF colour) {
  return CountPixels(c, r, [colour](COLORREF p) { return p == colour; });
}

// The first pixel where two canvases differ, or "" when they are equal.
std::string FirstDifference(const DibCanvas& a, const DibCanvas& b) {
  ::GdiFlush();
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if ((a.Bits()[y * a.Width() + x] & 0xFFFFFF) != (b.Bits()[y * b.Width() + x] & 0xFFFFFF)) {
        char text[96];
        snprintf(text, sizeof text, "(%d, %d): %06lx instead of %06lx", x, y,
                 (unsigned long)(a.Bits()[y * a.Width() + x] & 0xFFFFFF),
                 (unsigned long)(b.Bits()[y * b.Width() + x] & 0xFFFFFF));
        return text;
      }
  return "";
}

void Copy(const DibCanvas& from, DibCanvas* to) {
  ::BitBlt(to->dc.m_hDC, 0, 0, from.Width(), from.Height(), from.dc.m_hDC, 0, 0, SRCCOPY);
}

// ---- which card lies on top ----

TEST(TablePaint, OverlappingCardsLieInDrawingOrder) {
  Table t(kSizes[1]);
  CTableModel& m = t.model;
  m.SetViewer(0, FALSE);
  m.ResetCardAreas();
  CardId ids[kHandSlots];
  for (int i = 0; i < kHandSlots; ++i) ids[i] = i < 3 ? 10 + i : kNoCard;
  for (int seat = 0; seat < kSeatCount; ++seat) m.SetHandCards(seat, 3, ids);  // slots 12..14
  m.SetHandFaceUp(kSeatLeft);
  m.SetHandFaceUp(kSeatRight);
  m.PutPlayedCards(kSeatRight, 3, ids);  // slots 0..2, slot 0 at the right end
  auto c = t.Paint();

  // My hand: where slots 12 and 13 overlap, 13 (the later, to the right) shows.
  CRect s12 = m.GetHandCardRect(kSeatMine, 12), s13 = m.GetHandCardRect(kSeatMine, 13);
  EXPECT_EQ(kBmpFaceLarge + GetFaceIndex(11), t.PictureAt(*c, s13.left + 2, s13.top + 40));
  EXPECT_EQ(kBmpFaceLarge + GetFaceIndex(10), t.PictureAt(*c, s12.left + 2, s12.top + 40));
  // The closed top hand: the left card (the later slot) lies on top.
  CRect t12 = m.GetHandCardRect(kSeatTop, 12), t13 = m.GetHandCardRect(kSeatTop, 13);
  ASSERT_LT(t13.left, t12.left);
  EXPECT_EQ(kBmpBackTop, t.PictureAt(*c, t12.left + 2, t12.top + 40));
  // The left hand: the lower card (the later slot) on top; sideways faces.
  CRect l13 = m.GetHandCardRect(kSeatLeft, 13);
  EXPECT_EQ(kBmpFaceSide + GetFaceIndex(11), t.PictureAt(*c, l13.left + 30, l13.top + 2));
  // The right hand: the upper card (the later slot) on top.
  CRect r13 = m.GetHandCardRect(kSeatRight, 13), r12 = m.GetHandCardRect(kSeatRight, 12);
  ASSERT_LT(r13.top, r12.top);
  EXPECT_EQ(kBmpFaceSide + GetFaceIndex(11), t.PictureAt(*c, r12.left + 30, r12.top + 32));
  // The right seat's play: its first card, at the right end, lies on top.
  CRect played = m.Geometry().GetPlayedRect(kSeatRight);
  EXPECT_EQ(kBmpFaceLarge + GetFaceIndex(10), t.PictureAt(*c, played.right - 71 + 2, played.top + 40));
  EXPECT_EQ(kBmpFaceLarge + GetFaceIndex(11), t.PictureAt(*c, played.right - 71 - 2, played.top + 40));

  // Opened, the top hand lies right over left.
  m.SetHandFaceUp(kSeatTop);
  m.Turn.PartnerHandFaceUpShown = 1;
  c = t.Paint();
  EXPECT_EQ(kBmpFaceLarge + GetFaceIndex(10), t.PictureAt(*c, t12.left + 2, t12.top + 40));
  EXPECT_EQ(kBmpFaceLarge + GetFaceIndex(11), t.PictureAt(*c, t13.left + 2, t13.top + 40));

  // The pile: slot 0 on top, the turned card face up at the head of the second column.
  m.Game.TurnedCard = 33;
  m.BuildDealPile(TRUE);
  c = t.Paint();
  CRect p0 = m.GetPileCardRect(0), p54 = m.GetPileCardRect(54);
  EXPECT_EQ(kBmpBackPile, t.PictureAt(*c, p0.left + 20, p0.top + 1));
  EXPECT_EQ(kBmpFacePile + GetFaceIndex(33), t.PictureAt(*c, p54.left + 20, p54.top + 1));
  m.SetPileSlotPresent(54, FALSE);
  c = t.Paint();
  EXPECT_EQ(kBmpBackPile, t.PictureAt(*c, p54.left + 20, p54.top + 1));
}

TEST(TablePaint, TheMasksCornersShowTheTileBeneath) {
  Table t(kSizes[0]);
  CTableModel& m = t.model;
  m.SetViewer(0, FALSE);
  m.ResetCardAreas();
  CardId ids[kHandSlots];
  for (int i = 0; i < kHandSlots; ++i) ids[i] = i == 0 ? 5 : kNoCard;
  m.SetHandCards(kSeatMine, 1, ids);
  m.BuildDealPile(FALSE);
  auto c = t.Paint();
  CRect card = m.GetHandCardRect(kSeatMine, 13);
  for (CPoint corner : {card.TopLeft(), CPoint(card.right - 1, card.top), CPoint(card.left, card.bottom - 1),
                        CPoint(card.right - 3, card.bottom - 3)})
    EXPECT_EQ(tabletest::TileColourAt(corner.x, corner.y), c->Pixel(corner.x, corner.y))
        << corner.x << "," << corner.y;
  EXPECT_EQ(PictureColour(kBmpFaceLarge + 5), c->Pixel(card.left + 3, card.top));
  EXPECT_EQ(PictureColour(kBmpFaceLarge + 5), c->Pixel(card.left, card.top + 3));
  // The top pile card's corner shows the card beneath it, not the tile.
  CRect p0 = m.GetPileCardRect(0);
  EXPECT_EQ(PictureColour(kBmpBackPile), c->Pixel(p0.left, p0.bottom - 1));
  EXPECT_EQ(tabletest::TileColourAt(p0.left, p0.top), c->Pixel(p0.left, p0.top));
  // The tiles lie on one grid from (0, 0) across the whole table.
  for (CPoint p : {CPoint(0, 0), CPoint(39, 29), CPoint(40, 30), CPoint(597, 3), CPoint(123, 401)})
    EXPECT_EQ(tabletest::TileColourAt(p.x, p.y), c->Pixel(p.x, p.y)) << p.x << "," << p.y;
}

TEST(TablePaint, PlatesBaseLabelAndClock) {
  Table t(kSizes[1]);
  tabletest::DealBusyTable(&t.model);
  auto c = t.Paint();
  const CTableGeometry& g = t.model.Geometry();
  // Plates: dark green inside a black frame, the text centred on it.
  CRect plate = g.GetPlateRect(kSeatTop);
  EXPECT_EQ(RGB(0, 0, 0), c->Pixel(plate.left, plate.top));
  EXPECT_EQ(kPlateColour, c->Pixel(plate.left + 3, plate.top + 3));
  EXPECT_GT(CountColour(*c, plate, kPlateTextColour), 20);  // not ready: white text
  EXPECT_EQ(0, CountColour(*c, plate, kReadyTextColour));
  EXPECT_GT(CountColour(*c, g.GetPlateRect(kSeatMine), kReadyTextColour), 20);  // ready: yellow
  EXPECT_GT(CountColour(*c, g.GetPlateRect(kSeatLeft), kReadyTextColour), 20);  // text running down
  // The text's place was kept.
  const SeatPlate* top = t.model.GetPlate(kSeatTop);
  EXPECT_TRUE(plate.PtInRect(CPoint(top->TextX + 1, top->TextY + 1)));
  // The base label in yellow at the top-left corner.
  EXPECT_GT(CountColour(*c, CRect(0, 0, 80, 30), kReadyTextColour), 10);
  // The clock at the left seat: "17", its green left out.
  CRect clock = g.GetClockRect(kSeatLeft);
  EXPECT_EQ(0, CountColour(*c, clock, kClockKeyColour));
  int lit = 0;
  for (int y = clock.top; y < clock.top + 23; ++y)
    for (int x = clock.left; x < clock.left + 27; ++x)
      if (GetRValue(c->Pixel(x, y)) > 200 && GetGValue(c->Pixel(x, y)) > 150 && GetBValue(c->Pixel(x, y)) < 120)
        ++lit;  // the figures
  EXPECT_GT(lit, 20);
}

// ---- partial repaints ----

// One change of the table and what the game repaints for it.
struct Change {
  const char* what;
  std::function<std::vector<CRect>(CTableModel&)> apply;
};

std::vector<Change> Changes() {
  CardId three[kHandSlots];
  for (int i = 0; i < kHandSlots; ++i) three[i] = i < 3 ? 40 + i : kNoCard;
  std::vector<Change> v = {
      {"a card of my hand raised",
       [](CTableModel& m) {
         m.ToggleCard(9);
         return std::vector<CRect>{m.Geometry().GetHandRect(kSeatMine)};
       }},
      {"my hand sorted low to high",
       [](CTableModel& m) {
         m.SortHand(kSeatMine, kSortValueUp);
         return std::vector<CRect>{m.Geometry().GetHandRect(kSeatMine)};
       }},
      {"the pairs selected",
       [](CTableModel& m) {
         m.PressSelectButton(kSelectPairs);
         return std::vector<CRect>{m.Geometry().GetHandRect(kSeatMine)};
       }},
      {"the right seat's play replaced by one over the others' cards",
       [three](CTableModel& m) {
         CRect old = m.ClearPlayedCards(kSeatRight);
         m.PutPlayedCards(kSeatRight, 3, three);
         return std::vector<CRect>{old, m.GetPlayedBounds(kSeatRight)};
       }},
      {"the left seat's play taken away",
       [](CTableModel& m) { return std::vector<CRect>{m.ClearPlayedCards(kSeatLeft)}; }},
      {"my play taken away", [](CTableModel& m) { return std::vector<CRect>{m.ClearPlayedCards(kSeatMine)}; }},
      {"the clock ticks",
       [](CTableModel& m) {
         m.Turn.Countdown = 9;
         return std::vector<CRect>{m.GetShownClockRect()};
       }},
      {"the clock taken down",
       [](CTableModel& m) {
         m.Turn.ClockShown = 0;
         return std::vector<CRect>{m.Geometry().GetClockRect(kSeatLeft)};
       }},
      {"the turn passes to the top seat",
       [](CTableModel& m) {
         CRect old = m.GetShownClockRect();
         m.Turn.SeatToPlay = kSeatTop;
         m.Turn.Countdown = 30;
         return std::vector<CRect>{old, m.GetShownClockRect()};
       }},
      {"a plate turns ready", [](CTableModel& m) {
         m.SetPlateReady(kSeatTop, TRUE);
         return std::vector<CRect>{m.Geometry().GetPlateRect(kSeatTop)};
       }},
      {"the right hand shrinks and its plate counts again",
       [three](CTableModel& m) {
         m.SetHandCards(kSeatRight, 3, three);
         return std::vector<CRect>{m.Geometry().GetHandRect(kSeatRight), m.Geometry().GetPlateRect(kSeatRight)};
       }},
      {"the partner's hand opens",
       [](CTableModel& m) {
         m.SetHandFaceUp(kSeatTop);
         m.Turn.PartnerHandFaceUpShown = 1;
         m.SortHand(kSeatTop, kSortValueDown);
         return std::vector<CRect>{m.Geometry().GetHandRect(kSeatTop)};
       }},
      {"the left hand loses its last cards",
       [](CTableModel& m) {
         CardId none[kHandSlots];
         for (CardId& id : none) id = kNoCard;
         m.SetHandCards(kSeatLeft, 0, none);
         return std::vector<CRect>{m.Geometry().GetHandRect(kSeatLeft), m.Geometry().GetPlateRect(kSeatLeft)};
       }},
      {"a card dealt to a slot beneath another",
       [](CTableModel& m) {
         m.SetHandSlotPresent(kSeatMine, 0, TRUE);
         // The deal repaints the plates with the whole table at its end.
         return std::vector<CRect>{m.GetHandCardRect(kSeatMine, 0), m.Geometry().GetPlateRect(kSeatMine)};
       }},
      {"the next pile card taken",
       [](CTableModel& m) {
         m.SetPileSlotPresent(30, FALSE);
         m.Game.PileIndex = 31;
         return std::vector<CRect>{m.GetPileTakenRect(31)};
       }},
      {"the first column dealt to its end, card by card",
       [](CTableModel& m) {
         std::vector<CRect> steps;
         for (int i = 30; i < 54; ++i) {
           m.SetPileSlotPresent(i, FALSE);
           steps.push_back(m.GetPileTakenRect(i + 1));
         }
         return steps;
       }},
      {"the pile dealt past the turned card at a split other than 54",
       [](CTableModel& m) {
         m.Game.PileSplitIndex = 40;
         std::vector<CRect> steps;
         for (int i = 30; i < 60; ++i) {
           m.SetPileSlotPresent(i, FALSE);
           steps.push_back(m.GetPileTakenRect(i + 1));
         }
         return steps;
       }},
      {"the pile rebuilt",
       [](CTableModel& m) {
         m.BuildDealPile(FALSE);
         return std::vector<CRect>{m.Geometry().GetPileRect()};
       }},
      {"the tickets tip's next frame",
       [](CTableModel& m) {
         m.Game.TicketsFrame = 4;
         m.Game.TicketsAmount = 7;
         return std::vector<CRect>{m.GetTicketsTipRect()};
       }},
      {"the tickets tip gone",
       [](CTableModel& m) {
         CRect tip = m.GetTicketsTipRect();
         m.Game.TicketsFrame = -1;
         return std::vector<CRect>{tip};
       }},
      {"the base label hidden",
       [](CTableModel& m) {
         m.Game.BaseLabelShown = 0;
         return std::vector<CRect>{CRect(0, 0, 120, 40)};
       }},
  };
  return v;
}

void ExpectRepaintsMatchTheFullPaint(const Size& size, const char* variant) {
  const char* library = variant ? variant : "no library";
  for (const Change& change : Changes()) {
    Table t(size, variant);
    tabletest::DealBusyTable(&t.model);
    auto before = t.Paint();
    std::vector<CRect> rects = change.apply(t.model);
    // The screen as it was, with only the changed rectangles repainted...
    DibCanvas screen(before->Width(), before->Height());
    Copy(*before, &screen);
    for (const CRect& r : rects) {
      CRect area = r & t.model.Geometry().ClientRect();
      if (!area.IsRectEmpty()) t.painter.PaintArea(&screen.dc, area);
    }
    // ...equals a full paint of the changed table.
    auto after = t.Paint();
    EXPECT_EQ("", FirstDifference(screen, *after)) << change.what << " at " << size.name << ", " << library;
  }
}

TEST(TablePaint, EveryPartialRepaintEqualsTheFullPaint) {
  for (const Size& size : kSizes) ExpectRepaintsMatchTheFullPaint(size, "full");
}

TEST(TablePaint, ALibraryWithoutAUsableTilePaintsFullyAndPartially) {
  for (const char* variant : {"notile", "zerotile"}) {
    Table t(kSizes[0], variant);
    EXPECT_TRUE(t.art.TileSize() == CSize(0, 0)) << variant;
    EXPECT_TRUE(t.art.HasPicture(kBmpFaceLarge)) << variant;
    tabletest::DealBusyTable(&t.model);
    auto c = t.Paint();
    EXPECT_EQ(kTableFeltColour, c->Pixel(150, 2)) << variant;
    CRect card = t.model.GetHandCardRect(kSeatMine, t.model.HandSlots(kSeatMine)[4].Present ? 4 : 13);
    EXPECT_NE(0, t.PictureAt(*c, card.left + 3, card.top + 50)) << variant;
    ExpectRepaintsMatchTheFullPaint(kSizes[0], variant);
    ExpectRepaintsMatchTheFullPaint(kSizes[1], variant);
  }
}

TEST(TablePaint, WithoutALibraryTheTableStillPaints) {
  // No lobby folder, a relative one, and a folder without the library: no cards.
  for (const char* folder : {"", "cards_full\\", ".\\", "C:\\no\\such\\lobby\\"}) {
    Table t(kSizes[1], nullptr);
    CTableArt art;
    EXPECT_EQ(0, art.LoadCardPictures(folder)) << folder;
    EXPECT_FALSE(art.HasPicture(kBmpFaceLarge));
    tabletest::DealBusyTable(&t.model);
    auto c = t.Paint();
    EXPECT_EQ(kTableFeltColour, c->Pixel(300, 3));
    // The cards stay blank: the felt shows where they lie.
    CRect card = t.model.GetHandCardRect(kSeatTop, 5);
    EXPECT_EQ(kTableFeltColour, c->Pixel(card.left + 5, card.top + 50));
    // Plates and their texts are there.
    CRect plate = t.model.Geometry().GetPlateRect(kSeatTop);
    EXPECT_EQ(kPlateColour, c->Pixel(plate.left + 3, plate.top + 3));
    EXPECT_GT(CountColour(*c, plate, kPlateTextColour), 20);
  }
  ExpectRepaintsMatchTheFullPaint(kSizes[0], nullptr);
}

// ---- GDI objects ----

TEST(TablePaint, PaintingReleasesEveryObjectItMakes) {
  // The count sees a deliberate leak...
  int before = tabletest::CountLiveGdiObjects();
  HBRUSH leak = ::CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_EQ(before + 1, tabletest::CountLiveGdiObjects());
  ::DeleteObject(leak);
  EXPECT_EQ(before, tabletest::CountLiveGdiObjects());
  CUiHandleTrace::Start();
  CBitmap* noted = new CBitmap;
  noted->CreateBitmap(4, 4, 1, 1, NULL);
  CUiHandleTrace::NoteGdi(*noted);
  EXPECT_EQ(1, CUiHandleTrace::CountLive());
  delete noted;
  EXPECT_EQ(0, CUiHandleTrace::CountLive());

  // ...and a table that is loaded, painted whole and in parts, and let go leaves
  // nothing behind: neither the objects it noted nor any other.
  for (const Size& size : kSizes) {
    {
      Table warm(size);  // the system's own objects made on first use
      tabletest::DealBusyTable(&warm.model);
      warm.Paint();
    }
    int live = tabletest::CountLiveGdiObjects();
    CUiHandleTrace::Start();
    {
      CTableArt art;
      art.LoadCardPictures(tabletest::CardsFolder("full"));
      art.LoadClockDigits();
      art.LoadTicketsPictures(tabletest::ExeFolder());
      art.CreateFonts();
      CTableModel model;
      model.SetMetrics(MakeTableMetrics(size.small));
      model.SetClientSize(size.width, size.height);
      model.SetTicketsTipSize(art.TipSize());
      CTablePainter painter(model, art);
      for (int round = 0; round < 5; ++round) {
        tabletest::DealBusyTable(&model);
        DibCanvas c(size.width, size.height);
        EXPECT_TRUE(painter.PaintArea(&c.dc, model.Geometry().ClientRect()));
        for (const Change& change : Changes())
          for (const CRect& r : change.apply(model)) painter.PaintArea(&c.dc, r);
      }
      EXPECT_GT(CUiHandleTrace::CountNoted(), 100);
    }
    EXPECT_EQ(0, CUiHandleTrace::CountLive()) << size.name;
    CUiHandleTrace::Stop();
    EXPECT_EQ(live, tabletest::CountLiveGdiObjects()) << size.name;
  }
}

TEST(TablePaint, TablePictures) {
  // The look of a dealt table and of a busy one with the platform's own card
  // pictures, kept as PNG files beside the test program.
  for (const Size& size : kSizes) {
    for (const char* state : {"dealt", "busy"}) {
      Table t(size, "real");
      ASSERT_TRUE(t.art.HasPicture(kBmpFaceLarge));
      if (state[0] == 'd')
        tabletest::DealFreshTable(&t.model);
      else
        tabletest::DealBusyTable(&t.model);
      auto c = t.Paint();
      CString path;
      path.Format("%stable_%s_%s.png", (LPCTSTR)tabletest::ExeFolder(), state, size.name);
      EXPECT_TRUE(tabletest::SavePng(path, c->Bits(), c->Width(), c->Height()));
    }
  }
}

}  // namespace
