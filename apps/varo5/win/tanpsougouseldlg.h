// 総合見積／請求の作成 (114): entries picked from the ledgers of one kind, in pick order, for a
// combined estimate or invoice.
#pragma once
#include <vector>

#include "plat/dialog.h"
#include "tirnel3/ledger.h"

enum : int {
  IDD_TANPSOUGOUSEL = 114, IDC_TS_LEDGERS = 170, IDC_TS_ENTRIES = 171, IDC_TS_PICKED = 166, IDC_TS_ADD = 169,
  IDC_TS_DROP = 152,
};

class CTanpSougouSelDlg : public CDialog {
 public:
  explicit CTanpSougouSelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void OnMeasureItem(int id, MEASUREITEMSTRUCT* mis) override;
  void OnOK() override;

  int m_kind = 2;                               // the ledger kind offered (2 estimates, 1 invoices)
  std::vector<TanpEntryRecord> m_picked;        // whole records, in pick order (at most 100)

  void ChooseLedger(int line);
  void Add();
  void Drop();

 private:
  std::vector<TanpLedgerRecord> m_ledgers;      // the ledger file
  std::vector<int> m_ledgerSlots;               // ledger slot of each line of 170
  std::vector<TanpEntryRecord> m_entries;       // the chosen ledger's entry file
  std::vector<int> m_entryPlaces;               // entry place of each line of 171
  void DrawLine(DRAWITEMSTRUCT* dis, const TanpEntryRecord& e);
};
