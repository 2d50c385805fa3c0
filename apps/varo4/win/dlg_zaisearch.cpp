/*
 * Runs a key search through the item files of the chosen groups, one group after the other.
 * ReadSearchKey and ChosenGroups fix the input; then OpenNextGroup copies the next group's file
 * into the work folder and ScanFindFile reads on in that copy to the next match, the two
 * alternating until the groups run out. m_next, m_find, m_searchOpen and m_matches hold the
 * position between clicks, so stepping forward or back needs a search begun by SearchFirst. A
 * batch search leaves the view on the work folder and the source buttons disabled until
 * SearchFirst or OnClose undoes both.
 */
#include "dlg_zaisearch.h"

#include <cstdio>
#include <cstring>

#include "dlg_insert.h"
#include "plat/controls.h"
#include "plat/cursor.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "seams.h"
#include "startparam.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "varo4view.h"

namespace {
const int kTradeIds[4] = {1068, 1069, 1070, 1071};
const int kKindIds[4] = {1110, 1304, 1305, 1306};
enum : int { kMaxGroups = 500, kKeptMatches = 100 };
CListBox* List(CWnd* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }
std::string WorkFolder() { return (const char*)GetWorkDrv(); }
}  // namespace

// A trade outside 1-4 is still stored and the lists are reloaded, but the button keeps its text,
// since trade - 1 indexes the category names.
void SetViewTrade(CVaro4View* view, int trade) {
  if (!view) return;
  view->m_trade = trade;
  if (view->m_pTradeBtn && view->m_pTradeBtn->m_hWnd && trade >= 1 && trade <= 4)
    view->m_pTradeBtn->SetWindowText((const char*)Varo4Values.zairyouCategory[trade - 1]);
  view->LoadZaiMasterLists();
  view->LoadKeihiPanel();
}

// Values out of range fall back to trade 1 and kind 0, because both index the id tables in
// OnInitDialog. The window handle is kept beside the pointer so that OnClose and OnDestroy can
// test whether the view still exists without touching it.
CZaiSearchDlg::CZaiSearchDlg(CVaro4View* view, int trade, int kind)
    : CDialog(208, view), m_trade(trade >= 1 && trade <= 4 ? trade : 1),
      m_kind(kind >= 0 && kind <= 3 ? kind : 0), m_view(view), m_viewWnd(view ? view->m_hWnd : nullptr) {
  RegisterInsertDialogResources();
}

std::string CZaiSearchDlg::MasterFolder() const { return (const char*)GetMstDrv(m_trade, m_kind); }

BOOL CZaiSearchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_searchOpen = 0;
  CheckRadioButton(1068, 1071, kTradeIds[m_trade - 1]);
  CheckRadioButton(1110, 1306, kKindIds[m_kind]);
  // The kind ids are not consecutive (1110, then 1304-1306), so each button is set by itself and
  // exactly one ends up checked.
  for (int id : kKindIds) CheckDlgButton(id, id == kKindIds[m_kind]);
  FillGroupList();
  FillKeyHistory();
  for (int id : {1301, 1303, 1307}) CheckDlgButton(id, 1);
  if (List(this, 1005)->GetCount() > 0) List(this, 1005)->SetSel(-1, TRUE);
  // Entering a row needs a selected item; ShowMatch enables the button at the first match.
  GetDlgItem(1298)->EnableWindow(FALSE);
  return TRUE;
}

void CZaiSearchDlg::FillGroupList() {
  List(this, 1005)->ResetContent();
  // The reader fills a buffer of 500 zeroed records, and its count is clamped to 0-500, so a
  // negative result gives an empty list. Line i of the list is m_groups[i]; ChosenGroups depends
  // on that equal order.
  m_groups.assign(kMaxGroups, ZaiGroupRec{});
  int n = GetZaiMst1(m_groups.data(), m_trade, m_kind);
  if (n < 0) n = 0;
  if (n > kMaxGroups) n = kMaxGroups;
  m_groups.resize((size_t)n);
  for (const ZaiGroupRec& g : m_groups) List(this, 1005)->AddString(g.name);
}

void CZaiSearchDlg::FillKeyHistory() {
  List(this, 1302)->ResetContent();
  std::unique_ptr<char[][HIST_SLOT]> slots(new char[HIST_ENTRIES][HIST_SLOT]());
  int n = ReadHist(1, slots.get());
  for (int i = 0; i < n && i < HIST_ENTRIES; ++i)
    if (slots[i][0]) List(this, 1302)->AddString(slots[i]);
}

// OnClose reads the state set here: a disabled first trade button tells it that the view still
// shows batch results.
void CZaiSearchDlg::EnableSourceControls(int on) {
  for (int id : kTradeIds) GetDlgItem(id)->EnableWindow(on ? TRUE : FALSE);
  for (int id : kKindIds) GetDlgItem(id)->EnableWindow(on ? TRUE : FALSE);
  if (!m_view) return;
  for (CButton* b : {m_view->m_pTradeBtn, m_view->m_pMstKindBtn, m_view->m_pSearchBtn})
    if (b && b->m_hWnd) b->EnableWindow(on ? TRUE : FALSE);
}

BOOL CZaiSearchDlg::OnCommand(UINT id, UINT code) {
  // Trades count from 1 and kinds from 0: id 1070 is t = 2 and gives trade 3, while id 1305 gives
  // kind 2.
  for (int t = 0; t < 4; ++t)
    if ((int)id == kTradeIds[t]) {
      if (code != BN_CLICKED) return TRUE;
      m_trade = t + 1;
      SetViewTrade(m_view, m_trade);
      FillGroupList();
      // The refilled list has no selection, so the box for all groups must not stay checked.
      CheckDlgButton(1307, 0);
      return TRUE;
    }
  for (int k = 0; k < 4; ++k)
    if ((int)id == kKindIds[k]) {
      if (code != BN_CLICKED) return TRUE;
      m_kind = k;
      if (m_view) m_view->SetMstKind(k);
      FillGroupList();
      CheckDlgButton(1307, 0);
      return TRUE;
    }
  switch (id) {
    case 1307:
      if (List(this, 1005)->GetCount() > 0)
        List(this, 1005)->SetSel(-1, IsDlgButtonChecked(1307) ? TRUE : FALSE);
      return TRUE;
    case 1302:
      if (code == LBN_SELCHANGE) {
        int i = List(this, 1302)->GetCurSel();
        if (i >= 0) {
          CString t;
          List(this, 1302)->GetText(i, t);
          SetDlgItemText(1297, (const char*)t);
        }
      }
      return TRUE;
    case 1297:
      if (code == EN_SETFOCUS) IMEopen(GetDlgItem(1297)->m_hWnd, 1);
      return TRUE;
    case 1005:
      return TRUE;
    case 1295: OnSearch(); return TRUE;
    case 1296: OnNext(); return TRUE;
    case 1299: OnPrev(); return TRUE;
    case 1298:
      if (m_view) m_view->PutZaiRow();
      return TRUE;
    case 6308: OnClose(); return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

// An empty field returns false and leaves the former key in place. The history gets the text as
// typed, the search its normalized form; at most 127 bytes are read.
bool CZaiSearchDlg::ReadSearchKey() {
  char text[128] = {};
  GetDlgItemText(1297, text, sizeof text);
  if (!text[0]) return false;
  UpdateHist(1, text);
  m_key = zaisearch::NormalizeKey(text);
  m_byName = IsDlgButtonChecked(1301) ? 1 : 0;
  m_bySpec = IsDlgButtonChecked(1303) ? 1 : 0;
  return true;
}

void CZaiSearchDlg::OnSearch() {
  if (IsDlgButtonChecked(1122)) SearchBatch();
  else SearchFirst();
}

void CZaiSearchDlg::ChosenGroups() {
  m_chosen.clear();
  CListBox* l = List(this, 1005);
  const int n = l->GetSelCount();
  if (n <= 0) return;
  std::vector<int> sel((size_t)n);
  int got = l->GetSelItems(n, sel.data());
  // Indexes outside m_groups are dropped, since OpenNextGroup uses the chosen ones without a
  // further check.
  for (int i = 0; i < got && (int)m_chosen.size() < kMaxGroups; ++i)
    if (sel[i] >= 0 && sel[i] < (int)m_groups.size()) m_chosen.push_back(sel[i]);
}

void CZaiSearchDlg::SearchFirst() {
  if (!ReadSearchKey()) {
    AfxMessageBox("検索キーが設定されていません。");
    return;
  }
  ChosenGroups();
  if (m_chosen.empty()) {
    AfxMessageBox("検索する工事材料が設定されていません。");
    return;
  }
  // The chosen groups were kept: showing the trade again refills the group list.
  const std::vector<ZaiGroupRec> groups = m_groups;
  // Undoes an earlier batch search, which leaves these buttons disabled and the view's trade at
  // 10.
  EnableSourceControls(1);
  SetViewTrade(m_view, m_trade);
  FillGroupList();
  CheckDlgButton(1307, 0);
  // m_chosen holds indexes into the records as they stood when chosen, so those records go back in
  // place before the first group is opened.
  m_groups = groups;
  m_index.Load(MasterFolder());
  CloseFindFile();
  m_next = 0;
  zaisearch::ItemFields hit;
  // With two groups chosen and a match in the second alone, the first pass opens and exhausts
  // group one and the second pass stops in group two. That file stays open for OnNext.
  for (;;) {
    if (!OpenNextGroup()) {
      ::MessageBox(m_hWnd, "最後まで検索しました", "確認", MB_OK);
      SetDlgItemText(123, "");
      break;
    }
    if (ScanFindFile(&hit)) {
      ShowMatch(hit.group, hit.kind, hit.item);
      break;
    }
  }
  FillKeyHistory();
}

bool CZaiSearchDlg::OpenNextGroup() {
  const std::string find = WorkFolder() + "find.mst";
  while (m_next < (int)m_chosen.size()) {
    // m_next moves on before the copy is tried, so a group that fails is passed over instead of
    // being tried again. The old file is closed first because every group is copied to the same
    // find.mst.
    const ZaiGroupRec& g = m_groups[(size_t)m_chosen[(size_t)m_next++]];
    CloseFindFile();
    // A group whose item file cannot be copied is left out.
    const std::string src = MasterFolder() + zaisearch::ItemFileName(g.fileNo);
    if (!CopyFile(src.c_str(), find.c_str(), FALSE)) continue;
    if (!m_find.Open(find)) continue;
    // The kept positions belong to the previous file; OnPrev therefore goes back no further than
    // the first match of the current group.
    m_matches.clear();
    m_searchOpen = 1;
    char text[128];
    std::snprintf(text, sizeof text, "[%s]検索中", g.name);
    SetDlgItemText(123, text);
    return true;
  }
  return false;
}

// A match records the start of its line for OnPrev. Without one the file is closed and
// m_searchOpen drops to 0, so the caller has to open the next group before scanning again.
bool CZaiSearchDlg::ScanFindFile(zaisearch::ItemFields* hit, std::string* line) {
  long at = 0;
  if (m_searchOpen && zaisearch::ScanNext(m_find, m_index, m_key, m_byName, m_bySpec, hit, &at, line)) {
    PushMatchPos(at);
    return true;
  }
  CloseFindFile();
  return false;
}

void CZaiSearchDlg::PushMatchPos(long pos) {
  // With 100 positions kept, the last being the match on show, OnPrev can go back 99 steps.
  if ((int)m_matches.size() >= kKeptMatches) m_matches.pop_front();
  m_matches.push_back(pos);
}

void CZaiSearchDlg::CloseFindFile() {
  m_find.Close();
  m_searchOpen = 0;
}

// The order follows the lists: the group must be selected before the kind list is filled, and the
// kind before the names are loaded. An unknown group selects the first line.
void CZaiSearchDlg::ShowMatch(int group, int kind, int item) {
  if (!m_view) return;
  int g = m_index.GroupLine(group);
  if (m_view->m_pZaiList[0]) m_view->m_pZaiList[0]->SetCurSel(g < 0 ? 0 : g);
  m_view->FillZaiKindList();
  int k = m_index.KindPos(group, kind);
  if (m_view->m_pZaiList[1]) m_view->m_pZaiList[1]->SetCurSel(k);
  m_view->LoadZaiNameList(1);
  // The item file of the group's file number.
  const int fileNo = m_index.FileNo(group);
  int i = fileNo < 0 ? -1 : zaisearch::ItemPos(MasterFolder() + zaisearch::ItemFileName(fileNo), group, kind, item);
  if (m_view->m_pZaiList[2]) m_view->m_pZaiList[2]->SetCurSel(i);
  GetDlgItem(1298)->EnableWindow(TRUE);
}

void CZaiSearchDlg::OnNext() {
  if (!m_searchOpen) {
    ::MessageBox(m_hWnd, "最初に検索ﾎﾞﾀﾝをｸﾘｯｸして下さい。", "確認", MB_OK);
    return;
  }
  zaisearch::ItemFields hit;
  // The rest of the open file comes first, then the groups still waiting. After the end message no
  // file is open, so a further click asks for a new search.
  do {
    if (ScanFindFile(&hit)) {
      ShowMatch(hit.group, hit.kind, hit.item);
      return;
    }
  } while (OpenNextGroup());
  ::MessageBox(m_hWnd, "最後まで検索しました", "確認", MB_OK);
  SetDlgItemText(123, "");
}

void CZaiSearchDlg::OnPrev() {
  if (m_matches.size() < 2 || !m_searchOpen) {
    ::MessageBox(m_hWnd, "これ以上戻れません。", "確認", MB_OK);
    return;
  }
  // With matches at 120, 480 and 900, both 900 and 480 are removed and reading resumes at 480.
  // OnNext finds that line again and records it, which leaves 120 and 480.
  m_matches.pop_back();
  const long back = m_matches.back();
  m_matches.pop_back();
  m_find.Seek(back);
  OnNext();
}

void CZaiSearchDlg::WriteMatchToWork(const std::string& line, int group, int kind) {
  if (!m_batch.Write(m_index, line, group, kind)) m_batchFailed = true;
}

bool CZaiSearchDlg::SplitWorkItems() { return m_batch.Finish(); }

void CZaiSearchDlg::SearchBatch() {
  if (!ReadSearchKey()) return;
  // The size is in bytes: a key of one single-byte letter is refused, while one character stored
  // in two bytes passes.
  if (m_key.size() < 2) {
    AfxMessageBox("一括検索では数値/ｱﾙﾌｧﾍﾞｯﾄは2文字以上指定して下さい。");
    return;
  }
  ChosenGroups();
  if (m_chosen.empty()) {
    AfxMessageBox("検索する工事材料が設定されていません。");
    return;
  }
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  EnableSourceControls(0);
  m_batchFailed = !m_batch.Begin(WorkFolder());
  m_index.Load(MasterFolder());
  CloseFindFile();
  m_next = 0;
  zaisearch::ItemFields hit;
  std::string line;
  bool found = false;
  // Stops at the first match, so that the end message appears before the long run and just when no
  // group has a match. The second loop goes on in the file still open.
  while (OpenNextGroup()) {
    if (ScanFindFile(&hit, &line)) {
      WriteMatchToWork(line, hit.group, hit.kind);
      found = true;
      break;
    }
  }
  if (!found) ::MessageBox(m_hWnd, "最後まで検索しました", "確認", MB_OK);
  FillKeyHistory();
  if (found) {
    do {
      while (ScanFindFile(&hit, &line)) WriteMatchToWork(line, hit.group, hit.kind);
    } while (OpenNextGroup());
  }
  SetDlgItemText(123, "");
  if (!SplitWorkItems()) m_batchFailed = true;
  if (m_view) {
    m_view->m_trade = 10;   // the work folder stands for the master folder
    m_view->LoadZaiMasterLists();
  }
  SetCursor(old);
}

void CZaiSearchDlg::OnClose() {
  CloseFindFile();
  if (m_view && !::IsWindow(m_viewWnd)) m_view = nullptr;
  // Disabled trade buttons mean the view is still on the work folder, so the dialog's own trade is
  // put back before it closes.
  if (m_view && !GetDlgItem(kTradeIds[0])->IsWindowEnabled()) {
    EnableSourceControls(1);
    SetViewTrade(m_view, m_trade);
  }
  DestroyWindow();
}

void CZaiSearchDlg::OnDestroy() {
  // A view being destroyed may take the dialog with it.
  if (m_view && ::IsWindow(m_viewWnd) && m_view->m_pZaiSearchDlg == this) m_view->m_pZaiSearchDlg = nullptr;
  m_view = nullptr;
  CDialog::OnDestroy();
}

// The dialog owns itself once created, so it has to come from new, and nothing may use it after
// its window is gone.
void CZaiSearchDlg::PostNcDestroy() { delete this; }

// One dialog per view: a second call gives the open one the focus and also returns IDOK.
int RunZaiSearchDialog(CVaro4View* view) {
  if (!view) return IDCANCEL;
  if (view->m_pZaiSearchDlg && view->m_pZaiSearchDlg->m_hWnd) {
    view->m_pZaiSearchDlg->SetFocus();
    return IDOK;
  }
  auto* dlg = new CZaiSearchDlg(view, view->m_trade, view->m_mstKind);
  if (!dlg->Create(208, view)) {
    delete dlg;
    return IDCANCEL;
  }
  view->m_pZaiSearchDlg = dlg;
  dlg->ShowWindow(SW_SHOW);
  return IDOK;
}
