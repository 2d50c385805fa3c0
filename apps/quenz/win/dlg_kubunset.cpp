/*
 * Puts one category letter on the material types picked in a list. OnInitDialog loads the group's
 * types into m_kinds and lists their names; OnSet turns the picked rows back into type codes
 * through m_kinds and hands them with the letter to SetKubunOfTypes. The rows have to stay in the
 * order of m_kinds, so the list must not sort.
 */
#include "dlg_kubunset.h"

#include <cstring>

#include "kubunset.h"
#include "plat/app.h"
#include "plat/controls.h"
#include "tirnel3/master.h"
#include "zaitoolids.h"

namespace {
// kLetters[i] belongs to kRadios[i]; the last radio gives a blank.
const int kRadios[7] = {IDC_KS_A, IDC_KS_B, IDC_KS_C, IDC_KS_D, IDC_KS_E, IDC_KS_F, IDC_KS_NONE};
const char kLetters[7] = {'A', 'B', 'C', 'D', 'E', 'F', ' '};
}  // namespace

CKubunSetDlg::CKubunSetDlg(CWnd* parent, int trade, int fileNo, int groupCode)
    : CDialog((RegisterZaiToolResources(), IDD_KUBUNSET), parent),
      m_trade(trade), m_fileNo(fileNo), m_groupCode(groupCode) {}

BOOL CKubunSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // GetZaiMst2_1 writes into this buffer, so it holds kZaiKindMax records first and is then cut to
  // the count returned. A negative result counts as no types.
  m_kinds.assign(kZaiKindMax, ZaiKindRec{});
  int n = GetZaiMst2_1(m_kinds.data(), m_groupCode, nullptr, m_trade, 0);
  if (n < 0) n = 0;
  m_kinds.resize(n);
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_KS_LIST)))
    for (const ZaiKindRec& k : m_kinds) list->AddString(std::string(k.name, strnlen(k.name, sizeof k.name)).c_str());
  CheckRadioButton(IDC_KS_A, IDC_KS_NONE, IDC_KS_A);
  return TRUE;
}

BOOL CKubunSetDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_KS_ALL && code == BN_CLICKED) {
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_KS_LIST))) list->SetSel(-1, TRUE);
    return TRUE;
  }
  if (id == IDC_KS_SET && code == BN_CLICKED) {
    OnSet();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CKubunSetDlg::OnSet() {
  CWaitCursor wait;
  char letter = 'A';
  for (int i = 0; i < 7; ++i)
    if (IsDlgButtonChecked(kRadios[i]) == BST_CHECKED) letter = kLetters[i];
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_KS_LIST));
  if (!list) return;
  int picked[kZaiKindMax] = {};
  const int n = list->GetSelItems(kZaiKindMax, picked);
  std::vector<int> codes;
  // With types coded 10, 20, 30, picks 0 and 2 give the codes 10 and 30. An error result of -1
  // from GetSelItems skips the loop.
  for (int i = 0; i < n; ++i)
    if (picked[i] >= 0 && picked[i] < (int)m_kinds.size()) codes.push_back(int{m_kinds[picked[i]].kindCode});
  const KubunSetResult r = SetKubunOfTypes(m_trade, m_fileNo, m_groupCode, codes.data(), (int)codes.size(), letter);
  if (r.failed) MessageBox(m_hWnd, "マスタの書き込みに失敗しました。", "ｴﾗｰ", MB_OK);
}

int RunKubunSetDialog(CWnd* editor, int trade, int fileNo, int groupCode) {
  CKubunSetDlg dlg(editor, trade, fileNo, groupCode);
  return (int)dlg.DoModal();
}
