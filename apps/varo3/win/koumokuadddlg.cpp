// The item-add dialogs.
#include "koumokuadddlg.h"

#include <cstring>

#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "koumokuadd.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "tirnel3/smallmst.h"
#include "varo3ini.h"

namespace {
using plat::CTL_BUTTON;
using plat::CTL_LISTBOX;
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// WS_GROUP sits on the first trade button only, so the three after it stay in the same arrow-key
// group.
constexpr DWORD kRadio1 = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
enum : int { kMaster1 = 1003, kItems1 = 1001, kMaster2 = 1004, kItems2 = 1002, kCheck1 = 1082, kCheck2 = 1036 };

// The four ids must stay consecutive: a trade is read back as id minus 1104, so 1107 gives trade
// 3, and CheckRadioButton clears the whole range 1105 to 1108.
#define TRADES(y)                                              \
  {CTL_BUTTON, 1105, "電気", 6, y, 36, 10, kRadio1},           \
      {CTL_BUTTON, 1106, "水道", 46, y, 36, 10, kRadio},       \
      {CTL_BUTTON, 1107, "設備", 86, y, 36, 10, kRadio},       \
      {CTL_BUTTON, 1108, "建築", 126, y, 36, 10, kRadio}

const plat::DlgItem kThree[] = {
    TRADES(4),
    {CTL_BUTTON, -1, "中項目", 6, 18, 250, 130, BS_GROUPBOX},
    {CTL_LISTBOX, kMaster1, nullptr, 12, 30, 118, 112, kList},
    {CTL_LISTBOX, kItems1, nullptr, 134, 30, 118, 112, kList},
    {CTL_BUTTON, kCheck1, "中項目ﾏｽﾀ", 12, 150, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {CTL_BUTTON, -1, "工事項目", 262, 18, 250, 130, BS_GROUPBOX},
    {CTL_LISTBOX, kMaster2, nullptr, 268, 30, 118, 112, kList},
    {CTL_LISTBOX, kItems2, nullptr, 390, 30, 118, 112, kList},
    {CTL_BUTTON, kCheck2, "工事項目ﾏｽﾀ", 268, 150, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {CTL_BUTTON, IDOK, "了解", 456, 164, 56, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
const plat::DlgItem kTwo[] = {
    TRADES(4),
    {CTL_BUTTON, -1, "項目", 6, 18, 250, 130, BS_GROUPBOX},
    {CTL_LISTBOX, kMaster1, nullptr, 12, 30, 118, 112, kList},
    {CTL_LISTBOX, kItems1, nullptr, 134, 30, 118, 112, kList},
    {CTL_BUTTON, IDOK, "了解", 200, 152, 56, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
#undef TRADES
const plat::DialogTemplate kDialogs[] = {
    {IDD_KOUMOKUADD, "項目追加", "ＭＳ Ｐゴシック", 9, 518, 184, kModal, kThree, plat::CountOf(kThree)},
    {IDD_KOUMOKUADD2, "項目追加", "ＭＳ Ｐゴシック", 9, 262, 172, kModal, kTwo, plat::CountOf(kTwo)},
};

void RegisterOnce() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }

CListBox* List(CDialog* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }

}  // namespace

// Row i of the list and blocks[i] describe the same item, which lets a selection index serve
// directly as an index into the blocks. The caller's array must hold 100 entries; rows past that
// are not listed at all, so the two never get out of step.
int ListSheetItems(CListBox* list, const SheetBlock& sheet, bool level1, int* blocks) {
  auto names = std::make_unique<char[]>(kSheetRows * 61);
  int slots[kSheetRows];
  const int n = level1 ? ExtractBigKoumoku(&sheet, names.get(), nullptr, slots, nullptr)
                       : ExtractSmallKoumoku(&sheet, names.get(), nullptr, slots, nullptr);
  list->ResetContent();
  int kept = 0;
  for (; kept < n && kept < 100; ++kept) {
    // One byte longer than a name slot and zeroed, so a name that fills all 61 bytes still ends in
    // a null.
    char name[62] = {};
    std::memcpy(name, names.get() + kept * 61, 61);
    list->AddString(name);
    blocks[kept] = slots[kept];
  }
  return kept;
}

// ---- shared ---------------------------------------------------------------------------------

CKoumokuAddBase::CKoumokuAddBase(UINT templateId, CWnd* parent, std::string base, int trade)
    : CDialog(templateId, parent), m_base(std::move(base)), m_trade(trade),
      m_names(std::make_unique<char[][61]>(KOUJI_MAX)), m_level1(std::make_unique<SheetBlock>()) {
  RegisterOnce();
}

CKoumokuAddBase::~CKoumokuAddBase() = default;

// Trades 2 to 4 check 1106 to 1108; every other value checks 1105. Only the button changes,
// m_trade keeps its value.
void CKoumokuAddBase::CheckTrade() {
  CheckRadioButton(1105, 1108, m_trade >= 2 && m_trade <= 4 ? 1104 + m_trade : 1105);
}

// Both masters are read through the one m_names buffer, so it holds just the master filled last.
// That is why AddLevel1 and AddLevel2 take the chosen name from the list box and not from m_names.
void CKoumokuAddBase::FillMasterList(int listId, int master) {
  std::memset(m_names.get(), 0, sizeof(char[61]) * KOUJI_MAX);
  const int n = GetKoujiMst(master, m_names.get(), m_trade);
  CListBox* list = List(this, listId);
  list->ResetContent();
  for (int i = 0; i < n && i < KOUJI_MAX; ++i) list->AddString(m_names[i]);
}

void CKoumokuAddBase::RefreshLevel1() {
  unsigned char loc1[kLocTableSize] = {};
  ReadLoc1(m_hWnd, m_base.c_str(), loc1);
  // Count and list are emptied before the read, so a sheet that cannot be read leaves no old rows
  // whose blocks could still be chosen.
  m_level1Count = 0;
  List(this, kItems1)->ResetContent();
  if (ReadSheet1(m_hWnd, m_base.c_str(), m_level1.get()) != 1) return;
  m_level1Count = ListSheetItems(List(this, kItems1), *m_level1, true, m_level1Blocks);
}

// Takes the name from the master list, has AddLevel1Item add it, then rebuilds the item list from
// the estimate's files, which also renews m_level1Blocks. An index of -1, meaning no selection,
// does nothing.
void CKoumokuAddBase::AddLevel1(int index) {
  CListBox* list = List(this, kMaster1);
  if (index < 0 || index >= list->GetCount()) return;
  char name[KOUJI_SLOT] = {};
  list->GetText(index, name);
  if (AddLevel1Item(m_hWnd, m_base, m_level1.get(), name) != 1) return;
  RefreshLevel1();
  // The last listed row is selected after an add, so level-2 items can be added under it without
  // another click.
  if (m_level1Count > 0) List(this, kItems1)->SetCurSel(m_level1Count - 1);
}

// ---- 131 ----------------------------------------------------------------------------------------

CKoumokuAddDlg::CKoumokuAddDlg(CWnd* parent, std::string base, int trade)
    : CKoumokuAddBase(IDD_KOUMOKUADD, parent, std::move(base), trade), m_level2(std::make_unique<SheetBlock>()) {}

CKoumokuAddDlg::~CKoumokuAddDlg() = default;

BOOL CKoumokuAddDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  GetKoumokuMstSelV3(&m_level1Master, &m_level2Master);
  // The two boxes read in opposite senses: the first is checked for master 1, the second for
  // master 2. OnOK uses the same mapping when it saves.
  CheckDlgButton(kCheck1, m_level1Master == 1 ? 1 : 0);
  CheckDlgButton(kCheck2, m_level2Master == 2 ? 1 : 0);
  // The saved trade replaces the one given to the constructor. It must be set before CheckTrade
  // and FillMasterList, which both read m_trade.
  m_trade = GetMstGroupSelV3();
  CheckTrade();
  FillMasterList(kMaster1, 1);
  FillMasterList(kMaster2, 2);
  RefreshLevel1();
  List(this, kItems2)->ResetContent();
  return TRUE;
}

// Shows the child sheet of one level-1 item, found through m_level1Blocks[index]. The old rows go
// first, so an index out of range or a failed read ends with an empty list and a count of 0.
void CKoumokuAddDlg::ChooseLevel1(int index) {
  m_level2Count = 0;
  List(this, kItems2)->ResetContent();
  if (index < 0 || index >= m_level1Count) return;
  unsigned char loc2[kLocTableSize] = {};
  ReadLoc2(m_hWnd, m_base.c_str(), loc2);
  if (ReadSheet2(m_hWnd, m_base.c_str(), m_level2.get(), m_level1Blocks[index]) != 1) return;
  m_level2Count = ListSheetItems(List(this, kItems2), *m_level2, false, m_level2Blocks);
}

void CKoumokuAddDlg::AddLevel2(int index) {
  CListBox* list = List(this, kMaster2);
  if (index < 0 || index >= list->GetCount()) return;
  // A level-2 item needs a parent: the selected level-1 row supplies the block that AddLevel2Item
  // works under. Without a valid selection the user is told and nothing is added.
  const int l1 = List(this, kItems1)->GetCurSel();
  if (l1 < 0 || l1 >= m_level1Count) {
    MessageBox(m_hWnd, "大項目が選択されていません。", "確認", MB_OK);
    return;
  }
  char name[KOUJI_SLOT] = {};
  list->GetText(index, name);
  if (AddLevel2Item(m_hWnd, m_base, m_level1Blocks[l1], m_level2.get(), name) != 1) return;
  // Reads the child sheet again so that the rows and m_level2Blocks include the new item before
  // its row is selected.
  ChooseLevel1(l1);
  if (m_level2Count > 0) List(this, kItems2)->SetCurSel(m_level2Count - 1);
}

// Selecting a row in a master list is itself the add command; no separate button exists for it.
// Selecting a level-1 item only shows its children.
BOOL CKoumokuAddDlg::OnCommand(UINT id, UINT code) {
  if (id >= 1105 && id <= 1108 && code == BN_CLICKED) {
    m_trade = (int)id - 1104;
    // A new trade shows both masters in their first order again.
    m_level1Master = 1;
    m_level2Master = 2;
    FillMasterList(kMaster1, 1);
    FillMasterList(kMaster2, 2);
    return TRUE;
  }
  if (id == kCheck1 && code == BN_CLICKED) {
    m_level1Master = m_level1Master == 1 ? 2 : 1;
    FillMasterList(kMaster1, m_level1Master);
    return TRUE;
  }
  if (id == kCheck2 && code == BN_CLICKED) {
    m_level2Master = m_level2Master == 1 ? 2 : 1;
    FillMasterList(kMaster2, m_level2Master);
    return TRUE;
  }
  if (code == LBN_SELCHANGE) {
    // This runs for whatever control sent the code, so a missing control gives -1, which the add
    // and choose methods reject.
    const int sel = List(this, (int)id) ? List(this, (int)id)->GetCurSel() : -1;
    if (id == kMaster1) AddLevel1(sel);
    else if (id == kItems1) ChooseLevel1(sel);
    else if (id == kMaster2) AddLevel2(sel);
    // Only these three lists are finished here; other senders, list 1002 among them, go on to the
    // base class.
    if (id == kMaster1 || id == kItems1 || id == kMaster2) return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// Added items were written when they were chosen, so closing with OK only stores the master
// choices and the trade for the next opening.
void CKoumokuAddDlg::OnOK() {
  SetKoumokuMstSelV3(IsDlgButtonChecked(kCheck1) ? 1 : 2, IsDlgButtonChecked(kCheck2) ? 2 : 1);
  SetMstGroupSelV3(m_trade);
  EndDialog(IDOK);
}

// ---- 21006 -------------------------------------------------------------------------------------

CKoumokuAdd2Dlg::CKoumokuAdd2Dlg(CWnd* parent, std::string base, int trade)
    : CKoumokuAddBase(IDD_KOUMOKUADD2, parent, std::move(base), trade) {}

// Unlike the three-level dialog, this one keeps the trade passed to its constructor, and its OnOK
// stores no settings.
BOOL CKoumokuAdd2Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckTrade();
  FillMasterList(kMaster1, 1);
  RefreshLevel1();
  return TRUE;
}

BOOL CKoumokuAdd2Dlg::OnCommand(UINT id, UINT code) {
  if (id >= 1105 && id <= 1108 && code == BN_CLICKED) {
    m_trade = (int)id - 1104;
    FillMasterList(kMaster1, 1);
    return TRUE;
  }
  if (id == kMaster1 && code == LBN_SELCHANGE) {
    AddLevel1(List(this, kMaster1)->GetCurSel());
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CKoumokuAdd2Dlg::OnOK() { EndDialog(IDOK); }
