// The shelf screen: a column of years, a column of groups of the open year and a
// bookcase of the open group's 21 customers, with the hint and the preview pane. Its
// windows take the clicks of the cabinet operations (create, change, delete, move, copy).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "cabinettree.h"
#include "plat/controls.h"
#include "plat/menu.h"
#include "plat/wnd.h"

class CHintWnd;
class CTanaFrame;
class CMituPreviewWnd;

// ---- layout ----------------------------------------------------------------------------
struct ShelfLayout {
  RECT yearBar, grpBar;
  RECT years[5], groups[5];
  RECT shelf;        // L, T, R, B of the bookcase
  int e = 0, cw = 0, ch = 0;
  RECT tans[21];
  RECT helpBook;     // the eleventh cell of the lower shelf
  RECT preview;      // empty when the pane is off
};
ShelfLayout ComputeShelfLayout(int W, int H, bool previewOn);
// The grab picture's box in a customer window of that client size.
RECT GrabBox(int clientWidth, int clientHeight);
// The hint's rectangle (window coordinates) for customer k hovered at (x, y) with a text
// textWidth wide: 20 pixels high, 30 below the pointer, right of it for the left six of
// each shelf, else left of it.
RECT HintRectFor(int k, int x, int y, int textWidth);
// The busy text of a pending operation, nullptr when it has none.
const char* PendingText(int pending);

// ---- the windows of a row or a cell ----------------------------------------------------
class CYearWnd : public CWnd {
 public:
  CTanaFrame* frame = nullptr;
  int row = 0;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
};
class CGrpWnd : public CWnd {
 public:
  CTanaFrame* frame = nullptr;
  int row = 0;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
};
class CTanWnd : public CWnd {
 public:
  CTanaFrame* frame = nullptr;
  int slot = 0;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void CreateTan();
  void ChangeTan();
  // Asks before an estimate of the ledger goes into this customer; true to go on.
  bool ConfirmTarget(int confirmSwitch, bool withCustomer);
};

// ---- the frame -------------------------------------------------------------------------
class CTanaFrame : public CWnd {
 public:
  CTanaFrame();
  ~CTanaFrame() override;
  BOOL CreateFrame(CWnd* parent, UINT id, bool visible);

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnShowWindow(BOOL show, UINT status) override;
  // What showing the screen does: the stored year and group reopened, title and menu.
  void Reopen();
  void OnDestroy() override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

  // Clicks, after the selection of the year or group.
  void SelectYear(int row);
  void SelectGroup(int row);
  void ClickYear(int row);
  void ClickGroup(int row);
  void ClickTan(int k);
  void HoverTan(int k, CPoint pt);
  // Menu 111 at a point of window 'from' (client coordinates).
  void PopUpShelfMenu(CWnd* from, CPoint pt);
  void ScrollYears(int code, int pos = 0);
  void ScrollGroups(int code, int pos = 0);

  void EndOperation();
  void AfterDiskOperation();
  static bool ShelfHasCustomer(int yearIndex, int grpSlot);
  void SetOpCursor();
  void UpdateCustomers();          // the 21 windows, at once
  void RepaintCustomer(int k);
  void RepaintYears();
  void RepaintGroups();
  void RepaintGroupRow(int row);
  void TogglePreview();
  void RedrawPanes();

  // State of the screen.
  int m_pending = -1;
  // The source of a pending copy or move; for a customer also its group and record as the
  // screen showed them when the user chose it.
  struct {
    int level = -1, year = -1, grp = -1, tan = -1;
    ChosenCustomer chosen{};
  } m_source;
  int m_armed = 0;
  int m_moveConfirm = 1, m_copyConfirm = 1;
  int m_preview = 0;
  int m_hover = -1, m_hoverBefore = -1;
  // Texts of the ledger's source estimate for the confirmation dialog: number, 工事名,
  // 件名, customer, department.
  std::string m_srcTexts[5];
  ShelfLayout m_layout{};
  int m_cx = 0, m_cy = 0;
  CMenu m_menu113, m_menu115, m_menu116;

  CYearWnd m_years[5];
  CGrpWnd m_groups[5];
  CTanWnd m_tans[21];
  CScrollBar m_yearBar, m_grpBar;
  std::unique_ptr<CHintWnd> m_hint;
  std::unique_ptr<CMituPreviewWnd> m_pane;
  // Opens the ledger of customer slot k (set by the view).
  std::function<void(int)> m_openLedger;

 private:
  bool Busy();
  void Arm(int op);
  void OnCreateGroup(bool estimateSide);
  void OnYearCopy();
  // 検索: the search over the cabinet, then the chosen estimate opened in varo4.
  void OnFind();
  void OnCancel(bool estimateSide);
  void OnBackToStart();
  void DeleteYear();
  void SetTitleAndMenu();
};
