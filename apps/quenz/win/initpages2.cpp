// The pages 見積/請求No, 封筒のりしろ, 住所ｼｰﾙ and 印刷ｸﾞﾙｰﾌﾟ of the sheet 動作環境, and the
// dialog 住所ｼｰﾙ属性.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "initsheet.h"
#include "plat/controls.h"
#include "plat/numberfield.h"
#include "plat/typednum.h"
#include "tirnel3/format.h"
#include "plat/msgbox.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_print.h"

namespace {
// A signed number as the user typed it (full-width digits too); the edits are checked
// with AllNumbers before they are read.
int NumberIn(CWnd* dlg, int id) {
  // Stays 0 when the text is no number or does not fit an int, for example 3000000000.
  int v = 0;
  char buf[64] = {};
  dlg->GetDlgItemText(id, buf, sizeof buf);
  long long typed = 0;
  if (ReadTypedInteger(buf, &typed) && typed >= INT32_MIN && typed <= INT32_MAX) v = (int)typed;
  return v;
}

// Whether every edit holds a number; the first that does not gets the message and the focus.
bool AllNumbers(CWnd* dlg, const int* ids, int count) {
  int v;
  for (int i = 0; i < count; ++i)
    if (!ReadIntegerField(dlg->m_hWnd, ids[i], &v)) return false;
  return true;
}
}  // namespace

// ---- 見積/請求No ----------------------------------------------------------------------------

CInitPage8::CInitPage8() : CInitPageBase(IDD_INIT_NUMBER) {}

void CInitPage8::DoDataExchange(CDataExchange* dx) {
  InitSettingsValues& v = V();
  TextOf(dx, 1082, v.mituPrefix, 10);
  // The exchange works on an unsigned copy, which has to be written back before the same variable
  // is reused for the second number.
  UINT next = (UINT)v.mituNext;
  DDX_Text(dx, 1008, next);
  DDV_MinMaxUInt(dx, next, 0, 9999);
  v.mituNext = (int)next;
  TextOf(dx, 148, v.seiPrefix, 10);
  next = (UINT)v.seiNext;
  DDX_Text(dx, 1010, next);
  DDV_MinMaxUInt(dx, next, 0, 9999);
  v.seiNext = (int)next;
}

BOOL CInitPage8::OnInitDialog() {
  CInitPageBase::OnInitDialog();
  const InitSettingsValues& v = V();
  const struct {
    int spin, buddy, pos;
  } spins[] = {{1009, 1008, v.mituNext}, {1011, 1010, v.seiNext}};
  // A missing spin control is skipped. The buddy is attached first, as on the other pages, and the
  // range matches the 0..9999 that DoDataExchange accepts.
  for (const auto& s : spins)
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(s.spin))) {
      spin->SetBuddy(GetDlgItem(s.buddy));
      spin->SetRange32(0, 9999);
      spin->SetPos(s.pos);
    }
  CheckDlgButton(1172, v.mituOn);
  CheckDlgButton(1173, v.seiOn);
  CheckDlgButton(1181, v.copyOption);
  CheckDlgButton(1182, v.copyOption2);
  const struct {
    int id, limit;
  } limits[] = {{1082, 10}, {148, 10}, {1008, 4}, {1010, 4}, {1194, 5}, {149, 5}};
  // Four characters are just enough for 9999. The last two edits in the table are hidden and
  // disabled below.
  for (const auto& l : limits) static_cast<CEdit*>(GetDlgItem(l.id))->LimitText(l.limit);
  for (int id : {1008, 1010}) SetNumberField(GetDlgItem(id)->m_hWnd);
  for (int id : {1194, 149}) {
    GetDlgItem(id)->ShowWindow(SW_HIDE);
    GetDlgItem(id)->EnableWindow(FALSE);
  }
  return TRUE;
}

BOOL CInitPage8::OnCommand(UINT id, UINT code) {
  InitSettingsValues& v = V();
  // Picks the setting that belongs to the clicked box, or null for other controls. As on the tax
  // page, the value is flipped and the box follows it, so there is nothing to collect on 了解.
  int* flag = id == 1172 ? &v.mituOn : id == 1173 ? &v.seiOn : id == 1181 ? &v.copyOption : id == 1182 ? &v.copyOption2 : nullptr;
  if (flag && code == BN_CLICKED) {
    *flag = *flag ? 0 : 1;
    CheckDlgButton(id, *flag);
    return TRUE;
  }
  return CInitPageBase::OnCommand(id, code);
}

// ---- 封筒のりしろ --------------------------------------------------------------------------

namespace {
// The edits of the fourteen widths, in the record's order (角0..角8, 長1, 長2, 長3, 長40, 長4).
constexpr int kNorisiroEdits[INIT_NORISIRO_COUNT] = {1035, 148, 149, 150, 151, 152, 153,
                                                     154,  155, 156, 157, 158, 159, 160};
}  // namespace

CInitPage9::CInitPage9() : CInitPageBase(IDD_INIT_NORISIRO) {}

BOOL CInitPage9::OnInitDialog() {
  CInitPageBase::OnInitDialog();
  // The edits of this page take only numbers, so the input method is closed at once.
  IMEopen(m_hWnd, 0);
  for (int i = 0; i < INIT_NORISIRO_COUNT; ++i) SetDlgItemInt(kNorisiroEdits[i], (UINT)V().norisiro[i], TRUE);
  return TRUE;
}

BOOL CInitPage9::OnKillActive() {
  // Returning FALSE keeps the user on this page. The sheet asks this before it changes pages or
  // accepts 了解, so the edits have been checked by the time OnOK reads them.
  if (!AllNumbers(this, kNorisiroEdits, INIT_NORISIRO_COUNT)) return FALSE;
  return CInitPageBase::OnKillActive();
}

void CInitPage9::OnOK() {
  for (int i = 0; i < INIT_NORISIRO_COUNT; ++i) V().norisiro[i] = NumberIn(this, kNorisiroEdits[i]);
}

// ---- 住所ｼｰﾙ ------------------------------------------------------------------------------

CInitPage10::CInitPage10() : CInitPageBase(IDD_INIT_LABEL) {}

BOOL CInitPage10::OnInitDialog() {
  CInitPageBase::OnInitDialog();
  // Any value other than 1 shows the second button. That alone stores nothing; adressSheet changes
  // only when a button is clicked.
  CheckRadioButton(291, 293, V().adressSheet == 1 ? 291 : 293);
  return TRUE;
}

BOOL CInitPage10::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && (id == 291 || id == 293)) {
    V().adressSheet = id == 291 ? 1 : 2;
    return TRUE;
  }
  if (code == BN_CLICKED && id == 410) {
    CAdressSheetAttrDlg dlg(this);
    dlg.DoModal();
    return TRUE;
  }
  return CInitPageBase::OnCommand(id, code);
}

void CInitPage10::OnLButtonDown(UINT flags, CPoint pt) {
  // A click on the page itself with Shift held opens the same dialog as button 410.
  if (IsShiftKeyDown()) {
    CAdressSheetAttrDlg dlg(this);
    dlg.DoModal();
  }
  CInitPageBase::OnLButtonDown(flags, pt);
}

// ---- 印刷ｸﾞﾙｰﾌﾟ ----------------------------------------------------------------------------

CInitPage11::CInitPage11() : CInitPageBase(IDD_INIT_GROUP) {}

BOOL CInitPage11::OnInitDialog() {
  CInitPageBase::OnInitDialog();
  // This pair of buttons does not show a setting. It selects which of the two group numbers the
  // next click in the list will change, beginning with the first.
  CheckRadioButton(291, 293, 291);
  SetDlgItemInt(1057, (UINT)V().layoutGroup1, TRUE);
  SetDlgItemInt(148, (UINT)V().layoutGroup2, TRUE);
  // Ten names of at most 63 bytes each. The buffer is zeroed so that a name left unfilled is an
  // empty row, which keeps row and group number in step.
  char names[10][64] = {};
  GetLayoutIni(names);
  auto* list = static_cast<CListBox*>(GetDlgItem(1058));
  for (const auto& name : names) list->AddString(name);
  return TRUE;
}

BOOL CInitPage11::OnCommand(UINT id, UINT code) {
  if (id == 1058 && code == LBN_SELCHANGE) {
    const int p = static_cast<CListBox*>(GetDlgItem(1058))->GetCurSel();
    if (p < 0) {
      MessageBox(m_hWnd, "ｸﾞﾙｰﾌﾟが指定されていません。", nullptr, MB_OK);
      return TRUE;
    }
    if (IsDlgButtonChecked(291)) {
      // Group numbers start at 1 and rows at 0, so the top row stores 1. The setting is written
      // here and the edit only shows it.
      V().layoutGroup1 = p + 1;
      SetDlgItemInt(1057, (UINT)(p + 1), TRUE);
    } else {
      V().layoutGroup2 = p + 1;
      SetDlgItemInt(148, (UINT)(p + 1), TRUE);
    }
    return TRUE;
  }
  return CInitPageBase::OnCommand(id, code);
}

// ---- 住所ｼｰﾙ属性 --------------------------------------------------------------------------

namespace {
// The edits of one sheet: millimetres and tenths of width, height, top, left and gap.
struct LabelEdits {
  // Both arrays share one index: 0 width, 1 height, 2 top, 3 left, 4 gap. kLabelDefaults, the
  // lengths in OnInitDialog and those in OnOK rely on the same order.
  int mm[5], tenths[5];
};
constexpr LabelEdits kLabelEdits[2] = {
    {{142, 144, 135, 137, 141}, {603, 604, 600, 601, 602}},
    {{598, 599, 150, 151, 152}, {608, 609, 605, 606, 607}},
};
// Whole millimetres, unlike the stored lengths in tenths, so they are multiplied by 10 before
// being shown.
constexpr int kLabelDefaults[2][5] = {{83, 36, 25, 21, 2}, {84, 42, 23, 20, 2}};

// 365 shows as 36 and 5. Division and remainder both round toward zero, so -15 gives -1 and -5,
// and OnOK puts them together as -15 again.
void ShowLength(CWnd* dlg, const LabelEdits& e, int k, int tenths) {
  dlg->SetDlgItemInt(e.mm[k], (UINT)(tenths / 10), TRUE);
  dlg->SetDlgItemInt(e.tenths[k], (UINT)(tenths % 10), TRUE);
}
}  // namespace

CAdressSheetAttrDlg::CAdressSheetAttrDlg(CWnd* parent) : CDialog(IDD_LABEL_ATTR, parent) { RegisterInitDialogs(); }

BOOL CAdressSheetAttrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int s = 0; s < 2; ++s) {
    int width = 0, height = 0, left = 0, second = 0, top = 0;
    GetAdressSheetAttrIni(s + 1, &width, &height, &left, &second, &top);
    // The settings hold the left edge of the second column, but the user edits the gap between
    // columns. With left 210, width 830 and second edge 1060 the gap is 20; OnOK reverses this as
    // 210 + 830 + 20.
    const int lengths[5] = {width, height, top, left, second - left - width};
    for (int k = 0; k < 5; ++k) ShowLength(this, kLabelEdits[s], k, lengths[k]);
  }
  IMEopen(m_hWnd, 0);
  return TRUE;
}

BOOL CAdressSheetAttrDlg::OnCommand(UINT id, UINT code) {
  if (id == 610 && code == BN_CLICKED) {
    // The defaults go only into the edits, for both sheets. Nothing is stored until 了解.
    for (int s = 0; s < 2; ++s)
      for (int k = 0; k < 5; ++k) ShowLength(this, kLabelEdits[s], k, kLabelDefaults[s][k] * 10);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CAdressSheetAttrDlg::OnOK() {
  // Both sheets are checked in full before either is written, so a mistake in the second cannot
  // leave the first half of the change stored. The dialog stays open on a failure.
  for (int s = 0; s < 2; ++s)
    if (!AllNumbers(this, kLabelEdits[s].mm, 5) || !AllNumbers(this, kLabelEdits[s].tenths, 5)) return;
  for (int s = 0; s < 2; ++s) {
    int l[5];
    // Joins the two edits into tenths of a millimetre: 36 and 5 give 365. A tenths edit above 9
    // carries over, so 5 and 12 give 62. The lengths are written to the settings directly below,
    // not into the sheet's struct, so cancelling the sheet later does not undo them.
    for (int k = 0; k < 5; ++k) l[k] = NumberIn(this, kLabelEdits[s].mm[k]) * 10 + NumberIn(this, kLabelEdits[s].tenths[k]);
    // width, height, left margin, left edge of the second column, top margin
    SetAdressSheetAttrIni(s + 1, l[0], l[1], l[3], l[3] + l[0] + l[4], l[2]);
  }
  EndDialog(IDOK);
}
