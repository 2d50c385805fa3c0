// 208 材料検索: the modeless search of the material masters by a key in item names or
// specifications, step by step (each match selected in the side pane's lists) or over all
// chosen groups at once (the matches become the side pane's master).
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "tirnel3/zairec.h"
#include "zaisearch/zaisearch.h"

class CVaro4View;

class CZaiSearchDlg : public CDialog {
 public:
  CZaiSearchDlg(CVaro4View* view, int trade, int kind);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override { OnSearch(); }        // Enter searches
  void OnCancel() override { OnClose(); }     // Esc closes
  void OnDestroy() override;
  void PostNcDestroy() override;

  void OnSearch();
  bool ReadSearchKey();
  void SearchFirst();
  void SearchBatch();
  bool OpenNextGroup();
  bool ScanFindFile(zaisearch::ItemFields* hit, std::string* line = nullptr);
  void PushMatchPos(long pos);
  void CloseFindFile();
  void ShowMatch(int group, int kind, int item);
  void WriteMatchToWork(const std::string& line, int group, int kind);
  bool SplitWorkItems();
  void FillGroupList();
  void FillKeyHistory();
  void EnableSourceControls(int on);
  void OnNext();
  void OnPrev();
  void OnClose();

  int m_trade = 1, m_kind = 0;
  std::vector<ZaiGroupRec> m_groups;
  std::vector<int> m_chosen;
  int m_next = 0;
  zaisearch::LineReader m_find;
  int m_searchOpen = 0;
  std::string m_key;
  int m_byName = 1, m_bySpec = 1;
  std::deque<long> m_matches;   // starts of the recent matches, at most 100
  CVaro4View* m_view = nullptr;
  HWND m_viewWnd = nullptr;   // the view's window: the view is touched only while it exists
  zaisearch::MasterIndex m_index;
  zaisearch::BatchWriter m_batch;

 private:
  std::string MasterFolder() const;
  void ChosenGroups();
  bool m_batchFailed = false;
};

// The view's material trade, as its trade button sets it (the lists reloaded).
void SetViewTrade(CVaro4View* view, int trade);
