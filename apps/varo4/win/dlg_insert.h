// 3426 工事項目挿入 (an estimate, item or work item of the cabinet into the sheet) and
// 11044 単表挿入 (a ledger entry's sheet into the sheet).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cabinet/records.h"
#include "plat/dialog.h"
#include "tirnel3/ledger.h"

struct SheetBlock;
struct DRAWITEMSTRUCT;

// One entry of the owner-drawn estimate lists: customer, department, construction name
// and subject in four columns of a quarter of the width each.
void DrawInsertEntry(DRAWITEMSTRUCT* dis, const std::string texts[4]);

class CKoujiInsertDlg : public CDialog {
 public:
  explicit CKoujiInsertDlg(CWnd* parent = nullptr);
  ~CKoujiInsertDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;

  void ReadGroups(int yearIndex);
  void ReadShelves(int groupPos);
  void ReadDrawers(int customerPos);
  int GetSourceKind() const { return m_source == 1 ? 1 : 2; }   // data folder kind
  // The four texts of estimate list entry i.
  void EntryTexts(int i, std::string out[4]) const;

  // In.
  std::string m_shelfCode;   // "YYGG" of the open estimate
  int m_level = 1;
  int m_source = 1;          // 1 estimates, 0 invoices
  int m_single = 0;          // single-sheet mode
  // Out.
  int m_scope = 0;           // 1 whole estimate, 2 an item, 3 a work item
  int m_block = -1;          // the item's .dt2 block (2) or the work item's .dt3 block (3)
  std::string m_stem;        // the estimate's file stem
  int m_items = 1, m_materials = 1, m_lower = 1, m_append = 1;

 private:
  void ClearList(int id);
  void OnYear();
  void OnGroup();
  void OnCustomer();
  void OnEstimate();
  void OnItem();
  void OnAll();
  std::vector<cabinet::GrpRecord> m_groups;
  std::vector<cabinet::TanRecord> m_shelves;
  std::vector<cabinet::HikRecord> m_drawers;
  std::unique_ptr<SheetBlock> m_sheet1, m_sheet2;
  int m_bigBlocks[100];
  int m_smallBlocks[100];
};

class CTableInsertDlg : public CDialog {
 public:
  explicit CTableInsertDlg(CWnd* parent = nullptr);
  ~CTableInsertDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void EntryTexts(int i, std::string out[4]) const;

  std::string m_stem;   // out: the chosen entry's stem

 private:
  void OnLedger();
  std::unique_ptr<TanpLedgerRecord[]> m_ledgers;
  std::unique_ptr<TanpEntryRecord[]> m_entries;
  std::vector<int> m_ledgerShown;   // record of each listed ledger
  std::vector<int> m_entryShown;    // record of each listed entry
};

void RegisterInsertDialogResources();
