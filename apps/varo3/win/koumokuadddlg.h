// 項目追加: item rows added to an estimate from the construction-item masters, each with
// a new empty child sheet, written at once. 131 for three levels (中項目 and 工事項目),
// 21006 for two (level-1 items only).
#pragma once
#include <memory>
#include <string>

#include "plat/dialog.h"

struct SheetBlock;
class CListBox;

// The item rows of a sheet (level-1 items, else level-2 ones) into a list, and the child
// blocks of the first 100 into blocks; the number listed.
int ListSheetItems(CListBox* list, const SheetBlock& sheet, bool level1, int* blocks);

enum : int { IDD_KOUMOKUADD = 131, IDD_KOUMOKUADD2 = 21006 };

// What both dialogs share: the trade radios, a master list and the level-1 list.
class CKoumokuAddBase : public CDialog {
 public:
  ~CKoumokuAddBase() override;
  std::string m_base;     // the estimate's data folder and stem
  int m_trade;
  int m_level1Count = 0;
  int m_level1Blocks[100] = {};
  // Master names as GetKoujiMst reads them (up to 300).
  std::unique_ptr<char[][61]> m_names;
  std::unique_ptr<SheetBlock> m_level1;

  void FillMasterList(int listId, int master);   // GetKoujiMst(master) into the list
  void RefreshLevel1();                          // the estimate's level-1 items into 1001
  void AddLevel1(int index);                     // master name index of list 1003
 protected:
  CKoumokuAddBase(UINT templateId, CWnd* parent, std::string base, int trade);
  void CheckTrade();
  int m_level1Master = 1;
};

class CKoumokuAddDlg : public CKoumokuAddBase {
 public:
  CKoumokuAddDlg(CWnd* parent, std::string base, int trade);
  ~CKoumokuAddDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

  int m_level2Master = 2;
  int m_level2Count = 0;
  int m_level2Blocks[100] = {};
  std::unique_ptr<SheetBlock> m_level2;

  void ChooseLevel1(int index);   // list 1001: its level-2 items into 1002
  void AddLevel2(int index);      // master name index of list 1004
};

class CKoumokuAdd2Dlg : public CKoumokuAddBase {
 public:
  CKoumokuAdd2Dlg(CWnd* parent, std::string base, int trade);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
};
