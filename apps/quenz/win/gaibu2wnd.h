// The reader of the second publisher's price data (積算資料): reads the medium's class tree
// and the publisher's price file into its folder of the work folder, shows classes,
// material types and items, and writes them as the external-2 masters of a trade.
#pragma once
#include "gaibu2data.h"
#include "gaibureadwnd.h"

class CGaibu2ReadWnd : public CGaibuReadWnd, public CGaibu2Bunrui {
 public:
  std::vector<std::string> Pane3Headers() const override;
  std::vector<std::string> Pane3Cells(int index) const override;
  explicit CGaibu2ReadWnd(const QuenzEditorStart& start);

  // 40084: the reading, with the question whether to take the data read before.
  void ReadData();
  // 40086: the masters of the trade chosen in dialog 21005.
  void WriteMasters();
  void LoadClasses();

  std::vector<Gaibu2ClassRow> m_classList;
  std::vector<Gaibu2TypeRow> m_typeList;
  std::vector<Gaibu2ItemRow> m_itemList;

 protected:
  void OpenProgress() override;
  void CloseProgress() override;
  void OnMenuCommand(UINT id) override;
  bool IsMenuCommand(UINT id) const override;
  UINT LeaveCommand() const override;
  int Count(int pane) const override;
  std::string RowText(int pane, int index) const override;
  bool RightAligned(int col) const override { return col == 2 || col == 3; }
  std::vector<int> Pane3Widths() const override;
  COLORREF HeaderColor() const override;
  bool KeepsHighlight() const override { return false; }
  int BarInset() const override { return 1; }
  void ClearTypes() override { m_typeList.clear(); }
  void ClearItems() override { m_itemList.clear(); }
  void LoadTypes() override;
  void LoadItems() override;

 private:
  CGaibuProgressBox m_box;
};
