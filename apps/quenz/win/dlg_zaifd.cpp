/*
 * Saves selected material groups or kinds to a drive and restores them from one. Two base dialogs
 * handle the list, the drive choice and the selection; the derived ones supply the names and pass
 * the selected rows to the copying functions. m_root, such as "A:\\", is the path they all work
 * on. Row numbers serve directly as indexes into the record arrays, so the list boxes must keep
 * the order in which names were added. The Run functions set the members before DoModal, because
 * opening the dialog already reads them.
 */
#include "dlg_zaifd.h"

#include <algorithm>
#include <cctype>

#include "auxids.h"
#include "dlg_syssave.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/app.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "tirnel3/fileops.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_general.h"
#include "zaifd.h"

namespace {
constexpr int kList = 251, kDrives = 254, kSelectAll = 157, kFrame = 198;
constexpr int kDriveEdit = 1029, kDriveList = 196, kAll = 202, kDest = 252;
constexpr double kNeedBytes = 1024000;

// The cast is unchecked, so id must name a list box that exists in the dialog.
CListBox* ListOf(CWnd* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }

// Fills frame 198 from its left edge to percent of its width in blue.
void DrawBar(HWND dialog, int percent) {
  HWND frame = ::GetDlgItem(dialog, kFrame);
  if (!frame) return;
  RECT r{};
  ::GetClientRect(frame, &r);
  // A frame 200 pixels wide at 25 percent is filled up to pixel 50.
  r.right = r.left + (r.right - r.left) * percent / 100;
  HDC dc = ::GetDC(frame);
  if (!dc) return;
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &r, b);
  DeleteObject(b);
  ::ReleaseDC(frame, dc);
}
}  // namespace

// ---- save --------------------------------------------------------------------------------------

CZaiFdSaveDlg::CZaiFdSaveDlg(UINT id, CWnd* parent) : CDialog(id, parent) { RegisterAuxInputResources(); }

BOOL CZaiFdSaveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const std::string& n : Names()) ListOf(this, kList)->AddString(n.c_str());
  // Stays empty until OnOK has accepted a drive.
  m_root.clear();
  // DlgDirList may write to the path it is given, hence a full-size buffer and not a literal.
  char spec[MAX_PATH] = "\\";
  DlgDirList(spec, kDrives, 0, DDL_DRIVES | DDL_EXCLUSIVE);
  return TRUE;
}

BOOL CZaiFdSaveDlg::OnCommand(UINT id, UINT code) {
  if (id == kSelectAll) {
    // Index -1 applies the selection to every row of a multiple-selection list.
    ListOf(this, kList)->SetSel(-1, TRUE);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// i = 3 of k = 4 gives 75 percent; k = 0 shows a full bar and avoids dividing by zero.
void CZaiFdSaveDlg::Progress(int i, int k) { DrawBar(m_hWnd, k ? i * 100 / k : 100); }

void CZaiFdSaveDlg::OnOK() {
  CListBox* list = ListOf(this, kList);
  // GetSelCount can return -1 as an error, which max turns into an empty selection.
  std::vector<int> selected((size_t)std::max(0, list->GetSelCount()));
  // Shrinks the vector to the number of rows actually delivered.
  selected.resize((size_t)std::max(0, list->GetSelItems((int)selected.size(), selected.data())));
  if (selected.size() > 500) selected.resize(500);
  if (selected.empty()) {
    MessageBox(m_hWnd, "保管元材料種類が設定されていません。", nullptr, MB_OK);
    return;
  }
  CListBox* drives = ListOf(this, kDrives);
  CString drive;
  if (drives->GetCurSel() >= 0) drives->GetText(drives->GetCurSel(), drive);
  // Covers both no selection and an entry too short to hold a letter at index 2.
  if (drive.GetLength() < 3) {
    MessageBox(m_hWnd, "保管先ドライブが設定されていません。", nullptr, MB_OK);
    return;
  }
  m_root = crt_format("%c:\\", drive[2]);
  CWaitCursor wait;
  // Repeats until the disk has at least 1,024,000 bytes free, so the user can change disks and
  // press OK to have it measured again. Cancel returns to the open dialog with the selection
  // intact.
  for (;;) {
    // Reset on each round, so a failed measurement counts as no space and not as the previous
    // disk's value.
    double bytes = 0;
    int percent = 0;
    FreeSize(m_root.c_str(), &bytes, &percent);
    if (bytes >= kNeedBytes) break;
    if (MessageBox(m_hWnd, "１Ｍ以上の空き領域のあるＦＤをセットしてください", "ＦＤの保管", MB_OKCANCEL) != IDOK) return;
  }
  // Success closes the dialog; the other results leave it open so that the selection or the disk
  // can be changed.
  switch (Save(selected)) {
    case kZaiFdSaved: EndDialog(IDOK); return;
    case kZaiFdNoFile: MessageBox(m_hWnd, "ファイルがオープンできません", nullptr, MB_OK); return;
    default:
      MessageBox(m_hWnd, "選択された全ての材料を保管することはできませんでした。\n保管材料を少なくして再度保管して下さい。",
                 "エラー", MB_OK);
      return;
  }
}

std::vector<std::string> CZaiMst1SaveDlg::Names() const {
  std::vector<std::string> out;
  // The pointer test makes a null m_pGroups give an empty list, whatever the count says.
  for (int i = 0; i < m_nCount && m_pGroups; ++i) out.push_back(m_pGroups[i].name);
  return out;
}

int CZaiMst1SaveDlg::Save(const std::vector<int>& selected) {
  // The callback redraws the bar from inside the copy, as this call does not return until the save
  // is done.
  return SaveZaiGroupsToFd(m_root, m_pGroups, selected, m_nTrade, m_nKind, [this](int i, int k) { Progress(i, k); });
}

std::vector<std::string> CZaiMst2SaveDlg::Names() const {
  std::vector<std::string> out;
  for (int i = 0; i < m_nCount && m_pKinds; ++i) out.push_back(m_pKinds[i].name);
  return out;
}

int CZaiMst2SaveDlg::Save(const std::vector<int>& selected) {
  // Here the group code comes before the group number, the reverse of the parameters of
  // RunZaiMst2SaveDialog. Both arrive there as int, so swapping them would still compile.
  return SaveZaiKindsToFd(m_root, m_pKinds, selected, m_nGroupCode, m_nGroupNo, m_nTrade, m_nKind,
                          [this](int i, int k) { Progress(i, k); });
}

// ---- restore -----------------------------------------------------------------------------------

CZaiFdRestoreDlg::CZaiFdRestoreDlg(UINT id, CWnd* parent) : CDialog(id, parent) { RegisterAuxInputResources(); }

BOOL CZaiFdRestoreDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  char spec[MAX_PATH] = "\\*.*";
  DlgDirList(spec, kDriveList, 0, DDL_DRIVES);
  // The setting's drive as the list spells it, chosen there: the field reads the same
  // before and after a choice in the list.
  const std::string entry = FdDriveEntry();
  CListBox* drives = ListOf(this, kDriveList);
  // If the drive is not listed, FindStringExact gives -1 and SetCurSel(-1) leaves nothing
  // selected; the field and m_root still take the setting's drive.
  drives->SetCurSel(drives->FindStringExact(-1, entry.c_str()));
  SetDlgItemText(kDriveEdit, entry.c_str());
  // FdDriveEntry spells the letter in lower case, so "[-a-]" becomes "A:\\".
  m_root = crt_format("%c:\\", std::toupper((unsigned char)entry[2]));
  // Reads the disk at m_root, so the root has to be set first.
  ListFd();
  return TRUE;
}

BOOL CZaiFdRestoreDlg::OnCommand(UINT id, UINT code) {
  if (id == kDriveList && code == LBN_SELCHANGE) {
    CListBox* list = ListOf(this, kDriveList);
    CString text;
    if (list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), text);
    SetDlgItemText(kDriveEdit, text.c_str());
    // An entry such as "[-b-]" gives "b:\\"; with a shorter text m_root keeps its former drive.
    if (text.GetLength() >= 3) m_root = crt_format("%c:\\", text[2]);
    ListFd();
    return TRUE;
  }
  if (id == kAll) {
    ListOf(this, kList)->SetSel(-1, TRUE);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

std::vector<int> CZaiFdRestoreDlg::Selected(int max) {
  CListBox* list = ListOf(this, kList);
  std::vector<int> s((size_t)std::max(0, list->GetSelCount()));
  s.resize((size_t)std::max(0, list->GetSelItems((int)s.size(), s.data())));
  // Cuts from the end, so the topmost selected rows are the ones kept.
  if ((int)s.size() > max) s.resize((size_t)max);
  return s;
}

void CZaiFdRestoreDlg::Fill(const std::vector<std::string>& names) {
  CListBox* list = ListOf(this, kList);
  list->ResetContent();
  for (const std::string& n : names) list->AddString(n.c_str());
}

void CZaiMst1RestoreDlg::ListFdGroups() {
  std::vector<ZaiGroupRec> g;
  // The :: selects the free function; without it the name would resolve to this method, which
  // takes no arguments.
  if (!::ListFdGroups(m_root, &g)) {
    MessageBox(m_hWnd, "復元用材料マスタがありません。", nullptr, MB_OK);
    return;
  }
  // Kept in step with the rows filled below, because RestoreGroup looks records up by row number.
  m_fdGroups = g;
  std::vector<std::string> names;
  for (const auto& r : g) names.push_back(r.name);
  Fill(names);
}

// Leaves the chosen rows in m_selected for OnOK, which starts writing only after every check has
// passed.
bool CZaiMst1RestoreDlg::CheckInput() {
  if (!ZaiFdHasFiles(m_root, true)) {
    MessageBox(m_hWnd, "復元材料マスタがありません。", nullptr, MB_OK);
    return false;
  }
  m_selected = Selected(kZaiGroupMax);
  if (m_selected.empty()) {
    MessageBox(m_hWnd, "復元元材料種類が指定されていません。", nullptr, MB_OK);
    return false;
  }
  // Each restored one goes on top: beyond 500 the last of the list would be pushed out.
  if (!ZaiFdGroupsFit(m_nTrade, m_nKind, (int)m_selected.size())) {
    MessageBox(m_hWnd, "工事材料が500を超えるため、\n選択された全ての工事材料を、復元することはできません。", nullptr,
               MB_OK);
    return false;
  }
  return true;
}

int CZaiMst1RestoreDlg::RestoreGroup(int s) {
  // A row without a record is skipped and reported as success, so the loop in OnOK carries on.
  if (s < 0 || s >= (int)m_fdGroups.size()) return 1;
  return RestoreFdGroup(m_root, m_fdGroups[(size_t)s], m_nTrade, m_nKind);
}

void CZaiMst1RestoreDlg::OnOK() {
  if (!CheckInput()) return;
  CWaitCursor wait;
  // Runs from the last selected row to the first: rows 2, 5 and 7 are restored as 7, 5, 2, and
  // since each goes on top they end up in the order 2, 5, 7.
  for (size_t i = m_selected.size(); i-- > 0;) {
    if (!RestoreGroup(m_selected[i])) {
      MessageBox(m_hWnd, "マスタの書き込みに失敗しました。", "ｴﾗｰ", MB_OK);
      // Groups restored before the failure are not taken back here, even though the dialog ends
      // with IDCANCEL.
      EndDialog(IDCANCEL);
      return;
    }
  }
  EndDialog(IDOK);
}

BOOL CZaiMst2RestoreDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Gives GetZaiMst1 room for the maximum number of groups; the next line shrinks the vector to
  // the count returned, with a negative count treated as none.
  m_groups.assign(kZaiGroupMax, ZaiGroupRec{});
  m_groups.resize((size_t)std::max(0, GetZaiMst1(m_groups.data(), m_nTrade, m_nKind)));
  CListBox* dest = ListOf(this, kDest);
  for (const auto& g : m_groups) dest->AddString(g.name);
  // An index outside the list leaves no destination selected, and CheckInput then asks for one.
  if (m_nGroupIndex >= 0 && m_nGroupIndex < (int)m_groups.size()) dest->SetCurSel(m_nGroupIndex);
  return CZaiFdRestoreDlg::OnInitDialog();
}

void CZaiMst2RestoreDlg::ListFdKinds() {
  std::vector<ZaiKindRec> k;
  if (!::ListFdKinds(m_root, &k)) {
    MessageBox(m_hWnd, "復元用材料マスタがありません。", nullptr, MB_OK);
    return;
  }
  m_fdKinds = k;
  std::vector<std::string> names;
  for (const auto& r : k) names.push_back(r.name);
  Fill(names);
}

bool CZaiMst2RestoreDlg::CheckInput() {
  if (!ZaiFdHasFiles(m_root, false)) {
    MessageBox(m_hWnd, "復元材料マスタがありません。", nullptr, MB_OK);
    return false;
  }
  m_selected = Selected(kZaiKindMax);
  if (m_selected.empty()) {
    MessageBox(m_hWnd, "復元元材料種類が指定されていません。", nullptr, MB_OK);
    return false;
  }
  // The row is also the index into m_groups, since both were filled in the same order.
  // RestoreKinds uses it unchecked, so it must run after CheckInput has returned true.
  m_nDest = ListOf(this, kDest)->GetCurSel();
  if (m_nDest < 0 || m_nDest >= (int)m_groups.size()) {
    MessageBox(m_hWnd, "復元先工事材料が指定されていません。", nullptr, MB_OK);
    return false;
  }
  // The limit applies to the chosen destination group, so this check needs m_nDest to be valid
  // already.
  if (!ZaiFdKindsFit(m_groups[(size_t)m_nDest], (int)m_selected.size(), m_nTrade, m_nKind)) {
    MessageBox(m_hWnd, "材料種類が150を超えるため、\n選択された全ての材料種類を、復元することはできません。", nullptr,
               MB_OK);
    return false;
  }
  return true;
}

int CZaiMst2RestoreDlg::RestoreKinds() {
  // All selected kinds go over in one call, unlike the groups, which are restored one at a time.
  return RestoreFdKinds(m_root, m_fdKinds, m_selected, m_groups[(size_t)m_nDest], m_nTrade, m_nKind,
                        [this](int i, int k) { DrawBar(m_hWnd, k ? i * 100 / k : 100); });
}

void CZaiMst2RestoreDlg::OnOK() {
  if (!CheckInput()) return;
  CWaitCursor wait;
  if (!RestoreKinds()) {
    MessageBox(m_hWnd, "マスタの書き込みに失敗しました。", "ｴﾗｰ", MB_OK);
    EndDialog(IDCANCEL);
    return;
  }
  EndDialog(IDOK);
}

// ---- the editors' commands ---------------------------------------------------------------------

int RunZaiMst1SaveDialog(CWnd* editor, ZaiGroupRec* list, int count, int trade, int kind) {
  CZaiMst1SaveDlg dlg(editor);
  // The dialog keeps the caller's pointer, so the array must stay valid and unchanged until
  // DoModal returns.
  dlg.m_pGroups = list;
  dlg.m_nCount = count;
  dlg.m_nTrade = trade;
  dlg.m_nKind = kind;
  return dlg.DoModal();
}

int RunZaiMst1RestoreDialog(CWnd* editor, int trade, int kind) {
  CZaiMst1RestoreDlg dlg(editor);
  dlg.m_nTrade = trade;
  dlg.m_nKind = kind;
  return dlg.DoModal();
}

int RunZaiMst2SaveDialog(CWnd* editor, ZaiKindRec* kinds, int count, int trade, int kind, int groupNo, int groupCode) {
  CZaiMst2SaveDlg dlg(editor);
  dlg.m_pKinds = kinds;
  dlg.m_nCount = count;
  dlg.m_nTrade = trade;
  dlg.m_nKind = kind;
  dlg.m_nGroupNo = groupNo;
  dlg.m_nGroupCode = groupCode;
  return dlg.DoModal();
}

int RunZaiMst2RestoreDialog(CWnd* editor, int trade, int kind, int groupIndex) {
  CZaiMst2RestoreDlg dlg(editor);
  dlg.m_nTrade = trade;
  dlg.m_nKind = kind;
  // Merely preselects the destination; the user can pick another group before pressing OK.
  dlg.m_nGroupIndex = groupIndex;
  return dlg.DoModal();
}
