// 4446 "FDへの保管".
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
std::string ItemText(const CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}
void Show(CWnd& dlg, int id, bool show) {
  if (CWnd* w = dlg.GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
}  // namespace

// ---- 4446 ------------------------------------------------------------------------------
CFdSaveDlg::CFdSaveDlg(CWnd* parent) : CFdSetDlg(IDD_FDSAVE, parent, kFdProgram, kFdLevelTan, IDC_FD_DELETE) {
  // Has to happen before DoModal, which needs the template.
  RegisterFdDialogs();
}

BOOL CFdSaveDlg::OnInitDialog() {
  CFdSetDlg::OnInitDialog();
  // Choosing estimates and leaving out costs are offered for a customer only. The hidden check box
  // stays unchecked, so m_costOption comes out 0 at the other levels.
  if (m_level != kFdLevelTan)
    for (int id : {IDC_FD_ALL, IDC_FD_CHOSEN, IDC_FD_COST}) Show(*this, id, false);
  m_costOption = 0;
  CheckRadioButton(IDC_FD_ALL, IDC_FD_CHOSEN, IDC_FD_ALL);
  // The limits bind what the user types, not text set by the program. Both fit well within the 255
  // bytes ItemText can return.
  if (auto* name = dynamic_cast<CEdit*>(GetDlgItem(IDC_FD_NAME))) name->LimitText(30);
  if (auto* comment = dynamic_cast<CEdit*>(GetDlgItem(IDC_FD_COMMENT))) comment->LimitText(40);
  return TRUE;
}

// These focus notices are consumed here; anything else, list choices and the delete button
// included, goes on to the base class.
BOOL CFdSaveDlg::OnCommand(UINT id, UINT code) {
  if (code == EN_SETFOCUS && (id == IDC_FD_NAME || id == IDC_FD_COMMENT)) {
    IMEopen(m_hWnd, 1);
    return TRUE;
  }
  if (code == EN_SETFOCUS && id == IDC_FD_DRIVE) {
    IMEopen(m_hWnd, 0);
    return TRUE;
  }
  return CFdSetDlg::OnCommand(id, code);
}

void CFdSaveDlg::OnOK() {
  if (m_count >= kFdSaveMaxSets) {
    MessageBox(m_hWnd, "これ以上保管できません。", "確認", MB_OK);
    return;
  }
  const std::string name = ItemText(*this, IDC_FD_NAME);
  if (name.empty()) {
    MessageBox(m_hWnd, "ﾌｧｲﾙが指定されていません。", "ｴﾗｰ", MB_OK);
    return;
  }
  m_costOption = IsDlgButtonChecked(IDC_FD_COST) ? 1 : 0;
  if (m_level == kFdLevelTan && IsDlgButtonChecked(IDC_FD_CHOSEN)) {
    // The selection dialog writes its picks into m_chosen of this dialog. If it is cancelled, this
    // one stays open and m_choiceKind is not touched.
    CFdSaveSelDlg sel(this);
    if (sel.DoModal() != IDOK) return;
    m_choiceKind = kFdChoiceChosen;
  } else {
    m_choiceKind = kFdChoiceAll;
  }
  m_drive = DriveText().c_str();
  // A set of that name on the disk is replaced by the save, and only once the new one is
  // complete: here the user only confirms it.
  const std::string safe = FdSafeName(name.c_str());
  // Drive and name are joined without a separator, so the drive text has to end in one: "A:\",
  // "KOUJI" and program 1 give "A:\KOUJI-1.lzh". The name must match what the save writes, or an
  // existing set goes unnoticed.
  const std::string path = std::string(m_drive.c_str()) + safe + "-" + std::to_string(m_program) + ".lzh";
  if (plat::FileExists(path) && MessageBox(m_hWnd, "上書きしてもいいですか。", "確認", MB_YESNO) != IDYES) {
    RestorePlace();
    return;
  }
  RestorePlace();
  // The name is kept as typed; the form from FdSafeName serves only the file test above. Name and
  // comment are stored after the confirmation, so answering No leaves both members unchanged.
  m_name = name.c_str();
  m_comment = ItemText(*this, IDC_FD_COMMENT).c_str();
  EndDialog(IDOK);
}
