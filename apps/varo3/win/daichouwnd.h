// The ledger screen: one customer's drawer, eight entries at a time in two columns, a
// title band, the buttons that choose what a click on an entry does and, in book mode,
// the shelf's other customers as horizontal books on the left.
#pragma once
#include <memory>
#include <string>

#include "plat/controls.h"
#include "plat/menu.h"
#include "plat/wnd.h"

class CHintWnd;
class CDaichouWnd;

// Whether Shift is held while a record is deleted (a test puts its own probe here).
bool (*&LedgerShiftProbe())();
// The free bytes of the current drive's root (a test puts its own probe here).
double (*&LedgerFreeSpaceProbe())();

// ---- layout on the 2740 x 1580 design grid ----------------------------------------------
RECT ScaledRect(int cx, int cy, int x, int y, int w, int h);
void LayoutPanesOf(int cx, int cy, bool bookMode, RECT panes[8]);
struct TabLayout {
  RECT upper, lower;     // the two tab-list rectangles
  RECT tabs[2][5];       // tab 0 lowest
  RECT bars[2];
  int bookWidth, g, s;
};
TabLayout LayoutTabsOf(int cx, int cy);
struct ButtonLayout {
  bool place2 = false, place4 = false;
  RECT b2{}, b4{};
  bool radioPlaced[6] = {};
  RECT radios[6]{};      // 30005 .. 30010
};
ButtonLayout LayoutButtonsOf(int cx, int cy, int screenKind, bool cadButton);
// The grab picture's rectangle of an entry pane of that size.
RECT MituGrabRect(int cx, int cy);

// ---- entry panes and book tabs ------------------------------------------------------------
class CMituListWnd : public CWnd {
 public:
  CDaichouWnd* ledger = nullptr;
  int pane = 0;
  RECT grab{};
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;   // drawings changed
};

class CBookTabWnd : public CWnd {
 public:
  CDaichouWnd* ledger = nullptr;
  int side = 0;
  int index = 0;
  int CustomerSlot() const;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
};

// ---- the screen --------------------------------------------------------------------------------
class CDaichouWnd : public CWnd {
 public:
  CDaichouWnd();
  ~CDaichouWnd() override;
  BOOL CreateFrame(CWnd* parent, UINT id);
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

  // What showing the screen does (the view calls it whenever it shows the ledger).
  void Reopen();
  // The menu bar, toolbar, buttons and title of the screen kind.
  void ApplyScreen();
  int IsBookMode() const;
  int GetOpenKind() const;
  void UpdateCursor();
  // Menu 112 at a point of window 'from' (client coordinates).
  void PopUpLedgerMenu(CWnd* from, CPoint pt);
  void ScrollList(int code, int thumb = 0);
  void ScrollTabs(int code, int thumb, int bar);
  void RedrawPane(int k);
  void RedrawAllPanes();
  void RedrawTabs(int side);
  void InvalidateTitle();
  void LayoutPanes();
  void LayoutTabs();
  void LayoutButtons();
  // A click on entry pane k.
  void ClickEntry(int k);
  // Takes the customer of shelf slot c as the current one.
  void TakeCustomer(int c);

  std::unique_ptr<CHintWnd> m_hint;
  CMenu m_menu183, m_menu184, m_menu185;
  CMituListWnd m_panes[8];
  CButton m_b2, m_b3, m_b4;
  CScrollBar m_listBar;
  CButton m_radios[6];
  bool m_cadButton = false;
  CScrollBar m_tabBars[2];
  CBookTabWnd m_tabs[2][5];
  int m_pending = -1;
  int m_cx = 0, m_cy = 0;
  std::string m_stem, m_name, m_busho;
  std::string m_address[8];   // postal code, prefecture, city, town, block, building, tel, fax
  std::string m_mituName, m_mituBusho, m_mituAddress[8];
  int m_hoverId = -1, m_hoverPos = 0, m_prevId = -1, m_prevPos = 0;
  int m_noSound = 0;
  int m_findOutline = 0;
  int m_printChoice[150] = {};
  int m_book = 1;
  int m_tabFirst[2] = {0, 0};
  RECT m_tabRects[2]{};
  int m_sel[2] = {-1, -1};
  int m_counters[2] = {0, 0};
  bool m_fromShelf = false;

  // 1 when command must be refused while another is armed (the refusal is shown).
  int BusyText(int command);
  // The ledger's own commands.
  void RunSort();
  void RunFind();
  void BatchPrint();
  // The construction-item list of the open customer (dialog 116).
  void ShowKoujiList();
  void NewMituCreate();
  void ChangeEntry(int e);
  // The CAD link of entry e (pane k): the drawing session, a drawing move or copy into
  // e, and the drawing totals.
  void RunCad(int e, int k);
  void ReceiveDrawings(int e, int k);
  int RunZumenShuukei(const char* cadFolder, int e);

 private:
  void OpenEntry(int e);
  BOOL FirstSetCommand(UINT id);
  void Release();
  void SetRadio(UINT id);
};
