// The ledger's sort (並び替え) and find (検索) dialogs and the commands that open them.
#include "ledgerdlgs.h"

#include "cabinetops.h"
#include "cabinetstate.h"
#include "daichouwnd.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "varo3ini.h"

namespace {

// OnInitDialog reads this history and a search updates it, so both must use the same number.
constexpr int kFindHistory = 72;

// The value of a radio group: the index of its checked button, 0 when none is.
int CheckedIn(HWND dlg, UINT first, int count) {
  for (int i = 0; i < count; ++i)
    if (IsDlgButtonChecked(dlg, (int)(first + i)) == BST_CHECKED) return i;
  return 0;
}

// A stored value outside the group falls back to the first button: 5 in a group of 3 checks button
// 0.
void CheckIn(HWND dlg, UINT first, int count, int value) {
  if (value < 0 || value >= count) value = 0;
  CheckRadioButton(dlg, (int)first, (int)(first + count - 1), (int)(first + value));
}

}  // namespace

// ---- 並び替え ---------------------------------------------------------------------------------

CMituNarabeDlg::CMituNarabeDlg(CWnd* parent) : CDialog(IDD_MITUNARABE, parent) { RegisterLedgerResources(); }

BOOL CMituNarabeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Each setting is the offset of a button within its group, so a key of 1 checks IDC_MN_DATE, one
  // past IDC_MN_NO.
  GetMituNarabeV3(&m_order, &m_key, &m_mode);
  CheckIn(m_hWnd, IDC_MN_ASC, 2, m_order);
  CheckIn(m_hWnd, IDC_MN_NO, 3, m_key);
  CheckIn(m_hWnd, IDC_MN_NUMERIC, 2, m_mode);
  return TRUE;
}

void CMituNarabeDlg::OnOK() {
  m_order = CheckedIn(m_hWnd, IDC_MN_ASC, 2);
  m_key = CheckedIn(m_hWnd, IDC_MN_NO, 3);
  m_mode = CheckedIn(m_hWnd, IDC_MN_NUMERIC, 2);
  // The members are refreshed from the buttons first, because RunSort reads them after the dialog
  // has closed.
  SetMituNarabeV3(m_order, m_key, m_mode);
  EndDialog(IDOK);
}

void CDaichouWnd::RunSort() {
  CabinetState& s = Cabinet();
  CMituNarabeDlg dlg(this);
  if (dlg.DoModal() == IDOK) {
    // The drawer as its file holds it now: another cabinet may have added estimates.
    ChangeOpenDrawer([&](cabinet::HikBlock& d) {
      SortDrawer(d, dlg.m_order, dlg.m_key, dlg.m_mode);
      return true;
    });
    RedrawAllPanes();
  }
  // Sorting can put another estimate in the selected slot, so the selection is dropped, after a
  // cancel as well.
  s.hikSlot = -1;
}

// ---- 検索 -------------------------------------------------------------------------------------

CMituKensakuDlg::CMituKensakuDlg(CWnd* parent) : CDialog(IDD_MITUKENSAKU, parent) { RegisterLedgerResources(); }

BOOL CMituKensakuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::CheckRadioButton(m_hWnd, IDC_MK_NO, IDC_MK_KENMEI, IDC_MK_NO);
  // Each opening starts with no search made, which makes the next and previous buttons ask for one
  // first.
  m_searched = 0;
  m_finder = DrawerFinder();
  static char slots[HIST_ENTRIES][HIST_SLOT];
  const int n = ReadHist(kFindHistory, slots);
  CListBox* list = static_cast<CListBox*>(GetDlgItem(IDC_MK_HIST));
  if (list) {
    list->ResetContent();
    for (int i = 0; i < n; ++i) list->AddString(slots[i]);
  }
  return TRUE;
}

// Selects a found slot and scrolls the ledger to it; -1 reports no match and leaves the selection
// alone.
void CMituKensakuDlg::Show(int slot) {
  if (slot == -1) {
    MessageBox(m_hWnd, "該当する項目はありませんでした。", "確認", MB_OK);
    return;
  }
  Cabinet().hikSlot = slot;
  if (m_ledger) {
    const int pos = FindListPosition(slot);
    ListPosition() = pos;
    // Panes stand two to a row, so the bar counts rows: list position 6 is bar position 3.
    m_ledger->m_listBar.SetScrollPos(pos / 2);
    m_ledger->RedrawAllPanes();
  }
}

BOOL CMituKensakuDlg::OnCommand(UINT id, UINT code) {
  const cabinet::HikBlock& hik = Cabinet().hik;
  switch (id) {
    case IDC_MK_HIST:
      if (code == LBN_SELCHANGE) {
        CListBox* list = static_cast<CListBox*>(GetDlgItem(IDC_MK_HIST));
        const int sel = list ? list->GetCurSel() : -1;
        if (sel >= 0) {
          CString text;
          list->GetText(sel, text);
          SetDlgItemText(IDC_MK_TEXT, text.c_str());
        }
      }
      return TRUE;
    case IDC_MK_TEXT:
      if (code == EN_SETFOCUS) IMEopen(GetDlgItem(IDC_MK_TEXT)->m_hWnd, 1);
      return TRUE;
    case IDC_MK_SEARCH: {
      m_finder.depth = 0;
      m_finder.next = 0;
      char text[HIST_SLOT] = {};
      GetDlgItemText(IDC_MK_TEXT, text, sizeof text);
      if (!text[0]) {
        MessageBox(m_hWnd, "検索文字列が設定されていません。", "検索", MB_OK);
        return TRUE;
      }
      m_searched = 1;
      // Fields count from 1 in button order: IDC_MK_KOUJI is 2 past IDC_MK_NO and gives field 3.
      const int field = 1 + CheckedIn(m_hWnd, IDC_MK_NO, 4);
      // The history list on screen is filled only in OnInitDialog, so this text shows up there at
      // the next opening.
      UpdateHist(kFindHistory, text);
      m_finder.field = field;
      m_finder.text = text;
      Show(m_finder.Search(hik, true));
      return TRUE;
    }
    case IDC_MK_NEXT:
      if (!m_searched) MessageBox(m_hWnd, "最初に検索して下さい。", "確認", MB_OK);
      else Show(m_finder.Next(hik));
      return TRUE;
    case IDC_MK_PREV: {
      if (!m_searched) {
        MessageBox(m_hWnd, "最初に検索して下さい。", "確認", MB_OK);
        return TRUE;
      }
      const int s = m_finder.Back(hik);
      // -2 must be caught here, because Show treats only -1 as no slot and would select anything
      // else.
      if (s == -2) MessageBox(m_hWnd, "これ以上戻れません。", "確認", MB_OK);
      else Show(s);
      return TRUE;
    }
    default:
      return CDialog::OnCommand(id, code);
  }
}

// m_findOutline is on just while the modal dialog runs. The selection left by the search is
// cleared before the final redraw, so the panes are drawn without it.
void CDaichouWnd::RunFind() {
  m_findOutline = 1;
  CMituKensakuDlg dlg(this);
  dlg.m_ledger = this;
  dlg.DoModal();
  Cabinet().hikSlot = -1;
  m_findOutline = 0;
  RedrawAllPanes();
}
