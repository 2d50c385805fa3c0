// 挿入方法 (127): where the accepted drawing totals go (the level-1 sheet, or the sheet
// under a level-1 or level-2 item), whether they are added or replace the rows there, and
// the sheet's price, cost, mark-up and labour columns; then the rows are put in.
#pragma once
#include <memory>
#include <string>

#include "plat/dialog.h"
#include "totalsinsert.h"

struct RzfShuukeiRec;
struct SheetBlock;

class CInsertHouhouDlg : public CDialog {
 public:
  // base: the estimate's data folder and stem; drawerFile: the drawer holding its record.
  CInsertHouhouDlg(CWnd* parent, RzfShuukeiRec* recs, int count, std::string base, int trade,
                   std::string drawerFile, int dataKind);
  ~CInsertHouhouDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

  int m_level1Blocks[100] = {};   // child blocks of list 208's items, in list order
  int m_level2Blocks[100] = {};   // of list 209's
  int m_level1Count = 0, m_level2Count = 0;
  RzfShuukeiRec* m_recs;
  int m_count;
  std::string m_base;
  int m_trade;
  int m_inserted = 0;
  CalkTaxBlock m_tax{};

  void FillLevel1List();
  void FillLevel2List(int block);
  void OnSelectLevel1();
  void OnSelectLevel2();
  void OnAllItems();
  void OnAddItems();
  TotalsSheetSettings SheetSettingsFromDialog();
  void SheetSettingsToDialog(const SheetBlock& sheet);
  int IsAppendMode();
  int InsertToLevel1();
  int InsertToLevel2(int block);
  int InsertToLevel3(int level1Block, int block);

 private:
  TotalsInserter Inserter();
  std::string m_drawerFile;
  int m_dataKind;
};

enum : int { IDD_INSERTHOUHOU = 127 };
