// The base of the settings program's master editors: a child window of the view over its
// whole client area with its own menu, one cell editor over the current cell, a vertical
// scroll bar, and the pending operation ("mode") that the delete, copy, move, insert and
// jump commands start, a click or a drag confirms and the cancel command ends. This class
// holds the one-column list grid (number column and text column, 13 rows) and everything
// the list editors share; each editor gives its records, its title and what an operation
// does to its data.
#pragma once
#include <string>

#include "editorhost.h"
#include "mstlist.h"
#include "plat/controls.h"
#include "plat/menu.h"

class CCellHistEdit;

struct MstCell {
  int col = -1;
  int row = -1;   // page row
  int top = 0;    // top row when the cell was taken
  int Abs() const { return row + top; }
};

// Modes: the pending operation, also the cursor kind of MyCursorSet.
enum MstMode : int {
  MST_NONE = 0, MST_DELETE = 1, MST_COPY_SRC = 2, MST_COPY_DST = 3, MST_MOVE_SRC = 4,
  MST_MOVE_DST = 5, MST_INSERT = 6, MST_JUMP = 16, MST_DELETE_DRAG = 50, MST_COPY_DRAG = 51,
  MST_MOVE_DRAG = 52,
};

// What differs between the editors on the one-column grid.
struct MstEditorSpec {
  int toolSet;          // toolbar set of the press and release messages
  UINT cancelCmd;       // 取消
  int menuId;           // own menu
  int popupId;          // popup of the right button
  int historyId;        // cell editor's history
  int records;          // records the grid scrolls over
  int pageRows = kListPageRows;   // rows a page shows
  int editId = 2;       // child id of the cell editor
  int scrollId = 3;     // child id of the scroll bar
};

class CMstEditWnd : public CQuenzEditorWnd {
 public:
  CMstEditWnd(QuenzEditorKind kind, const MstEditorSpec& spec);
  ~CMstEditWnd() override;

  int GetBusyMessage(UINT cmd, CString* msg) override;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
  void OnClose() override;
  void OnDestroy() override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  // Commands (code 0 from menus and toolbars, 1 from accelerators) go to OnCommand; the
  // notifications of the child controls with codes above (the cell editor's focus and
  // text changes) start, press or refuse nothing.
  BOOL OnCmdMsg(UINT id, UINT code) override;

  // The state the protocol shares.
  int m_trade = 1;
  int m_mode = MST_NONE;
  MstCell m_cur{1, 0, 0};
  MstCell m_anchor, m_end, m_hover;
  int m_cx = 0, m_cy = 0;
  ListGrid m_grid;
  RECT m_cellRect{};
  CMenu m_menu;
  CScrollBar m_scroll;
  CCellHistEdit* m_edit = nullptr;

  // The selection's absolute rows, low to high.
  void Selection(int* low, int* high) const;
  bool InSelection(int absRow) const;
  int MaxTop() const { return spec_.records - spec_.pageRows; }
  const MstEditorSpec& Spec() const { return spec_; }

 protected:
  // ---- the editor's part ----
  virtual void ReadLists() = 0;
  virtual void ApplyStart() {}
  virtual std::string Title() = 0;
  virtual std::string RecordText(int absRow) = 0;
  virtual COLORREF RecordColor(int absRow) { return 0; }
  // Stores the cell editor's text (cut to 60 bytes) into the record.
  virtual void StoreRecord(int absRow, const char* text) = 0;
  // Whether the selection is painted (the material editor: only in its source list).
  virtual bool ShowsSelection() { return true; }
  // Whether the cell editor is shown when no mode is pending.
  virtual bool CellEditorShown() { return true; }
  // A button down in a mode before the mode machine: false refuses the click.
  virtual bool AcceptButtonDown(CPoint pt) { return true; }
  // The start of a range taken (button down in a delete, copy or move): the editors that
  // remember where the range comes from take it here.
  virtual void SetSelStart() {}
  // A click beside the text column (the list editor's number column).
  virtual void OnMissedClick(CPoint pt) {}
  // The cell under a click; false where no cell is (the click then is a missed one).
  virtual bool CellAt(CPoint pt, MstCell* cell);
  // The page row under the pointer while a range is dragged: above the grid row 0, below
  // it the last; -1 where a release is not taken (beside the columns, for a grid of
  // several columns).
  virtual int DragRow(CPoint pt, bool release) { return ListDragRow(m_grid, pt.y); }
  // The end of a dragged range was taken (the editors with a snapshot take it here).
  virtual void SetSelEnd() {}
  // The cell editor moved from the current cell to next (the editors with palettes switch
  // them here).
  virtual void StepCell(const MstCell& next, bool commit) { PlaceEditor(next, commit); }
  // A click on a cell with no mode pending.
  virtual void ClickCell(const MstCell& cell) { StepCell(cell, true); }
  // After a click at a move's destination, done or refused.
  virtual void AfterMoveClick() {}
  virtual void InsertAt(int absRow) = 0;
  virtual void DeleteSelRows(int low, int high) = 0;
  virtual void CopyToRow(int dest) = 0;
  // A move destination refused with the mode kept: inside the selection.
  virtual bool MoveRefused(int dest) { return InSelection(dest); }
  virtual void MoveToRow(int dest) = 0;
  // Whether the clicked cell of an insert becomes current.
  virtual bool InsertMakesCurrent() { return false; }
  virtual void JumpFrom(int absRow) {}
  // Saving when the editor closes (WM_CLOSE, and WM_DESTROY when it comes without one):
  // false when something could not be written.
  virtual bool SaveOnClose() = 0;

  // ---- the protocol's steps ----
  // The command's busy check and the start of the mode (after the press message).
  bool Busy(UINT cmd);
  void StartMode(UINT cmd, int mode);
  void CancelMode(bool store);
  // The cell editor onto a cell, storing the current one first when commit is set.
  virtual void PlaceEditor(const MstCell& cell, bool commit);
  void ShowEditor(bool show);
  void StoreCurrent();
  std::string EditorText();
  // The top row moved by delta within its bounds, with the steps of scrolling.
  void ScrollTo(int newTop);
  void OnNavKey(int key);
  // The keys of a grid of several columns: Enter the next column (after the last the first
  // of the row), Up and Down a row, scrolling at the page's edges.
  void OnCellKey(int key, int columns);
  void InvalidateRows(int absLow, int absHigh, bool numbers);
  // The whole grid row of a cell rectangle, to be painted again.
  void InvalidateRowOf(const RECT& cell);
  RECT RowRect(int pageRow, bool numbers) const;
  void PostRunning(int cmd);
  CWnd* Frame() const;
  // 標準 (material kind 1) is read-only: a click that would change it (delete, move from
  // or into it, copy or insert into it) is refused with a box. True when refused.
  bool RefuseStandardEdit(int kind);
  // The failure box of a master write.
  void ReportWriteFailure();
  // The grid's place from the client size (m_cx, m_cy), on every size change.
  virtual void LayoutGrid();

  bool m_saved = false;   // the close-time save ran

 private:
  MstEditorSpec spec_;
};

// A picture of the program's bmp folder, else of the system's BMP folder.
std::string MstPicturePath(const char* name);
// The text colour on a row fill: a dark 複写 colour (an installation without screen
// colours gives black) would hide black text, which then shows white.
COLORREF MstInkOn(COLORREF fill, COLORREF ink);
// Loads the mode cursors of the editors into the cursor slots.
void LoadMstCursors();
