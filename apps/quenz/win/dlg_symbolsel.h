// Dialog 172 "シンボル選択": the material-names editor's choice of a row symbol, a bitmap of
// the bitmap folder or (with the CAD link) a drawing of the CAD symbol library, one group
// at a time, in a grid of 3 rows of 8 owner-drawn buttons.
#pragma once
#include <string>
#include <vector>

#include "plat/dialog.h"

class CSymbolSelDlg : public CDialog {
 public:
  explicit CSymbolSelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnOK() override;
  void OnCancel() override;

  // The groups of the CAD symbol library: display names ("DEFAULT" shows as 一般ｼﾝﾎﾞﾙ)
  // and folders; group 0 shown.
  void LoadSymbolGroups();
  // The CAD symbol files of the group shown and their last first row.
  void ListCadSymbols();
  // The last first row of the grid for n symbols: 1 below 24, else ceil((n - 24) / 8).
  static int LastFirstRow(int n);
  // The name under grid button k (0-23) of the kind shown; "" past the list's end.
  std::string NameAt(int k) const;
  void RedrawGrid();
  void ResetScroll();

  int m_nKind = 1;           // 1 bitmap symbols, 2 CAD symbols
  int m_nCadFlag = 0;        // set by the caller: CAD symbols are offered
  std::string m_strSelect;   // the chosen file name, "" when none
  std::string m_bmpDir;
  std::vector<std::string> m_bmpNames;
  int m_bmpTop = 0, m_bmpLast = 0;
  std::string m_cadDir;
  std::vector<std::string> m_groupNames, m_groupDirs;
  int m_nGroup = 0;
  std::vector<std::string> m_cadNames;
  int m_cadTop = 0, m_cadLast = 0;
};

// Runs dialog 172 for the names editor (CAD symbols when GetCadIni gives 1). 1 with the
// chosen file name (with its extension) and kind (1 bitmap, 2 CAD) after 了解; else 0 and
// an empty name.
int RunSymbolSelect(CWnd* parent, std::string* name, int* kind);
