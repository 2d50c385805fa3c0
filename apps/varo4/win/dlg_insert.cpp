// Dialogs 3426 and 11044: choosing what another estimate or a ledger entry gives.
#include "dlg_insert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cabinet/cabinetfile.h"
#include "gavrin3/sheetfile.h"
#include "plat/controls.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/winfont.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/calc.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"

namespace {

CListBox* List(CWnd* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }

// Text of a record field that may lack its terminator.
std::string Field(const char* p, size_t width) { return std::string(p, strnlen(p, width)); }
// Takes the width from the array itself, so a record field can be passed without its size.
template <size_t N>
std::string Field(const char (&f)[N]) { return Field(f, N); }

// A stem from a record, only when it is a plain file name.
std::string PlainStem(const char* field, size_t width) {
  // The stem comes from a record and is joined into a path. A rejected one turns into an empty
  // string, on which the callers stop before opening a file.
  if (!cabinet::IsPlainStemField(field, width)) return std::string();
  return Field(field, width);
}

}  // namespace

// Paints the whole row: background first, then four cells with a dividing line before each but the
// first. A selected row gets the caption colour with white text.
void DrawInsertEntry(DRAWITEMSTRUCT* dis, const std::string texts[4]) {
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  HBRUSH b = CreateSolidBrush(selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
  FillRect(dis->hDC, &dis->rcItem, b);
  DeleteObject(b);
  LOGFONT lf{};
  // The font takes nine tenths of the row height, so a row of 20 pixels gives 18.
  lf.lfHeight = (dis->rcItem.bottom - dis->rcItem.top) * 9 / 10;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "ＭＳ ゴシック");
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dis->hDC, font);
  SetBkMode(dis->hDC, TRANSPARENT);
  SetTextColor(dis->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  const int width = dis->rcItem.right - dis->rcItem.left;
  for (int c = 0; c < 4; ++c) {
    // Multiplying before dividing keeps the rounding from adding up, and the last cell ends at the
    // row's own edge. A width of 101 gives the left edges 0, 25, 50 and 75, and the last cell
    // reaches 101.
    RECT r{dis->rcItem.left + width * c / 4, dis->rcItem.top,
           c == 3 ? dis->rcItem.right : dis->rcItem.left + width * (c + 1) / 4, dis->rcItem.bottom};
    if (c > 0) {
      MoveToEx(dis->hDC, r.left, r.top, nullptr);
      LineTo(dis->hDC, r.left, r.bottom);
    }
    RECT t{r.left + 2, r.top, r.right - 1, r.bottom};
    DrawText(dis->hDC, texts[c].c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  // The font must be out of the device context before it is deleted.
  SelectObject(dis->hDC, old);
  DeleteObject(font);
}

// ---- 3426 ------------------------------------------------------------------------------------

CKoujiInsertDlg::CKoujiInsertDlg(CWnd* parent)
    : CDialog(3426, parent), m_sheet1(std::make_unique<SheetBlock>()),
      m_sheet2(std::make_unique<SheetBlock>()) {
  RegisterInsertDialogResources();
  // Filling every byte with 0xFF makes each int -1, which stands for no block.
  std::memset(m_bigBlocks, 0xFF, sizeof m_bigBlocks);
  std::memset(m_smallBlocks, 0xFF, sizeof m_smallBlocks);
}
// The header only declares SheetBlock, and unique_ptr needs the full type to delete it, so the
// destructor is defined in this file.
CKoujiInsertDlg::~CKoujiInsertDlg() = default;

BOOL CKoujiInsertDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {1093, 1036, 1054, 3056}) CheckDlgButton(id, 1);
  CListBox* years = List(this, 164);
  // List position i stands for the year 1997 + i, which ReadGroups relies on.
  for (int i = 0; i < 100; ++i) {
    char t[8];
    std::snprintf(t, sizeof t, "%d", 1997 + i);
    years->AddString(t);
  }
  int yy = m_shelfCode.size() >= 2 ? std::atoi(m_shelfCode.substr(0, 2).c_str()) : 0;
  // Two-digit years from 97 up belong to the 1900s, the rest to the 2000s: 98 gives index 1 (1998)
  // and 24 gives 27 (2024). A missing shelf code counts as 00 and gives index 3, the year 2000.
  int yearIndex = yy >= 97 ? yy - 97 : yy + 3;
  years->SetCurSel(yearIndex);
  ReadGroups(yearIndex);
  CListBox* groups = List(this, 1014);
  for (const auto& g : m_groups) groups->AddString(Field(g.name).c_str());
  // The open estimate's group: the one whose shelf file is the estimate's shelf.
  for (size_t i = 0; i < m_groups.size(); ++i) {
    if (!m_shelfCode.empty() && Field(m_groups[i].tanStem) == m_shelfCode) {
      // Preselects the group and lists its customers as OnGroup would. Without a match the groups
      // are listed but none is selected.
      groups->SetCurSel((int)i);
      ReadShelves((int)i);
      for (const auto& t : m_shelves) List(this, 166)->AddString(Field(t.name).c_str());
      break;
    }
  }
  CheckRadioButton(1102, 1103, m_source == 1 ? 1102 : 1103);
  if (m_single) GetDlgItem(1054)->ShowWindow(SW_HIDE);
  // An estimate of two levels has no work items, so their list is hidden.
  if (GetKaisouIni() == 2) {
    GetDlgItem(169)->ShowWindow(SW_HIDE);
    GetDlgItem(1269)->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

// Loads the groups of one year. Records with flag 0 are skipped, so a position in m_groups is the
// list box position and not the record number. If the file can't be read, the vector stays empty.
void CKoujiInsertDlg::ReadGroups(int yearIndex) {
  m_groups.clear();
  char name[16];
  std::snprintf(name, sizeof name, "%02d.grp", GetFileHeaderYear(1997 + yearIndex));
  auto block = std::make_unique<cabinet::GrpBlock>();
  if (cabinet::ReadGrpBlock((std::string((const char*)GetGrpDrv()) + name).c_str(), block.get()) != cabinet::kRead)
    return;
  for (const auto& r : block->rec)
    if (r.flag != 0) m_groups.push_back(r);
}

void CKoujiInsertDlg::ReadShelves(int groupPos) {
  m_shelves.clear();
  // Also catches the -1 that GetCurSel gives when no group is selected.
  if (groupPos < 0 || groupPos >= (int)m_groups.size()) return;
  const std::string stem = PlainStem(m_groups[groupPos].tanStem, sizeof m_groups[groupPos].tanStem);
  if (stem.empty()) return;
  auto block = std::make_unique<cabinet::TanBlock>();
  if (cabinet::ReadTanBlock((std::string((const char*)GetTanaDrv()) + stem + ".tan").c_str(), block.get()) !=
      cabinet::kRead)
    return;
  for (const auto& r : block->rec)
    if (r.flag != 0) m_shelves.push_back(r);
}

// Loads the estimates of one customer. The folder depends on GetSourceKind, so the result is valid
// only for the current source and must be read again when that changes.
void CKoujiInsertDlg::ReadDrawers(int customerPos) {
  m_drawers.clear();
  if (customerPos < 0 || customerPos >= (int)m_shelves.size()) return;
  const std::string stem = PlainStem(m_shelves[customerPos].hikStem, sizeof m_shelves[customerPos].hikStem);
  if (stem.empty()) return;
  auto block = std::make_unique<cabinet::HikBlock>();
  const std::string path = std::string((const char*)GetDataDrv(GetSourceKind())) + stem + ".hik";
  if (cabinet::ReadHikBlock(path.c_str(), block.get()) != cabinet::kRead) return;
  for (const auto& r : block->rec)
    if (r.flag != 0) m_drawers.push_back(r);
}

// An index outside m_drawers gives four empty texts, so the caller's array is set in either case.
void CKoujiInsertDlg::EntryTexts(int i, std::string out[4]) const {
  if (i < 0 || i >= (int)m_drawers.size()) {
    for (int c = 0; c < 4; ++c) out[c].clear();
    return;
  }
  const cabinet::HikRecord& h = m_drawers[i];
  out[0] = Field(h.cust.name);
  out[1] = Field(h.cust.busho);
  out[2] = Field(h.kouji);
  out[3] = Field(h.kenmei);
}

void CKoujiInsertDlg::ClearList(int id) { List(this, id)->ResetContent(); }

// The lists form a chain: year, group, customer, estimate, item, work item. A new choice at one
// step refills the next list and empties those after it, since their contents belonged to the old
// choice.
void CKoujiInsertDlg::OnYear() {
  ReadGroups(List(this, 164)->GetCurSel());
  ClearList(1014);
  for (const auto& g : m_groups) List(this, 1014)->AddString(Field(g.name).c_str());
  for (int id : {166, 167, 168, 169}) ClearList(id);
  m_shelves.clear();
  m_drawers.clear();
}

void CKoujiInsertDlg::OnGroup() {
  ReadShelves(List(this, 1014)->GetCurSel());
  for (int id : {166, 167, 168, 169}) ClearList(id);
  m_drawers.clear();
  for (const auto& t : m_shelves) List(this, 166)->AddString(Field(t.name).c_str());
}

void CKoujiInsertDlg::OnCustomer() {
  // m_drawers is replaced before the rows are added, because OnDrawItem takes the text of each row
  // from it.
  ReadDrawers(List(this, 166)->GetCurSel());
  for (int id : {167, 168, 169}) ClearList(id);
  for (const auto& h : m_drawers) List(this, 167)->AddString(Field(h.kouji).c_str());
}

// Takes the stem of the chosen estimate and lists its items from sheet 1. m_stem stays set for
// OnItem and OnOK.
void CKoujiInsertDlg::OnEstimate() {
  ClearList(168);
  ClearList(169);
  std::memset(m_bigBlocks, 0xFF, sizeof m_bigBlocks);
  int sel = List(this, 167)->GetCurSel();
  if (sel < 0 || sel >= (int)m_drawers.size()) return;
  m_stem = PlainStem(m_drawers[sel].stem, sizeof m_drawers[sel].stem);
  if (m_stem.empty()) return;
  const std::string base = std::string((const char*)GetDataDrv(GetSourceKind())) + m_stem;
  if (ReadSheet1(m_hWnd, base.c_str(), m_sheet1.get()) != 1) return;
  // The names lie in one buffer at 61 bytes each, so name 2 starts at byte 122.
  std::vector<char> names(61 * kSheetRows);
  std::vector<int> slots(kSheetRows, -1);
  int n = ExtractBigKoumoku(m_sheet1.get(), names.data(), nullptr, slots.data(), nullptr);
  // The block table has 100 places, so further items are left out. Row i of the list and
  // m_bigBlocks[i] belong together.
  for (int i = 0; i < n && i < 100; ++i) {
    List(this, 168)->AddString(Field(&names[61 * i], 61).c_str());
    m_bigBlocks[i] = slots[i];
  }
}

void CKoujiInsertDlg::OnItem() {
  // Picking an item withdraws the whole-estimate choice; OnAll does the reverse by dropping the
  // item selection.
  CheckDlgButton(1055, 0);
  ClearList(169);
  std::memset(m_smallBlocks, 0xFF, sizeof m_smallBlocks);
  int sel = List(this, 168)->GetCurSel();
  // The block number comes from the file, so it must lie within the table range before ReadSheet2
  // uses it; -1 marks a row without a block.
  if (sel < 0 || sel >= 100 || m_bigBlocks[sel] < 0 || m_bigBlocks[sel] >= kLocTableSize || m_stem.empty())
    return;
  const std::string base = std::string((const char*)GetDataDrv(GetSourceKind())) + m_stem;
  if (ReadSheet2(m_hWnd, base.c_str(), m_sheet2.get(), m_bigBlocks[sel]) != 1) return;
  std::vector<char> names(61 * kSheetRows);
  std::vector<int> slots(kSheetRows, -1);
  int n = ExtractSmallKoumoku(m_sheet2.get(), names.data(), nullptr, slots.data(), nullptr);
  for (int i = 0; i < n && i < 100; ++i) {
    List(this, 169)->AddString(Field(&names[61 * i], 61).c_str());
    m_smallBlocks[i] = slots[i];
  }
}

// The whole-estimate box needs a selected estimate and is unchecked again without one. When it
// holds, the item selection and the work item list are dropped so that a single scope remains.
void CKoujiInsertDlg::OnAll() {
  if (!IsDlgButtonChecked(1055)) return;
  if (List(this, 167)->GetCurSel() < 0) {
    CheckDlgButton(1055, 0);
    return;
  }
  List(this, 168)->SetCurSel(-1);
  ClearList(169);
}

BOOL CKoujiInsertDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case 164: if (code == LBN_SELCHANGE) OnYear(); return TRUE;
    case 1014: if (code == LBN_SELCHANGE) OnGroup(); return TRUE;
    case 166: if (code == LBN_SELCHANGE) OnCustomer(); return TRUE;
    case 167: if (code == LBN_SELCHANGE) OnEstimate(); return TRUE;
    case 168: if (code == LBN_SELCHANGE) OnItem(); return TRUE;
    // A work item choice has no list after it; OnOK reads it.
    case 169: return TRUE;
    case 1055: OnAll(); return TRUE;
    case 1102:
    case 1103:
      m_source = id == 1102 ? 1 : 0;
      // The two sources use different data folders, so the estimates of the selected customer are
      // read again.
      OnCustomer();
      return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

void CKoujiInsertDlg::OnOK() {
  // The whole-estimate box comes first, then a work item, then an item. With both an item and one
  // of its work items selected, the scope is 3 and m_block comes from m_smallBlocks. For scope 1
  // m_block is left as it was.
  m_scope = 0;
  if (IsDlgButtonChecked(1055)) {
    m_scope = 1;
  } else if (int s = List(this, 169)->GetCurSel(); s >= 0 && s < 100) {
    m_scope = 3;
    m_block = m_smallBlocks[s];
  } else if (int b = List(this, 168)->GetCurSel(); b >= 0 && b < 100) {
    m_scope = 2;
    m_block = m_bigBlocks[b];
  }
  if (m_scope == 0 || m_stem.empty()) {
    m_scope = 0;
    ::MessageBox(m_hWnd, "挿入するﾌｧｲﾙを指定して下さい。", "確認", MB_OK);
    return;
  }
  if (m_single || !IsDlgButtonChecked(1054)) {
    m_lower = 0;
  } else {
    m_lower = 1;
    // This is a notice and not a refusal: with m_scope 1 and m_level 2 the message appears,
    // m_lower stays 1 and the dialog goes on.
    if (m_scope < m_level) ::MessageBox(m_hWnd, "下位の明細は挿入されません。", "確認", MB_OK);
  }
  m_items = IsDlgButtonChecked(1093) ? 1 : 0;
  m_materials = IsDlgButtonChecked(1036) ? 1 : 0;
  m_append = IsDlgButtonChecked(3056) ? 1 : 0;
  // At least one of the two kinds of row has to be chosen, otherwise the dialog stays open.
  if (!m_items && !m_materials) {
    ::MessageBox(m_hWnd, "挿入する項目を指定して下さい。", "確認", MB_OK);
    return;
  }
  EndDialog(IDOK);
}

void CKoujiInsertDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  // Windows passes itemID -1 for an empty list box; the cast to int makes it negative so that it
  // is caught here.
  if (id != 167 || !dis || (int)dis->itemID < 0 || (int)dis->itemID >= (int)m_drawers.size()) return;
  std::string texts[4];
  EntryTexts((int)dis->itemID, texts);
  DrawInsertEntry(dis, texts);
}

// ---- 11044 -----------------------------------------------------------------------------------

CTableInsertDlg::CTableInsertDlg(CWnd* parent)
    : CDialog(11044, parent), m_ledgers(new TanpLedgerRecord[TANP_LEDGERS]()),
      m_entries(new TanpEntryRecord[TANP_ENTRIES]()) {
  RegisterInsertDialogResources();
}
CTableInsertDlg::~CTableInsertDlg() = default;

BOOL CTableInsertDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // When the ledgers can't be read the dialog still opens with an empty list, and OnOK then finds
  // no entry to accept.
  if (Tanpyou1Read(nullptr, m_ledgers.get(), 3) != 1) return TRUE;
  for (int i = 0; i < TANP_LEDGERS; ++i) {
    const TanpLedgerRecord& r = m_ledgers[i];
    if (r.kind == 0) continue;
    // Unused records are skipped, so rows and record numbers drift apart. With records 0, 2 and 5
    // in use, row 1 is record 2, and this table leads back to it.
    m_ledgerShown.push_back(i);
    List(this, 1005)->AddString(Field(r.name).c_str());
  }
  return TRUE;
}

void CTableInsertDlg::OnLedger() {
  int sel = List(this, 1005)->GetCurSel();
  if (sel < 0 || sel >= (int)m_ledgerShown.size()) return;
  const TanpLedgerRecord& r = m_ledgers[m_ledgerShown[sel]];
  const std::string file = PlainStem(r.fileName, sizeof r.fileName);
  if (file.empty()) return;
  List(this, 1014)->ResetContent();
  // The row table has to be emptied together with the list box, or old rows would point into the
  // newly read records.
  m_entryShown.clear();
  if (Tanpyou2Read(nullptr, file.c_str(), m_entries.get(), 3) != 1) return;
  for (int i = 0; i < TANP_ENTRIES; ++i) {
    if (m_entries[i].kind == 0) continue;
    m_entryShown.push_back(i);
    List(this, 1014)->AddString(Field(m_entries[i].kouji).c_str());
  }
}

void CTableInsertDlg::EntryTexts(int i, std::string out[4]) const {
  for (int c = 0; c < 4; ++c) out[c].clear();
  // The row number is checked against m_entryShown, which then gives the record; a row out of
  // range leaves the four texts empty.
  if (i < 0 || i >= (int)m_entryShown.size()) return;
  const TanpEntryRecord& e = m_entries[m_entryShown[i]];
  out[0] = Field(e.customer);
  out[1] = Field(e.department);
  out[2] = Field(e.kouji);
  out[3] = Field(e.kenmei);
}

BOOL CTableInsertDlg::OnCommand(UINT id, UINT code) {
  if (id == 1005) {
    if (code == LBN_SELCHANGE) OnLedger();
    return TRUE;
  }
  if (id == 1014) return TRUE;
  return CDialog::OnCommand(id, code);
}

void CTableInsertDlg::OnOK() {
  int sel = List(this, 1014)->GetCurSel();
  std::string stem;
  // No selection and an unusable stem both leave stem empty, so one message covers both. m_stem is
  // written only once a usable stem is found.
  if (sel >= 0 && sel < (int)m_entryShown.size()) {
    const TanpEntryRecord& e = m_entries[m_entryShown[sel]];
    stem = PlainStem(e.stem, sizeof e.stem);
  }
  if (stem.empty()) {
    ::MessageBox(m_hWnd, "挿入する件名が指定されていません。", "単表挿入", MB_OK);
    return;
  }
  m_stem = stem;
  EndDialog(IDOK);
}

void CTableInsertDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  if (id != 1014 || !dis || (int)dis->itemID < 0 || (int)dis->itemID >= (int)m_entryShown.size()) return;
  std::string texts[4];
  EntryTexts((int)dis->itemID, texts);
  DrawInsertEntry(dis, texts);
}
