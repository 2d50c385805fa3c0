/*
 * Feeds a ZaiFinder from the controls of the search window and hands it the target that follows
 * the hits. OnSearch sets the key, then the chosen groups, and only then starts the search. OnNext
 * goes on from the finder's position, while OnPrev moves that position back and sends itself the
 * Next command. The window lives on the heap and deletes itself once destroyed. OnDestroy reports
 * this through FindClosed, after which the holder's pointer is dead.
 */
#include "dlg_zaifind.h"

#include <cstring>

#include "plat/app.h"
#include "plat/controls.h"
#include "plat/window.h"
#include "quenzids.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "zaitoolids.h"

namespace {
const int kKindRadios[4] = {IDC_ZF_KIND0, IDC_ZF_KIND1, IDC_ZF_KIND2, IDC_ZF_KIND3};
CListBox* List(CWnd& d, int id) { return dynamic_cast<CListBox*>(d.GetDlgItem(id)); }
}  // namespace

CZaiFindDlg::CZaiFindDlg(ZaiFindTarget* target, int trade, int kind) : m_target(target) {
  RegisterZaiToolResources();
  m_finder.Setup(trade, kind);
  // Both callbacks capture this. The finder is a member of the dialog, so they cannot outlive it.
  m_finder.onProgress = [this](const std::string& name) {
    SetDlgItemText(IDC_ZF_PROGRESS, ("[" + name + "]検索中").c_str());
  };
  m_finder.onUnreadable = [this](const std::string& name) {
    MessageBox(m_hWnd, ("[" + name + "]の名称ファイルが読めません。").c_str(), "確認", MB_OK);
  };
}

BOOL CZaiFindDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int trade = m_finder.Trade();
  // Trades 1 to 4 map to consecutive radio ids: trade 3 checks IDC_ZF_TRADE1 + 2. A value outside
  // that range checks nothing.
  if (trade >= 1 && trade <= 4) CheckRadioButton(IDC_ZF_TRADE1, IDC_ZF_TRADE4, IDC_ZF_TRADE1 + trade - 1);
  // The trade is the editor's; the user never chooses it here.
  for (int id = IDC_ZF_TRADE1; id <= IDC_ZF_TRADE4; ++id)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  const int kind = m_finder.Kind();
  if (kind >= 0 && kind <= 3)
    for (int i = 0; i < 4; ++i) CheckDlgButton(kKindRadios[i], i == kind ? BST_CHECKED : BST_UNCHECKED);
  LoadGroupList();
  LoadHistory();
  CheckDlgButton(IDC_ZF_NAME, BST_CHECKED);
  CheckDlgButton(IDC_ZF_SPEC, BST_CHECKED);
  CheckDlgButton(IDC_ZF_ALL, BST_CHECKED);
  // Checking the box from code sends no BN_CLICKED, so the rows have to be selected here as well,
  // after LoadGroupList has filled the list.
  SelectAllGroups(true);
  return TRUE;
}

void CZaiFindDlg::LoadGroupList() {
  m_finder.LoadGroups();
  CListBox* list = List(*this, IDC_ZF_GROUPS);
  if (!list) return;
  list->ResetContent();
  // A name may fill its whole field without a terminating zero, hence strnlen. Rows are added in
  // the order of Groups(), and OnSearch passes row numbers to Choose.
  for (const ZaiGroupRec& g : m_finder.Groups())
    list->AddString(std::string(g.name, strnlen(g.name, sizeof g.name)).c_str());
}

void CZaiFindDlg::LoadHistory() {
  CListBox* list = List(*this, IDC_ZF_HIST);
  if (!list) return;
  list->ResetContent();
  char slots[HIST_ENTRIES][HIST_SLOT] = {};
  const int n = ReadHist(1, slots);
  for (int i = 0; i < n; ++i) list->AddString(slots[i]);
}

void CZaiFindDlg::SelectAllGroups(bool select) {
  CListBox* list = List(*this, IDC_ZF_GROUPS);
  // Index -1 addresses every row of a multiple-selection list box.
  if (list && list->GetCount() > 0) list->SetSel(-1, select ? TRUE : FALSE);
}

BOOL CZaiFindDlg::OnCommand(UINT id, UINT code) {
  for (int k = 0; k < 4; ++k)
    if ((int)id == kKindRadios[k] && code == BN_CLICKED) {
      OnKind(k);
      return TRUE;
    }
  switch (id) {
    case IDC_ZF_SEARCH: if (code == BN_CLICKED) OnSearch(); return TRUE;
    case IDC_ZF_NEXT: if (code == BN_CLICKED) OnNext(); return TRUE;
    case IDC_ZF_PREV: if (code == BN_CLICKED) OnPrev(); return TRUE;
    case IDC_ZF_CLOSE: if (code == BN_CLICKED) OnCloseButton(); return TRUE;
    case IDC_ZF_ALL:
      if (code == BN_CLICKED) SelectAllGroups(IsDlgButtonChecked(IDC_ZF_ALL) == BST_CHECKED);
      return TRUE;
    case IDC_ZF_HIST:
      // Picking an old key only copies it into the key field. The search still waits for the
      // button or Enter.
      if (code == LBN_SELCHANGE) {
        CListBox* list = List(*this, IDC_ZF_HIST);
        const int sel = list ? list->GetCurSel() : -1;
        if (sel >= 0) {
          CString text;
          list->GetText(sel, text);
          SetDlgItemText(IDC_ZF_KEY, text.c_str());
        }
      }
      return TRUE;
    case IDC_ZF_KEY:
      if (code == EN_SETFOCUS) IMEopen(GetDlgItem(IDC_ZF_KEY)->m_hWnd, 1);
      break;
    default: break;
  }
  return CDialog::OnCommand(id, code);
}

void CZaiFindDlg::OnOK() { OnSearch(); }
void CZaiFindDlg::OnCancel() { OnCloseButton(); }

// The finder changes kind and closes its file before the editor is told, and the groups are read
// last because they depend on the kind. Refilling the list drops its selection, so the "all" box
// is cleared to match.
void CZaiFindDlg::OnKind(int kind) {
  m_finder.SetKind(kind);
  m_finder.CloseFile();
  if (m_target) m_target->FindSetKind(kind);
  LoadGroupList();
  CheckDlgButton(IDC_ZF_ALL, BST_UNCHECKED);
}

void CZaiFindDlg::AtEnd() {
  MessageBox(m_hWnd, "最後まで検索しました", "確認", MB_OK);
  SetDlgItemText(IDC_ZF_PROGRESS, "");
}

void CZaiFindDlg::OnSearch() {
  // One byte more than the longest key leaves room for the terminating zero. Longer input is cut
  // off by GetDlgItemText.
  char typed[kZaiFindKeyMax + 1] = {};
  GetDlgItemText(IDC_ZF_KEY, typed, sizeof typed);
  if (!m_finder.SetKey(typed, IsDlgButtonChecked(IDC_ZF_NAME) == BST_CHECKED ? 1 : 0,
                       IsDlgButtonChecked(IDC_ZF_SPEC) == BST_CHECKED ? 1 : 0)) {
    MessageBox(m_hWnd, "検索キーが設定されていません。", "", MB_OK);
    return;
  }
  std::vector<int> chosen;
  if (CListBox* list = List(*this, IDC_ZF_GROUPS)) {
    int picked[kZaiGroupMax] = {};
    const int n = list->GetSelItems(kZaiGroupMax, picked);
    // GetSelItems returns a negative number on failure. That counts as no selection, so the check
    // on ChosenCount below can report it.
    chosen.assign(picked, picked + (n > 0 ? n : 0));
  }
  // Has to come before LoadGroupList below, which empties the list and with it the selection just
  // read.
  m_finder.Choose(chosen);
  if (m_finder.ChosenCount() == 0) {
    MessageBox(m_hWnd, "検索する工事材料が設定されていません。", "", MB_OK);
    return;
  }
  if (m_target) m_target->FindSetTrade(m_finder.Trade());
  // The choice is taken: the list shows the groups again without a selection.
  LoadGroupList();
  CheckDlgButton(IDC_ZF_ALL, BST_UNCHECKED);
  {
    CWaitCursor wait;
    if (m_finder.Search(m_target) == ZaiFinder::kEnd) AtEnd();
  }
  LoadHistory();
}

// outcome starts without a value and is read only once Next has returned true, so Next must fill
// it in that case. The inner block ends the wait cursor before a message box can open.
void CZaiFindDlg::OnNext() {
  ZaiFinder::Outcome outcome;
  bool started;
  {
    CWaitCursor wait;
    started = m_finder.Next(m_target, &outcome);
  }
  if (!started) {
    MessageBox(m_hWnd, "最初に検索ﾎﾞﾀﾝをｸﾘｯｸして下さい。", "確認", MB_OK);
    return;
  }
  if (outcome == ZaiFinder::kEnd) AtEnd();
}

// StepBack only moves the finder's position. The hit itself is found by the same path as a click
// on Next, and SendMessage returns when that search is over.
void CZaiFindDlg::OnPrev() {
  if (!m_finder.StepBack()) {
    MessageBox(m_hWnd, "これ以上戻れません。", "確認", MB_OK);
    return;
  }
  ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ZF_NEXT, BN_CLICKED), 0);
}

void CZaiFindDlg::OnCloseButton() {
  m_finder.CloseFile();
  // No command of the names editor's toolbar set runs any more.
  if (CWnd* main = AfxGetMainWnd()) ::PostMessage(main->m_hWnd, WM_QUENZ_RUNNING, (WPARAM)-1, 2);
  // PostNcDestroy deletes the object during this call, so no member may be touched after it.
  DestroyWindow();
}

// Also runs when the editor takes the window down without OnCloseButton, so the file is closed
// here too. Clearing m_target keeps the editor from being called again after FindClosed.
void CZaiFindDlg::OnDestroy() {
  m_finder.CloseFile();
  if (m_target) m_target->FindClosed();
  m_target = nullptr;
  CDialog::OnDestroy();
}

// trade and kind count only for a new window, as a live current keeps its own. The result is
// nullptr when the window cannot be created.
CZaiFindDlg* OpenZaiFind(CWnd* editor, ZaiFindTarget* target, int trade, int kind, CZaiFindDlg* current) {
  if (current && current->m_hWnd && ::IsWindow(current->m_hWnd)) return current;
  auto* dlg = new CZaiFindDlg(target, trade, kind);
  if (!dlg->Create(IDD_ZAIFIND, editor)) {
    delete dlg;
    return nullptr;
  }
  dlg->ShowWindow(SW_SHOWNORMAL);
  return dlg;
}

void CloseZaiFind(CZaiFindDlg* dlg) {
  if (dlg && dlg->m_hWnd && ::IsWindow(dlg->m_hWnd)) dlg->OnCloseButton();
}
