// The material-types editor: the up to 150 material types of one construction material,
// in one material kind of a trade, with their supply, support-material and mark-up rates
// on a nine-column grid beside the list of construction materials; insert, delete, copy
// and move of types (their material names go with them, also across construction
// materials and kinds), the calculator on the numeric cells, and the jumps to the
// construction-materials and material-names editors. 標準 is read and copied from only.
#pragma once
#include <memory>

#include "mstgrid.h"
#include "zaimst2model.h"

struct ZaiMst2Geometry {
  int e[11] = {};   // column edges: number column, name, eight rate columns
  int r = 1;        // row height
  int top = 0;      // grid top; the header row lies above it
};
ZaiMst2Geometry ZaiMst2GeometryOf(int w, int h);

class CZaiMst2Wnd : public CMstGridWnd {
 public:
  explicit CZaiMst2Wnd(const QuenzEditorStart& start);
  ~CZaiMst2Wnd() override;

  ZaiMst2Table& Table() { return *m_tab; }
  ZaiMst2Place Place() const;
  int CurGroup() const { return m_group; }
  CListBox& GroupList() { return m_list; }
  void OnSelChangeZaiList();
  void OnKindCommand(UINT cmd);
  void SwitchKind(int kind);

  int GetBusyMessage(UINT cmd, CString* msg) override;
  int* AuxFlag(UINT cmd) override { return cmd == ID_TYPES_DENTAKU_CMD ? &m_calc : nullptr; }
  BOOL OnCommand(UINT id, UINT code) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
  void OnDestroy() override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void MoveEditCell(POINT newCell, int newTop, const POINT* oldCell, int oldTop, BOOL commit) override;

  static constexpr UINT ID_TYPES_DENTAKU_CMD = 468;
  int m_calc = 1;   // the calculator switch
  ZaiMst2Geometry m_geo;
  CListBox m_list;
  ZaiMst2Place m_src;   // the selection's source, taken with its start and end

 protected:
  std::string Title() override { return ""; }
  std::string RecordText(int absRow) override { return m_tab->CellText(absRow, m_cur.col); }
  void StoreRecord(int absRow, const char* text) override;
  void PlaceEditor(const MstCell& cell, bool commit) override;
  bool CellEditorShown() override { return m_kind != 1 && m_group >= 0; }
  void InsertAt(int absRow) override;
  void DeleteSelRows(int low, int high) override;
  void CopyToRow(int dest) override;
  void MoveToRow(int dest) override;
  bool SaveOnClose() override;
  int GridCell(CPoint pt, int* row) const override;
  bool HasRows() const override { return m_group >= 0; }
  bool AcceptButtonDown(CPoint pt) override;
  void LayoutGrid() override;
  void SetSelStart() override;
  void SetSelEnd() override;
  bool MoveRefused(int dest) override { return m_src.Same(Place()) && InSelection(dest); }
  void JumpFrom(int absRow) override;

 private:
  bool WriteTable();
  void ReadTable();
  void SaveOrRestore(UINT cmd);
  void Jump(int which, int typeRow);
  void HideCalc();

  std::unique_ptr<ZaiMst2Table> m_tab;
  int m_group = -1;
};
