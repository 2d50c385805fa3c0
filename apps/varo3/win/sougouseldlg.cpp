/*
 * Lets the user build an ordered list of drawer records and hands back their estimate numbers.
 * RunSougouMituSel points m_hik at the current drawer before DoModal, and OnInitDialog then
 * collects the slots on offer. Both list boxes mirror a vector of slots, item n being element n,
 * so adding and removing change the vector and the box together and OnDrawItem can find its record
 * by item index. OnOK copies the chosen records into m_result, from which the caller takes the
 * numbers.
 */
#include "sougouseldlg.h"

#include <algorithm>

#include "cabinetstate.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/resources.h"
#include "plat/winfont.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

using cabinet::FieldText;

namespace {

using plat::DlgItem;
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// Owner drawing sends the painting to OnDrawItem, while LBS_HASSTRINGS still makes the box store
// the text that LineOf builds.
const DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL |
                    WS_BORDER | WS_TABSTOP;

// Columns of a line: number, 工事名, 件名, date and amount.
const int kColumns[5] = {15, 30, 30, 10, 15};

const DlgItem kItems[] = {
    {plat::CTL_STATIC, -1, "　見積/請求No", 8, 6, 63, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "工    事    名", 71, 6, 126, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "件     名", 197, 6, 126, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "日    付", 323, 6, 42, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "金   額", 365, 6, 63, 10, SS_RIGHT},
    {plat::CTL_LISTBOX, IDC_SS_SOURCES, nullptr, 8, 18, 420, 96, kList | LBS_EXTENDEDSEL},
    {plat::CTL_BUTTON, IDC_SS_ADD, "追加", 150, 118, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_SS_REMOVE, "削除", 218, 118, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_STATIC, -1, "総合見積/請求書に含める見積/請求書", 8, 138, 200, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_SS_CHOSEN, nullptr, 8, 150, 420, 72, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 316, 228, 52, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 376, 228, 52, 15, BS_PUSHBUTTON | WS_TABSTOP},
};

const plat::DialogTemplate kDialogs[] = {
    {IDD_SOUGOUSEL, "総合見積/請求書の選択", "ＭＳ ゴシック", 9, 436, 250, kModal, kItems, plat::CountOf(kItems)},
};

// Called from the constructor, so the template is known before DoModal needs it.
void RegisterOnce() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }

CListBox* List(CDialog* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }

}  // namespace

CSougouMituSelDlg::CSougouMituSelDlg(CWnd* parent) : CDialog(IDD_SOUGOUSEL, parent) { RegisterOnce(); }

// The widths are minimums in bytes: a shorter field is padded with blanks, a longer one is not cut
// and pushes the rest to the right. The visible columns don't depend on this, as OnDrawItem lays
// them out from the record.
std::string CSougouMituSelDlg::LineOf(const cabinet::HikRecord& r) {
  return crt_format("%-20s%-50s%-50s%-20s%-10lf", FieldText(r.mituNo).c_str(), FieldText(r.kouji).c_str(),
                    FieldText(r.kenmei).c_str(), FieldText(r.date).c_str(), r.kingaku);
}

BOOL CSougouMituSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_sources.clear();
  m_chosen.clear();
  // Records 1-149 in use that are not combined ones themselves.
  if (m_hik)
    for (int i = 1; i < cabinet::kHikSlots; ++i)
      if (m_hik->rec[i].flag != 0 && m_hik->rec[i].flag != 2) m_sources.push_back(i);
  Fill();
  return TRUE;
}

// Refills both boxes from their vectors in order. With a null m_hik both vectors are empty at this
// point, so no record is looked up.
void CSougouMituSelDlg::Fill() {
  for (int id : {IDC_SS_SOURCES, IDC_SS_CHOSEN}) {
    CListBox* list = List(this, id);
    if (!list) continue;
    list->ResetContent();
    for (int slot : id == IDC_SS_SOURCES ? m_sources : m_chosen) list->AddString(LineOf(m_hik->rec[slot]).c_str());
  }
}

void CSougouMituSelDlg::AddSelected() {
  CListBox* list = List(this, IDC_SS_SOURCES);
  if (!list) return;
  // The message appears when the list is already full. A selection that merely overshoots is cut
  // silently: with 98 chosen and 5 selected, the first 2 are added.
  if ((int)m_chosen.size() >= kMaxChosen) {
    MessageBox(m_hWnd, "これ以上設定できません。", "ｴﾗｰ", MB_OK);
    return;
  }
  // The array and the count passed to GetSelItems share kMaxChosen, so the box cannot write past
  // the end; a zero or negative result skips the loop.
  int sel[kMaxChosen];
  const int n = list->GetSelItems(kMaxChosen, sel);
  // In list order, until 100 are chosen; the offered list keeps them all.
  for (int i = 0; i < n && (int)m_chosen.size() < kMaxChosen; ++i)
    if (sel[i] >= 0 && sel[i] < (int)m_sources.size()) {
      m_chosen.push_back(m_sources[sel[i]]);
      List(this, IDC_SS_CHOSEN)->AddString(LineOf(m_hik->rec[m_chosen.back()]).c_str());
    }
}

void CSougouMituSelDlg::RemoveSelected() {
  CListBox* list = List(this, IDC_SS_CHOSEN);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || sel >= (int)m_chosen.size()) return;
  // Erasing by position takes out just this occurrence when a document was chosen twice, and the
  // box drops the same index to stay in step.
  m_chosen.erase(m_chosen.begin() + sel);
  list->DeleteString(sel);
}

void CSougouMituSelDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  if ((id != IDC_SS_SOURCES && id != IDC_SS_CHOSEN) || !dis) return;
  const std::vector<int>& slots = id == IDC_SS_SOURCES ? m_sources : m_chosen;
  // Windows asks for item -1 when an empty list box has the focus, hence the signed test before
  // the index is used.
  if ((int)dis->itemID < 0 || dis->itemID >= slots.size() || !m_hik) return;
  const cabinet::HikRecord& r = m_hik->rec[slots[dis->itemID]];
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  HBRUSH b = CreateSolidBrush(selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
  FillRect(dis->hDC, &dis->rcItem, b);
  DeleteObject(b);
  LOGFONT lf{};
  // The font takes nine tenths of the row height, so a 20 pixel row gets 18.
  MakeLogFont(&lf, nullptr, (dis->rcItem.bottom - dis->rcItem.top) * 9 / 10, 0, 400, 0, 0, 0);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dis->hDC, font);
  SetBkMode(dis->hDC, TRANSPARENT);
  SetTextColor(dis->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  const std::string texts[5] = {FieldText(r.mituNo), FieldText(r.kouji), FieldText(r.kenmei), FieldText(r.date),
                                KanmaFormat_2(crt_format("%.0lf", r.kingaku).c_str())};
  const int width = dis->rcItem.right - dis->rcItem.left;
  int left = dis->rcItem.left;
  for (int c = 0; c < 5; ++c) {
    // Widths are percentages rounded down, and the last column runs to the right edge to take up
    // the remainder. At width 805 the first four take 120, 241, 241 and 80, so the amount gets 682
    // to 805.
    RECT t{left, dis->rcItem.top, c == 4 ? dis->rcItem.right : left + width * kColumns[c] / 100, dis->rcItem.bottom};
    DrawText(dis->hDC, texts[c].c_str(), -1, &t,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (c == 4 ? DT_RIGHT : DT_LEFT));
    left = t.right;
  }
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // device context.
  SelectObject(dis->hDC, old);
  DeleteObject(font);
}

BOOL CSougouMituSelDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_SS_ADD && code == BN_CLICKED) {
    AddSelected();
    return TRUE;
  }
  if (id == IDC_SS_REMOVE && code == BN_CLICKED) {
    RemoveSelected();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CSougouMituSelDlg::OnOK() {
  // An empty choice keeps the dialog open, so an OK result carries at least one entry.
  if (m_chosen.empty()) {
    MessageBox(m_hWnd, "作成する見積/請求書が選択されていません。", "確認", MB_OK);
    return;
  }
  m_result.clear();
  for (int slot : m_chosen) {
    const cabinet::HikRecord& r = m_hik->rec[slot];
    m_result.push_back({FieldText(r.kouji), FieldText(r.kenmei), r.kingaku, r.mituIdx});
  }
  EndDialog(IDOK);
}

int RunSougouMituSel(CWnd* parent, std::vector<int>& mituIdx) {
  CSougouMituSelDlg dlg(parent);
  dlg.m_hik = &Cabinet().hik;
  // On cancel the caller's vector is left untouched; it is cleared only once the dialog was
  // confirmed.
  if (dlg.DoModal() != IDOK) return -1;
  mituIdx.clear();
  for (const auto& c : dlg.m_result) mituIdx.push_back(c.mituIdx);
  return (int)mituIdx.size();
}
