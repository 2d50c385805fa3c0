// Dialogs 131 and 11043 (編集項目選択): choose the sheet the estimate view edits next, and
// create and delete items and set 労務費無 on the way.
#pragma once
#include <memory>
#include <string>

#include "gavrin3/sheetrec.h"
#include "plat/dialog.h"

enum : int { IDD_KOUMOKUSEL = 131, IDD_KOUMOKUSEL2 = 11043, IDD_KOUMOKUDEBUG = 3436, ID_KOUMOKU_TO_LIST = 1075 };

// Three-level estimates.
class CKoumokuSelDlg : public CDialog {
 public:
  // itemTrade: the view's item-master trade (1-4), read and set by the trade buttons.
  CKoumokuSelDlg(CWnd* parent, int* itemTrade);
  ~CKoumokuSelDlg() override;

  // In: the estimate's base name (the file stem in the data folder), the current level
  // (1, 2, 3 or -1), block and parent block. Out (IDOK): the same, with the two titles.
  std::string m_baseName, m_title1, m_title2;
  int m_level = -1, m_block = -1, m_parentBlock = -1;
  // The data folder of the estimate kind; empty: that of the running estimate.
  std::string m_dataFolder;

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override;

  void FillKaisouList();
  void FillKoujiList(int block);
  void FillKaisouMstList();
  void FillKoujiMstList();
  void AddKaisouItem(const char* name);
  void AddKoujiItem(const char* name);
  int GetEditTarget() const;
  void UpdateRoumuCheck();
  void OnRoumuCheck();
  void OnZenKoumoku();
  void OnDeleteKaisou();
  void OnDeleteKouji();
  void OnTrade(int trade);

  int KaisouCount() const { return m_kaisouCount; }
  int KoujiCount() const { return m_koujiCount; }

 private:
  std::string Stem() const;
  void StoreMstSel();
  void OnKaisouSel();
  void ListMaster(int listId, int choice);

  int* m_itemTrade;
  int m_kaisouCount = 0, m_koujiCount = 0;
  int m_kaisouBlocks[kSheetRows] = {};
  int m_koujiBlocks[kSheetRows] = {};
  std::unique_ptr<SheetBlock> m_sheet1, m_sheet2;
  bool m_sheet1Valid = false, m_sheet2Valid = false;
  unsigned char m_loc1[kLocTableSize] = {}, m_loc2[kLocTableSize] = {};
  int m_kaisouMst = 1, m_koujiMst = 2;
};

// Two-level estimates: one item list fed from kouji2.mst of the material trade.
class CKoumokuSel2Dlg : public CDialog {
 public:
  CKoumokuSel2Dlg(CWnd* parent, int materialTrade);
  ~CKoumokuSel2Dlg() override;

  std::string m_baseName, m_title1, m_title2;
  int m_level = -1, m_block = -1, m_parentBlock = -1;
  std::string m_dataFolder;

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override;

  void FillItemList();
  void LoadItemSheet();
  void AddItem(const char* name);
  void UpdateRoumuCheck();
  void OnRoumuCheck();
  void OnDeleteItem();
  int ItemCount() const { return m_count; }

 private:
  std::string Stem() const;
  int m_trade;
  int m_count = 0;
  int m_blocks[kSheetRows] = {};
  std::unique_ptr<SheetBlock> m_sheet1, m_sheet2;
  bool m_sheet1Valid = false, m_sheet2Valid = false;
  unsigned char m_loc1[kLocTableSize] = {}, m_loc2[kLocTableSize] = {};
};

// Dialog 3436 (項目DEBUG): a modeless look at the slot tables and item rows of an estimate.
// Command 10000 reads them again. OK closes it and clears *owner's reference; the object
// deletes itself when its window goes.
class CKoumokuDebugDlg : public CDialog {
 public:
  explicit CKoumokuDebugDlg(CDialog** ownerRef) : m_ownerRef(ownerRef) {}
  std::string m_baseName, m_levelFile, m_blockText, m_dataFolder;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }
  void PostNcDestroy() override { delete this; }
  void Refresh();
 private:
  CDialog** m_ownerRef;
};

// Registers the dialog tables of the editing aids (once).
void RegisterVaro4AidsResources();
