// Small dialogs of the editing aids: the merge conditions (168 材料重複条件) and the jump
// target (113 飛び先指定).
#pragma once
#include "plat/dialog.h"

enum : int { IDD_ZAIMERGECOND = 168, IDD_JUMP = 113 };

class CZaiMergeCondDlg : public CDialog {
 public:
  explicit CZaiMergeCondDlg(CWnd* parent = nullptr) : CDialog(IDD_ZAIMERGECOND, parent) {}
  // name, 規格, unit, unit price, cost unit price, labour factors 1 and 2
  int m_cond[7] = {1, 1, 1, 0, 0, 0, 0};
  BOOL OnInitDialog() override;
  void OnOK() override;
  static const int kBoxIds[7];
};

class CJumpDlg : public CDialog {
 public:
  explicit CJumpDlg(CWnd* parent = nullptr) : CDialog(IDD_JUMP, parent) {}
  int m_pageMarks = 0;   // in: number of page marks
  int m_choice = 120;    // out: 120 row number, 121 page mark, 122 last row
  int m_number = 0;      // out: row index, page-mark number, or -1
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// Where the jump puts the top row of the grid: the answer of CJumpDlg applied to the
// sheet (page marks are rows whose byte 5 is 1, counted from 1), limited by the editing
// row count (1: 行数1, 2: 行数2). -1 when a page mark does not exist (top row unchanged).
struct SheetBlock;
int JumpTopRow(const SheetBlock* sheet, int choice, int number, int rowCount);
int CountPageMarks(const SheetBlock* sheet);
