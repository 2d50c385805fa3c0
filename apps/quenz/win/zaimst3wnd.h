// The material-names editor: the up to 300 material names of one material type of one
// construction material, in one material kind of a trade, on three grid pages (prices,
// costs and category, labour factors), with the two lists to choose construction
// material and type, row operations (insert, delete, copy, move, also into another type,
// construction material or kind), row symbols, the comma and screen-size switches and
// the calculator and palettes of the cell editor. 標準 is read and copied from only.
#pragma once
#include <memory>

#include "chousei.h"
#include "mstgrid.h"
#include "zaifind.h"
#include "zaimst3model.h"

class CZaiFindDlg;


struct ZaiMst3Geometry {
  int r = 1;            // row height
  int top = 0;          // grid top (7 r)
  int edges[3][9] = {}; // column boundaries of each page
  int count[3] = {8, 8, 9};
};
// The grid of a client area of w x h.
ZaiMst3Geometry ZaiMst3GeometryOf(int w, int h);

class CZaiMst3Wnd : public CMstGridWnd, public ZaiFindTarget {
 public:
  explicit CZaiMst3Wnd(const QuenzEditorStart& start);
  ~CZaiMst3Wnd() override;

  // ---- what the material tools use ----
  ZaiItemRec* Rows() { return m_tab->rows; }
  // Per row 原価1-3, 単価1, 単価2, 定価 as the adjustments start from them.
  double (*Bases())[ZaiMst3Table::kBases] { return m_tab->bases; }
  bool Modified() const { return m_tab->modified; }
  void SetModified(bool on) { m_tab->modified = on; }
  ZaiMst3Table& Table() { return *m_tab; }
  int KindOfMaster() const { return m_kind; }       // 0 ﾕｰｻﾞ, 1 標準, 2 外部1, 3 外部2
  int CurGroup() const { return m_group; }          // index into Groups(), -1 none
  int CurType() const { return m_type; }            // index into Types(), -1 none
  ZaiKindRec* Types() { return m_types; }
  int TypeCount() const { return m_typeCount; }
  CListBox& GroupList() { return m_groupList; }
  CListBox& TypeList() { return m_typeList; }
  // Where the rows on screen live (trade, kind, construction material, type).
  ZaiMst3Place Place() const;
  // Saves the rows (codes assigned); false after the failure box.
  bool SaveRows();
  bool SaveChangedRows();
  void SwitchKind(UINT cmd);
  void OnKindCommand(UINT cmd);
  void OnGroupSelChange();
  void OnTypeSelChange();
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void RepaintGrid();

  // ---- what the search window asks of it ----
  void FindSetTrade(int trade) override;
  void FindSetKind(int kind) override;
  void FindSelectGroup(int position) override;
  void FindSelectType(int position) override;
  void FindScrollTo(int row) override;
  void FindClosed() override { m_find = nullptr; }

  // ---- the editor ----
  int GetBusyMessage(UINT cmd, CString* msg) override;
  void RestoreFrameSize() override;
  int* AuxFlag(UINT cmd) override;
  int CommaMode() override { return m_comma; }
  BOOL OnCommand(UINT id, UINT code) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void OnDestroy() override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void MoveEditCell(POINT newCell, int newTop, const POINT* oldCell, int oldTop, BOOL commit) override;

  int m_page = 0;
  int m_comma = 1;             // 1 with thousands separators, 2 without
  int m_aux[3] = {1, 1, 1};    // calculator, unit palette, category palette
  int m_screenSize = 0;        // 1 while the frame is at three quarters of the height
  RECT m_frameBefore{};          // the place of a normal frame before it was shrunk
  bool m_frameWasZoomed = false;  // the frame was maximised before it was shrunk
  bool m_repeatMove = false;
  bool m_reissuing = false;    // the repeated move issues its next 移動
  int m_kindButton = 0;        // the toolbar command of the kind shown
  ZaiMst3Geometry m_geo;
  CButton m_pageButton;
  CListBox m_groupList, m_typeList;
  // The selection's source, taken with its start.
  ZaiMst3Place m_src;
  int m_srcGroup = -1, m_srcType = -1, m_srcKind = 0;
  CZaiFindDlg* m_find = nullptr;   // the search window while open
  ChouseiState m_chousei;           // the last price and cost adjustment settings

 protected:
  std::string Title() override { return ""; }
  std::string RecordText(int absRow) override;
  void StoreRecord(int absRow, const char* text) override;
  void PlaceEditor(const MstCell& cell, bool commit) override;
  bool CellEditorShown() override { return m_kind != 1 && m_type >= 0; }
  void InsertAt(int absRow) override;
  void DeleteSelRows(int low, int high) override;
  void CopyToRow(int dest) override;
  void MoveToRow(int dest) override;
  bool SaveOnClose() override;
  int GridCell(CPoint pt, int* row) const override;
  bool HasRows() const override { return m_type >= 0; }
  void OnMissedClick(CPoint pt) override;
  bool AcceptButtonDown(CPoint pt) override;
  void LayoutGrid() override;
  void SetSelStart() override;
  void SetSelEnd() override;
  void ClickCell(const MstCell& cell) override;
  bool MoveRefused(int dest) override { return SelectionOnScreen() && InSelection(dest); }
  void AfterMoveClick() override;

 private:
  bool StoreBeforeFind();
  bool SelectionOnScreen() const;
  void ShowPalettes(int oldCol, int newCol);
  void HidePalettes();
  void ReadGroups();
  void ReadTypes();
  void ReadRows();
  void SetPage(int page);
  void ArmMode(UINT cmd, int mode);
  void ClickNumber(int pageRow);
  void JumpToTypes();
  void ToggleScreenSize();

  std::unique_ptr<ZaiMst3Table> m_tab;
  std::unique_ptr<ZaiMst3Table> m_before;   // the table as it stood before a delete or move
  ZaiKindRec m_types[kZaiKindMax];
  int m_typeCount = 0;
  int m_group = -1, m_type = -1;
};
