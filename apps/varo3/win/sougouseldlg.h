// Dialog 123 (総合見積/請求書の選択): the documents of the drawer that a new combined
// estimate or invoice gathers, chosen in order. Every document stays offered: one chosen
// twice is gathered twice, so the combined document shows what its total counts.
#pragma once
#include <string>
#include <vector>

#include "cabinet/records.h"
#include "plat/dialog.h"

enum : int {
  IDD_SOUGOUSEL = 123,
  IDC_SS_SOURCES = 191,   // the drawer's documents that can be chosen (several at once)
  IDC_SS_CHOSEN = 190,    // the chosen ones, in choice order
  IDC_SS_ADD = 3,
  IDC_SS_REMOVE = 4,
};

class CSougouMituSelDlg : public CDialog {
 public:
  explicit CSougouMituSelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnDrawItem(int id, struct DRAWITEMSTRUCT* dis) override;

  // In: the drawer's records (slot 0, the new record, is never offered).
  const cabinet::HikBlock* m_hik = nullptr;
  // Out after 了解: per chosen record in choice order.
  struct Choice {
    std::string kouji, kenmei;
    double amount = 0;
    int mituIdx = 0;
  };
  std::vector<Choice> m_result;

  void AddSelected();
  void RemoveSelected();
  // One list line: number, 工事名, 件名, date and amount in columns.
  static std::string LineOf(const cabinet::HikRecord& r);
  static constexpr int kMaxChosen = 100;

 private:
  void Fill();
  std::vector<int> m_sources, m_chosen;   // drawer slots, in list order
};

// Runs dialog 123 over the current drawer: the chosen estimate numbers in order and their
// count, or -1 when it was cancelled.
int RunSougouMituSel(CWnd* parent, std::vector<int>& mituIdx);
