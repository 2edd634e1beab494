// table_bench: what the card table's painting costs under Wine, at the table size of
// an 800 x 600 and of a 1280 x 1024 screen, each beside its floor (one copy of a
// ready back buffer of the same size to the window). Not a test: run it with
// tools/bench/table_bench.sh and read what it prints.
//   - the full paint: the whole table composed off-screen and copied once;
//   - a click: one card raised, from the mouse message to the end of its repaint.
#include <afxwin.h>
#include <afxext.h>

#include <cstdio>
#include <functional>

#include "client/GameApp.h"
#include "client/table/TableView.h"
#include "tests/support/WindowPump.h"
#include "tools/bench/BenchApp.h"

CBenchApp theApp;

namespace {

void Pump() { PumpUntil([] { return true; }, 0); }

// Microseconds per call: batches grow until one takes a quarter of a second; the
// best of three such batches. Each batch ends with a read of the window, so that
// what the display still had to draw is counted.
double Measure(HDC window, const std::function<void()>& work) {
  int n = 1;
  double seconds = 0;
  for (;;) {
    double t0 = bench::Now();
    for (int i = 0; i < n; ++i) work();
    ::GetPixel(window, 0, 0);
    seconds = bench::Now() - t0;
    if (seconds > 0.25 || n > (1 << 20)) break;
    n *= seconds > 0.01 ? 2 : 10;
  }
  double best = seconds;
  for (int round = 0; round < 2; ++round) {
    double t0 = bench::Now();
    for (int i = 0; i < n; ++i) work();
    ::GetPixel(window, 0, 0);
    double s = bench::Now() - t0;
    if (s < best) best = s;
  }
  return best * 1e6 / n;
}

// A dealt table with everything the painter draws at once: four hands of 27 (mine
// face up), played cards at every seat, the full pile, the base label and the clock.
void DealTable(CTableModel& m) {
  CardId ids[kHandSlots];
  for (int seat = 0; seat < kSeatCount; ++seat) {
    for (int i = 0; i < kHandSlots; ++i) ids[i] = (seat * kHandSlots + i * 7) % kCardCount;
    m.SetHandCards(seat, kHandSlots, ids);
  }
  m.SortHand(kSeatMine, kSortValueDown);
  for (int seat = 0; seat < kSeatCount; ++seat) {
    for (int i = 0; i < kHandSlots; ++i) ids[i] = i < 6 ? (seat * 11 + i * 5) % kCardCount : kNoCard;
    m.PutPlayedCards(seat, 6, ids);
  }
  m.Game.TurnedCard = 40;
  m.BuildDealPile(TRUE);
  m.Game.BaseLabelShown = 1;
  m.Game.BaseScore = 2;
  m.SetAllPlatesReady(TRUE);
  m.Turn.ClockShown = 1;
  m.Turn.SeatToPlay = kSeatMine;
  m.Turn.Countdown = 25;
  m.Turn.MustLead = 1;
}

void RunScreen(const char* name, int width, int height) {
  theApp.SmallScreen = width <= 800;
  theApp.Launch.ChairNo = 0;
  CWnd host;
  host.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "table_bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                NULL, NULL);
  CTableView* view = static_cast<CTableView*>(RUNTIME_CLASS(CTableView)->CreateObject());
  view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 60, width * 3 / 4, height), &host, AFX_IDW_PANE_FIRST,
               NULL);
  view->SendMessage(WM_INITIALUPDATE);
  DealTable(view->Model());
  view->ShowPlayButtons(TRUE);
  view->ShowToolButtons(TRUE);
  view->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();

  const CRect client = view->Model().Geometry().ClientRect();
  CClientDC dc(view);
  // The floor: one copy of a ready back buffer of the table's size.
  CDC back;
  back.CreateCompatibleDC(&dc);
  CBitmap buffer;
  buffer.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = back.SelectObject(&buffer);
  view->Painter().Compose(&back, client);
  double floor = Measure(dc.m_hDC, [&] {
    ::BitBlt(dc.m_hDC, 0, 0, client.Width(), client.Height(), back.m_hDC, 0, 0, SRCCOPY);
  });
  back.SelectObject(old);

  double full = Measure(dc.m_hDC, [&] { view->Painter().PaintArea(&dc, client); });
  CRect card = view->Model().GetHandCardRect(kSeatMine, 13);
  LPARAM at = MAKELPARAM(card.left + 5, card.top + 40);
  double click = Measure(dc.m_hDC, [&] {
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    view->SendMessage(WM_LBUTTONUP, 0, at);
  });

  std::printf("table %s (%d x %d)\n", name, client.Width(), client.Height());
  std::printf("  %-40s %10.1f us\n", "floor: one copy of a ready back buffer", floor);
  std::printf("  %-40s %10.1f us  %6.1f x floor\n", "full off-screen paint, one copy", full, full / floor);
  std::printf("  %-40s %10.1f us  %6.1f x floor\n", "a click raises a card, repainted", click, click / floor);
  host.DestroyWindow();
  Pump();
}

}  // namespace

int main() {
  RunScreen("800x600", 800, 600);
  RunScreen("1280x1024", 1280, 1024);
  return 0;
}
