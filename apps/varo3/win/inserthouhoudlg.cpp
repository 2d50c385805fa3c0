// The insertion-method dialog of the drawing totals.
#include "inserthouhoudlg.h"

#include <cstring>

#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "koumokuadddlg.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "tirnel3/settings_general.h"
#include "trazel3/trazel3.h"

namespace {
using plat::CTL_BUTTON;
using plat::CTL_LISTBOX;
using plat::CTL_STATIC;
enum : int {
  kLevel1 = 208, kLevel2 = 209, kAll = 260, kAdd = 262, kAppend = 210, kReplace = 211, kTanka = 1211,
  kGenka = 1212, kTanka1 = 3221, kGenka1 = 219, kWari1 = 223, kBukake11 = 213,
};
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// Without LBS_NOTIFY the lists would send no LBN_SELCHANGE, and OnCommand would not learn of a
// selection.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// WS_GROUP opens a new radio set; the kRadio buttons that follow belong to it, and checking one by
// a click unchecks the others.
constexpr DWORD kRadio1 = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

const plat::DlgItem kItems[] = {
    {CTL_STATIC, -1, "中項目", 6, 4, 120, 10, SS_LEFT},
    {CTL_LISTBOX, kLevel1, nullptr, 6, 15, 130, 120, kList},
    {CTL_STATIC, -1, "工事項目", 142, 4, 120, 10, SS_LEFT},
    {CTL_LISTBOX, kLevel2, nullptr, 142, 15, 130, 120, kList},
    {CTL_BUTTON, kAll, "全項目", 6, 140, 60, 14, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP | WS_TABSTOP},
    {CTL_BUTTON, kAdd, "項目追加", 76, 140, 60, 14, kPush},
    {CTL_BUTTON, -1, "挿入方法", 280, 4, 150, 36, BS_GROUPBOX},
    {CTL_BUTTON, kAppend, "既存ﾃﾞｰﾀに追加", 286, 14, 140, 10, kRadio1},
    {CTL_BUTTON, kReplace, "既存ﾃﾞｰﾀを削除して追加", 286, 26, 140, 10, kRadio},
    {CTL_BUTTON, -1, "単価算出", 280, 44, 150, 24, BS_GROUPBOX},
    {CTL_BUTTON, kTanka, "単価ﾍﾞｰｽ", 286, 54, 60, 10, kRadio1},
    {CTL_BUTTON, kGenka, "原価ﾍﾞｰｽ", 356, 54, 60, 10, kRadio},
    {CTL_BUTTON, -1, "単価", 280, 72, 70, 46, BS_GROUPBOX},
    {CTL_BUTTON, 3221, "単価1", 286, 82, 50, 10, kRadio1},
    {CTL_BUTTON, 3222, "単価2", 286, 94, 50, 10, kRadio},
    {CTL_BUTTON, 3223, "単価3", 286, 106, 50, 10, kRadio},
    {CTL_BUTTON, -1, "原価", 360, 72, 70, 46, BS_GROUPBOX},
    {CTL_BUTTON, 219, "原価1", 366, 82, 50, 10, kRadio1},
    {CTL_BUTTON, 220, "原価2", 366, 94, 50, 10, kRadio},
    {CTL_BUTTON, 221, "原価3", 366, 106, 50, 10, kRadio},
    {CTL_BUTTON, -1, "割掛", 280, 122, 70, 46, BS_GROUPBOX},
    {CTL_BUTTON, 223, "割掛1", 286, 132, 50, 10, kRadio1},
    {CTL_BUTTON, 224, "割掛2", 286, 144, 50, 10, kRadio},
    {CTL_BUTTON, 225, "割掛3", 286, 156, 50, 10, kRadio},
    {CTL_BUTTON, -1, "歩掛", 360, 122, 70, 70, BS_GROUPBOX},
    {CTL_BUTTON, 213, "歩掛1-1", 366, 132, 56, 10, kRadio1},
    {CTL_BUTTON, 214, "歩掛1-2", 366, 144, 56, 10, kRadio},
    {CTL_BUTTON, 215, "歩掛1-3", 366, 156, 56, 10, kRadio},
    {CTL_BUTTON, 216, "歩掛1-4", 366, 168, 56, 10, kRadio},
    {CTL_BUTTON, 217, "歩掛2", 366, 180, 56, 10, kRadio},
    {CTL_BUTTON, 212, "補給率を無視", 6, 160, 90, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {CTL_BUTTON, IDOK, "了解", 142, 178, 60, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, IDCANCEL, "取消", 210, 178, 60, 15, kPush},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_INSERTHOUHOU, "挿入方法", "ＭＳ Ｐゴシック", 9, 436, 198, kModal, kItems, plat::CountOf(kItems)},
};

void RegisterOnce() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }

CListBox* List(CDialog* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }

// The checked one of ids (its index), or -1.
int Checked(CDialog* d, std::initializer_list<int> ids) {
  // The result is the position in ids, not the control id, so callers must list the ids in the
  // order of the stored values.
  int i = 0;
  for (int id : ids) {
    if (d->IsDlgButtonChecked(id)) return i;
    ++i;
  }
  return -1;
}

}  // namespace

CInsertHouhouDlg::CInsertHouhouDlg(CWnd* parent, RzfShuukeiRec* recs, int count, std::string base, int trade,
                                   std::string drawerFile, int dataKind)
    : CDialog(IDD_INSERTHOUHOU, parent), m_recs(recs), m_count(count), m_base(std::move(base)), m_trade(trade),
      m_drawerFile(std::move(drawerFile)), m_dataKind(dataKind) {
  RegisterOnce();
}

CInsertHouhouDlg::~CInsertHouhouDlg() = default;

BOOL CInsertHouhouDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_inserted = 0;
  // No target is chosen yet and the all-items button stays off, so OK is refused until the user
  // picks one. These defaults hold until the settings of a chosen sheet replace them.
  for (int id : {kAppend, kGenka, kTanka1, kGenka1, kWari1, kBukake11}) CheckDlgButton(id, 1);
  m_tax = ReadCalkTaxBlock(m_dataKind);
  FillLevel1List();
  return TRUE;
}

void CInsertHouhouDlg::FillLevel1List() {
  auto sheet = std::make_unique<SheetBlock>();
  // The count is cleared before the read, so after a failed read the list is empty and the index
  // checks of the selection handlers and OnOK reject every position.
  m_level1Count = 0;
  List(this, kLevel1)->ResetContent();
  if (ReadSheet1(m_hWnd, m_base.c_str(), sheet.get()) != 1) return;
  m_level1Count = ListSheetItems(List(this, kLevel1), *sheet, true, m_level1Blocks);
}

void CInsertHouhouDlg::FillLevel2List(int block) {
  auto sheet = std::make_unique<SheetBlock>();
  // As in FillLevel1List, a failed read leaves an empty list with count 0. block is the child
  // block of a level-1 item, and the blocks gathered here lead one level further down.
  m_level2Count = 0;
  List(this, kLevel2)->ResetContent();
  if (ReadSheet2(m_hWnd, m_base.c_str(), sheet.get(), block) != 1) return;
  m_level2Count = ListSheetItems(List(this, kLevel2), *sheet, false, m_level2Blocks);
}

// Picking a level-1 item lists the sheet under it and takes over that sheet's settings, since OK
// will insert into this same block unless a level-2 item is picked as well.
void CInsertHouhouDlg::OnSelectLevel1() {
  const int i = List(this, kLevel1)->GetCurSel();
  if (i < 0 || i >= m_level1Count) return;
  FillLevel2List(m_level1Blocks[i]);
  auto sheet = std::make_unique<SheetBlock>();
  if (ReadSheet2(m_hWnd, m_base.c_str(), sheet.get(), m_level1Blocks[i]) == 1) SheetSettingsToDialog(*sheet);
  // The all-items button is the only radio button in its group, so Windows does not uncheck it
  // when a list item is chosen; it has to be done here.
  CheckDlgButton(kAll, 0);
}

// Level-2 lines exist only after a level-1 choice, so the all-items button is already off. The
// settings now come from the sheet under the level-2 item, which is where InsertToLevel3 will put
// the rows.
void CInsertHouhouDlg::OnSelectLevel2() {
  const int i = List(this, kLevel2)->GetCurSel();
  if (i < 0 || i >= m_level2Count) return;
  auto sheet = std::make_unique<SheetBlock>();
  if (ReadSheet3(m_hWnd, m_base.c_str(), sheet.get(), m_level2Blocks[i]) == 1) SheetSettingsToDialog(*sheet);
}

void CInsertHouhouDlg::OnAllItems() {
  // Refilling the list also drops its selection, and the level-2 list is emptied below. Both
  // matter, because OnOK looks at the selections before the all-items button and would otherwise
  // insert under the item chosen earlier.
  FillLevel1List();
  List(this, kLevel2)->ResetContent();
  m_level2Count = 0;
  auto sheet = std::make_unique<SheetBlock>();
  if (ReadSheet1(m_hWnd, m_base.c_str(), sheet.get()) == 1) SheetSettingsToDialog(*sheet);
}

void CInsertHouhouDlg::OnAddItems() {
  const std::string stem = m_base;
  if (GetKaisouIni() == 3) {
    CKoumokuAddDlg dlg(this, stem, m_trade);
    dlg.DoModal();
  } else {
    CKoumokuAdd2Dlg dlg(this, stem, m_trade);
    dlg.DoModal();
  }
  // The lists are read again whatever the dialog returned, so blocks held from before it do not
  // survive. Both selections are lost, and the all-items button keeps the state it had.
  OnAllItems();
}

void CInsertHouhouDlg::SheetSettingsToDialog(const SheetBlock& sheet) {
  const SheetHeader& h = sheet.header;
  CheckRadioButton(kTanka, kGenka, h.priceBasis ? kTanka : kGenka);
  // Columns 1 to 3 map to buttons 214 to 216 and any other value to 213. Column 2 checks 215,
  // which SheetSettingsFromDialog finds at index 1 and stores as 1 + 1 = 2.
  CheckRadioButton(213, 217, h.laborColumn >= 1 && h.laborColumn <= 3 ? 213 + h.laborColumn : 213);
  // priceColumns packs two choices: the unit price column in the high four bits and the cost
  // column in the low four. 0x12 checks 3222 and 221, and reading the dialog gives 1 * 16 + 2 =
  // 0x12 again. Values outside 0 to 2 fall back to the first button of their set.
  const int hi = h.priceColumns < 16 ? 0 : (h.priceColumns >> 4) == 1 ? 1 : (h.priceColumns >> 4) == 2 ? 2 : 0;
  CheckRadioButton(3221, 3223, 3221 + hi);
  const int lo = h.priceColumns & 0x0F;
  CheckRadioButton(219, 221, lo == 1 || lo == 2 ? 219 + lo : 219);
  CheckRadioButton(223, 226, h.markupColumn >= 1 && h.markupColumn <= 3 ? 223 + h.markupColumn : 223);
}

TotalsSheetSettings CInsertHouhouDlg::SheetSettingsFromDialog() {
  TotalsSheetSettings s;
  s.priceBasis = IsDlgButtonChecked(kGenka) ? 0 : 1;
  const int labour = Checked(this, {214, 215, 216});
  s.laborColumn = (uint8_t)(labour < 0 ? 0 : labour + 1);
  const int hi = Checked(this, {3221, 3222, 3223}), lo = Checked(this, {219, 220, 221});
  s.priceColumns = (uint8_t)((hi < 0 ? 0 : hi) * 16 + (lo < 0 ? 0 : lo));
  const int markup = Checked(this, {223, 224, 225, 226});
  s.markupColumn = (uint8_t)(markup < 0 ? 4 : markup);
  // The checkbox says to ignore the supply rate, so its state is inverted. SheetSettingsToDialog
  // does not touch this box; the user's tick stays when another sheet is selected.
  s.supplyRateOn = IsDlgButtonChecked(212) ? 0 : 1;
  return s;
}

int CInsertHouhouDlg::IsAppendMode() { return IsDlgButtonChecked(kAppend) ? 1 : 0; }

// Each insertion gets a fresh inserter filled from the dialog as it stands at that moment. The
// records are passed as the caller's pointer, not copied, so that array must outlive the dialog's
// use.
TotalsInserter CInsertHouhouDlg::Inserter() {
  TotalsInserter ins(m_hWnd, m_base, m_drawerFile);
  ins.m_recs = m_recs;
  ins.m_count = m_count;
  ins.m_append = IsAppendMode() == 1;
  ins.m_settings = SheetSettingsFromDialog();
  ins.m_tax = m_tax;
  return ins;
}

int CInsertHouhouDlg::InsertToLevel1() {
  TotalsInserter ins = Inserter();
  ins.InsertToLevel1();
  // The inserter is local, so its result is copied to m_inserted, where the opener can still read
  // it after the dialog has closed.
  return m_inserted = ins.m_inserted;
}

int CInsertHouhouDlg::InsertToLevel2(int block) {
  TotalsInserter ins = Inserter();
  ins.InsertToLevel2(block);
  return m_inserted = ins.m_inserted;
}

int CInsertHouhouDlg::InsertToLevel3(int level1Block, int block) {
  TotalsInserter ins = Inserter();
  ins.InsertToLevel3(level1Block, block);
  return m_inserted = ins.m_inserted;
}

void CInsertHouhouDlg::OnOK() {
  const int i1 = List(this, kLevel1)->GetCurSel(), i2 = List(this, kLevel2)->GetCurSel();
  // The deepest selection wins: both lists give level 3, the first list alone gives level 2, and
  // the all-items button counts only when no item is selected. Without a target the dialog stays
  // open.
  if (i1 >= 0 && i1 < m_level1Count && i2 >= 0 && i2 < m_level2Count) {
    InsertToLevel3(m_level1Blocks[i1], m_level2Blocks[i2]);
  } else if (i1 >= 0 && i1 < m_level1Count) {
    InsertToLevel2(m_level1Blocks[i1]);
  } else if (IsDlgButtonChecked(kAll)) {
    InsertToLevel1();
  } else {
    MessageBox(m_hWnd, "挿入する項目を選択して下さい。", "確認", MB_OK);
    return;
  }
  // The dialog closes with IDOK whatever the inserter reported, so IDOK alone does not tell that
  // rows went in; m_inserted holds the result.
  EndDialog(IDOK);
}

BOOL CInsertHouhouDlg::OnCommand(UINT id, UINT code) {
  if (id == kLevel1 && code == LBN_SELCHANGE) {
    OnSelectLevel1();
    return TRUE;
  }
  if (id == kLevel2 && code == LBN_SELCHANGE) {
    OnSelectLevel2();
    return TRUE;
  }
  if (id == kAll && code == BN_CLICKED) {
    OnAllItems();
    return TRUE;
  }
  if (id == kAdd && code == BN_CLICKED) {
    OnAddItems();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}
