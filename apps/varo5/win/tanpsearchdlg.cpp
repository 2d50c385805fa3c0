// 4447 "検索" and the 検索 command of the ledger screen.
#include <algorithm>

#include "ledgerops.h"
#include "ledgerscreen.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "tanpfddlg.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "varo5state.h"

namespace {
// Searches the open ledger's entries from a modal dialog and moves the ledger screen to each hit.
// First, Next and Back of the search object return an outcome code, which Show turns into a
// message or a new current entry. RunEntrySearch brackets the dialog with the screen's m_searching
// flag.
enum { kHistSearch = 72 };
}  // namespace

CTanpSearchDlg::CTanpSearchDlg(CLedgerScreenWnd* screen) : CDialog(IDD_TANPSEARCH, screen), screen_(screen) {
  RegisterTanpFdDialogs();
}

BOOL CTanpSearchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_TS_NO, IDC_TS_KENMEI, IDC_TS_NO);
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_TS_HISTORY))) {
    // Static, so the slots don't take stack space; ReadHist fills them anew at each opening.
    static char slots[HIST_ENTRIES][HIST_SLOT];
    const int n = ReadHist(kHistSearch, slots);
    for (int i = 0; i < n; ++i) list->AddString(slots[i]);
  }
  return TRUE;
}

void CTanpSearchDlg::Show(int outcome) {
  if (outcome == kSearchNoText) {
    MessageBox(m_hWnd, "検索文字列が設定されていません。", "検索", MB_OK);
  } else if (outcome == kSearchNotYet) {
    MessageBox(m_hWnd, "最初に検索して下さい。", "確認", MB_OK);
  } else if (outcome == kSearchNoBack) {
    MessageBox(m_hWnd, "これ以上戻れません。", "確認", MB_OK);
  } else if (outcome == kSearchNone) {
    MessageBox(m_hWnd, "該当する項目はありませんでした。", "確認", MB_OK);
  } else if (outcome == kSearchHit) {
    Varo5State& s = Varo5();
    s.currentEntry = search_.hit();
    // The view stops four short of the end: with 100 entries, a hit at 98 gives first entry 96,
    // and 98 is still in view.
    s.firstEntry = std::min(search_.hit(), TANP_ENTRIES - 4);
    if (screen_) {
      if (screen_->m_entryBar.m_hWnd) screen_->m_entryBar.SetScrollPos(s.firstEntry);
      // The entries have moved under the mouse, so the old hover index no longer fits.
      screen_->m_entryHover = -1;
      screen_->RepaintEntries();
    }
  }
}

BOOL CTanpSearchDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_TS_TEXT && code == EN_SETFOCUS) {
    if (CWnd* w = GetDlgItem(IDC_TS_TEXT)) IMEopen(w->m_hWnd, 1);
    return TRUE;
  }
  if (id == IDC_TS_HISTORY) {
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_TS_HISTORY));
    // Picking a line only copies it to the edit; the search waits for 検索.
    if (code == LBN_SELCHANGE && list && list->GetCurSel() >= 0) {
      CString text;
      list->GetText(list->GetCurSel(), text);
      SetDlgItemText(IDC_TS_TEXT, text.c_str());
    }
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(id, code);
  if (id == IDC_TS_FIND) {
    OnOK();
    return TRUE;
  }
  if (id == IDC_TS_NEXT || id == IDC_TS_BACK) {
    int outcome = kSearchNone;
    {
      // The inner block releases the entries before Show, which may keep a message box open.
      EntryLock e;
      outcome = id == IDC_TS_NEXT ? search_.Next(e.get()) : search_.Back(e.get());
    }
    Show(outcome);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// Enter and 検索 alike: a search from the first place.
void CTanpSearchDlg::OnOK() {
  char buf[256] = {};
  GetDlgItemText(IDC_TS_TEXT, buf, sizeof buf);
  const std::string text = buf;
  int field = kSearchNumber;
  // The field is the button's offset from the first one: 工事名 is 262 - 259 = 3.
  for (int id = IDC_TS_NO; id <= IDC_TS_KENMEI; ++id)
    if (IsDlgButtonChecked(id)) field = id - IDC_TS_NO;
  // An empty text stays out of the history but still goes to First, whose outcome selects the
  // message.
  if (!text.empty()) UpdateHist(kHistSearch, text.c_str());
  int outcome = kSearchNone;
  {
    EntryLock e;
    outcome = search_.First(e.get(), field, text);
  }
  // The dialog isn't ended here, so 次へ and 前へ can go on from this search.
  Show(outcome);
}

void RunEntrySearch(CLedgerScreenWnd* screen) {
  Varo5State& s = Varo5();
  if (s.currentLedger < 0 || LedgerKindAt(s.currentLedger) == 0) {
    MessageBox(screen ? screen->m_hWnd : nullptr, "検索台帳を開いて下さい。", "確認", MB_OK);
    return;
  }
  // The old selection is dropped, so an entry is current again only after a hit.
  s.currentEntry = -1;
  if (screen) screen->m_searching = 1;
  CTanpSearchDlg dlg(screen);
  dlg.DoModal();
  if (screen) {
    // Cleared before the repaint, so the entries are drawn in their normal state.
    screen->m_searching = 0;
    screen->RepaintEntries();
  }
}
