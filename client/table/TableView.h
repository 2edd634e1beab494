// CTableView: the card table, the left pane of the main frame, a form view on dialog
// template 130. It binds the table's model (CTableModel) to its window: it paints
// through CTablePainter (everything off-screen, one copy to the screen; between full
// paints single elements are repainted at once), lays out its buttons for its size,
// turns mouse clicks into card selections, and runs the sort and select buttons.
//
// The game's handlers (turns, dealing, entering, the score sheet, tickets) drive the
// table through Model() and the repaint, button and selection helpers below.
#pragma once

#include <afxwin.h>
#include <afxext.h>

#include "client/table/TableArt.h"
#include "client/table/TableModel.h"
#include "client/table/TablePainter.h"
#include "client/table/TableResources.h"
#include "ui/ImageButton.h"

class CGameApp;

class CTableView : public CFormView {
  DECLARE_DYNCREATE(CTableView)

public:
  enum { IDD = IDD_TABLE };

  CTableView();
  ~CTableView() override;

  CTableModel& Model() { return m_model; }
  const CTableModel& Model() const { return m_model; }
  CTablePainter& Painter() { return m_painter; }
  const CTableArt& Art() const { return m_art; }

  // ---- called from outside the table ----
  // Nonzero while the turn clock runs: exactly then a game is being played.
  BOOL IsClockRunning() const { return m_nClockTimer != 0; }
  int CountHandCards(int seat) const { return m_model.CountHandCards(seat); }
  int ChairToSeat(int chair) const { return m_model.ChairToSeat(chair); }
  static int GetFaceIndex(CardId id) { return ::GetFaceIndex(id); }

  // ---- partial repaints: each paints its rectangle at once ----
  void RepaintPile();
  void RepaintPlate(int seat);
  // The seat's played cards; nothing when it has none.
  void RepaintPlayed(int seat);
  // Takes the seat's played cards off the table and repaints where they lay.
  void ErasePlayed(int seat);
  void RepaintHand(int seat);
  // The clock of the seat to play.
  void RepaintClock();
  // Takes the clock down when it stands at the seat, and repaints its place.
  void EraseClock(int seat);
  void RepaintDealtCard(int seat, int slot);
  // After the deal took a card: pileIndex is the slot now on top.
  void RepaintPileCard(int pileIndex);
  // Any rectangle of the client area.
  void RepaintArea(const CRect& rect);

  // ---- buttons ----
  // Pass and Play, for a seated player only.
  void ShowPlayButtons(BOOL show);
  // The sort button of the other mode, the count sort and the four select buttons.
  void ShowToolButtons(BOOL show);
  // Play is enabled exactly when the selection may be played now.
  void EnablePlayButton();

  // ---- my hand ----
  void SortHand(int seat, int mode) { m_model.SortHand(seat, mode); }
  // Lowers my hand (with the click sound and a repaint when a card was raised) and
  // clears the select toggles.
  void DeselectAll();
  // Plays the selection when it may be played now (the play request is sent by the
  // turn logic that builds on this).
  void PlayCards();

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSortByValue();
  afx_msg void OnSortReverse();
  afx_msg void OnSortByCount();
  afx_msg void OnSelectSingles();
  afx_msg void OnSelectPairs();
  afx_msg void OnSelectTriples();
  afx_msg void OnSelectBombs();
  DECLARE_MESSAGE_MAP()

  // The clock timer's id while the turn clock runs, else 0.
  UINT_PTR m_nClockTimer;

private:
  void PlayClick();
  void MoveControls(int cx, int cy);
  void SortMyHand(int mode, unsigned hide, unsigned show);
  void PressSelect(int kind);
  void ShowControl(unsigned id, BOOL show);
  int SortFlag() const;
  void SetSortFlag(int mode);

  CTableModel m_model;
  CTableArt m_art;
  CTablePainter m_painter;
  HCURSOR m_hArrow;
  HCURSOR m_hHand;

  CButton m_btnStart;
  CButton m_btnPass;
  CButton m_btnPlay;
  CButton m_btnAskToSee;
  CImageButton m_btnSortValueDown;
  CImageButton m_btnSortValueUp;
  CImageButton m_btnSortByCount;
  CImageButton m_btnSelectSingles;
  CImageButton m_btnSelectPairs;
  CImageButton m_btnSelectTriples;
  CImageButton m_btnSelectBombs;
  CImageButton m_btnExchange;
};
