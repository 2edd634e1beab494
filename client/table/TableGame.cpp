/*
 * Runs one client's side of a four-seat card game: dealing, turns, clock, time-outs, results and
 * recovery. User actions go to the server as requests, and the reply or a later message moves the
 * shared model on, after which the host repaints, sounds and switches buttons. Each move erases
 * the old clock, sets the next turn, then sets MustLead, and MyTurnStep offers the buttons last. A
 * non-zero m_clockTimer means that a game runs. Once m_gone is set nothing here clears it, and
 * timers then do no work. A failed play or pass leads to ResyncTable, which rebuilds the table
 * from a server snapshot.
 */
#include "client/table/TableGame.h"

#include <cstring>

#include "client/table/TableResources.h"
#include "res/resource.h"

namespace {

const int kHalf = 2;

// A list of 27 ids, all none.
void ClearIds(CardId ids[kHandSlots]) {
  for (int i = 0; i < kHandSlots; ++i) ids[i] = kNoCard;
}

// The valid ids of a record's list, bounded again here: the handlers are public and
// a caller may hand a record that no reader bounded.
int CopyValidIds(const int32_t* from, CardId to[kHandSlots]) {
  // The valid ids are packed to the front and the rest stays kNoCard: valid, none, valid gives two
  // ids in slots 0 and 1 and returns 2.
  ClearIds(to);
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i)
    if (IsValidCardId(from[i])) to[n++] = from[i];
  return n;
}

}  // namespace

// A new table has no chat sink and no running clock, so chat output is skipped and clock ticks are
// swallowed until a deal ends or a running game is entered.
CTableGame::CTableGame(CTableModel& model, ITableHost& host, ITableServer& server)
    : m_model(model),
      m_host(host),
      m_server(server),
      m_chat(nullptr),
      m_clockTimer(0),
      m_playSending(FALSE),
      m_showingResult(FALSE),
      m_gone(FALSE) {
  ResetLaunchParams(&m_launch);
  memset(m_pendingReady, 0, sizeof m_pendingReady);
}

void CTableGame::SetLaunch(const LaunchParams& launch) {
  // Seats are worked out from the viewer's chair, so this must come before any message that names
  // a chair is handled.
  m_launch = launch;
  m_model.SetViewer(launch.ChairNo, launch.LookOn);
}

// ---- small steps ----

void CTableGame::RepaintHand(int seat) {
  // The seat check lets callers pass what ChairToSeat gave them without testing it; a chair
  // without a seat paints nothing.
  if (IsValidSeat(seat)) m_host.RepaintArea(m_model.Geometry().GetHandRect(seat));
}

void CTableGame::RepaintPlate(int seat) {
  if (IsValidSeat(seat)) m_host.RepaintArea(m_model.Geometry().GetPlateRect(seat));
}

void CTableGame::RepaintPlayed(int seat) {
  if (IsValidSeat(seat)) m_host.RepaintArea(m_model.GetPlayedBounds(seat));
}

void CTableGame::RepaintClock() { m_host.RepaintArea(m_model.GetShownClockRect()); }

void CTableGame::ErasePlayed(int seat) {
  // The rectangle to repaint comes from the clearing call itself, so the area the cards covered is
  // still known once they are gone.
  if (IsValidSeat(seat)) m_host.RepaintArea(m_model.ClearPlayedCards(seat));
}

// Call this before SetTurn. Afterwards SeatToPlay names the next seat, so the old clock would not
// be switched off, or the new one would be if the turn stays with the same seat.
void CTableGame::EraseClock(int seat) {
  if (!IsValidSeat(seat)) return;
  if (m_model.Turn.SeatToPlay == seat) m_model.Turn.ClockShown = 0;
  m_host.RepaintArea(m_model.Geometry().GetClockRect(seat));
}

void CTableGame::ClearOtherPlayedCards(int seat) {
  for (int other = 0; other < kSeatCount; ++other)
    if (other != seat && m_model.CountPlayedCards(other) > 0) ErasePlayed(other);
}

void CTableGame::ShowPlayButtons(BOOL show) {
  // For a watcher a request to show turns into a hide, so callers need not test for one.
  BOOL visible = show && !IsWatcher();
  m_host.ShowButton(IDC_TABLE_PASS, visible);
  m_host.ShowButton(IDC_TABLE_PLAY, visible);
}

void CTableGame::EnablePlayButton() {
  m_host.EnableButton(IDC_TABLE_PLAY, !m_playSending && m_model.CanPlaySelection());
}

// Called when a move arrives: the late player has moved, or the server has moved for him, so a
// waiting report is out of date.
void CTableGame::CancelTimeoutReport() {
  if (IsWatcher()) return;
  m_host.KillTableTimer(kTimerTimeoutReport);
  m_model.Game.TimeoutReportPending = 0;
}

// Gives the seat a full countdown but leaves MustLead alone, so callers set that right after. A
// chair without a seat becomes kNoSeat, and the countdown still runs.
void CTableGame::SetTurn(int seat) {
  TableTurn& turn = m_model.Turn;
  turn.ClockShown = 1;
  turn.SeatToPlay = IsValidSeat(seat) ? seat : kNoSeat;
  turn.Countdown = m_model.Game.SecondsPerTurn;
  // A seat's last play leaves the table when its turn comes round again.
  if (IsValidSeat(seat) && m_model.CountPlayedCards(seat) > 0) ErasePlayed(seat);
}

// Reads SeatToPlay and MustLead, and through CheckAutoPass the hand and LastPlay, so all of these
// must be up to date first. It does nothing when the turn is not mine, which is why each move
// handler can end with it.
void CTableGame::MyTurnStep(BOOL checkAutoPass) {
  if (m_model.Turn.SeatToPlay != kSeatMine || IsWatcher()) return;
  ShowPlayButtons(TRUE);
  EnablePlayButton();
  m_host.EnableButton(IDC_TABLE_PASS, !m_model.Turn.MustLead);
  if (checkAutoPass && !m_model.Turn.MustLead) CheckAutoPass();
}

// When no card combination in my hand may beat the last play, a short timer is set and PassTurn
// runs when it fires. The flag is what makes the timer count: a manual pass before then clears it,
// and the late tick does nothing.
void CTableGame::CheckAutoPass() {
  CardId mine[kHandSlots];
  if (m_model.GetHandCards(kSeatMine, mine) == 0) return;
  if (MayBeatLastPlay(m_model.Turn.LastPlayType, m_model.Turn.LastPlay, mine) != 0) return;
  m_host.SetTableTimer(kTimerAutoPass, kAutoPassDelayMs);
  m_model.Game.AutoPassPending = 1;
}

// Bombs sound by size: 4, 5 and 6 cards have their own sounds, and a bomb of 7 gets the same one
// as four jokers. Other plays share IDW_PLAY.
unsigned CTableGame::PlayTypeSound(const CardId ids[kHandSlots]) {
  CardType type = GetHandType(ids);
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i) n += IsValidCardId(ids[i]) ? 1 : 0;
  if (type == CT_BOMB) {
    if (n <= 4) return IDW_BOMB_4;
    if (n == 5) return IDW_BOMB_5;
    if (n == 6) return IDW_BOMB_6;
    return IDW_BOMB_BIG;
  }
  if (type == CT_FOUR_JOKERS) return IDW_BOMB_BIG;
  return IDW_PLAY;
}

// ---- requests ----

int CTableGame::SendPlay(const CardId selection[kHandSlots], int32_t mustLead, int32_t* nextMustLead) {
  // Returns the next chair, or -1 for an invalid combination (nothing is sent), a failed request
  // or a reply without a valid chair. The caller answers each of these with a resync.
  CardType type = GetHandType(selection);
  if (type == CT_INVALID) return -1;
  PlayCardsRequest body;
  BuildPlayCards(m_launch, selection, kHandSlots, type, mustLead, &body);
  body.Head.Chair = MyChair();
  PlayReply reply;
  memset(&reply, 0, sizeof reply);
  // Chair 0 exists, so a zeroed reply would name a real player; -1 marks a field that was not
  // filled in.
  reply.NextChair = -1;
  if (!m_server.PlayCards(body, &reply)) return -1;
  if (nextMustLead) *nextMustLead = reply.NextMustLead;
  return IsValidChair(reply.NextChair) ? reply.NextChair : -1;
}

int CTableGame::SendPass(int32_t* nextMustLead) {
  TableRequest body;
  BuildPass(m_launch, &body);
  body.Head.Chair = MyChair();
  PlayReply reply;
  memset(&reply, 0, sizeof reply);
  reply.NextChair = -1;
  if (!m_server.PassTurn(body, &reply)) return -1;
  if (nextMustLead) *nextMustLead = reply.NextMustLead;
  return IsValidChair(reply.NextChair) ? reply.NextChair : -1;
}

// ---- the user's play and pass ----

void CTableGame::PlayCards() {
  // A play already under way, a turn elsewhere or a selection that does not beat the table ends
  // here, before any state changes. OnTurnTimeout comes through here as well, so an automatic play
  // obeys the same checks.
  if (IsWatcher() || m_playSending || m_model.Turn.SeatToPlay != kSeatMine) return;
  CardId selection[kHandSlots];
  if (m_model.GetSelectedCards(selection) == 0 || !m_model.CanPlaySelection()) return;
  // Read before the send, because a message handled during the wait may write MustLead anew; the
  // request and the clearing of the others' cards must use the same value.
  const int32_t wasLeading = m_model.Turn.MustLead;
  // Play stays disabled from the send until the answer, so that a click while the
  // request waits never sends the play twice.
  m_playSending = TRUE;
  m_host.EnableButton(IDC_TABLE_PLAY, FALSE);
  int32_t nextMustLead = 0;
  int next = SendPlay(selection, wasLeading, &nextMustLead);
  m_playSending = FALSE;
  if (next < 0) {
    // The server may or may not have taken the play, so the local hand is not touched; the
    // snapshot decides.
    ResyncTable();
    return;
  }
  m_host.PlayTableSound(PlayTypeSound(selection), kSoundAsync);
  // The new hand is made of what was not selected, while the selection still stands in the model.
  CardId rest[kHandSlots];
  int left = m_model.GetUnselectedCards(rest);
  m_model.SetHandCards(kSeatMine, left, rest);
  RepaintHand(kSeatMine);
  RepaintPlate(kSeatMine);
  if (wasLeading) ClearOtherPlayedCards(kSeatMine);
  EraseClock(kSeatMine);
  SetTurn(m_model.ChairToSeat(next));
  m_model.Turn.MustLead = nextMustLead ? 1 : 0;
  // The cards go down after SetTurn. If the turn comes straight back to me, SetTurn clears my
  // seat's played cards and would take the new ones with them.
  int played = 0;
  CardId shown[kHandSlots];
  ClearIds(shown);
  for (int i = 0; i < kHandSlots; ++i)
    if (selection[i] != kNoCard) shown[played++] = selection[i];
  m_model.PutPlayedCards(kSeatMine, played, shown);
  ShowPlayButtons(FALSE);
  RepaintPlayed(kSeatMine);
  // The turn may come straight back (everyone else is out).
  MyTurnStep(FALSE);
}

void CTableGame::PassTurn() {
  // Cleared ahead of the checks, so that an auto-pass tick that comes later finds nothing to do,
  // even when this call returns early.
  m_model.Game.AutoPassPending = 0;
  // Whoever must lead may not pass, so a call with MustLead set sends nothing.
  if (IsWatcher() || m_playSending || m_model.Turn.SeatToPlay != kSeatMine || m_model.Turn.MustLead) return;
  m_playSending = TRUE;
  m_host.EnableButton(IDC_TABLE_PASS, FALSE);
  m_host.EnableButton(IDC_TABLE_PLAY, FALSE);
  int32_t nextMustLead = 0;
  int next = SendPass(&nextMustLead);
  m_playSending = FALSE;
  if (next < 0) {
    ResyncTable();
    return;
  }
  ShowPlayButtons(FALSE);
  m_host.PlayTableSound(IDW_CLICK, kSoundSync);
  EraseClock(kSeatMine);
  SetTurn(m_model.ChairToSeat(next));
  m_model.Turn.MustLead = nextMustLead ? 1 : 0;
  MyTurnStep(FALSE);
  m_host.PlayTableSound(IDW_PASS_KNOCK, kSoundAsync);
}

// ---- the others' plays and passes ----

void CTableGame::OnCardsPlayed(const CardsPlayedMsg& msg) {
  const int s = m_model.ChairToSeat(msg.Chair);
  // A chair without a seat drops the whole message before the report, clock or turn is touched.
  if (!IsValidSeat(s)) return;
  CancelTimeoutReport();
  CardId played[kHandSlots];
  const int playedCount = CopyValidIds(msg.Cards, played);
  // The count comes from the record and sizes the loops below, so it is held within 0 to 27.
  const int left = ClampValue(msg.CardsLeft, 0, kHandSlots);
  EraseClock(s);
  SetTurn(m_model.ChairToSeat(msg.NextChair));
  m_model.Turn.MustLead = msg.NextMustLead ? 1 : 0;
  // Kept before MyTurnStep at the end, because CheckAutoPass weighs my hand against this play.
  memcpy(m_model.Turn.LastPlay, played, sizeof played);
  m_model.Turn.LastPlayType = msg.CardType;
  // A move of my chair that the server made for me ends my turn as my own does.
  if (s == kSeatMine) ShowPlayButtons(FALSE);

  CardId rest[kHandSlots];
  if (m_model.IsHandFaceUp(s)) {
    // Only the ids still in the hand leave it, and the count is the record's: the
    // echo of my own play, or the server's play for me after a time-out, is applied
    // once whichever comes.
    if (m_model.MovePlayedOutOfHand(s, played) > 0) {
      RepaintHand(s);
      m_host.Pause(500);
    }
    int n = m_model.GetHandCardsWithout(s, played, left, rest);
    m_model.SetHandCards(s, n, rest);
  } else {
    ClearIds(rest);
    // A face-down hand needs a count but no ids, and 0 stands for an unknown card. With 5 cards
    // left, slots 0 to 4 hold 0 and the other 22 hold kNoCard, which means no card at all.
    for (int i = 0; i < left; ++i) rest[i] = 0;
    m_model.SetHandCards(s, left, rest);
  }
  RepaintHand(s);
  RepaintPlate(s);
  if (msg.ClearOthers) ClearOtherPlayedCards(s);
  // Put down after SetTurn, which would clear them if the same seat plays again.
  m_model.PutPlayedCards(s, playedCount, played);
  m_model.SortPlayedCards(s);
  RepaintPlayed(s);
  m_host.PlayTableSound(PlayTypeSound(played), kSoundAsync);
  MyTurnStep(TRUE);
}

// LastPlay is left as it was: a pass does not change the play that the next seat has to beat.
void CTableGame::OnPlayerPassed(const PassedMsg& msg) {
  const int s = m_model.ChairToSeat(msg.Chair);
  if (!IsValidSeat(s)) return;
  CancelTimeoutReport();
  m_host.PlayTableSound(IDW_PASS_KNOCK, kSoundAsync);
  if (s == kSeatMine) ShowPlayButtons(FALSE);
  EraseClock(s);
  SetTurn(m_model.ChairToSeat(msg.NextChair));
  m_model.Turn.MustLead = msg.NextMustLead ? 1 : 0;
  MyTurnStep(TRUE);
}

// ---- the clock and the time-outs ----

BOOL CTableGame::OnTimer(unsigned id) {
  if (m_gone)
    return id == kTimerClock || id == kTimerAutoPass || id == kTimerTimeoutReport || id == kTimerAskToSee ||
           id == kTimerTickets;
  if (id == kTimerAskToSee) {
    // Table timers repeat until killed, so the ones meant to fire once are killed as they are
    // handled.
    m_host.KillTableTimer(kTimerAskToSee);
    m_host.EnableButton(IDC_TABLE_ASK_TO_SEE, TRUE);
    return TRUE;
  }
  if (id == kTimerTickets) {
    TicketsStep();
    return TRUE;
  }
  if (id == kTimerClock) {
    // A tick can still be waiting when StopClock kills the timer; with m_clockTimer at 0 it is
    // swallowed.
    if (!m_clockTimer) return TRUE;
    TableTurn& turn = m_model.Turn;
    // A countdown at 0 stays there until the next SetTurn, so one turn times out once. A turn time
    // of 0 seconds starts here and therefore has no time-out.
    if (turn.Countdown <= 0) return TRUE;
    --turn.Countdown;
    RepaintClock();
    // The tick from 10 to 9 plays IDW_CLOCK_0 + 9 and the last one IDW_CLOCK_0 + 0, so these ten
    // sound ids must stay consecutive.
    if (turn.TenSecondSoundsArmed && turn.Countdown < 10 && turn.SeatToPlay == kSeatMine)
      m_host.PlayTableSound(IDW_CLOCK_0 + turn.Countdown, kSoundAsync);
    if (turn.Countdown == 0) OnTurnTimeout();
    return TRUE;
  }
  if (id == kTimerAutoPass) {
    m_host.KillTableTimer(kTimerAutoPass);
    if (m_model.Game.AutoPassPending) {
      m_model.Game.AutoPassPending = 0;
      PassTurn();
    }
    return TRUE;
  }
  if (id == kTimerTimeoutReport) {
    if (!m_model.Game.TimeoutReportPending) return TRUE;
    m_host.KillTableTimer(kTimerTimeoutReport);
    m_model.Game.TimeoutReportPending = 0;
    // Checked again because the turn may have moved on during the delay; the report goes out only
    // if the left seat still stands at 0.
    if (!m_clockTimer || m_model.Turn.SeatToPlay != kSeatLeft || m_model.Turn.Countdown != 0) return TRUE;
    // Every client reports only the player who follows it.
    if (m_model.Turn.MustLead) {
      PlayCardsRequest body;
      BuildPlayTimedOut(m_launch, &body);
      // The request names the late player's chair, not the sender's.
      body.Head.Chair = NextChair(MyChair());
      m_server.PlayForNext(body);
    } else {
      TableRequest body;
      BuildPassTimedOut(m_launch, &body);
      body.Head.Chair = NextChair(MyChair());
      m_server.PassForNext(body);
    }
    return TRUE;
  }
  return FALSE;
}

void CTableGame::OnTurnTimeout() {
  if (IsWatcher() || !m_clockTimer) return;
  const int seat = m_model.Turn.SeatToPlay;
  if (seat == kSeatLeft) {
    m_host.SetTableTimer(kTimerTimeoutReport, kTimeoutReportDelayMs);
    m_model.Game.TimeoutReportPending = 1;
    return;
  }
  if (seat != kSeatMine) return;
  if (m_model.Turn.MustLead) {
    m_model.SelectFirstCard();
    RepaintHand(kSeatMine);
    PlayCards();
  } else {
    PassTurn();
  }
  // The window may have gone while the request ran, and the count below could open a box on it.
  if (m_gone) return;
  CountAutoPlay();
}

// With a limit of 3, the first automatic move passes silently, the second warns and the third
// leaves the table. With a limit of 1 there is no warning, since the counter never equals 0 after
// the increment.
void CTableGame::CountAutoPlay() {
  const int32_t limit = m_model.Game.AutoPlayLimit;
  // A limit of 0 or less counts nothing.
  if (IsWatcher() || limit <= 0) return;
  const int32_t counter = ++m_model.Game.AutoPlayCounter;
  CString text;
  if (counter == limit - 1) {
    text.Format("警告！您已经有%d次自动出牌(或自动放弃)，再次出现这种情况，系统将作断线逃跑处理！！！", counter);
    // The clock goes on behind the box: the game does not wait for the user.
    if (!m_host.ShowTimedBox(text, 10, kBoxExclamation)) m_gone = TRUE;
    return;
  }
  if (counter < limit) return;
  // The leave request needs the connection, so it goes out before Disconnect.
  m_server.LeaveTable(1, MyChair(), m_launch.UserId);
  StopClock();
  m_server.Disconnect();
  text.Format("您已经有%d次自动出牌(或自动放弃)，系统对此作断线逃跑处理", counter);
  if (!m_host.ShowTimedBox(text, 3, kBoxExclamation)) {
    m_gone = TRUE;
    return;
  }
  m_host.CloseClient();
}

// The round's header, as the start of a game and a table snapshot both give it.
void CTableGame::TakeRoundHeader(int32_t baseScore, int32_t round, int32_t dealer, int32_t first, int32_t partnerOpen) {
  // Seats are derived here from the chairs, so the viewer's chair must be set by now. A chair that
  // has no seat leaves an invalid seat, which the users of DealerSeat and FirstSeat check.
  TableGameState& game = m_model.Game;
  game.BaseLabelShown = 1;
  game.BaseScore = baseScore;
  game.Round = round;
  game.DealerChair = dealer;
  game.DealerSeat = m_model.ChairToSeat(dealer);
  game.FirstChair = first;
  game.FirstSeat = m_model.ChairToSeat(first);
  game.PartnerHandOpen = partnerOpen ? 1 : 0;
}

// The auto-pass and report timers are not killed here; clearing their flags makes their next tick
// harmless. The zero in m_clockTimer also tells ResetTable that no game runs.
void CTableGame::StopClock() {
  if (m_clockTimer) m_host.KillTableTimer(m_clockTimer);
  m_clockTimer = 0;
  m_model.Game.AutoPassPending = 0;
  m_model.Game.TimeoutReportPending = 0;
  m_host.ShowToolButtons(FALSE);
  m_model.ClearSelectToggles();
}

// The flag is set first, so any call still waiting in a box or pause finds the table gone when it
// returns.
void CTableGame::OnDestroy() {
  m_gone = TRUE;
  if (m_clockTimer) m_host.KillTableTimer(m_clockTimer);
  m_clockTimer = 0;
  m_host.KillTableTimer(kTimerAutoPass);
  m_host.KillTableTimer(kTimerTimeoutReport);
  m_host.KillTableTimer(kTimerAskToSee);
  m_host.KillTableTimer(kTimerTickets);
}

// ---- dealing ----

int CTableGame::DealSeatOfSlot(int dealerSeat, int pileSlot) {
  // Gives the seat that DealOneCard reaches at a slot. Dealer seat 1 and slot 3 give 1 - 3 = -2,
  // and since % keeps the minus sign, 4 is added before the second %: seat 2.
  if (!IsValidSeat(dealerSeat)) return kNoSeat;
  return ((dealerSeat - pileSlot) % kSeatCount + kSeatCount) % kSeatCount;
}

void CTableGame::OnGameStart(const GameStartMsg& msg) {
  TableGameState& game = m_model.Game;
  // A game that starts while an older one's clock still runs takes over its turn.
  StopClock();
  m_host.ShowButton(IDC_TABLE_START, FALSE);
  m_model.ResetCardAreas();
  m_model.ClearSelectToggles();
  memset(m_pendingReady, 0, sizeof m_pendingReady);

  TakeRoundHeader(msg.BaseScore, msg.Round, msg.Dealer, msg.FirstPlayer, msg.PartnerOpen);
  game.ShowTurnedCard = msg.ShowTurnedCard ? 1 : 0;
  // The pile's drawing cuts its columns at slot 54; another split index would leave
  // a card of the first column behind, so the table keeps its own.
  game.PileSplitIndex = kPileColumnSlots;
  // 0 means that no card is turned up, so an invalid id from the record ends up as none.
  game.TurnedCard = IsValidCardId(msg.TurnedCard) ? msg.TurnedCard : 0;
  game.SecondsPerTurn = msg.SecondsPerTurn > 0 ? msg.SecondsPerTurn : 0;
  game.AutoPlayCounter = 0;
  game.AutoPlayLimit = msg.AutoPlayLimit;

  // The ids are stored before the deal starts; dealing then only marks slots as present, one card
  // at a time.
  m_model.SetDealtIds(kSeatMine, msg.OwnCards);
  if (msg.PartnerOpen) m_model.SetDealtIds(kSeatTop, msg.PartnerCards);
  m_model.BuildDealPile(game.ShowTurnedCard);
  m_host.RepaintArea(m_model.Geometry().GetPileRect());
  m_host.RepaintAll();

  game.PileIndex = 0;
  game.HandIndex = 0;
  game.DealingSeat = game.DealerSeat;
  if (!IsValidSeat(game.DealerSeat)) {
    // A dealer no plate shows: the cards are placed at once and the game goes on as
    // after a dealt pile.
    PlaceAllCards();
    OnDealFinished();
  } else {
    m_host.Pause(1000);
    m_host.PlayTableSound(IDW_DEAL_LOOP, kSoundLoop);
    // The deal ends inside DealOneCard, which calls OnDealFinished when HandIndex reaches 27, that
    // is after 4 x 27 = 108 cards. m_gone is tested each time because the window can close during
    // a pause.
    for (int step = 0; step < kPileSlots && game.HandIndex < kHandSlots && !m_gone; ++step) {
      DealOneCard();
      m_host.Pause(5);
    }
  }
  if (m_gone) return;
  // The server hears of the finished deal from players, not from watchers, and a user it lists as
  // looking on is left out too.
  if (!IsWatcher() && !m_server.IsLookOnUser(m_launch.UserId)) m_server.SendDealFinished();
}

// Both indices are moved to their ends as well, so a later DealOneCard returns at once instead of
// dealing again.
void CTableGame::PlaceAllCards() {
  for (int i = 0; i < kPileSlots; ++i) m_model.SetPileSlotPresent(i, FALSE);
  for (int seat = 0; seat < kSeatCount; ++seat)
    for (int i = 0; i < kHandSlots; ++i) m_model.SetHandSlotPresent(seat, i, TRUE);
  m_model.Game.PileIndex = kPileSlots;
  m_model.Game.HandIndex = kHandSlots;
}

// With the dealer at seat 2 the cards go to seats 2, 1, 0, 3, as adding 3 modulo 4 is one step
// back. HandIndex rises when the dealer's seat comes up again, so all four hands fill the same
// slot first.
void CTableGame::DealOneCard() {
  TableGameState& game = m_model.Game;
  if (game.PileIndex >= kPileSlots) return;
  m_model.SetPileSlotPresent(game.PileIndex, FALSE);
  ++game.PileIndex;
  m_host.RepaintArea(m_model.GetPileTakenRect(game.PileIndex));
  m_model.SetHandSlotPresent(game.DealingSeat, game.HandIndex, TRUE);
  m_host.RepaintArea(m_model.GetHandCardRect(game.DealingSeat, game.HandIndex));
  // Round the table against the play order; the dealer takes each round's first card.
  game.DealingSeat = (game.DealingSeat + 3) % kSeatCount;
  if (game.DealingSeat == game.DealerSeat) ++game.HandIndex;
  if (game.HandIndex >= kHandSlots) OnDealFinished();
}

// Turns a dealt table into a running game: hands are sorted and turned, then the first turn is set
// and the clock started. It also runs when no card was animated, so it empties the pile itself.
void CTableGame::OnDealFinished() {
  TableGameState& game = m_model.Game;
  for (int i = 0; i < kPileSlots; ++i) m_model.SetPileSlotPresent(i, FALSE);
  m_host.StopTableSound();
  const int sortFlag = m_host.SortFlag();
  // A watcher has not been allowed to see the cards yet, so even the hand at his own side starts
  // face down.
  if (IsWatcher()) {
    m_model.SetHandFaceDown(kSeatMine);
  } else {
    m_model.SortHand(kSeatMine, sortFlag);
    if (game.PartnerHandOpen) m_model.SortHand(kSeatTop, sortFlag);
  }
  m_model.SetHandFaceDown(kSeatLeft);
  m_model.SetHandFaceDown(kSeatRight);
  if (game.PartnerHandOpen)
    m_model.SetHandFaceUp(kSeatTop);
  else
    m_model.SetHandFaceDown(kSeatTop);
  if (!IsWatcher() && game.PartnerHandOpen) m_model.Turn.PartnerHandFaceUpShown = 1;
  m_model.SetAllPlatesReady(TRUE);
  m_host.RepaintAll();

  TableTurn& turn = m_model.Turn;
  turn.ClockShown = 1;
  turn.TenSecondSoundsArmed = 1;
  turn.SeatToPlay = IsValidSeat(game.FirstSeat) ? game.FirstSeat : kNoSeat;
  turn.Countdown = game.SecondsPerTurn;
  // Nothing lies on the table yet, so the first player has to lead; Pass is disabled for the same
  // reason.
  turn.MustLead = 1;
  m_clockTimer = kTimerClock;
  m_host.SetTableTimer(kTimerClock, kClockPeriodMs);
  ShowRoundHeader();
  if (turn.SeatToPlay == kSeatMine && !IsWatcher()) {
    ShowPlayButtons(TRUE);
    m_host.EnableButton(IDC_TABLE_PASS, FALSE);
    EnablePlayButton();
  }
  m_host.PlayTableSound(IDW_DEAL_ENDED, kSoundAsync);
  m_host.ShowToolButtons(!IsWatcher());
}

void CTableGame::ShowRoundHeader() {
  if (!m_chat) return;
  CString line;
  line.Format("【第%d局】基础分<c=255>%d分<>\r\n", m_model.Game.Round, m_model.Game.BaseScore);
  m_chat->AppendChat(line);
}

// ---- ready, game over, draw ----

void CTableGame::OnStart() {
  // The visible Start button is the guard: it is hidden after a successful send, so a second call
  // sends nothing.
  if (IsWatcher() || !m_host.IsButtonShown(IDC_TABLE_START)) return;
  EnterGameRequest body;
  memset(&body, 0, sizeof body);
  m_server.FillEnterRequest(&body);
  CString error;
  if (!m_server.SendStart(body, &error)) {
    // A false return means the window went while the message was up, so the host is not asked to
    // close it again.
    if (!m_host.ShowMessage(error)) {
      m_gone = TRUE;
      return;
    }
    m_host.CloseClient();
    return;
  }
  m_host.PlayTableSound(IDW_CLICK, kSoundAsync);
  m_host.ShowButton(IDC_TABLE_START, FALSE);
  // The record just sent doubles as my own ready record, so my plate changes by the same path as
  // the others'.
  OnPlayerReady(body);
  if (m_chat) m_chat->ShowPlayerStarted(body);
}

void CTableGame::OnPlayerReady(const EnterGameRequest& msg) {
  const int seat = m_model.ChairToSeat(msg.Chair);
  if (!IsValidSeat(seat)) return;
  if (m_showingResult) {
    // The reset after the sheet would clear it: it is applied after the reset.
    m_pendingReady[seat] = TRUE;
    return;
  }
  m_model.SetPlateReady(seat, TRUE);
  RepaintPlate(seat);
}

// Runs after all plates were reset, or the marks it sets would be wiped again.
void CTableGame::ApplyPendingReady() {
  for (int seat = 0; seat < kSeatCount; ++seat) {
    if (!m_pendingReady[seat]) continue;
    m_pendingReady[seat] = FALSE;
    m_model.SetPlateReady(seat, TRUE);
    RepaintPlate(seat);
  }
}

void CTableGame::ShowHand(int seat, const CardId ids[kHandSlots]) {
  if (!IsValidSeat(seat)) return;
  // A hand already emptied shows the cards from where they are centred.
  if (m_model.CountHandCards(seat) == 0) {
    CardId shown[kHandSlots];
    int n = CopyValidIds(ids, shown);
    m_model.SetHandCards(seat, n, shown);
  } else {
    m_model.SetHandIds(seat, ids);
  }
  m_model.SetHandFaceUp(seat);
  RepaintHand(seat);
}

// Rows run me, top, left, right. Without doublings the first line stays empty.
CString CTableGame::BuildScoreSheet(const GameOverMsg& msg) const {
  CString bomb;
  if (msg.Doublings != 0) bomb.Format("炸弹加倍：%d\n", msg.Doublings);
  const char* kind = GameOverKindText(GetGameOverKind(msg.KindBits));
  const int order[kSeatCount] = {kSeatMine, kSeatTop, kSeatLeft, kSeatRight};
  CString name[kSeatCount];
  int32_t change[kSeatCount];
  const int32_t myChair = IsValidChair(MyChair()) ? MyChair() : 0;
  for (int i = 0; i < kSeatCount; ++i) {
    const int seat = order[i];
    const SeatPlate* plate = m_model.GetPlate(seat);
    name[i] = plate ? plate->Name : "";
    // Each row takes the figure of its seat's chair, also when no player sits there.
    int32_t chair = m_model.SeatToChair(seat);
    // Follows the table's seating when the model has no chair for a seat: my chair 2 and seat
    // number 1 give (2 + 1 + 1) % 4 = 0. The result is within 0 to 3, so it can index ScoreDelta.
    if (!IsValidChair(chair)) chair = (myChair + seat + 1) % kSeatCount;
    change[i] = msg.ScoreDelta[chair];
  }
  CString sheet;
  sheet.Format("%s\n%s\n%s：%d分\n%s：%d分\n%s：%d分\n%s：%d分\n", (const char*)bomb, kind, (const char*)name[0], change[0],
               (const char*)name[1], change[1], (const char*)name[2], change[2], (const char*)name[3], change[3]);
  return sheet;
}

void CTableGame::OnGameOver(const GameOverMsg& msg) {
  StopClock();
  // Nobody plays any more: the sheet does not stand over a Play button.
  ShowPlayButtons(FALSE);
  m_model.Turn.PartnerHandFaceUpShown = 1;
  ShowHand(m_model.ChairToSeat(msg.ShownChair[0]), msg.FirstCards);
  if (GameOverShowsBothHands(msg.KindBits)) ShowHand(m_model.ChairToSeat(msg.ShownChair[1]), msg.SecondCards);
  m_host.PlayTableSound(IDW_BOMB_4, kSoundSync);
  CString sheet = BuildScoreSheet(msg);
  // Set before the box opens, because ready records arrive while it stands; OnPlayerReady then
  // keeps them aside until ResetTable applies them.
  m_showingResult = TRUE;
  EndResult(m_host.ShowScoreSheet(sheet));
}

void CTableGame::EndResult(BOOL alive) {
  // A table whose window went under the box is left alone.
  if (!alive || m_gone) {
    m_gone = TRUE;
    return;
  }
  m_showingResult = FALSE;
  ResetTable();
}

// Ends like a finished game, but with one hand shown at most; my own is skipped.
void CTableGame::OnGameDrawn(const HandShownMsg& msg) {
  StopClock();
  ShowPlayButtons(FALSE);
  m_host.PlayTableSound(IDW_DRAWN, kSoundSync);
  const int seat = m_model.ChairToSeat(msg.Chair);
  if (seat != kSeatMine) ShowHand(seat, msg.Cards);
  m_showingResult = TRUE;
  EndResult(m_host.ShowTimedBox("和局。", 10, kBoxNoIcon));
}

void CTableGame::OnPartnerCards(const HandShownMsg& msg) {
  if (m_model.ChairToSeat(msg.Chair) != kSeatTop) return;
  m_model.Turn.PartnerHandFaceUpShown = 1;
  // The table's count is kept, not the record's: with 5 cards left and 8 valid ids, the first 5
  // are taken.
  const int n = m_model.CountHandCards(kSeatTop);
  m_model.SetHandFaceUp(kSeatTop);
  CardId ids[kHandSlots];
  CardId shown[kHandSlots];
  ClearIds(shown);
  CopyValidIds(msg.Cards, ids);
  for (int i = 0; i < n; ++i) shown[i] = ids[i];
  m_model.SetHandCards(kSeatTop, n, shown);
  m_model.SortHand(kSeatTop, m_host.SortFlag());
  m_host.PlayTableSound(IDW_HAND_SHOWN, kSoundAsync);
  RepaintHand(kSeatTop);
}

// A running clock means that a new game began behind the result box; its cards, plates and buttons
// are then left alone and the table is just repainted.
void CTableGame::ResetTable() {
  if (!m_host.HasMainWindow()) return;
  if (!m_clockTimer) {
    m_model.ResetCardAreas();
    m_model.BuildDealPile(FALSE);
    m_model.Game.BaseLabelShown = 0;
    m_model.SetAllPlatesReady(FALSE);
    ApplyPendingReady();
    // Start, and no Pass or Play, only while no game runs: a game that started
    // behind the sheet keeps its buttons.
    if (!IsWatcher()) {
      ShowPlayButtons(FALSE);
      m_host.ShowButton(IDC_TABLE_START, TRUE);
    }
  }
  // Ready marks that were not applied belong to the wait before a game that already runs, so they
  // are dropped.
  memset(m_pendingReady, 0, sizeof m_pendingReady);
  m_host.RepaintAll();
}

// ---- entering and re-synchronising ----

void CTableGame::OnGameEntered(const PlayerInfo players[kSeatCount], const TableSnapshot& snapshot,
                               BOOL enteredRunning) {
  m_model.FillPlates(players);
  // A watcher takes the snapshot path even when he did not enter a running game; a player who
  // waits gets an empty table with the Start button.
  if (IsWatcher() || enteredRunning) {
    EnterRunningGame(snapshot);
  } else {
    StopClock();
    m_model.ResetCardAreas();
    m_model.BuildDealPile(FALSE);
    ShowPlayButtons(FALSE);
    m_host.ShowButton(IDC_TABLE_START, TRUE);
  }
  if (IsWatcher()) m_host.ShowButton(IDC_TABLE_ASK_TO_SEE, TRUE);
  m_host.RepaintAll();
}

// With a count of 10 and 8 valid ids, pad adds two zeros and the hand has 10 cards; without pad it
// has 8. The list must hold 27 entries, since the scan may go through all of them.
void CTableGame::FillHand(int seat, const int32_t* ids, int count, BOOL pad) {
  count = ClampValue(count, 0, kHandSlots);
  CardId hand[kHandSlots];
  ClearIds(hand);
  int n = 0;
  for (int i = 0; i < kHandSlots && n < count; ++i)
    if (IsValidCardId(ids[i])) hand[n++] = ids[i];
  if (pad)
    while (n < count) hand[n++] = 0;
  m_model.SetHandCards(seat, n, hand);
}

void CTableGame::ShowSnapshotLastPlay(const TableSnapshot& snapshot) {
  if (!(snapshot.Flags & kSnapshotHasLastPlay)) return;
  const int seat = m_model.ChairToSeat(snapshot.LastChair);
  CardId ids[kHandSlots];
  const int n = CopyValidIds(snapshot.LastCards, ids);
  // The play is stored in Turn even if its chair has no seat, because the auto-pass check needs
  // the cards, not their place.
  if (IsValidSeat(seat)) m_model.PutPlayedCards(seat, n, ids);
  memcpy(m_model.Turn.LastPlay, ids, sizeof ids);
  m_model.Turn.LastPlayType = snapshot.LastType;
}

void CTableGame::RebuildHandsFromSnapshot(const TableSnapshot& snapshot) {
  const int32_t c = MyChair();
  if (!IsValidChair(c)) return;
  // Seats follow the chairs upward from mine: for chair 2, left is 3, the partner is 0 and right
  // is 5 % 4 = 1. The modulo lets callers pass c + 1 and c + 3 as they are.
  auto left = [&](int32_t chair) { return ClampValue(snapshot.CardsLeft[chair % kSeatCount], 0, kHandSlots); };
  const int32_t partner = (c + 2) % kSeatCount;
  const int32_t zeros[kHandSlots] = {0};
  if (IsWatcher()) {
    FillHand(kSeatTop, zeros, left(partner), TRUE);
    FillHand(kSeatMine, zeros, left(c), TRUE);
    m_model.SetHandFaceDown(kSeatTop);
    m_model.SetHandFaceDown(kSeatMine);
  } else {
    const BOOL open = snapshot.PartnerOpen || left(c) == 0;
    if (open) m_model.Turn.PartnerHandFaceUpShown = 1;
    FillHand(kSeatMine, snapshot.OwnCards, left(c), FALSE);
    // A hand that is not open is drawn face down: it needs its count, not its ids.
    FillHand(kSeatTop, snapshot.PartnerCards, left(partner), !open);
    m_model.SetHandFaceUp(kSeatMine);
    if (open)
      m_model.SetHandFaceUp(kSeatTop);
    else
      m_model.SetHandFaceDown(kSeatTop);
    const int sortFlag = m_host.SortFlag();
    m_model.SortHand(kSeatMine, sortFlag);
    m_model.SortHand(kSeatTop, sortFlag);
  }
  FillHand(kSeatLeft, zeros, left(c + 1), TRUE);
  FillHand(kSeatRight, zeros, left(c + 3), TRUE);
  m_model.SetHandFaceDown(kSeatLeft);
  m_model.SetHandFaceDown(kSeatRight);
}

// Replaces the whole table state from a snapshot. It does not repaint everything, so both callers
// follow it with RepaintAll.
void CTableGame::EnterRunningGame(const TableSnapshot& source) {
  // Bounded in a copy, since the caller's snapshot is const; everything below reads the copy.
  TableSnapshot snapshot = source;
  SanitizeTableSnapshot(&snapshot);
  StopClock();
  m_model.ResetCardAreas();
  m_model.ClearSelectToggles();
  for (int i = 0; i < kPileSlots; ++i) m_model.SetPileSlotPresent(i, FALSE);
  ShowPlayButtons(FALSE);
  m_host.ShowButton(IDC_TABLE_START, FALSE);
  m_host.ShowToolButtons(!IsWatcher());
  memset(m_pendingReady, 0, sizeof m_pendingReady);

  TableGameState& game = m_model.Game;
  TakeRoundHeader(snapshot.BaseScore, snapshot.Round, snapshot.Dealer, snapshot.FirstPlayer, snapshot.PartnerOpen);
  game.SecondsPerTurn = snapshot.SecondsPerTurn > 0 ? snapshot.SecondsPerTurn : 0;
  game.AutoPlayLimit = snapshot.AutoPlayLimit;
  game.AutoPlayCounter = 0;
  ShowSnapshotLastPlay(snapshot);
  RebuildHandsFromSnapshot(snapshot);

  TableTurn& turn = m_model.Turn;
  turn.SeatToPlay = m_model.ChairToSeat(snapshot.ChairToPlay);
  turn.ClockShown = 1;
  turn.TenSecondSoundsArmed = 1;
  turn.Countdown = game.SecondsPerTurn;
  turn.MustLead = snapshot.MustLead ? 1 : 0;
  m_clockTimer = kTimerClock;
  m_host.SetTableTimer(kTimerClock, kClockPeriodMs);
  // Comes after the last play, the hands and the turn are in place, because it may start an
  // auto-pass from them.
  MyTurnStep(TRUE);
  m_model.SetAllPlatesReady(TRUE);
}

void CTableGame::ResyncTable() {
  StopClock();
  TableSnapshot snapshot;
  if (m_server.RefreshSnapshot(&snapshot)) {
    EnterRunningGame(snapshot);
    // Only the current turn is shortened; the next one has the full time.
    m_model.Turn.Countdown = m_model.Game.SecondsPerTurn / kHalf;
    m_host.RepaintAll();
    return;
  }
  // Without a snapshot the table cannot be trusted to match the server, so the client asks to be
  // started again and closes.
  m_server.Disconnect();
  m_host.RequestRelaunch();
  m_host.CloseClient();
}

// ---- seeing cards, the prize exchange and tickets ----

void CTableGame::OnAskToSee() {
  if (!IsWatcher()) return;
  m_host.SetTableTimer(kTimerAskToSee, kAskToSeePauseMs);
  // The timer set above enables the button again, which limits how often a watcher can ask.
  m_host.EnableButton(IDC_TABLE_ASK_TO_SEE, FALSE);
  // A hand already open needs no asking; the button only pauses.
  if (m_model.IsHandFaceUp(kSeatMine)) return;
  const SeatPlate* plate = m_model.GetPlate(kSeatMine);
  if (plate && plate->UserId != 0) m_host.AskToSeeCards(plate->UserId);
}

void CTableGame::OnLookAnswer(const LookAnswerMsg& msg) {
  // An answer for another watcher or another player's chair is ignored; for a watcher, MyChair is
  // the chair he watches.
  if (!IsWatcher() || msg.WatcherId != m_launch.UserId || !IsValidChair(msg.PlayerChair) ||
      msg.PlayerChair != MyChair())
    return;
  if (msg.Allowed) {
    // The ids must be the watched hand as the table holds it: as many as it has,
    // and a hand at all (the record's list is checked here again, as it stands).
    const int n = CountHandIds(msg.Cards, kHandSlots);
    if (n <= 0 || n != m_model.CountHandCards(kSeatMine)) return;
    m_host.PlayTableSound(IDW_HAND_SHOWN, kSoundAsync);
    m_model.ClearSelectToggles();
    m_model.SetHandIds(kSeatMine, msg.Cards);
    m_model.ResetHandRaise(kSeatMine);
    m_model.SetHandFaceUp(kSeatMine);
    m_host.ShowToolButtons(TRUE);
  } else {
    m_host.PlayTableSound(IDW_HAND_SHOWN, kSoundAsync);
    m_model.ClearSelectToggles();
    m_model.SetHandFaceDown(kSeatMine);
    m_host.ShowToolButtons(FALSE);
  }
  RepaintHand(kSeatMine);
}

void CTableGame::OnExchangeActivity(const ExchangeActivityMsg& msg) {
  m_model.Game.ExchangeActivityId = msg.ActivityId;
  m_host.ShowButton(IDC_TABLE_EXCHANGE, msg.ActivityId > 0);
}

void CTableGame::OnTicketsWon(const TicketsWonMsg& msg) {
  if (msg.UserId != m_launch.UserId) return;
  m_host.PlayTableSound(IDW_TICKETS, kSoundAsync);
  m_model.Game.TicketsAmount = msg.Tickets;
  // The frame is not reset: an animation under way goes on with the new amount, and
  // one that stands is cut short.
  m_host.SetTableTimer(kTimerTickets, kTicketsStepMs);
}

// From -1 the frames 0 to 3 follow at the step period, frame 4 stands longer, 5 to 8 step again,
// and 9 ends the run by going back to -1 without a new timer. The timer is killed first because
// the period changes.
void CTableGame::TicketsStep() {
  m_host.KillTableTimer(kTimerTickets);
  TableGameState& game = m_model.Game;
  // Taken before the frame moves on, so the area of the tip as last shown is repainted.
  const CRect tip = m_model.GetTicketsTipRect();
  ++game.TicketsFrame;
  if (!tip.IsRectEmpty()) m_host.RepaintArea(tip);
  if (game.TicketsFrame == 4)
    m_host.SetTableTimer(kTimerTickets, kTicketsStandMs);
  else if (game.TicketsFrame < 9)
    m_host.SetTableTimer(kTimerTickets, kTicketsStepMs);
  else
    game.TicketsFrame = -1;
}

CString CTableGame::BuildExchangeUrl(const char* host, int32_t activityId, uint32_t tick) {
  CString base(host != nullptr ? host : "");
  base.TrimLeft();
  base.TrimRight();
  // Spaces go first, or a slash before them would survive. All trailing slashes are removed, so
  // the path below is joined with exactly one.
  base.TrimRight('/');
  if (base.Find("://") < 0) base = "http://" + base;
  CString url;
  // The tick is printed as a signed 32-bit number: 4294967295 appears as -1.
  url.Format("%s/Activity/Index?activityId=%d&_t=%ld", (const char*)base, activityId, (long)(int32_t)tick);
  return url;
}
