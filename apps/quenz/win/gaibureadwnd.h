// What the two price-data readers share: a child window of the settings view with three
// panes (classes, the chosen class's material types, the chosen type's items), their
// vertical scroll bars 100-102, the reader's menu on the frame and the frame's title, the
// selection by click, the scroll rule, and the progress box of the long steps.
#pragma once
#include <string>
#include <vector>

#include "editorhost.h"
#include "gaibucommon.h"
#include "plat/controls.h"
#include "plat/menu.h"

class CDC;

// The progress box 157 behind the model's progress reports.
class CGaibuProgressBox : public GaibuProgress {
 public:
  // caption names the reader whose work the box shows.
  CGaibuProgressBox(CWnd* owner, const char* caption) : owner_(owner), caption_(caption) {}
  ~CGaibuProgressBox() override { Close(); }
  void Open();
  void Close();
  void Text(const char* text) override;
  void Percent(int percent) override;
  bool Cancelled() override;

 private:
  CWnd* owner_;
  const char* caption_;
};

class CGaibuReadWnd : public CQuenzEditorWnd {
 public:
  virtual std::vector<std::string> Pane3Headers() const = 0;
  virtual std::vector<std::string> Pane3Cells(int index) const = 0;
  CGaibuReadWnd(QuenzEditorKind kind, UINT menuId, const char* dataName);

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnClose() override;
  void OnDestroy() override;
  BOOL OnCommand(UINT id, UINT code) override;

  // The first shown row after scroll code on a pane of rows rows and count entries.
  static int NextFirstRow(UINT code, UINT pos, int first, int rows, int count);
  // "基本構成設定 ［trade-data］".
  std::string TitleText() const;

  int m_first[3] = {};        // first shown row of each pane
  int m_selClass = -1;        // selected class, -1 none
  int m_selType = -1;         // selected material type, -1 none
  CScrollBar m_bars[3];
  CMenu m_menu;

  // Geometry of the last size: margin, top of the rows of panes 1 and 2, row height,
  // upper pane width, scroll-bar width, and the widths of pane 3's columns.
  int m_cx = 0, m_cy = 0, m_a = 0, m_top = 0, m_h = 0, m_w = 0, m_b = 0;
  std::vector<int> m_cols;
  // The rows area of pane p (0-2).
  RECT RowsRect(int pane) const;
  int Rows(int pane) const { return pane < 2 ? 5 : 10; }

 protected:
  virtual void OnMenuCommand(UINT id) = 0;
  virtual bool IsMenuCommand(UINT id) const = 0;
  virtual UINT LeaveCommand() const = 0;
  virtual int Count(int pane) const = 0;
  virtual std::string RowText(int pane, int index) const = 0;   // panes 0 and 1
  virtual bool RightAligned(int col) const = 0;
  virtual std::vector<int> Pane3Widths() const = 0;
  virtual COLORREF HeaderColor() const = 0;
  virtual bool KeepsHighlight() const = 0;   // a full repaint draws the selection again
  virtual int BarInset() const = 0;          // gap between a pane and its bar
  virtual void ClearTypes() = 0;
  virtual void ClearItems() = 0;
  virtual void LoadTypes() = 0;
  virtual void LoadItems() = 0;
  virtual void PlaceBars();

  // Empties the three lists and their scroll positions.
  void ClearAll();
  // The scroll range of pane p for its count.
  void SetRange(int pane);
  int PaneLeft(int pane) const;
  int PaneWidth(int pane) const;
  void InvalidatePane(int pane);
  // Runs the archiver on archive into folder; false after showing its text.
  bool Extract(const std::string& archive, const std::string& folder, const char* caption);

 private:
  void DrawRow(CDC* dc, int pane, int r, bool highlight);
  void Select(int pane, int index);
  UINT menuId_;
  const char* dataName_;
  bool closed_ = false;
};
