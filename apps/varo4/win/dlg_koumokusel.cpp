/*
 * Lets the user pick which sheet of an estimate to edit next, and changes the estimate's items and
 * labor flag while the dialog is still open. Both pickers read the sheets from files named by a
 * common stem, fill their list boxes from the item rows and keep a parallel array that turns a
 * list row into a block number. After an item is added or deleted the list is read from the files
 * again, so selections are lost and must be set anew. The second sheet buffer belongs to the
 * selected upper item and has to be loaded before its flag is shown. The choice leaves through the
 * public level, block and title members, and a third, modeless dialog lists the raw tables.
 */
#include "dlg_koumokusel.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "gavrin3/sheetfile.h"
#include "koumokuitems.h"
#include "plat/controls.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "startparam.h"
#include "tirnel3/smallmst.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {
// The cast is unchecked: the id must be that of a list box in the dialog's template.
CListBox* List(const CWnd* dlg, int id) { return static_cast<CListBox*>(dlg->GetDlgItem(id)); }

// The base name is appended to this result without a separator, so a folder set by the caller has
// to end with one.
std::string DataFolderOrDefault(const std::string& folder) {
  if (!folder.empty()) return folder;
  return (const char*)GetDataDrv(Varo4StartParam.mituKind);
}

// The names of the item rows of a sheet (kinds 21/31 and 97), as many as the sheet has.
int ListItems(CListBox* list, const SheetBlock* sheet, int* blocks, bool big) {
  // Each name takes a slot of 61 bytes, so name i starts at i * 61. The caller empties the list
  // first and passes room for kSheetRows blocks; list row i then belongs to blocks[i], which holds
  // only while the list box does not sort its entries.
  std::vector<char> names(kSheetRows * 61);
  int slots[kSheetRows];
  int n = big ? ExtractBigKoumoku(sheet, names.data(), nullptr, slots, nullptr)
              : ExtractSmallKoumoku(sheet, names.data(), nullptr, slots, nullptr);
  if (n > kSheetRows) n = kSheetRows;
  for (int i = 0; i < n; ++i) {
    list->AddString(&names[i * 61]);
    blocks[i] = slots[i];
  }
  return n;
}

void Info(HWND owner, const char* text) { MessageBox(owner, text, "確認", MB_OK); }

// Gives an empty string when nothing is selected, since GetCurSel is then negative.
std::string SelectedText(const CWnd* dlg, int id) {
  CListBox* l = List(dlg, id);
  int i = l->GetCurSel();
  if (i < 0) return {};
  CString t;
  l->GetText(i, t);
  return (const char*)t;
}
}  // namespace

// ---- dialog 131 --------------------------------------------------------------------------------

CKoumokuSelDlg::CKoumokuSelDlg(CWnd* parent, int* itemTrade)
    : CDialog(IDD_KOUMOKUSEL, parent), m_itemTrade(itemTrade),
      m_sheet1(std::make_unique<SheetBlock>()), m_sheet2(std::make_unique<SheetBlock>()) {}
CKoumokuSelDlg::~CKoumokuSelDlg() = default;

std::string CKoumokuSelDlg::Stem() const { return DataFolderOrDefault(m_dataFolder) + m_baseName; }

BOOL CKoumokuSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The master choices must be known before the master lists are filled, because ListMaster is
  // called with them.
  GetHistKoumokuMstSel(&m_kaisouMst, &m_koujiMst);
  CheckDlgButton(1082, m_kaisouMst == 1);
  CheckDlgButton(1036, m_koujiMst == 2);
  int t = m_itemTrade ? *m_itemTrade : 1;
  // Trade 3 checks 8107; a trade outside 1-4 shows the first button.
  CheckRadioButton(8105, 8108, (t >= 1 && t <= 4) ? 8104 + t : 8105);
  FillKaisouMstList();
  FillKoujiMstList();
  if (!m_baseName.empty()) FillKaisouList();
  if (m_level == 2 || m_level == 3) {
    // Both levels first need the upper item: at level 2 that is the block itself, at level 3 its
    // parent. With parent 4 and block 9, the row of block 4 is selected, OnKaisouSel loads its
    // items, and only then can block 9 be looked up in m_koujiBlocks.
    int want = m_level == 2 ? m_block : m_parentBlock;
    for (int i = 0; i < m_kaisouCount; ++i)
      if (m_kaisouBlocks[i] == want) {
        List(this, 11001)->SetCurSel(i);
        OnKaisouSel();
        break;
      }
    if (m_level == 3 && List(this, 11001)->GetCurSel() >= 0)
      for (int i = 0; i < m_koujiCount; ++i)
        if (m_koujiBlocks[i] == m_block) {
          List(this, 11002)->SetCurSel(i);
          CheckDlgButton(1011, 0);
          break;
        }
  }
  UpdateRoumuCheck();
  return TRUE;
}

// Refills one master list from the given master choice and the current trade; without a trade
// pointer, trade 1 is used. The names are only needed until AddString has run.
void CKoumokuSelDlg::ListMaster(int listId, int choice) {
  CListBox* l = List(this, listId);
  l->ResetContent();
  std::unique_ptr<char[][KOUJI_SLOT]> names(new char[KOUJI_MAX][KOUJI_SLOT]());
  int n = GetKoujiMst(choice, names.get(), m_itemTrade ? *m_itemTrade : 1);
  if (n > KOUJI_MAX) n = KOUJI_MAX;
  for (int i = 0; i < n; ++i) l->AddString(names[i]);
}
void CKoumokuSelDlg::FillKaisouMstList() { ListMaster(1003, m_kaisouMst); }
void CKoumokuSelDlg::FillKoujiMstList() { ListMaster(1004, m_koujiMst); }

// Reads the upper sheet again and rebuilds its list. The lower list is emptied with it, because no
// upper item is selected any more; callers that want a selection must set it afterwards.
void CKoumokuSelDlg::FillKaisouList() {
  std::string stem = Stem();
  ReadLoc1(m_hWnd, stem.c_str(), m_loc1);
  m_sheet1Valid = ReadSheet1(m_hWnd, stem.c_str(), m_sheet1.get()) == 1;
  CListBox* l = List(this, 11001);
  l->ResetContent();
  m_kaisouCount = ListItems(l, m_sheet1.get(), m_kaisouBlocks, true);
  List(this, 11002)->ResetContent();
  m_koujiCount = 0;
  GetDlgItem(1113)->EnableWindow(TRUE);
}

// Loads the sheet of one upper item, given by block number and not by list row, into m_sheet2 and
// lists its items. UpdateRoumuCheck and AddKoujiItem take m_sheet2 to be the sheet of the selected
// upper item, so this must run whenever that selection changes.
void CKoumokuSelDlg::FillKoujiList(int block) {
  std::string stem = Stem();
  ReadLoc2(m_hWnd, stem.c_str(), m_loc2);
  m_sheet2Valid = ReadSheet2(m_hWnd, stem.c_str(), m_sheet2.get(), block) == 1;
  CListBox* l = List(this, 11002);
  l->ResetContent();
  m_koujiCount = ListItems(l, m_sheet2.get(), m_koujiBlocks, false);
}

void CKoumokuSelDlg::OnKaisouSel() {
  int i = List(this, 11001)->GetCurSel();
  if (i < 0 || i >= m_kaisouCount) return;
  FillKoujiList(m_kaisouBlocks[i]);
  // Box 1011 must be cleared before the update: while it is checked, GetEditTarget returns 0 and
  // UpdateRoumuCheck would drop the selection just made.
  CheckDlgButton(1011, 0);
  UpdateRoumuCheck();
}

// Adds a master name as an upper item. A full sheet is reported here; after other failures the
// lists simply stay as they are. The last row is taken to be the new item.
void CKoumokuSelDlg::AddKaisouItem(const char* name) {
  int block = -1;
  int rc = AddKaisouItemToEstimate(m_hWnd, Stem().c_str(), m_sheet1.get(), m_sheet1Valid, name, &block);
  if (rc == kItemNoRoom) Info(m_hWnd, "これ以上設定できません。");
  if (rc != kItemAdded) return;
  FillKaisouList();
  // The new item is chosen as a click would choose it: its sheet, as written, is the one
  // the 労務費無 box then shows and changes.
  List(this, 11001)->SetCurSel(m_kaisouCount - 1);
  OnKaisouSel();
}

// Adds a master name below the selected upper item, whose sheet is already in m_sheet2. Only the
// lower list is reloaded, so the upper selection survives and row i stays valid.
void CKoumokuSelDlg::AddKoujiItem(const char* name) {
  int i = List(this, 11001)->GetCurSel();
  if (i < 0 || i >= m_kaisouCount) {
    Info(m_hWnd, "中項目が選択されていません。");
    return;
  }
  int block = -1;
  int rc = AddKoujiItemToEstimate(m_hWnd, Stem().c_str(), m_sheet2.get(), m_kaisouBlocks[i], name, &block);
  if (rc == kItemNoRoom) Info(m_hWnd, "これ以上設定できません。");
  if (rc != kItemAdded) return;
  FillKoujiList(m_kaisouBlocks[i]);
  List(this, 11002)->SetCurSel(m_koujiCount - 1);
  CheckDlgButton(1011, 0);
  UpdateRoumuCheck();
}

// Tells which sheet the labor box refers to: 0 the top sheet, 1 the selected upper item, 2 the
// selected lower item, -1 none. Box 1011 wins over the lists. The lower list is asked before the
// upper one because a lower selection comes with an upper one, which would otherwise give 1.
int CKoumokuSelDlg::GetEditTarget() const {
  if (IsDlgButtonChecked(1011)) return 0;
  if (List(this, 11002)->GetCurSel() >= 0) return 2;
  if (List(this, 11001)->GetCurSel() < 0) return -1;
  return 1;
}

// Shows the labor flag of the current target. The flags of targets 0 and 1 come from the sheets in
// memory; a lower item's sheet is not held, so its flag is read from the file each time.
void CKoumokuSelDlg::UpdateRoumuCheck() {
  CWnd* box = GetDlgItem(1113);
  int v = 0;
  switch (GetEditTarget()) {
    case 0:
      v = m_sheet1->header.laborSetting;
      // Choosing the top sheet drops both selections, so OnOK then finds no item and asks for one.
      List(this, 11001)->SetCurSel(-1);
      List(this, 11002)->SetCurSel(-1);
      box->EnableWindow(TRUE);
      break;
    case 1:
      v = m_sheet2->header.laborSetting;
      box->EnableWindow(TRUE);
      break;
    case 2: {
      int k = List(this, 11002)->GetCurSel();
      v = ReadRoumuFlag(m_hWnd, Stem().c_str(), 3, m_koujiBlocks[k]);
      // A negative result is shown as a flag that is not set.
      if (v < 0) v = 0;
      box->EnableWindow(TRUE);
      break;
    }
    default:
      box->EnableWindow(FALSE);
      break;
  }
  CheckDlgButton(1113, v != 0);
}

// Writes the box to the file of the current target; targets 0, 1 and 2 are passed on as levels 1,
// 2 and 3.
void CKoumokuSelDlg::OnRoumuCheck() {
  int on = IsDlgButtonChecked(1113) ? 1 : 0;
  std::string stem = Stem();
  switch (GetEditTarget()) {
    case 0:
      WriteRoumuFlag(m_hWnd, stem.c_str(), 1, 0, m_sheet1.get(), m_sheet1Valid, on);
      break;
    case 1: {
      int i = List(this, 11001)->GetCurSel();
      // The copy in memory follows only after a successful write, since UpdateRoumuCheck shows it
      // without reading the file again. Level 3 needs no such step.
      if (WriteRoumuFlag(m_hWnd, stem.c_str(), 2, m_kaisouBlocks[i], nullptr, false, on))
        m_sheet2->header.laborSetting = (uint8_t)on;
      break;
    }
    case 2:
      WriteRoumuFlag(m_hWnd, stem.c_str(), 3, m_koujiBlocks[List(this, 11002)->GetCurSel()], nullptr, false, on);
      break;
    default:
      break;
  }
}

// The two boxes count in opposite ways: a checked 1082 stands for 1, a checked 1036 for 2, as in
// OnInitDialog.
void CKoumokuSelDlg::StoreMstSel() {
  SetHistKoumokuMstSel(IsDlgButtonChecked(1082) ? 1 : 2, IsDlgButtonChecked(1036) ? 2 : 1);
}

// Ends with IDOK like OnOK does, so the caller tells the two apart by m_level, here 1.
void CKoumokuSelDlg::OnZenKoumoku() {
  m_level = 1;
  m_title1 = "";
  m_title2 = "全項目";
  StoreMstSel();
  EndDialog(IDOK);
}

// Takes the upper selection as level 2 and raises it to level 3 if a lower item is selected too.
// Upper block 4 alone gives level 2, block 4; with lower block 9 it gives level 3, parent 4, block
// 9, and the upper name moves to the first title. With no selection the level stays 0 and the
// dialog remains open.
void CKoumokuSelDlg::OnOK() {
  m_level = 0;
  int i = List(this, 11001)->GetCurSel();
  if (i >= 0 && i < m_kaisouCount) {
    std::string item = SelectedText(this, 11001);
    m_level = 2;
    m_block = m_kaisouBlocks[i];
    m_title1 = "全項目";
    m_title2 = item;
    int k = List(this, 11002)->GetCurSel();
    if (k >= 0 && k < m_koujiCount) {
      m_level = 3;
      m_parentBlock = m_kaisouBlocks[i];
      m_block = m_koujiBlocks[k];
      m_title1 = item;
      m_title2 = SelectedText(this, 11002);
    }
  }
  if (m_level == 0) {
    Info(m_hWnd, "編集項目を選択して下さい。");
    return;
  }
  StoreMstSel();
  EndDialog(IDOK);
}

// Esc and the close command carry id 2: the same as "全項目へ".
void CKoumokuSelDlg::OnCancel() { OnZenKoumoku(); }

void CKoumokuSelDlg::OnDeleteKaisou() {
  int i = List(this, 11001)->GetCurSel();
  if (i < 0 || i >= m_kaisouCount) {
    Info(m_hWnd, "削除する階層項目を選択して下さい。");
    return;
  }
  if (!ConfirmItemDelete(m_hWnd)) return;
  // Deletion works on the sheet in memory, so it is skipped when that sheet was not read properly.
  // The list is read again either way.
  if (m_sheet1Valid) DeleteInSheet1(m_hWnd, Stem().c_str(), m_sheet1.get(), m_kaisouBlocks[i]);
  FillKaisouList();
  UpdateRoumuCheck();
}

// Needs a selection in both lists. Afterwards the upper item is still selected but no lower one,
// so the labor box goes back to the upper item's flag.
void CKoumokuSelDlg::OnDeleteKouji() {
  int i = List(this, 11001)->GetCurSel(), k = List(this, 11002)->GetCurSel();
  if (i < 0 || i >= m_kaisouCount || k < 0 || k >= m_koujiCount) {
    Info(m_hWnd, "削除する工事項目を選択して下さい。");
    return;
  }
  if (!ConfirmItemDelete(m_hWnd)) return;
  if (m_sheet2Valid) DeleteInSheet2(m_hWnd, Stem().c_str(), m_sheet2.get(), m_kaisouBlocks[i], m_koujiBlocks[k]);
  FillKoujiList(m_kaisouBlocks[i]);
  UpdateRoumuCheck();
}

void CKoumokuSelDlg::OnTrade(int trade) {
  // The trade has to be stored before the lists are filled, because ListMaster reads it through
  // this pointer.
  if (m_itemTrade) *m_itemTrade = trade;
  m_kaisouMst = 1;
  m_koujiMst = 2;
  FillKaisouMstList();
  FillKoujiMstList();
}

BOOL CKoumokuSelDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case 11001:
      if (code == LBN_SELCHANGE) OnKaisouSel();
      return TRUE;
    case 11002:
      if (code == LBN_SELCHANGE) {
        CheckDlgButton(1011, 0);
        UpdateRoumuCheck();
      }
      return TRUE;
    case 1003:
    case 1004:
      // A click in a master list adds the entry to the estimate at once; there is no separate add
      // button.
      if (code == LBN_SELCHANGE) {
        std::string name = SelectedText(this, id);
        if (name.empty()) return TRUE;
        if (id == 1003) AddKaisouItem(name.c_str());
        else AddKoujiItem(name.c_str());
        List(this, id)->SetCurSel(-1);  // the same entry can be chosen again
        UpdateRoumuCheck();
      }
      return TRUE;
    case 1011:
      if (code == BN_CLICKED) UpdateRoumuCheck();
      return TRUE;
    case 1113:
      if (code == BN_CLICKED) OnRoumuCheck();
      return TRUE;
    case 1082:
      if (code == BN_CLICKED) {
        m_kaisouMst = m_kaisouMst == 1 ? 2 : 1;
        FillKaisouMstList();
      }
      return TRUE;
    case 1036:
      if (code == BN_CLICKED) {
        m_koujiMst = m_koujiMst == 1 ? 2 : 1;
        FillKoujiMstList();
      }
      return TRUE;
    case 4:
      OnDeleteKaisou();
      return TRUE;
    case 5:
      OnDeleteKouji();
      return TRUE;
    case 8105: case 8106: case 8107: case 8108:
      // The ids run in trade order, so 8107 gives trade 3.
      if (code == BN_CLICKED) OnTrade((int)id - 8104);
      return TRUE;
    case ID_KOUMOKU_TO_LIST:
      // Closes with its own result code; the level, blocks, titles and stored master choices are
      // left untouched.
      EndDialog(ID_KOUMOKU_TO_LIST);
      return TRUE;
    default:
      return CDialog::OnCommand(id, code);
  }
}

// ---- dialog 11043 ------------------------------------------------------------------------------

CKoumokuSel2Dlg::CKoumokuSel2Dlg(CWnd* parent, int materialTrade)
    : CDialog(IDD_KOUMOKUSEL2, parent), m_trade(materialTrade),
      m_sheet1(std::make_unique<SheetBlock>()), m_sheet2(std::make_unique<SheetBlock>()) {}
CKoumokuSel2Dlg::~CKoumokuSel2Dlg() = default;

std::string CKoumokuSel2Dlg::Stem() const { return DataFolderOrDefault(m_dataFolder) + m_baseName; }

BOOL CKoumokuSel2Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListBox* mst = List(this, 1003);
  std::unique_ptr<char[][KOUJI_SLOT]> names(new char[KOUJI_MAX][KOUJI_SLOT]());
  // The master choice is fixed at 2 here, unlike in the three-level dialog, where the user can
  // switch it.
  int n = GetKoujiMst(2, names.get(), m_trade);
  if (n > KOUJI_MAX) n = KOUJI_MAX;
  for (int i = 0; i < n; ++i) mst->AddString(names[i]);
  if (!m_baseName.empty()) FillItemList();
  // Only level 2 has a row to restore. The item's sheet is loaded with the selection, so that the
  // labor box below shows its flag.
  if (m_level == 2)
    for (int i = 0; i < m_count; ++i)
      if (m_blocks[i] == m_block) {
        List(this, 11001)->SetCurSel(i);
        LoadItemSheet();
        break;
      }
  UpdateRoumuCheck();
  return TRUE;
}

// Rebuilds the list from the file and loses the selection. m_sheet2 is not touched, so a caller
// that selects a row must call LoadItemSheet next.
void CKoumokuSel2Dlg::FillItemList() {
  std::string stem = Stem();
  ReadLoc1(m_hWnd, stem.c_str(), m_loc1);
  m_sheet1Valid = ReadSheet1(m_hWnd, stem.c_str(), m_sheet1.get()) == 1;
  CListBox* l = List(this, 11001);
  l->ResetContent();
  m_count = ListItems(l, m_sheet1.get(), m_blocks, true);
}

// Brings m_sheet2 in line with the selected row; without a valid selection the buffer keeps its
// former contents.
void CKoumokuSel2Dlg::LoadItemSheet() {
  int i = List(this, 11001)->GetCurSel();
  if (i < 0 || i >= m_count) return;
  std::string stem = Stem();
  ReadLoc2(m_hWnd, stem.c_str(), m_loc2);
  m_sheet2Valid = ReadSheet2(m_hWnd, stem.c_str(), m_sheet2.get(), m_blocks[i]) == 1;
}

// Adds the item, then reloads the list, selects its last row as the new item and loads that sheet,
// in this order, because the row's block number is known only after the reload.
void CKoumokuSel2Dlg::AddItem(const char* name) {
  int block = -1;
  int rc = AddKaisouItemToEstimate(m_hWnd, Stem().c_str(), m_sheet1.get(), m_sheet1Valid, name, &block);
  if (rc == kItemNoRoom) Info(m_hWnd, "これ以上設定できません。");
  if (rc != kItemAdded) return;
  FillItemList();
  List(this, 11001)->SetCurSel(m_count - 1);
  LoadItemSheet();
  UpdateRoumuCheck();
}

void CKoumokuSel2Dlg::UpdateRoumuCheck() {
  int v = 0;
  if (IsDlgButtonChecked(1011)) v = m_sheet1->header.laborSetting;
  else if (List(this, 11001)->GetCurSel() >= 0) v = m_sheet2->header.laborSetting;
  CheckDlgButton(1113, v != 0);
}

// Box 1011 sends the flag to the top sheet, otherwise it goes to the selected item. With neither,
// nothing is written. The copy in m_sheet2 changes only once the file has been written.
void CKoumokuSel2Dlg::OnRoumuCheck() {
  int on = IsDlgButtonChecked(1113) ? 1 : 0;
  std::string stem = Stem();
  if (IsDlgButtonChecked(1011)) {
    WriteRoumuFlag(m_hWnd, stem.c_str(), 1, 0, m_sheet1.get(), m_sheet1Valid, on);
    return;
  }
  int i = List(this, 11001)->GetCurSel();
  if (i >= 0 && i < m_count && WriteRoumuFlag(m_hWnd, stem.c_str(), 2, m_blocks[i], nullptr, false, on))
    m_sheet2->header.laborSetting = (uint8_t)on;
}

// After the reload no item is selected, so the labor box no longer shows the deleted item's flag.
void CKoumokuSel2Dlg::OnDeleteItem() {
  int i = List(this, 11001)->GetCurSel();
  if (i < 0 || i >= m_count) {
    Info(m_hWnd, "削除する項目を選択して下さい。");
    return;
  }
  if (!ConfirmItemDelete(m_hWnd)) return;
  if (m_sheet1Valid) DeleteInSheet1(m_hWnd, Stem().c_str(), m_sheet1.get(), m_blocks[i]);
  FillItemList();
  UpdateRoumuCheck();
}

// Without a selection the level becomes 0 and the dialog stays open; otherwise the result is level
// 2 with the block of the selected row.
void CKoumokuSel2Dlg::OnOK() {
  int i = List(this, 11001)->GetCurSel();
  if (i < 0 || i >= m_count) {
    m_level = 0;
    Info(m_hWnd, "編集項目を選択して下さい。");
    return;
  }
  m_level = 2;
  m_block = m_blocks[i];
  m_title1 = "全項目";
  m_title2 = SelectedText(this, 11001);
  EndDialog(IDOK);
}

// Cancelling is a valid choice here: it returns IDOK with level 1, the whole estimate.
void CKoumokuSel2Dlg::OnCancel() {
  m_level = 1;
  m_title1 = "";
  m_title2 = "全項目";
  EndDialog(IDOK);
}

BOOL CKoumokuSel2Dlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case 11001:
      if (code == LBN_SELCHANGE) {
        // The sheet must be loaded first, as the update reads the flag from m_sheet2.
        LoadItemSheet();
        UpdateRoumuCheck();
      }
      return TRUE;
    case 1003:
      if (code == LBN_SELCHANGE) {
        std::string name = SelectedText(this, 1003);
        if (!name.empty()) AddItem(name.c_str());
        List(this, 1003)->SetCurSel(-1);
      }
      return TRUE;
    case 1011:
      return TRUE;
    case 1113:
      if (code == BN_CLICKED) OnRoumuCheck();
      return TRUE;
    case 3:
      OnDeleteItem();
      return TRUE;
    case ID_KOUMOKU_TO_LIST:
      EndDialog(ID_KOUMOKU_TO_LIST);
      return TRUE;
    default:
      return CDialog::OnCommand(id, code);
  }
}

// ---- dialog 3436 -------------------------------------------------------------------------------

void CKoumokuDebugDlg::Refresh() {
  std::string stem = DataFolderOrDefault(m_dataFolder) + m_baseName;
  char text[96];
  for (int id : {1013, 1015, 1005, 1014}) List(this, id)->ResetContent();
  unsigned char loc1[kLocTableSize] = {}, loc2[kLocTableSize] = {};
  bool loc1Ok = ReadLoc1(m_hWnd, stem.c_str(), loc1) == 1;
  // A failed read may leave part of the table filled, so it is zeroed and lists nothing. For the
  // first table loc1Ok does the same job.
  if (ReadLoc2(m_hWnd, stem.c_str(), loc2) != 1) std::memset(loc2, 0, sizeof loc2);
  for (int b = 0; b < kLocTableSize; ++b) {
    std::snprintf(text, sizeof text, "%d", b);
    if (loc1Ok && loc1[b] == 1) List(this, 1013)->AddString(text);
    if (loc2[b] == 1) List(this, 1015)->AddString(text);
  }
  SetDlgItemText(1016, m_baseName.c_str());
  SetDlgItemText(1017, m_levelFile.c_str());
  // One buffer serves all the sheets in turn; the top sheet's rows are listed before the loop
  // below overwrites it.
  auto sheet = std::make_unique<SheetBlock>();
  if (ReadSheet1(m_hWnd, stem.c_str(), sheet.get()) == 1)
    for (const SheetRow& r : sheet->rows)
      if (r.kind == 21 || r.kind == 97) {
        // The name is padded to ten characters: ABC with child slot 7 becomes "ABC       -7". The
        // lower list puts the block of the sheet in between, as in "ABC       -4-7".
        std::snprintf(text, sizeof text, "%-10s-%d", r.name, r.childSlot);
        List(this, 1005)->AddString(text);
      }
  for (int b = 0; loc1Ok && b < kLocTableSize; ++b) {
    if (loc1[b] != 1 || ReadSheet2(m_hWnd, stem.c_str(), sheet.get(), b) != 1) continue;
    for (const SheetRow& r : sheet->rows)
      if (r.kind == 31 || r.kind == 97) {
        std::snprintf(text, sizeof text, "%-10s-%d-%d", r.name, b, r.childSlot);
        List(this, 1014)->AddString(text);
      }
  }
}

BOOL CKoumokuDebugDlg::OnCommand(UINT id, UINT code) {
  if (id == 10000) {
    Refresh();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CKoumokuDebugDlg::OnOK() {
  // The owner's pointer is cleared only if it still refers to this dialog. This must come before
  // DestroyWindow, which leads to PostNcDestroy and deletes the object, so no member may be used
  // after that call.
  if (m_ownerRef && *m_ownerRef == this) *m_ownerRef = nullptr;
  DestroyWindow();
}
