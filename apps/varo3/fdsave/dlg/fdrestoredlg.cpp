// 206 "FDからの復元".
#include <cstdlib>
#include <cstring>
#include <utility>

#include "fddlg.h"
#include "nolvik3/nolvik3.h"
#include "plat/controls.h"
#include "plat/files.h"
#include "plat/messages.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"

namespace {
// The buffer starts zeroed, so a field that yields nothing reads as an empty string; longer text
// is cut at 255 bytes.
std::string ItemText(const CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}
void Show(CWnd& dlg, int id, bool show) {
  if (CWnd* w = dlg.GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
// Row 0 is the start and row 1 the end, each as year, month, day. OnOK hands one row at a time to
// PeriodDate.
const int kPeriod[2][3] = {{IDC_FD_FROM_Y, IDC_FD_FROM_M, IDC_FD_FROM_D}, {IDC_FD_TO_Y, IDC_FD_TO_M, IDC_FD_TO_D}};
// Same shape as kPeriod, so an arrow and its edit share the same row and column.
const int kSpins[2][3] = {{IDC_FD_FROM_YS, IDC_FD_FROM_MS, IDC_FD_FROM_DS}, {IDC_FD_TO_YS, IDC_FD_TO_MS, IDC_FD_TO_DS}};
const int kDateIds[] = {IDC_FD_FROM_Y, IDC_FD_FROM_YS, IDC_FD_FROM_M, IDC_FD_FROM_MS, IDC_FD_FROM_D, IDC_FD_FROM_DS,
                        IDC_FD_TO_Y,   IDC_FD_TO_YS,   IDC_FD_TO_M,   IDC_FD_TO_MS,   IDC_FD_TO_D,   IDC_FD_TO_DS};
}  // namespace

// ---- 206 --------------------------------------------------------------------------------
CFdRestoreDlg::CFdRestoreDlg(CWnd* parent)
    : CFdSetDlg(IDD_FDRESTORE, parent, kFdProgram, kFdLevelTan, IDC_FD_DELETE) {
  RegisterFdDialogs();
  // Keeps the block all zero until OnSetChosen copies in the record of a chosen set.
  std::memset(&m_infoBlock, 0, sizeof m_infoBlock);
}

void CFdRestoreDlg::EnableDates(bool on) {
  for (int id : kDateIds)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

BOOL CFdRestoreDlg::OnInitDialog() {
  CFdSetDlg::OnInitDialog();
  // Picking single estimates or a period applies to a customer's set only. Hiding does not clear
  // the radios, so OnOK tests the level again.
  if (m_level != kFdLevelTan) {
    for (int id : {IDC_FD_CONDITIONS, IDC_FD_ALL, IDC_FD_CHOSEN, IDC_FD_PERIOD, IDC_FD_TILDE}) Show(*this, id, false);
    for (int id : kDateIds) Show(*this, id, false);
  }
  InitPeriod(kPeriod, kSpins);
  // Clears every id from IDC_FD_ALL to IDC_FD_PERIOD before checking the first, so the three ids
  // must stay consecutive. It sends no click, hence the explicit EnableDates that follows.
  CheckRadioButton(IDC_FD_ALL, IDC_FD_PERIOD, IDC_FD_ALL);
  EnableDates(false);
  IMEopen(m_hWnd, 0);
  return TRUE;
}

// m_info holds the records end to end, so record i starts at i * kFdSaveInfoSize. A negative index
// means no choice: the block keeps its former content, while drive and name are still taken from
// the fields.
int CFdRestoreDlg::OnSetChosen() {
  int i = CFdSetDlg::OnSetChosen();
  if (i >= 0) std::memcpy(&m_infoBlock, m_info.data() + size_t(i) * kFdSaveInfoSize, sizeof m_infoBlock);
  m_drive = DriveText().c_str();
  m_name = ItemText(*this, IDC_FD_NAME).c_str();
  return i;
}

BOOL CFdRestoreDlg::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && (id == IDC_FD_ALL || id == IDC_FD_CHOSEN || id == IDC_FD_PERIOD)) {
    EnableDates(id == IDC_FD_PERIOD);
    return TRUE;
  }
  return CFdSetDlg::OnCommand(id, code);
}

// Returning without EndDialog leaves the dialog open for another try, which is how failed checks
// and a cancelled selection end.
void CFdRestoreDlg::OnOK() {
  const std::string name = ItemText(*this, IDC_FD_NAME);
  if (name.empty()) {
    MessageBox(m_hWnd, "ﾌｧｲﾙが指定されていません。", "ｴﾗｰ", MB_OK);
    return;
  }
  if (!IsPlainSetName(name.c_str())) {
    MessageBox(m_hWnd, "ﾌｧｲﾙ名に使えない文字があります。", "ｴﾗｰ", MB_OK);
    return;
  }
  // The whole set is the default; the other two kinds need both the customer level and their
  // radio.
  m_choiceKind = kFdRestoreAll;
  if (m_level == kFdLevelTan && IsDlgButtonChecked(IDC_FD_CHOSEN)) m_choiceKind = kFdRestoreChosen;
  if (m_level == kFdLevelTan && IsDlgButtonChecked(IDC_FD_PERIOD)) m_choiceKind = kFdRestorePeriod;
  m_from = m_to = 0;
  if (m_choiceKind == kFdRestorePeriod) {
    m_from = PeriodDate(kPeriod[0]);
    m_to = PeriodDate(kPeriod[1]);
    // A period entered backwards is turned round, so the merge can rely on m_from <= m_to.
    if (m_to < m_from) std::swap(m_from, m_to);
  }
  // Must precede the selection dialog, which reads m_name from here to extract the set's drawer.
  m_drive = DriveText().c_str();
  m_name = name.c_str();
  if (m_choiceKind == kFdRestoreChosen) {
    CFdRestoreSelDlg sel(this);
    if (sel.DoModal() != IDOK) return;
  }
  // The check box is the inverse of the flag: checked gives 0, and the customer merge then leaves
  // the estimate numbers as saved.
  m_newNumbers = IsDlgButtonChecked(IDC_FD_KEEPNO) ? 0 : 1;
  RestorePlace();
  EndDialog(IDOK);
}
