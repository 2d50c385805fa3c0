/*
 * Lets the user gather entries from several ledgers into one ordered list. Opening the dialog
 * reads the ledger file and lists the ledgers of m_kind; choosing one reads its entry file, and
 * Add copies the selected record into m_picked. Each list box is paired with a vector that maps
 * its lines to records, and box and vector must change together. The two entry lists are drawn by
 * the dialog from those vectors. m_kind has to be set before the dialog opens, and the caller
 * takes the result from m_picked after IDOK.
 */
#include "tanpsougouseldlg.h"

#include <cstring>

#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "tanprecords.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

namespace {
using plat::DlgItem;
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// LBS_SORT is left out on purpose of the index mapping: AddString then appends, so line n matches
// element n of the paired vector.
const DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// LBS_OWNERDRAWFIXED gives all lines one height and sends the drawing to OnDrawItem.
// LBS_HASSTRINGS lets the box keep the strings it is given, though DrawLine does not use them.
const DWORD kDrawn = kList | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
constexpr int kMaxPicked = 100;
// The six cells of a line, in percent of its width.
const int kCells[6] = {13, 13, 7, 20, 20, 20};

const DlgItem kItems[] = {
    {plat::CTL_STATIC, -1, "台     帳", 8, 6, 100, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_TS_LEDGERS, nullptr, 8, 18, 100, 150, kList},
    {plat::CTL_STATIC, -1, "既  存  見  積  /  請  求", 116, 6, 360, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_TS_ENTRIES, nullptr, 116, 18, 420, 80, kDrawn},
    {plat::CTL_BUTTON, IDC_TS_ADD, "追加", 250, 102, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_STATIC, -1, "↓", 310, 104, 12, 10, SS_CENTER},
    {plat::CTL_BUTTON, IDC_TS_DROP, "削除", 330, 102, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_LISTBOX, IDC_TS_PICKED, nullptr, 116, 120, 420, 48, kDrawn},
    {plat::CTL_BUTTON, IDOK, "了解", 424, 174, 54, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 482, 174, 54, 15, BS_PUSHBUTTON | WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_TANPSOUGOUSEL, "総合見積／請求の作成", "ＭＳ ゴシック", 9, 544, 196, kModal, kItems, plat::CountOf(kItems)},
};

// The cast is unchecked, so the id must belong to a list box. Callers test the result for null
// before using it.
CListBox* List(CDialog* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }
}  // namespace

CTanpSougouSelDlg::CTanpSougouSelDlg(CWnd* parent) : CDialog(IDD_TANPSOUGOUSEL, parent) {
  plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs));
}

BOOL CTanpSougouSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_picked.clear();
  m_ledgers.assign(TANP_LEDGERS, TanpLedgerRecord{});
  m_ledgerSlots.clear();
  // A failed read may have filled part of the array, so it is blanked again and no half-read
  // ledger is offered.
  if (Tanpyou1Read(nullptr, m_ledgers.data(), 3) != 1) m_ledgers.assign(TANP_LEDGERS, TanpLedgerRecord{});
  CListBox* ledgers = List(this, IDC_TS_LEDGERS);
  for (int L = 0; L < TANP_LEDGERS; ++L) {
    if (m_ledgers[L].kind != m_kind || !LedgerNamesSound(m_ledgers[L])) continue;
    m_ledgerSlots.push_back(L);
    if (ledgers) ledgers->AddString(FieldText(m_ledgers[L].name).c_str());
  }
  return TRUE;
}

// Clears the box, the records and the places before anything can fail, so every early return
// leaves an empty but consistent list.
void CTanpSougouSelDlg::ChooseLedger(int line) {
  CListBox* list = List(this, IDC_TS_ENTRIES);
  if (list) list->ResetContent();
  m_entries.assign(TANP_ENTRIES, TanpEntryRecord{});
  m_entryPlaces.clear();
  // GetCurSel gives -1 when nothing is selected, which ends here with the list empty.
  if (line < 0 || line >= (int)m_ledgerSlots.size()) return;
  const TanpLedgerRecord& l = m_ledgers[m_ledgerSlots[line]];
  if (Tanpyou2Read(nullptr, FieldText(l.fileName).c_str(), m_entries.data(), 3) != 1) {
    m_entries.assign(TANP_ENTRIES, TanpEntryRecord{});
    return;
  }
  // A ledger may hold gaps: each line keeps the place of the entry it shows.
  for (int i = 0; i < TANP_ENTRIES; ++i) {
    if (m_entries[i].kind == 0) continue;
    m_entryPlaces.push_back(i);
    if (list) list->AddString(FieldText(m_entries[i].kouji).c_str());
  }
}

// Copies the whole record, so the pick survives when ChooseLedger replaces m_entries. There is no
// duplicate test: adding the same entry twice gives two lines.
void CTanpSougouSelDlg::Add() {
  CListBox* list = List(this, IDC_TS_ENTRIES);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || sel >= (int)m_entryPlaces.size()) {
    MessageBox(m_hWnd, "追加する見積/請求を選択されていません。", "見積/請求の追加ｴﾗｰ", MB_OK);
    return;
  }
  // The hundredth pick is accepted and the next one refused.
  if ((int)m_picked.size() >= kMaxPicked) {
    MessageBox(m_hWnd, "これ以上設定できません。", "見積/請求の追加ｴﾗｰ", MB_OK);
    return;
  }
  m_picked.push_back(m_entries[m_entryPlaces[sel]]);
  if (CListBox* picked = List(this, IDC_TS_PICKED)) picked->AddString(FieldText(m_picked.back().kouji).c_str());
}

void CTanpSougouSelDlg::Drop() {
  CListBox* list = List(this, IDC_TS_PICKED);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || sel >= (int)m_picked.size()) {
    MessageBox(m_hWnd, "削除する見積/請求が選択されていません。", "見積/請求の追加ｴﾗｰ", MB_OK);
    return;
  }
  // The vector and the box lose the same index, which keeps the later lines aligned. list cannot
  // be null here, since sel would then be -1.
  m_picked.erase(m_picked.begin() + sel);
  list->DeleteString(sel);
}

// An empty pick list keeps the dialog open; otherwise m_picked is left as it stands for the
// caller.
void CTanpSougouSelDlg::OnOK() {
  if (m_picked.empty()) {
    MessageBox(m_hWnd, "作成する見積/請求書が選択されていません。", "確認", MB_OK);
    return;
  }
  EndDialog(IDOK);
}

BOOL CTanpSougouSelDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_TS_LEDGERS:
      // Reloads the entries on a selection change and swallows the list's other notifications.
      if (code == LBN_SELCHANGE) ChooseLedger(List(this, IDC_TS_LEDGERS)->GetCurSel());
      return TRUE;
    case IDC_TS_ADD: Add(); return TRUE;
    case IDC_TS_DROP: Drop(); return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

void CTanpSougouSelDlg::OnMeasureItem(int id, MEASUREITEMSTRUCT* mis) {
  if (mis && (id == IDC_TS_ENTRIES || id == IDC_TS_PICKED)) mis->itemHeight = 16;
}

void CTanpSougouSelDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  // The id of an empty list box is -1 in an unsigned field; the cast makes it negative so it can
  // be refused.
  if (!dis || (int)dis->itemID < 0) return;
  if (id == IDC_TS_ENTRIES && dis->itemID < m_entryPlaces.size()) DrawLine(dis, m_entries[m_entryPlaces[dis->itemID]]);
  if (id == IDC_TS_PICKED && dis->itemID < m_picked.size()) DrawLine(dis, m_picked[dis->itemID]);
}

void CTanpSougouSelDlg::DrawLine(DRAWITEMSTRUCT* dis, const TanpEntryRecord& e) {
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const RECT line = dis->rcItem;
  // The brush is created for each line drawn and must be deleted after the fill, or GDI handles
  // run out.
  HBRUSH b = CreateSolidBrush(selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
  FillRect(dis->hDC, &line, b);
  DeleteObject(b);
  const COLORREF ink = selected ? RGB(255, 255, 255) : RGB(0, 0, 0);
  SetBkMode(dis->hDC, TRANSPARENT);
  LOGFONT lf{};
  MakeLogFont(&lf, "ＭＳ ゴシック", (line.bottom - line.top) * 8 / 10, 0, 400, 0, 0, 0);
  char trade[16] = {};
  GetTradeName(trade, e.trade);
  // The total is first printed without decimals, and the commas are then put into that text.
  const std::string amount = KanmaFormat_2(crt_format("%.0lf", e.total).c_str());
  const std::string texts[5] = {FieldText(e.date), FieldText(e.number), trade, FieldText(e.customer),
                                FieldText(e.kouji)};
  const int width = line.right - line.left;
  int left = line.left;
  RECT cell{};
  for (int c = 0; c < 6; ++c) {
    cell = RECT{left, line.top, left + width * kCells[c] / 100, line.bottom};
    // The sixth cell is only measured here; cell keeps its bounds after the loop for the two texts
    // drawn below.
    if (c < 5) {
      RECT t = cell;
      LOGFONT f = lf;
      DrawText2(dis->hDC, texts[c].c_str(), &t, DT_SINGLELINE | DT_VCENTER | (c == 2 ? DT_CENTER : DT_LEFT), 100, 0,
                ink, &f, 0, 0);
    }
    left = cell.right + 1;
  }
  // The last cell: the subject on the left, the amount on the right.
  RECT t = cell;
  LOGFONT f = lf;
  DrawText2(dis->hDC, FieldText(e.kenmei).c_str(), &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT, 100, 0, ink, &f, 0, 0);
  // The rectangle and font are copied afresh for each call, because DrawText2 receives pointers to
  // them.
  t = cell;
  f = lf;
  DrawText2(dis->hDC, amount.c_str(), &t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, 100, 0, ink, &f, 0, 0);
}
