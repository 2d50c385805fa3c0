// シンボル選択 (10002): the symbol of a sheet row, a bitmap symbol of the suite (積算) or a
// symbol drawing of the CAD symbol library chosen by group (ＣＡＤ).
#pragma once
#include <memory>
#include <string>

#include "plat/dialog.h"

class CRzfSymbolDlg : public CDialog {
 public:
  explicit CRzfSymbolDlg(int symbolDrawings);
  ~CRzfSymbolDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void OnOK() override;
  void OnCancel() override;

  // One list of names (at most 1000, the first ones kept), its top row and last top row.
  struct NameList {
    std::unique_ptr<char[][256]> names;
    int count = 0, top = 0, lastTop = 0;
  };

  int m_mode = 1;              // 1 bitmaps, 2 CAD symbols
  std::string m_chosen;
  int m_symbolDrawings = 0;
  std::string m_bmpFolder;     // system folder + "bmp\"
  std::string m_symFolder;     // the CAD folder: the symbol library
  std::string m_groupNames[50], m_groupDirs[50];
  int m_groupCount = 0, m_group = 0;
  NameList m_bmp, m_cad;

  NameList& Current() { return m_mode == 2 ? m_cad : m_bmp; }
  void SetMode(int mode);
  void FillCadList();
  void ChooseGroup();          // ｼﾞｬﾝﾙ選択
  void PressSymbol(int p);     // button p, 0..23
  void RedrawSymbols();
  void ResetScroll();
};

// The button ids in display order, 3 rows of 8.
extern const int kSymbolButtons[24];
// The last top row of a list of n names: 1 below 24, else (n - 24) / 8 rounded up.
int SymbolLastTop(int n);
