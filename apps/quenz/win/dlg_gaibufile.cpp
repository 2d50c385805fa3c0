/*
 * Runs the import of a delimited text file into the material masters in two modal steps. The first
 * dialog lists the files of the current folder, splits the first line of the chosen one into
 * columns and assigns columns to items; its OnOK packs path, separator and assignments into a job
 * for the second dialog. That one selects, adds or deletes the target group and kind, then hands
 * the job to ImportGaibuFile. The process-wide current folder is shared state: browsing moves it
 * and file names are taken relative to it. List boxes are filled in the order of their vectors,
 * because a selected row serves as the vector index.
 */
#include "dlg_gaibufile.h"

#include <cstdio>
#include <cstring>

#include "folderref/currentfolder.h"
#include "gaibucommon.h"
#include "loadids.h"
#include "plat/app.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "quenzview.h"
#include "seams.h"
#include "tirnel3/fields.h"
#include "tirnel3/fileops.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/master.h"

namespace {
const char* const kExtensions[] = {".TXT", ".CSV", ".ASC", ".*"};
// ReadFirstLine treats a file field that begins with this text as holding no file name.
const char kTooLong[] = "ﾌｧｲﾙ名が長過ぎます。";

CListBox* List(CWnd* d, int id) { return dynamic_cast<CListBox*>(d->GetDlgItem(id)); }

std::string TextOf(CWnd* d, int id) {
  CString t;
  d->GetDlgItemText(id, t);
  return t.c_str();
}
// A missing control and a missing selection both give an empty string, so callers have one case to
// handle.
std::string SelectedText(CWnd* d, int id) {
  CListBox* l = List(d, id);
  if (!l || l->GetCurSel() < 0) return "";
  CString t;
  l->GetText(l->GetCurSel(), t);
  return t.c_str();
}
}  // namespace

// ---- 124 ------------------------------------------------------------------------------------

CGaibuFileSetDlg::CGaibuFileSetDlg(int trade, int kind, CWnd* parent)
    : CDialog(IDD_GAIBUFILESET, parent), m_nTrade(trade), m_nKind(kind) {
  RegisterLoadDialogs();
  // -1 marks an item without a column; 0 cannot, because it is the index of the first column.
  for (int& a : m_assign) a = -1;
}

BOOL CGaibuFileSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Kept for OnCancel, since browsing folders moves the current folder of the whole process.
  m_cwd = CurrentFolderWhole();
  if (auto* ext = dynamic_cast<CComboBox*>(GetDlgItem(IDC_GF_EXT))) {
    for (const char* e : kExtensions) ext->AddString(e);
    ext->SetCurSel(0);
  }
  ClearAssignments();
  CheckRadioButton(IDC_GF_COMMA, IDC_GF_SPACE, IDC_GF_COMMA);
  CheckRadioButton(kImportItemInfo[0].radio, kImportItemInfo[kImportItems - 1].radio, kImportItemInfo[0].radio);
  ListSourceFiles();
  ListFolders();
  IMEopen(m_hWnd, 0);
  return TRUE;
}

void CGaibuFileSetDlg::ListFolders() {
  if (CListBox* l = List(this, IDC_GF_DIRS)) {
    l->ResetContent();
    // DDL_EXCLUSIVE leaves ordinary files out, so the box holds the bracketed folder and drive
    // entries that OnFolderSelChange parses.
    l->Dir(DDL_DRIVES | DDL_DIRECTORY | DDL_EXCLUSIVE, "*.*");
  }
  SetDlgItemText(IDC_GF_PATH, CurrentFolderWhole().c_str());
}

void CGaibuFileSetDlg::ListSourceFiles() {
  int sel = 0;
  if (auto* ext = dynamic_cast<CComboBox*>(GetDlgItem(IDC_GF_EXT))) sel = ext->GetCurSel();
  // No selection counts as the first extension, which also keeps the index inside kExtensions. Row
  // 1 gives the pattern *.CSV and row 3 gives *.*
  if (sel < 0 || sel > 3) sel = 0;
  if (CListBox* l = List(this, IDC_GF_FILES)) l->ResetContent();
  MyDlgDirList(this, (std::string("*") + kExtensions[sel]).c_str(), IDC_GF_FILES, 1);
}

// Comma is the fallback when neither of the other two buttons is checked.
char CGaibuFileSetDlg::Separator() {
  if (IsDlgButtonChecked(IDC_GF_TAB)) return '\t';
  if (IsDlgButtonChecked(IDC_GF_SPACE)) return ' ';
  return ',';
}

// The numbers in m_assign index m_columns, so both are emptied together, along with the item
// fields that show the copied text.
void CGaibuFileSetDlg::ClearAssignments() {
  for (const ImportItemInfo& i : kImportItemInfo) SetDlgItemText(i.edit, "");
  for (int& a : m_assign) a = -1;
  m_columns.clear();
}

// Clears before it checks anything, so an empty name or a line that cannot be read leaves nothing
// behind from the previous file.
void CGaibuFileSetDlg::ReadFirstLine() {
  ClearAssignments();
  CListBox* cols = List(this, IDC_GF_COLUMNS);
  if (cols) cols->ResetContent();
  const std::string name = TextOf(this, IDC_GF_FILE);
  if (name.empty() || name.rfind(kTooLong, 0) == 0) return;
  if (ReadImportFirstLine(name, Separator(), &m_columns) < 0) {
    MessageBox(m_hWnd, "1行目が正しくありません。", "外部読み込み", MB_OK);
    return;
  }
  if (cols)
    for (const std::string& c : m_columns) cols->AddString(c.c_str());
}

void CGaibuFileSetDlg::OnColumnSelChange() {
  CListBox* cols = List(this, IDC_GF_COLUMNS);
  if (!cols) return;
  const int c = cols->GetCurSel();
  if (c < 0 || c >= (int)m_columns.size()) return;
  int item = 0;
  for (int i = 0; i < kImportItems; ++i)
    if (IsDlgButtonChecked(kImportItemInfo[i].radio)) item = i;
  // Items from index 9 on must stay below 1000: a column holding 999.5 is accepted, while 1000 is
  // refused and the item keeps its earlier assignment.
  if (item >= 9 && crt_atof(m_columns[(size_t)c].c_str()) >= 1000) {
    MessageBox(m_hWnd, "歩掛は３桁以下の数値を設定してください。", "外部読み込み", MB_OK);
    return;
  }
  SetDlgItemText(kImportItemInfo[item].edit, m_columns[(size_t)c].c_str());
  // The field only shows the sample text from the first line; what goes into the job is this
  // column number.
  m_assign[item] = c;
  // Moves to the next item so that columns can be clicked one after another; after item
  // kImportItems - 1 the remainder leads back to item 0.
  const int next = (item + 1) % kImportItems;
  CheckRadioButton(kImportItemInfo[0].radio, kImportItemInfo[kImportItems - 1].radio, kImportItemInfo[next].radio);
}

void CGaibuFileSetDlg::OnFolderSelChange() {
  std::string entry = SelectedText(this, IDC_GF_DIRS);
  if (entry.size() < 3 || entry.front() != '[' || entry.back() != ']') return;
  entry = entry.substr(1, entry.size() - 2);
  std::string target = entry;
  if (entry.size() == 3 && entry[0] == '-' && entry[2] == '-') target = std::string(1, entry[1]) + ":\\";
  // If the folder cannot be entered, the lists, the file name and the assignments all stay as they
  // were.
  if (_chdir(target.c_str()) != 0) return;
  ListFolders();
  ListSourceFiles();
  // The old file name and its columns belong to the folder just left, so they are dropped
  // together.
  ClearAssignments();
  SetDlgItemText(IDC_GF_FILE, "");
  if (CListBox* cols = List(this, IDC_GF_COLUMNS)) cols->ResetContent();
}

BOOL CGaibuFileSetDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_GF_DIRS && code == LBN_SELCHANGE) {
    OnFolderSelChange();
    return TRUE;
  }
  if (id == IDC_GF_FILES && code == LBN_SELCHANGE) {
    // The name must be in the field first, because ReadFirstLine takes it from there and not from
    // the list.
    SetDlgItemText(IDC_GF_FILE, SelectedText(this, IDC_GF_FILES).c_str());
    ReadFirstLine();
    return TRUE;
  }
  if ((id == IDC_GF_COMMA || id == IDC_GF_TAB || id == IDC_GF_SPACE) && code == BN_CLICKED) {
    // Another separator splits the line at other places, so the columns are read again and the
    // assignments made so far are discarded.
    ReadFirstLine();
    return TRUE;
  }
  if (id == IDC_GF_COLUMNS && code == LBN_SELCHANGE) {
    OnColumnSelChange();
    return TRUE;
  }
  if (id == IDC_GF_EXT && code == CBN_SELCHANGE) {
    ListSourceFiles();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// Starts the second dialog but does not end this one, so further files can be imported until the
// user cancels.
void CGaibuFileSetDlg::OnOK() {
  CListBox* files = List(this, IDC_GF_FILES);
  if (!files || files->GetCurSel() < 0) {
    MessageBox(m_hWnd, "読み込みﾌｧｲﾙが指定してありません。", "外部ﾌｧｲﾙ読み込み", MB_OK);
    return;
  }
  bool any = false;
  // One assigned item is enough; the others go into the job as -1.
  for (int a : m_assign) any = any || a >= 0;
  if (!any) {
    MessageBox(m_hWnd, "項目にマッチさせる項目がありません。", "外部ﾌｧｲﾙ読み込み", MB_OK);
    return;
  }
  GaibuImportJob job;
  job.trade = m_nTrade;
  job.kind = m_nKind;
  std::string folder = CurrentFolderWhole();
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  job.file = folder + TextOf(this, IDC_GF_FILE);
  std::memcpy(job.assign, m_assign, sizeof m_assign);
  job.separator = Separator();
  // Put back after the second dialog, because the lists and the bare file name shown here still
  // refer to this folder.
  const std::string cwd = CurrentFolderWhole();
  CGaibuFileTorikomiDlg dlg(job, m_columns, this);
  dlg.DoModal();
  _chdir(cwd.c_str());
}

// Undoes the folder browsing by returning to the folder that was current when the dialog opened.
void CGaibuFileSetDlg::OnCancel() {
  if (!m_cwd.empty()) _chdir(m_cwd.c_str());
  EndDialog(IDCANCEL);
}

// ---- 126 ------------------------------------------------------------------------------------

CGaibuFileTorikomiDlg::CGaibuFileTorikomiDlg(const GaibuImportJob& job, const std::vector<std::string>& columns,
                                             CWnd* parent)
    : CDialog(IDD_GAIBUTORIKOMI, parent), m_job(job), m_columns(columns) {
  RegisterLoadDialogs();
}

// Gives the selected row, or -1 when there is none or it lies outside m_groups, so a result of 0
// or more can be used as an index directly.
int CGaibuFileTorikomiDlg::Group() const {
  CListBox* l = List(const_cast<CGaibuFileTorikomiDlg*>(this), IDC_GT_GROUPS);
  const int i = l ? l->GetCurSel() : -1;
  return i >= 0 && i < (int)m_groups.size() ? i : -1;
}
int CGaibuFileTorikomiDlg::Kind() const {
  CListBox* l = List(const_cast<CGaibuFileTorikomiDlg*>(this), IDC_GT_KINDS);
  const int i = l ? l->GetCurSel() : -1;
  return i >= 0 && i < (int)m_kinds.size() ? i : -1;
}

// The buffer is sized for the maximum before the read and cut to the count returned; a count of
// zero or less gives an empty list. Refilling the box drops the selection, so Group() gives -1
// afterwards.
void CGaibuFileTorikomiDlg::LoadGroups() {
  std::vector<ZaiGroupRec> g(kZaiGroupMax);
  const int n = GetZaiMst1(g.data(), m_job.trade, m_job.kind);
  g.resize((size_t)(n > 0 ? n : 0));
  m_groups = g;
  if (CListBox* l = List(this, IDC_GT_GROUPS)) {
    l->ResetContent();
    for (const ZaiGroupRec& r : m_groups) l->AddString(r.name);
  }
}

// Without a selected group this just empties the kinds. It also blanks the name room field, which
// makes OnOK refuse until a kind is selected again.
void CGaibuFileTorikomiDlg::LoadKinds() {
  m_kinds.clear();
  const int g = Group();
  if (g >= 0) {
    std::vector<ZaiKindRec> k(kZaiKindMax);
    const int n = GetZaiMst2_1(k.data(), m_groups[(size_t)g].groupCode, nullptr, m_job.trade, m_job.kind);
    k.resize((size_t)(n > 0 ? n : 0));
    m_kinds = k;
  }
  if (CListBox* l = List(this, IDC_GT_KINDS)) {
    l->ResetContent();
    for (const ZaiKindRec& r : m_kinds) l->AddString(r.name);
  }
  SetDlgItemText(IDC_GT_KINDNAME, "");
  SetDlgItemText(IDC_GT_NAMEROOM, "");
  // Free places as a whole percentage, rounded down: an empty list gives 100, a full one 0.
  if (g >= 0) SetDlgItemText(IDC_GT_KINDROOM, std::to_string((kZaiKindMax - (int)m_kinds.size()) * 100 / kZaiKindMax).c_str());
}

BOOL CGaibuFileTorikomiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  LoadGroups();
  SetDlgItemText(IDC_GT_GROUPNAME, "");
  return TRUE;
}

void CGaibuFileTorikomiDlg::OnGroupSelChange() {
  const int g = Group();
  if (g < 0) return;
  SetDlgItemText(IDC_GT_GROUPNAME, m_groups[(size_t)g].name);
  LoadKinds();
}

void CGaibuFileTorikomiDlg::OnKindSelChange() {
  const int k = Kind(), g = Group();
  if (k < 0) return;
  SetDlgItemText(IDC_GT_KINDNAME, m_kinds[(size_t)k].name);
  if (g < 0) return;
  std::vector<ZaiItemRec> items(kZaiItemMax);
  const int n = GetZaiMst3(items.data(), m_groups[(size_t)g].fileNo, m_groups[(size_t)g].groupCode,
                           m_kinds[(size_t)k].kindCode, nullptr, m_job.trade, m_job.kind);
  m_names = n > 0 ? n : 0;
  // Rounded down as well, so less than one percent of free places shows as 0, and OnOK then
  // refuses the import.
  SetDlgItemText(IDC_GT_NAMEROOM, std::to_string((kZaiItemMax - m_names) * 100 / kZaiItemMax).c_str());
}

void CGaibuFileTorikomiDlg::OnAddGroup() {
  CKoujiZaiAddDlg ask(this);
  if (ask.DoModal() != IDOK) return;
  std::string whyNot;
  const int r = AddImportGroup(m_groups, ask.m_strName, m_job.trade, m_job.kind, &whyNot);
  if (r == -1) MessageBox(m_hWnd, "これ以上追加できません。", "工事材料の追加", MB_OK);
  if (r == -2) MessageBox(m_hWnd, GaibuWriteFailedText(whyNot).c_str(), "ｴﾗｰ", MB_OK);
  // Read again whatever the outcome, so the box shows what the master holds now.
  LoadGroups();
}

void CGaibuFileTorikomiDlg::OnDeleteGroup() {
  const int g = Group();
  if (g < 0) {
    MessageBox(m_hWnd, "削除する工事材料を指定してください。", "工事材料の削除", MB_OK);
    return;
  }
  const std::string ask =
      std::string(m_groups[(size_t)g].name) + "を削除してもいいですか？\n該当する材料種類、名称も全て削除されます";
  if (MessageBox(m_hWnd, ask.c_str(), "工事材料の削除", MB_YESNO | MB_ICONWARNING) != IDYES) return;
  std::string whyNot;
  if (!DeleteImportGroup(m_groups, g, m_job.trade, m_job.kind, &whyNot))
    MessageBox(m_hWnd, GaibuWriteFailedText(whyNot).c_str(), "ｴﾗｰ", MB_OK);
  LoadGroups();
  // LoadGroups has dropped the selection, so this call empties the kinds box. It leaves the kind
  // room field untouched without a group, which is why that field is cleared separately below.
  LoadKinds();
  SetDlgItemText(IDC_GT_GROUPNAME, "");
  SetDlgItemText(IDC_GT_KINDROOM, "");
}

void CGaibuFileTorikomiDlg::OnAddKind() {
  const int g = Group();
  if (g < 0) {
    MessageBox(m_hWnd,
               "作成する工事種類の属する、工事材料を指定して下さい。\nなお、工事材料がない場合、工事材料の追加後指定して下さい。",
               "工事種類の追加", MB_OK | MB_ICONINFORMATION);
    return;
  }
  CKoujiShuruiAddDlg ask(this);
  // m_groups is not reloaded while the name is asked for, so the index g taken above stays valid.
  if (ask.DoModal() != IDOK) return;
  std::string whyNot;
  const int r = AddImportKind(m_kinds, m_groups[(size_t)g], ask.m_strName, m_job.trade, m_job.kind, &whyNot);
  if (r == -1) MessageBox(m_hWnd, "これ以上追加できません。", "工事種類の追加", MB_OK);
  if (r == -2) MessageBox(m_hWnd, GaibuWriteFailedText(whyNot).c_str(), "ｴﾗｰ", MB_OK);
  LoadKinds();
}

void CGaibuFileTorikomiDlg::OnDeleteKind() {
  const int k = Kind(), g = Group();
  if (k < 0 || g < 0) {
    MessageBox(m_hWnd, "削除する材料種類を指定してください。", "材料種類の削除", MB_OK);
    return;
  }
  const ZaiGroupRec& grp = m_groups[(size_t)g];
  const ZaiKindRec kind = m_kinds[(size_t)k];
  const std::string ask = std::string(kind.name) + "を削除してもいいですか？\n該当する材料名称も全て削除されます";
  if (MessageBox(m_hWnd, ask.c_str(), "材料種類の削除", MB_YESNO | MB_ICONWARNING) != IDYES) return;
  // The kind record goes first, and its items are deleted only if that succeeded; a failure of
  // either step brings up the message.
  if (!DelZaiMst2_2(grp.groupCode, kind.kindCode, m_job.trade, m_job.kind) ||
      !DelZaiMst3_1(grp.fileNo, grp.groupCode, kind.kindCode, m_job.trade, m_job.kind))
    MessageBox(m_hWnd, GaibuWriteFailedText(GaibuWhyNotOfMasterWriter()).c_str(), "ｴﾗｰ", MB_OK);
  LoadKinds();
}

bool CGaibuFileTorikomiDlg::ImportFile(int group, int kind) {
  // Asked before the wait cursor is set, and stored in the job because ImportGaibuFile takes its
  // settings from there.
  m_job.halfWidth = MessageBox(m_hWnd, "倍角は半角にしますか？", "確認", MB_YESNO) == IDYES;
  GaibuImportResult r;
  {
    // The inner block ends the wait cursor before the caller shows its closing message.
    CWaitCursor wait;
    r = ImportGaibuFile(m_hWnd, m_job, m_groups[(size_t)group], m_kinds, kind);
  }
  return r.ranToEnd;
}

void CGaibuFileTorikomiDlg::OnOK() {
  // The room field doubles as state: it is blank until OnKindSelChange has counted the items of a
  // kind.
  const std::string room = TextOf(this, IDC_GT_NAMEROOM);
  if (room.empty() || room == "0") {
    MessageBox(m_hWnd, "指定する材料種類に読み込むことはできません。", "取り込み", MB_OK | MB_ICONWARNING);
    return;
  }
  const int k = Kind(), g = Group();
  if (k < 0 || g < 0) {
    MessageBox(m_hWnd, "取り込み先の材料種類が指定されていません。", "取り込み", MB_OK | MB_ICONWARNING);
    return;
  }
  // An import that did not run to its end leaves the dialog open with the same target selected.
  if (!ImportFile(g, k)) return;
  MessageBox(m_hWnd, "取り込みが終了しました。", "取り込み", MB_OK | MB_ICONWARNING);
  EndDialog(IDOK);
}

BOOL CGaibuFileTorikomiDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_GT_GROUPS && code == LBN_SELCHANGE) OnGroupSelChange();
  else if (id == IDC_GT_KINDS && code == LBN_SELCHANGE) OnKindSelChange();
  else if (id == IDC_GT_ADDGROUP && code == BN_CLICKED) OnAddGroup();
  else if (id == IDC_GT_DELGROUP && code == BN_CLICKED) OnDeleteGroup();
  else if (id == IDC_GT_ADDKIND && code == BN_CLICKED) OnAddKind();
  else if (id == IDC_GT_DELKIND && code == BN_CLICKED) OnDeleteKind();
  else return CDialog::OnCommand(id, code);
  return TRUE;
}

// ---- 127 and 1027 -------------------------------------------------------------------------

CKoujiNameAddDlg::CKoujiNameAddDlg(int templateId, CWnd* parent) : CDialog(templateId, parent) {
  RegisterLoadDialogs();
}
CKoujiZaiAddDlg::CKoujiZaiAddDlg(CWnd* parent) : CKoujiNameAddDlg(IDD_KOUJIZAIADD, parent) {}
CKoujiShuruiAddDlg::CKoujiShuruiAddDlg(CWnd* parent) : CKoujiNameAddDlg(IDD_KOUJISHURUIADD, parent) {}

BOOL CKoujiNameAddDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(IDC_ADD_NAME))) {
    e->SetWindowText("");
    e->LimitText(60);
  }
  return TRUE;
}

BOOL CKoujiNameAddDlg::OnCommand(UINT id, UINT code) {
  // Switches the input method when the name field gets the focus, then still passes the
  // notification to the base class.
  if (id == IDC_ADD_NAME && code == EN_SETFOCUS) IMEopen(m_hWnd, 1);
  return CDialog::OnCommand(id, code);
}

void CKoujiNameAddDlg::OnOK() {
  // The length is enforced here too, independently of the limit set on the edit control.
  m_strName = ImportCut(TextOf(this, IDC_ADD_NAME), 60);
  EndDialog(IDOK);
}

int RunGaibuFileSetDialog(CQuenzView* view, int trade, int kind) {
  CGaibuFileSetDlg dlg(trade, kind, view);
  // The dialog calls EndDialog only from OnCancel, so IDCANCEL is the normal result even after
  // successful imports.
  return (int)dlg.DoModal();
}
