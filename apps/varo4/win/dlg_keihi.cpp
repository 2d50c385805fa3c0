// The expense master editors.
#include "dlg_keihi.h"

#include <cstring>

#include "dlg_auxpal.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "plat/winfont.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"

namespace {
// The order is that of the flags v[0] to v[6] and of the radio buttons 8105 to 8111, so these
// three must change together.
const char* const kBaseTexts[7] = {"材料費合計", "材料費+労務費", "労務費", "当該行までの合計", "項目合計",
                                   "項目合計+材料費", "材料原価費合計"};

// Draws one line of text centred vertically in its cell. The font height follows the row at eight
// tenths, so a row of 20 pixels gives 16.
void DrawCellText(HDC dc, const RECT& r, const char* text, UINT align, COLORREF ink, int itemH) {
  LOGFONT lf{};
  MakeLogFont(&lf, "ＭＳ ゴシック", itemH * 8 / 10, 0, 400, 0, 0, 0);
  RECT t = r;
  DrawText2(dc, text, &t, align | DT_VCENTER | DT_SINGLELINE, 100, 1, ink, &lf, 0, 0);
}

void VLine(HDC dc, int x, int top, int bottom) {
  MoveToEx(dc, x, top, nullptr);
  LineTo(dc, x, bottom);
}

std::string Name(const KeihiClassLines& l, int i) {
  // A stored name may fill all KEIHI_NAME bytes without a terminator; the extra zero byte ends it.
  char n[KEIHI_NAME + 1] = {};
  std::memcpy(n, l.names[i], KEIHI_NAME);
  return n;
}
}  // namespace

// ---- 118 ------------------------------------------------------------------------------------------

CKeihiNameDlg::CKeihiNameDlg(CWnd* parent, int key, int trade) : CDialog(118, parent), m_key(key), m_trade(trade) {
  RegisterAuxPaletteResources();
}

BOOL CKeihiNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  KeihiClassLines l;
  l.key = m_key;
  l.trade = m_trade;
  l.Load();
  const int rate = l.count > 0 ? (int)l.values[0] : 0;
  SetDlgItemText(137, l.count > 0 ? Name(l, 0).c_str() : "");
  SetDlgItemInt(134, (UINT)rate, TRUE);
  CheckDlgButton(1035, l.count > 0 && l.v[0][0] == 1 ? 1 : 0);
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(1014))) {
    spin->SetRange32(0, 200);
    spin->SetPos(rate);
  }
  // Rounding 0 to 4 stands for the buttons 8105 to 8109, so 3 checks 8108. A value outside that
  // range shows the first.
  CheckRadioButton(8105, 8109, 8105 + (m_rounding >= 0 && m_rounding <= 4 ? m_rounding : 0));
  return TRUE;
}

BOOL CKeihiNameDlg::OnCommand(UINT id, UINT code) {
  // The IME is opened for the name and closed for the rate, which is typed in plain digits.
  if (code == EN_SETFOCUS && (id == 137 || id == 134)) IMEopen(m_hWnd, id == 137 ? 1 : 0);
  return CDialog::OnCommand(id, code);
}

void CKeihiNameDlg::OnOK() {
  char name[50] = {}, rate[64] = {};
  GetDlgItemText(137, name, sizeof name);
  GetDlgItemText(134, rate, sizeof rate);
  KeihiMessage m;
  // A refused store shows its reason and keeps the dialog open, with m_rounding unchanged.
  if (!KeihiStoreSingle(m_key, m_trade, name, rate, IsDlgButtonChecked(1035) ? 1 : 0, &m)) {
    MessageBox(m_hWnd, m.text, m.caption, MB_OK | MB_ICONHAND);
    return;
  }
  for (int i = 0; i < 5; ++i)
    if (IsDlgButtonChecked(8105 + i)) m_rounding = i;
  EndDialog(IDOK);
}

// ---- list editors -----------------------------------------------------------------------------------

CKeihiListDlg::CKeihiListDlg(UINT templateId, CWnd* parent, int key, int trade, KeihiEditorKind kind)
    : CDialog(templateId, parent), m_kind(kind) {
  RegisterAuxPaletteResources();
  m_lines.key = key;
  m_lines.trade = trade;
}

BOOL CKeihiListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The lines must be loaded before m_initialLine is compared with their count.
  LoadList();
  SetDlgItemText(137, "");
  SetDlgItemText(134, "");
  m_shownName.clear();
  m_shownValue.clear();
  // The amount editor skips the name limit, the spin range and the rounding buttons.
  if (m_kind != kKeihiKingakuEditor) {
    if (auto* e = static_cast<CEdit*>(GetDlgItem(137))) e->LimitText(20);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(1014))) spin->SetRange32(0, 200);
    CheckRadioButton(4090, 4094, 4090 + (m_rounding >= 0 && m_rounding <= 4 ? m_rounding : 0));
  }
  // Opened from a line of the pane: that line is the one the user means, shown with its values.
  if (m_initialLine >= 0 && m_initialLine < m_lines.count) ShowLine(m_initialLine);
  return TRUE;
}

// Selects the line and shows its values. The two strings put into the edits are kept, so that
// EditsAsShown can later tell typed text from shown text.
void CKeihiListDlg::ShowLine(int line) {
  if (auto* list = static_cast<CListBox*>(GetDlgItem(135))) list->SetCurSel(line);
  m_shownName = Name(m_lines, line);
  m_shownValue = KanmaFormat_1(m_lines.values[line], 0);
  SetDlgItemText(137, m_shownName.c_str());
  SetDlgItemText(134, m_shownValue.c_str());
  ShowInts(line);
}

// Compares text and not values, so the same number written in another form counts as a change.
bool CKeihiListDlg::EditsAsShown() const {
  char name[256] = {}, value[256] = {};
  GetDlgItemText(137, name, sizeof name);
  GetDlgItemText(134, value, sizeof value);
  return m_shownName == name && m_shownValue == value;
}

// Loads the lines again and rebuilds the list. ResetContent also drops the selection, so Selected
// gives -1 until a row is chosen.
void CKeihiListDlg::LoadList() {
  m_lines.Load();
  auto* list = static_cast<CListBox*>(GetDlgItem(135));
  if (!list) return;
  list->ResetContent();
  for (int i = 0; i < m_lines.count; ++i) list->AddString(m_lines.ListText(i).c_str());
}

int CKeihiListDlg::Selected() const {
  auto* list = static_cast<CListBox*>(GetDlgItem(135));
  return list ? list->GetCurSel() : -1;
}

// Gathers the edits as typed, without checking them. The flags come through ReadInts, which
// CKeihiRateDlg and CKeihiKubunRateDlg define differently.
KeihiEdits CKeihiListDlg::ReadEdits() const {
  KeihiEdits e;
  char text[256] = {};
  GetDlgItemText(137, text, sizeof text);
  e.name = text;
  GetDlgItemText(134, text, sizeof text);
  e.value = text;
  ReadInts(e.v);
  return e;
}

void CKeihiListDlg::Report(const KeihiMessage& m) {
  // A message without text means there is nothing to tell the user.
  if (!m.text) return;
  MessageBox(m_hWnd, m.text, m.caption, MB_OK | MB_ICONHAND);
  if (m.aboutName) {
    if (CWnd* e = GetDlgItem(137)) e->SetFocus();
  }
}

BOOL CKeihiListDlg::OnCommand(UINT id, UINT code) {
  KeihiMessage m;
  switch (id) {
    case 135:
      if (code == LBN_SELCHANGE) {
        const int s = Selected();
        if (s >= 0 && s < m_lines.count) ShowLine(s);
      }
      return TRUE;
    case 4:
      // Here and in the update a refusal is reported and the list left alone, while success loads
      // it again.
      if (!KeihiAddLine(m_lines, m_kind, ReadEdits(), &m)) Report(m);
      else LoadList();
      return TRUE;
    case 175:
      if (!KeihiUpdateLine(m_lines, Selected(), ReadEdits(), &m)) Report(m);
      else LoadList();
      return TRUE;
    case 152:
      if (Selected() >= 0) {
        KeihiDeleteLine(m_lines, Selected(), ReadEdits());
        LoadList();
      }
      return TRUE;
    case 1119:
    case 154:
      // 1119 moves the line one place up and 154 one place down; the list is rebuilt only if the
      // move took place.
      if (KeihiMoveLine(m_lines, Selected(), id == 1119 ? -1 : 1)) LoadList();
      return TRUE;
    case 137:
    case 134:
      if (code == EN_SETFOCUS) IMEopen(m_hWnd, id == 137 ? 1 : 0);
      // Leaves the switch instead of returning, so the base class still gets the notification.
      break;
    default: break;
  }
  return CDialog::OnCommand(id, code);
}

// Takes over the rounding choice alone; adding, updating, deleting and moving lines happen in
// OnCommand. With no button checked, m_rounding keeps its value.
void CKeihiListDlg::OnOK() {
  for (int i = 0; i < 5; ++i)
    if (IsDlgButtonChecked(4090 + i)) m_rounding = i;
  EndDialog(IDOK);
}

void CKeihiListDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  if (id != 135 || !dis || (int)dis->itemID < 0 || (int)dis->itemID >= m_lines.count) return;
  HDC dc = dis->hDC;
  const RECT item = dis->rcItem;
  const bool sel = (dis->itemState & ODS_SELECTED) != 0;
  HBRUSH back = CreateSolidBrush(sel ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
  FillRect(dc, &item, back);
  DeleteObject(back);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF ink = sel ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const int h = item.bottom - item.top;
  const int line = (int)dis->itemID;
  const int w = item.right - item.left;
  if (m_kind == kKeihiKingakuEditor) {
    // Amount rows have two columns, split at seven tenths: a row 200 wide gives the name 140.
    const int split = item.left + w * 7 / 10;
    DrawCellText(dc, RECT{item.left + 2, item.top, split, item.bottom}, Name(m_lines, line).c_str(), DT_LEFT, ink, h);
    VLine(dc, split, item.top, item.bottom);
    DrawCellText(dc, RECT{split, item.top, item.right - 2, item.bottom}, KanmaFormat_1(m_lines.values[line], 0),
                 DT_RIGHT, ink, h);
    return;
  }
  // The extra column is taken off first and the rest is divided eight to two. With a width of 300
  // and an extra column of 100, the name gets 160 and the rate 40.
  const int rest = w - ExtraWidth(h);
  const int nameEnd = item.left + rest * 8 / 10, rateEnd = item.left + rest;
  DrawCellText(dc, RECT{item.left + 2, item.top, nameEnd, item.bottom}, Name(m_lines, line).c_str(), DT_LEFT, ink, h);
  VLine(dc, nameEnd, item.top, item.bottom);
  DrawCellText(dc, RECT{nameEnd, item.top, rateEnd - 2, item.bottom}, crt_format("%.0lf", m_lines.values[line]).c_str(),
               DT_RIGHT, ink, h);
  VLine(dc, rateEnd, item.top, item.bottom);
  DrawExtra(dc, RECT{rateEnd, item.top, item.right, item.bottom}, line, sel);
}

// ---- 11041 ------------------------------------------------------------------------------------------

void CKeihiRateDlg::ShowInts(int line) {
  int base = 1;
  // The search runs from the top, so the highest flag set wins, and base 1 is shown if none of the
  // others is set. With v[3] set, base is 4 and button 8108 is checked.
  for (int b = 7; b >= 2; --b)
    if (m_lines.v[b - 1][line] == 1) {
      base = b;
      break;
    }
  CheckRadioButton(8105, 8111, 8104 + base);
}

void CKeihiRateDlg::ReadInts(int v[7]) const {
  // The buttons form one radio group, so at most one of the seven flags becomes 1.
  for (int i = 0; i < 7; ++i) v[i] = IsDlgButtonChecked(8105 + i) ? 1 : 0;
}

void CKeihiRateDlg::DrawExtra(HDC dc, const RECT& r, int line, bool selected) {
  const char* text = "";
  // Running upwards, a later flag replaces an earlier one, so the row names the same base that
  // ShowInts would check. A line without flags gets an empty cell.
  for (int b = 0; b < 7; ++b)
    if (m_lines.v[b][line] == 1) text = kBaseTexts[b];
  DrawCellText(dc, r, text, DT_CENTER, selected ? RGB(255, 255, 255) : RGB(0, 0, 0), r.bottom - r.top);
}

// The values go into locals and are dropped afterwards; the exchange serves to check a name of at
// most 20 characters and a rate from 0 to 200.
void CKeihiRateDlg::DoDataExchange(CDataExchange* dx) {
  CString name;
  DDX_Text(dx, 137, name);
  DDV_MaxChars(dx, name, 20);
  int rate = 0;
  DDX_Text(dx, 134, rate);
  DDV_MinMaxInt(dx, rate, 0, 200);
}

void CKeihiRateDlg::OnOK() {
  // 了解 stores no line: the check guards only what the user typed. An empty or too large
  // rate typed keeps the editor open; edits left as the dialog showed them close it.
  if (!EditsAsShown() && !UpdateData(TRUE)) return;
  CKeihiListDlg::OnOK();
}

// ---- 119 ------------------------------------------------------------------------------------------

void CKeihiKubunRateDlg::ShowInts(int line) {
  // Unlike the bases of CKeihiRateDlg, these six flags are independent, and several may be set at
  // once.
  for (int i = 0; i < 6; ++i) CheckDlgButton(8105 + i, m_lines.v[i][line] == 1 ? 1 : 0);
}

void CKeihiKubunRateDlg::ReadInts(int v[7]) const {
  for (int i = 0; i < 6; ++i) v[i] = IsDlgButtonChecked(8105 + i) ? 1 : 0;
  // This dialog has six boxes but the caller's array has seven places, so the last is cleared
  // explicitly.
  v[6] = 0;
}

void CKeihiKubunRateDlg::DrawExtra(HDC dc, const RECT& r, int line, bool selected) {
  static const char* const kLetters[6] = {"A", "B", "C", "D", "E", "F"};
  const int h = r.bottom - r.top;
  for (int i = 0; i < 6; ++i) {
    // Each cell is a square as wide as the row is high: at height 16, cell 2 runs from 32 to 48.
    RECT cell{r.left + i * h, r.top, r.left + (i + 1) * h, r.bottom};
    if (m_lines.v[i][line] == 1) {
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dc, &cell, red);
      DeleteObject(red);
    }
    VLine(dc, cell.right - 1, cell.top, cell.bottom);
    // White text is used only on a selected row where the flag is not set; on a red cell the
    // letter stays black.
    DrawCellText(dc, cell, kLetters[i], DT_CENTER, selected && m_lines.v[i][line] != 1 ? RGB(255, 255, 255) : RGB(0, 0, 0), h);
  }
}
