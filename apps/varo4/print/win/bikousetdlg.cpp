// 140 "備考欄設定".
#include <cstring>
#include <string>

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "prndlgs.h"
#include "prnids.h"
#include "tirnel3/history.h"

namespace {
// Edits the remark texts, two items to a remark, beside list boxes of earlier entries.
// OnInitDialog fills both from m_Texts and the history, a selection in a list replaces the text of
// its edit field, and OnOK writes back to both. m_DocKind selects the history lists, so it has to
// be set before DoModal.
const char* const kWideDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７"};
}

CBikouSetDlg::CBikouSetDlg(CWnd* parent) : CDialog(IDD_BIKOUSET, parent) {}

// Items count from 0 and alternate between the two items of a remark. For kind 2, item 3 gives n =
// 2, i = 2 and list 14 + 4 + 2 - 1 = 19. The bases keep the kinds' lists apart.
int CBikouSetDlg::HistListOf(int docKind, int item) {
  const int n = item / 2 + 1, i = item % 2 + 1;
  const int base = docKind == 2 ? 14 : docKind == 3 ? 29 : 0;
  return base + 2 * n + i - 1;
}

BOOL CBikouSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int k = 0; k < kItems; ++k) {
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kBikouItemIds[k].list))) {
      list->ResetContent();
      char slots[HIST_ENTRIES][HIST_SLOT];
      int count = ReadHist(HistListOf(m_DocKind, k), slots);
      for (int e = 0; e < count; ++e) list->AddString(slots[e]);
    }
    SetDlgItemText(kBikouItemIds[k].edit, m_Texts[k].c_str());
  }
  return TRUE;
}

BOOL CBikouSetDlg::OnCommand(UINT id, UINT code) {
  if (code == LBN_SELCHANGE) {
    for (const BikouItemIds& ids : kBikouItemIds) {
      if ((int)id != ids.list) continue;
      auto* list = dynamic_cast<CListBox*>(GetDlgItem(ids.list));
      int sel = list ? list->GetCurSel() : -1;
      if (sel >= 0) {
        CString text;
        list->GetText(sel, text);
        SetDlgItemText(ids.edit, text);
      }
      return TRUE;
    }
  }
  return CDialog::OnCommand(id, code);
}

void CBikouSetDlg::OnOK() {
  // Texts are collected here first, so one that is too long returns with m_Texts and the history
  // untouched.
  std::string texts[kItems];
  for (int k = 0; k < kItems; ++k) {
    CString text;
    GetDlgItemText(kBikouItemIds[k].edit, text);
    texts[k] = (const char*)text;
    if (texts[k].size() > (size_t)kMaxBytes) {
      std::string msg = std::string("備考") + kWideDigits[k / 2 + 1] + "の第" + kWideDigits[k % 2 + 1] + "項目が長すぎます。";
      MessageBox(m_hWnd, msg.c_str(), "備考設定", MB_OK);
      return;
    }
  }
  for (int k = 0; k < kItems; ++k) {
    m_Texts[k] = texts[k];
    // An empty item would only push a real entry out of its list.
    if (!texts[k].empty()) UpdateHist(HistListOf(m_DocKind, k), texts[k].c_str());
  }
  EndDialog(IDOK);
}
