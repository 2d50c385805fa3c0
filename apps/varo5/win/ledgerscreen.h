// The one screen of VARO5: nine ledger books on a shelf with their scroll bar, four
// entries of the open ledger with theirs, the creation buttons, the entry-action radios
// and the open ledger's name. It holds the screen mode (also the mouse cursor) and the
// picks of two-click operations, runs the ledger commands and hands an entry to varo4.
#pragma once
#include "plat/controls.h"
#include "plat/wnd.h"

class CLedgerScreenWnd;

class CLedgerBookWnd : public CWnd {
 public:
  CLedgerScreenWnd* screen = nullptr;
  int pos = 0;   // 0-8
  RECT grab{};
  int LedgerIndex() const;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void PostNcDestroy() override {}
  // The book into a device context over the rectangle r (the client area).
  void Draw(HDC dc, const RECT& r);

  // The click on this book in the screen's mode.
  void Click(bool shift);
  void OpenLedger(int L);
};

class CChoumenWnd : public CWnd {
 public:
  CLedgerScreenWnd* screen = nullptr;
  int pos = 0;   // 0-3
  RECT grab{};
  int EntryIndex() const;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void PostNcDestroy() override {}
  // The entry into a device context over the rectangle r (the client area).
  void Draw(HDC dc, const RECT& r);

  void Click(bool shift);
};

// Screen layout: a design rectangle of the 2740 x 1570 space on a client size.
RECT ScaleDesign(int x, int y, int w, int h, int width, int height);
// The entry action of the checked radios: 13, 12, 3, 2, 1 (with the CAD link) or 0.
int EntryActionOf(bool wordDel, bool docDel, bool word, bool doc, bool cad, bool cadLink);
// A scroll step: the new value of value (0..limit) for a scroll code and thumb position.
int ScrollStep(int value, int limit, UINT code, int thumb);

class CLedgerScreenWnd : public CWnd {
 public:
  CLedgerScreenWnd();
  ~CLedgerScreenWnd() override;
  static CLedgerScreenWnd* Current();

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnClose() override;
  void OnDestroy() override;
  BOOL OnCommand(UINT id, UINT code) override;

  // The entry action chosen by the radios.
  int EntryAction() const;
  void ScrollLedgers(UINT code, int thumb = 0);
  void ScrollEntries(UINT code, int thumb = 0);
  void NewLedger();
  void NewEntry();
  // No ledger and no entry open, the entry block cleared, everything repainted.
  void Reset();
  void RepaintBooks(bool now = false);
  void RepaintBook(int L);
  void RepaintEntries();
  void RepaintEntry(int i);
  void RepaintTitle();
  void PostButtons(UINT command);
  void EndMode();   // mode 0, picks cleared, 1025/2724

  int m_shown = 0;
  int m_width = 0, m_height = 0;
  int m_mode = 0;
  int m_pickKind = 0;
  int m_pickedLedger = -1, m_pickedEntry = -1;
  int m_placement = 2;
  int m_pickedLedgerKind = 0;
  int m_bookHover = -1, m_bookHoverRow = 0, m_bookHoverBefore = -1, m_bookHoverRowBefore = 0;
  int m_entryHover = -1, m_entryHoverFirst = 0, m_entryHoverBefore = -1, m_entryHoverFirstBefore = 0;
  int m_searching = 0;
  bool m_built = false;

  CLedgerBookWnd m_books[9];
  CChoumenWnd m_entries[4];
  CButton m_newEntry, m_newLedger;
  CButton m_actions[6];   // 見積/請求, CAD, 資料, ﾜｰﾄﾞﾊﾟｯﾄﾞ, 資料削除, ﾜｰﾄﾞ削除 (CAD only with the link)
  CScrollBar m_ledgerBar, m_entryBar;

 private:
  void Build();
  void Layout();
  void DropPicks();
};
