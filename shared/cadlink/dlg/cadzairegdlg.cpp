// The drawing-materials registration dialog.
#include "cadzairegdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plat/crt.h"
#include "plat/cursor.h"
#include "plat/msgbox.h"
#include "plat/numberfield.h"
#include "plat/typednum.h"
#include "plat/window.h"
#include "plat/windc.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/master.h"
#include "tirnel3/smallmst.h"
#include "tirnel3/zairec.h"
#include "cadlinkres.h"

namespace {
// These control ids are shared by all three forms; the ids that differ come through m_form.
enum : int {
  kEntryList = 171, kGroupList = 235, kKindList = 166, kItemList = 167, kPadView = 164, kUnitScroll = 1020,
};
// Length at which the pad takes no more keys except CL; a decimal point counts as one character.
constexpr int kPadMax = 9;
// Three units a row over 50 slots: top row 14 shows slots 42-49 (the ninth button none).
constexpr int kUnitTopMax = 14;
// The order must stay that of CadZaiRegForm::padKeys, because OnCommand uses one index for both
// arrays.
const char* const kPadKeyTexts[14] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "000", ".", "CL"};

// A keypad value button, the edit it fills and the master columns the edit's amount goes
// to (columns first to last).
struct TransferTarget {
  int button, edit;
  // True writes the pad's value as an integer, false with three decimals.
  bool whole;
  const char* label;
  // AmountFits steps from first to last by adding one, so the columns between them must be
  // consecutive enumerators.
  ZaiItemAmount first, last;
};
// The order carries meaning: ChooseEntry and ReadEdits treat indexes 0-3 as sale and costs in
// whole yen, 4-7 as m_labour1 and 8 as m_labour2. A row inserted or moved here needs the same
// change in both.
const TransferTarget kTransfers[] = {
    {1000, 128, true, "売価", kZaiSale1, kZaiSale3},
    {1002, 219, true, "原価1", kZaiCost1, kZaiCost1},
    {1003, 220, true, "原価2", kZaiCost2, kZaiCost2},
    {1004, 221, true, "原価3", kZaiCost3, kZaiCost3},
    {1006, 213, false, "歩掛1-1", kZaiLabour1_1, kZaiLabour1_1},
    {1005, 214, false, "歩掛1-2", kZaiLabour1_2, kZaiLabour1_2},
    {1008, 215, false, "歩掛1-3", kZaiLabour1_3, kZaiLabour1_3},
    {1009, 216, false, "歩掛1-4", kZaiLabour1_4, kZaiLabour1_4},
    {1007, 217, false, "歩掛2", kZaiLabour2, kZaiLabour2}};

// Whether an amount as the record will hold it fits every master column it is written to;
// if not, the message that names the field and the range it takes.
bool AmountFits(const TransferTarget& t, double amount, std::string* message) {
  // The range starts unbounded and each column narrows it, so the message gives limits that all
  // the columns accept. If one column ended at 100 and the next at 50, the message would say 50.
  double lo = -HUGE_VAL, hi = HUGE_VAL;
  bool fits = true;
  for (int c = t.first; c <= t.last; ++c) {
    const auto column = (ZaiItemAmount)c;
    fits = fits && ZaiItemAmountFits(column, amount);
    lo = std::max(lo, ZaiItemAmountMin(column));
    hi = std::min(hi, ZaiItemAmountMax(column));
  }
  if (fits) return true;
  // The first column's decimals serve for both limits, also where the amount goes to several
  // columns.
  const int decimals = kZaiItemAmountColumns[t.first].decimals;
  *message = crt_format("%sは %.*lf から %.*lf までの数値を入力してください。", t.label, decimals, lo, decimals, hi);
  return false;
}

// Text beyond 127 bytes is cut by the buffer, well above the 40 and 8 characters the edits accept
// from typing.
std::string EditText(CDialog* d, int id) {
  char buf[128] = {};
  d->GetDlgItemText(id, buf, sizeof buf);
  return buf;
}
// Printed as the runtime prints it (an exact half rounds away from zero) and read back.
double Rounded(double v, int decimals) {
  // Anything other than 0 decimals rounds to three places, so 1.23456 becomes 1.235.
  return atof((decimals == 0 ? crt_format("%.0lf", v) : crt_format("%.3lf", v)).c_str());
}
// Gives -1 both when nothing is selected and when the control does not exist, so callers need only
// test for a negative index.
int ListSel(CDialog* d, int id) {
  auto* l = static_cast<CListBox*>(d->GetDlgItem(id));
  return l ? l->GetCurSel() : -1;
}
CListBox* List(CDialog* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }

// The number pad's display: the entry right-aligned in the gothic face at the display's
// height.
class PadView : public CWnd {
 public:
  // The pointer is borrowed. The dialog owns this view through m_padView and therefore outlives
  // it.
  explicit PadView(CCadZaiRegDlg* dlg) : dlg_(dlg) {}
  // The text is fetched from the dialog at each paint, so after a change of the entry a redraw is
  // enough and no copy can go stale.
  void OnPaint() override {
    CPaintDC dc(this);
    RECT r{};
    GetClientRect(&r);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // The whole area is filled first, otherwise the digits of a longer entry would stay visible
    // beside a shorter one.
    FillRect(dc.m_hDC, &r, white);
    DeleteObject(white);
    LOGFONT font{};
    MakeLogFont(&font, "ＭＳ ゴシック", r.bottom - r.top, 0, 400, 0, 0, 0);
    const std::string text = dlg_->PadDisplayText();
    DrawText2(dc.m_hDC, text.c_str(), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 100, 1, RGB(0, 0, 0), &font, 0, 0);
  }
 private:
  CCadZaiRegDlg* dlg_;
};
}  // namespace

// The last list is padKeys: id 1160 types "0", 1182 types "00" and 1181 is CL.
const CadZaiRegForm kCadZaiRegEstimate{
    21001, 1124, 138, 139, {1160, 1161, 1162, 1163, 1164, 1175, 1176, 1167, 1178, 1179, 1182, 1180, 1183, 1181}};
const CadZaiRegForm kCadZaiRegCabinet{
    21001, 102, 103, 105, {165, 168, 169, 170, 172, 173, 174, 160, 175, 177, 179, 178, 180, 176}};
// Differs from the cabinet's form only in the template id and in the ids of the keys "0" and "7".
const CadZaiRegForm kCadZaiRegLedger{
    3476, 102, 103, 105, {265, 168, 169, 170, 172, 173, 174, 264, 175, 177, 179, 178, 180, 176}};

// Later repeats are first marked "*" in place and then dropped with the entries that came in as
// "*". Codes A, *, A, B leave A, B in their original order.
void DropRepeatedCadCodes(std::vector<DrawingMaterialEntry>* entries) {
  auto& e = *entries;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i].cadCode == "*") continue;
    for (size_t j = i + 1; j < e.size(); ++j)
      if (e[j].cadCode == e[i].cadCode) e[j].cadCode = "*";
  }
  std::vector<DrawingMaterialEntry> kept;
  for (auto& x : e)
    if (x.cadCode != "*") kept.push_back(x);
  e.swap(kept);
}

// The entries are copied, so the caller's array is not changed by registering; a null array gives
// an empty list. The form is kept by reference and must outlive the dialog.
CCadZaiRegDlg::CCadZaiRegDlg(const CadZaiRegForm& form, DrawingMaterialEntry* entries, int count, int trade)
    : CDialog((UINT)form.templateId, nullptr), m_form(form), m_trade(trade) {
  for (int i = 0; entries && i < count; ++i) m_entries.push_back(entries[i]);
  m_groups = std::make_unique<ZaiGroupRec[]>(500);
  m_kinds = std::make_unique<ZaiKindRec[]>(150);
  // OnOK inserts one record into this array and refuses at 300 records, so the fullest case writes
  // index 299.
  m_items = std::make_unique<ZaiItemRec[]>(301);
}

// Defined here because the header only declares the record types, and deleting their arrays needs
// the complete types.
CCadZaiRegDlg::~CCadZaiRegDlg() = default;

INT_PTR CCadZaiRegDlg::DoModal() {
  // The form must stay registered until the modal loop has ended, hence a local that lives through
  // the call below.
  ScopedCadlinkForm form(CadZaiRegTemplates(m_form));
  return CDialog::DoModal();
}

BOOL CCadZaiRegDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {m_form.name, m_form.spec}) ::SendDlgItemMessage(m_hWnd, id, EM_LIMITTEXT, 40, 0);
  ::SendDlgItemMessage(m_hWnd, m_form.unit, EM_LIMITTEXT, 8, 0);
  for (const TransferTarget& t : kTransfers) {
    ::SendDlgItemMessage(m_hWnd, t.edit, EM_LIMITTEXT, 10, 0);
    SetNumberField(::GetDlgItem(m_hWnd, t.edit));
  }
  // Must come before the list is filled, since a list index is used directly as an index into
  // m_entries.
  DropRepeatedCadCodes(&m_entries);
  FillEntryList();
  // The entry and its view are set up before ShowPad, which makes the view paint from m_pad.
  m_pad = "0";
  m_padView = std::make_unique<PadView>(this);
  m_padView->SubclassDlgItem(kPadView, this);
  ShowPad();
  // Zeroing first leaves unused slots as empty labels and keeps the last byte of each slot as the
  // terminator that strncpy might not write.
  std::memset(m_units, 0, sizeof m_units);
  {
    // The unit table is read whole into a temporary buffer, and only its first 50 units are kept
    // for the buttons.
    auto all = std::make_unique<char[][TANNI_SLOT]>(TANNI_MAX);
    const int n = GetTanniMst(all.get(), m_trade);
    for (int i = 0; i < n && i < 50; ++i) strncpy(m_units[i], all[i], sizeof m_units[i] - 1);
  }
  m_unitTop = 0;
  RelabelUnits();
  m_groupCount = GetZaiMst1(m_groups.get(), m_trade, 0);
  if (m_groupCount <= 0) {
    MessageBox(m_hWnd, "登録する先のﾕｰｻﾞ工事材料がありません。\n(工事材料の作成は基本構成で行って下さい。)", "登録ｴﾗｰ",
               MB_OK);
    // Posted and not called directly, so initialization finishes before OnCancel closes the
    // dialog. Nothing has been registered yet, so no CAD table is rebuilt.
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  // The list position is later used as the index into m_groups, so the list box must keep the
  // names in the order added.
  for (int i = 0; i < m_groupCount; ++i) List(this, kGroupList)->AddString(m_groups[i].name);
  return TRUE;
}

// Refilling also clears the selection, so after a registration Transfer and OnOK ask for a new
// choice of material.
void CCadZaiRegDlg::FillEntryList() {
  CListBox* l = List(this, kEntryList);
  if (!l) return;
  l->ResetContent();
  for (const auto& e : m_entries) l->AddString(e.name.c_str());
}

void CCadZaiRegDlg::ShowPad() {
  SetDlgItemText(kPadView, PadDisplayText().c_str());   // its text, for whoever reads it
  // PadView paints from PadDisplayText and not from its window text, so it has to be redrawn
  // explicitly.
  if (CWnd* v = GetDlgItem(kPadView)) v->RedrawWindow();
}

std::string CCadZaiRegDlg::PadDisplayText() const {
  if (!m_pad.empty() && m_pad.back() != '0') return KanmaFormat_2(m_pad.c_str());
  return m_pad;
}

// CL is tested first so that a full pad can still be cleared. A lone "0" is replaced by a digit
// but kept before a point: "0" then "5" gives "5", while "0", ".", "5" gives "0.5".
void CCadZaiRegDlg::PressPad(const char* key) {
  if (strcmp(key, "CL") == 0) {
    m_pad = "0";
  } else if ((int)m_pad.size() >= kPadMax) {
    MessageBox(m_hWnd, "これ以上設定できません。", "値引き", MB_OK);
    return;
  } else if (m_pad == "0" && strcmp(key, ".") != 0) {
    m_pad = key;
  } else {
    m_pad += key;
  }
  ShowPad();
}

// Writes only to the edit; the member values follow when ReadEdits runs. A material must be
// selected first, because choosing one afterwards would reset the amounts.
void CCadZaiRegDlg::Transfer(int button) {
  if (ListSel(this, kEntryList) < 0) {
    MessageBox(m_hWnd, "追加図面材料が設定されていません。", "確認", MB_OK);
    return;
  }
  for (const TransferTarget& t : kTransfers) {
    if (t.button != button) continue;
    // A whole amount loses its decimals without rounding: an entry of 12.7 gives "12" for a price
    // and "12.700" for a labour rate.
    const std::string text =
        t.whole ? crt_format("%d", atoi(m_pad.c_str())) : crt_format("%.3lf", atof(m_pad.c_str()));
    SetDlgItemText(t.edit, text.c_str());
  }
  m_pad = "0";
  ShowPad();
}

// An index of -1, from a list without a selection, leaves the edits and values as they are.
void CCadZaiRegDlg::ChooseEntry(int index) {
  if (index < 0 || index >= (int)m_entries.size()) return;
  const DrawingMaterialEntry& e = m_entries[index];
  m_name = e.name, m_spec = e.spec, m_unit = e.unit;
  SetDlgItemText(m_form.name, m_name.c_str());
  SetDlgItemText(m_form.spec, m_spec.c_str());
  SetDlgItemText(m_form.unit, m_unit.c_str());
  // The entry brings no amounts, so all of them go back to zero; otherwise the prices typed for
  // the previous material would be registered with this one.
  m_sale = 0;
  for (double& c : m_cost) c = 0;
  for (float& r : m_labour1) r = 0;
  m_labour2 = 0;
  for (int i = 0; i < 4; ++i) SetDlgItemText(kTransfers[i].edit, "0");
  for (int i = 4; i < 9; ++i) SetDlgItemText(kTransfers[i].edit, "0.000");
}

// Both dependent lists and their counts are cleared before the index is checked, so a bad index or
// a failed read leaves no kinds of another group to pick.
void CCadZaiRegDlg::ChooseGroup(int index) {
  List(this, kItemList)->ResetContent();
  List(this, kKindList)->ResetContent();
  m_kindCount = m_itemCount = 0;
  if (index < 0 || index >= m_groupCount) return;
  m_kindCount = GetZaiMst2_1(m_kinds.get(), m_groups[index].groupCode, nullptr, m_trade, 0);
  // A negative count means the read failed and is reported; zero is simply a group without kinds.
  if (m_kindCount < 0) {
    m_kindCount = 0;
    MessageBox(m_hWnd, "材料マスターファイルが有りません", "ｴﾗｰ", MB_OK);
    return;
  }
  for (int i = 0; i < m_kindCount; ++i) List(this, kKindList)->AddString(m_kinds[i].name);
}

// The group comes from the list's current selection, so this depends on the group that filled the
// kind list still being selected. OnOK also calls it after a failed write to show the master's
// actual contents.
void CCadZaiRegDlg::ChooseKind(int index) {
  const int g = ListSel(this, kGroupList);
  List(this, kItemList)->ResetContent();
  std::memset(m_items.get(), 0, sizeof(ZaiItemRec) * 301);
  m_itemCount = 0;
  if (g < 0 || index < 0 || index >= m_kindCount) return;
  m_itemCount = GetZaiMst3(m_items.get(), m_groups[g].fileNo, m_groups[g].groupCode, m_kinds[index].kindCode,
                           nullptr, m_trade, 0);
  if (m_itemCount < 0) {
    m_itemCount = 0;
    MessageBox(m_hWnd, "材料マスターファイルが有りません", "ｴﾗｰ", MB_OK);
    return;
  }
  for (int i = 0; i < m_itemCount; ++i) List(this, kItemList)->AddString(m_items[i].name);
}

// Works in three passes: read all nine amounts, round and check them, then store. With tell set,
// any failure returns before a member has changed, so the values are taken all together or not at
// all.
bool CCadZaiRegDlg::ReadEdits(bool tell) {
  // The amounts as their fields read them. A field that holds no number is said, with the
  // field focused, when asked to (and nothing is taken); read quietly, it keeps the value
  // read before.
  double v[9];
  // Marks which entries of v and held are valid; the later passes skip the others.
  bool got[9];
  for (int i = 0; i < 9; ++i) {
    const int id = kTransfers[i].edit;
    if (tell) {
      if (!ReadNumberField(m_hWnd, id, &v[i])) return false;
      got[i] = true;
    } else {
      char text[64] = {};
      GetDlgItemText(id, text, sizeof text);
      got[i] = ReadTypedNumber(text, &v[i]);
    }
  }
  // The amounts as the record holds them: whole yen, labour rates to the thousandth in a
  // float. Asked to tell, an amount the master's columns cannot hold is said before
  // anything is taken.
  double held[9];
  for (int i = 0; i < 9; ++i) {
    if (!got[i]) continue;
    // Rounding comes before the range check so that the check sees the stored value. A labour rate
    // of 0.12345 becomes 0.123 and then the nearest float, widened again for the comparison.
    held[i] = i < 4 ? Rounded(v[i], 0) : (double)(float)Rounded(v[i], 3);
    std::string message;
    if (tell && !AmountFits(kTransfers[i], held[i], &message)) {
      MessageBox(m_hWnd, message.c_str(), "登録ｴﾗｰ", MB_OK);
      const HWND edit = ::GetDlgItem(m_hWnd, kTransfers[i].edit);
      ::SetFocus(edit);
      ::SendMessage(edit, EM_SETSEL, 0, -1);
      return false;
    }
  }
  // The texts are taken only here, after every amount has passed.
  m_name = EditText(this, m_form.name);
  m_spec = EditText(this, m_form.spec);
  m_unit = EditText(this, m_form.unit);
  // Matches the first four rows of kTransfers: the sale price, then the three costs.
  double* const whole[] = {&m_sale, &m_cost[0], &m_cost[1], &m_cost[2]};
  for (int i = 0; i < 9; ++i) {
    if (!got[i]) continue;
    if (i < 4) *whole[i] = held[i];
    else if (i < 8) m_labour1[i - 4] = (float)held[i];
    else m_labour2 = (float)held[i];
  }
  return true;
}

void CCadZaiRegDlg::RelabelUnits() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Slots run across and then down. With m_unitTop at 2, buttons 1011 to 1019 show slots 6 to
      // 14; a slot of 50 or more shows an empty label.
      const int slot = (m_unitTop + r) * 3 + c;
      SetDlgItemText(1011 + r * 3 + c, slot < 50 ? m_units[slot] : "");
    }
}

void CCadZaiRegDlg::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(kUnitScroll))) bar->SetScrollRange(1, kUnitTopMax);
  switch (code) {
    // Line and page steps both move one row, which is three units.
    case SB_LINEUP:
    case SB_PAGEUP: if (m_unitTop > 0) --m_unitTop; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: if (m_unitTop < kUnitTopMax) ++m_unitTop; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_unitTop = std::min((int)pos, kUnitTopMax); break;
    // Other codes, such as the end of a scroll, change nothing and need no relabelling.
    default: return;
  }
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(kUnitScroll))) bar->SetScrollPos(m_unitTop);
  RelabelUnits();
}

// Checks the selections, reads the edits, inserts the new record into a fresh copy of the master's
// items and writes that back. The dialog stays open afterwards, so that the next material can be
// registered.
void CCadZaiRegDlg::OnOK() {
  const int e = ListSel(this, kEntryList), g = ListSel(this, kGroupList), k = ListSel(this, kKindList);
  if (e < 0 || e >= (int)m_entries.size()) {
    MessageBox(m_hWnd, "登録する図面材料が選択されていません。", "登録ｴﾗｰ", MB_OK);
    return;
  }
  if (g < 0) {
    MessageBox(m_hWnd, "登録先の工事材料が選択されていません。", "登録ｴﾗｰ", MB_OK);
    return;
  }
  if (k < 0 || k >= m_kindCount) {
    MessageBox(m_hWnd, "登録先の材料種類が選択されていません。\n(材料種類の作成は基本構成で行って下さい。)", "登録ｴﾗｰ",
               MB_OK);
    return;
  }
  // Kept apart from the insert position, which may be adjusted below, so that the user's selection
  // can be restored if the write fails.
  const int picked = ListSel(this, kItemList);
  int at = picked;
  if (at < 0) {
    at = 0;
    if (List(this, kItemList)->GetCount() > 0)
      MessageBox(m_hWnd, "登録されている材料名称の先頭に登録します。", "登録", MB_OK);
  }
  if (!ReadEdits(true)) return;
  const ZaiGroupRec& group = m_groups[g];
  const ZaiKindRec& kind = m_kinds[k];
  // The items are read again just before the insert, so the write builds on the master's present
  // contents and not on what the list loaded earlier.
  std::memset(m_items.get(), 0, sizeof(ZaiItemRec) * 301);
  int n = GetZaiMst3(m_items.get(), group.fileNo, group.groupCode, kind.kindCode, nullptr, m_trade, 0);
  if (n < 0) n = 0;
  // The new record's item number is obtained from the records just read; a negative result means
  // none can be given.
  const int no = WhatIsMst3Code(m_items.get(), n);
  if (no < 0 || n >= 300) {
    MessageBox(m_hWnd, "これ以上登録できません。", "登録ｴﾗｰ", MB_OK);
    return;
  }
  // The position was chosen in the list loaded earlier, so it is brought within the records just
  // read.
  if (at > n) at = n;
  // Moves from the end downwards, as going upwards would copy one record over all the rest. With n
  // = 5 and at = 2, records 4, 3 and 2 move to 5, 4 and 3.
  for (int i = n; i > at; --i) m_items[i] = m_items[i - 1];
  ZaiItemRec& it = m_items[at];
  // The slot still holds the record that was moved up. Clearing it empties the fields not set
  // below and supplies the terminators for the strncpy calls.
  std::memset(&it, 0, sizeof it);
  const std::string& code = m_entries[e].cadCode;
  // The first five characters and the next seven are stored as two numbers: "123450000067" gives
  // 12345 and 67. A code of five characters or fewer has 0 as its second part.
  it.cadCode1 = atoi(code.substr(0, 5).c_str());
  it.cadCode2 = code.size() > 5 ? atoi(code.substr(5, 7).c_str()) : 0;
  it.itemNo = no;
  strncpy(it.name, m_name.c_str(), sizeof it.name - 1);
  snprintf(it.subText, sizeof it.subText, "C%s", code.c_str());
  strncpy(it.spec, m_spec.c_str(), sizeof it.spec - 1);
  strncpy(it.unit, m_unit.c_str(), sizeof it.unit - 1);
  for (int i = 0; i < 3; ++i) {
    it.costPrices[i] = m_cost[i];
    // One sale price fills all three sale columns, which is why AmountFits checks it against each
    // of them.
    it.salePrices[i] = m_sale;
  }
  for (int i = 0; i < 4; ++i) it.laborRates1[i] = m_labour1[i];
  it.laborRate2 = m_labour2;
  if (UpdateZaiMst3(m_items.get(), group.fileNo, group.groupCode, kind.kindCode, n + 1, m_trade, 0) != 1) {
    // The master is as it was: the material stays in the list with what was typed, so
    // that it can be registered again.
    MessageBox(m_hWnd, "材料名称ﾏｽﾀに書き込めませんでした。\n登録されていません。", "登録ｴﾗｰ", MB_OK | MB_ICONERROR);
    // Reloads the items, since m_items still contains the record that was not saved.
    ChooseKind(k);
    if (picked >= 0) List(this, kItemList)->SetCurSel(picked);
    return;
  }
  m_registered = 1;
  // Erased only after a successful write; the reference to its CAD code is not used beyond this
  // point.
  m_entries.erase(m_entries.begin() + e);
  FillEntryList();
  ChooseKind(k);
  // The lists end empty, so the next registration needs a group and a kind chosen again; without
  // them OnOK stops at its own check.
  List(this, kKindList)->ResetContent();
  List(this, kItemList)->ResetContent();
  m_kindCount = m_itemCount = 0;
}

// The CAD table is rebuilt once on leaving, however many materials were added, and not at all if
// none was.
void CCadZaiRegDlg::OnCancel() {
  if (m_registered == 1) {
    static const char* const kTables[] = {"cad1_1.tbl", "cad2_1.tbl", "cad3_1.tbl", "cad4_1.tbl"};
    // Trades 2 to 4 take their own table and any other value takes the first: 3 gives cad3_1.tbl,
    // 0 gives cad1_1.tbl.
    const char* table = m_trade >= 2 && m_trade <= 4 ? kTables[m_trade - 1] : kTables[0];
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    MakeCadtable(table, m_trade, 0);
    SetCursor(old);
  }
  EndDialog(IDCANCEL);
}

BOOL CCadZaiRegDlg::OnCommand(UINT id, UINT code) {
  for (int k = 0; k < 14; ++k)
    if ((int)id == m_form.padKeys[k]) {
      PressPad(kPadKeyTexts[k]);
      return TRUE;
    }
  for (const TransferTarget& t : kTransfers)
    if ((int)id == t.button) {
      Transfer(t.button);
      return TRUE;
    }
  if (id >= 1011 && id <= 1019) {
    // The same slot formula as in RelabelUnits, so a button gives the unit it shows. With
    // m_unitTop at 2, button 1015 is row 1, column 1, slot 10.
    const int slot = (m_unitTop + (int)(id - 1011) / 3) * 3 + (int)(id - 1011) % 3;
    if (slot < 50) SetDlgItemText(m_form.unit, m_units[slot]);
    return TRUE;
  }
  if (code == LBN_SELCHANGE) {
    if (id == kEntryList) ChooseEntry(ListSel(this, kEntryList));
    else if (id == kGroupList) ChooseGroup(ListSel(this, kGroupList));
    else if (id == kKindList) ChooseKind(ListSel(this, kKindList));
    // A change in the item list is left to the base class; its selection is only read in OnOK.
    if (id == kEntryList || id == kGroupList || id == kKindList) return TRUE;
  }
  if (code == LBN_SETFOCUS && id == kEntryList) {
    // The quiet read lets the user move to the list without being stopped by a half-typed number.
    ReadEdits(false);
    return TRUE;
  }
  if (code == EN_SETFOCUS) {
    // The IME is opened for the three text edits and closed for any other edit, where numbers are
    // typed.
    if ((int)id == m_form.name || (int)id == m_form.spec || (int)id == m_form.unit) IMEopen(m_hWnd, 1);
    else IMEopen(m_hWnd, 0);
  }
  return CDialog::OnCommand(id, code);
}

int RunCadZaiRegDlg(const CadZaiRegForm& form, DrawingMaterialEntry* entries, int count, int trade) {
  CCadZaiRegDlg dlg(form, entries, count, trade);
  dlg.DoModal();
  // The result comes from the member, because OnCancel ends the dialog with IDCANCEL whether or
  // not anything was registered.
  return dlg.m_registered;
}
