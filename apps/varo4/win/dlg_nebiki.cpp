// The discount settings dialog and its keypad.
#include "dlg_nebiki.h"

#include <cmath>
#include <cstring>

#include "dlgkingaku.h"
#include "nebiki.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "sheetdlgres.h"
#include "tirnel3/calc.h"
#include "tirnel3/history.h"

namespace {
// A null text counts as empty. The 41 bytes hold the 40 a name may have and the terminator.
std::string Cut40(const char* text) {
  char buf[41];
  plat::SjisCopyCut(buf, text ? text : "", sizeof buf);
  return buf;
}
// A finite number as the calculator prints it; the runtime prints a division by zero as
// "1.#INF" or "-1.#IND".
bool IsNumberText(const std::string& t) {
  // The '#' is looked for before any conversion, because a numeric read of "1.#INF" could stop at
  // the '#' and pass as 1.
  if (t.find('#') != std::string::npos) return false;
  // Catches the spellings "inf" and "nan" in either case as well; a plain decimal number holds
  // none of these letters.
  for (char c : t)
    if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return false;
  return std::isfinite(crt_atof(t.c_str()));
}
}  // namespace

CNebikiDlg::CNebikiDlg(CWnd* parent) : CDialog(3435, parent) { RegisterSheetDialogResources(); }

// Neither range nor ignoreSubtotals is part of the setting. OnInitDialog resets the first and
// derives the check box of the second from form, so form has to be copied in before DoModal.
void CNebikiDlg::CopyFrom(const NebikiSetting& s) {
  use1 = s.use1;
  name1 = Cut40(s.name1);
  name = Cut40(s.name);
  use2 = s.use2;
  name2 = Cut40(s.name2);
  form = s.form;
  rounding = s.rounding;
  roundTarget = s.roundTarget;
  amount = s.amount;
  rate = s.rate;
}

// The names are cut again to the size of the target fields. range and ignoreSubtotals are not
// written here; a caller that needs them reads the members.
void CNebikiDlg::CopyTo(NebikiSetting* s) const {
  s->use1 = use1;
  plat::SjisCopyCut(s->name1, name1.c_str(), sizeof s->name1);
  plat::SjisCopyCut(s->name, name.c_str(), sizeof s->name);
  s->use2 = use2;
  plat::SjisCopyCut(s->name2, name2.c_str(), sizeof s->name2);
  s->form = form;
  s->rounding = rounding;
  s->roundTarget = roundTarget;
  s->amount = amount;
  s->rate = rate;
}

// Keeps the two buttons opposite. OnOK looks at 1294 alone to decide between rate and amount.
void CNebikiDlg::SetRateForm(bool byRate) {
  CheckDlgButton(1294, byRate ? 1 : 0);
  CheckDlgButton(134, byRate ? 0 : 1);
}

void CNebikiDlg::ShowDisplay() { DrawDlgItemKingaku(m_hWnd, 164, display.c_str()); }

// Resets the keypad state but not result: with pendingOp at 0 the first operator key overwrites
// result with the display, so an old value is not used.
BOOL CNebikiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  startFresh = 1;
  opPressed = 0;
  pendingOp = 0;
  range = 0;
  const bool byRate = form == 1 || form == 3;
  SetRateForm(byRate);
  // Forms 3 and 4 are forms 1 and 2 with subtotals ignored: form 4 gives byRate false and sets
  // this box, form 2 leaves it clear.
  CheckDlgButton(1163, (byRate && form == 3) || (!byRate && form == 4) ? 1 : 0);
  CheckRadioButton(1291, 1292, roundTarget == 1 ? 1292 : 1291);
  CheckRadioButton(114, 118, rounding == 2 ? 114 : rounding == 3 ? 115 : rounding == 4 ? 116 : 118);
  if (auto* s = static_cast<CSpinButtonCtrl*>(GetDlgItem(1033))) {
    // The range goes in before the position, since the control holds a position within its current
    // range.
    s->SetRange32(0, 200);
    s->SetPos(rate);
  }
  SetDlgItemInt(108, (UINT)rate, TRUE);
  display = "0";
  ShowDisplay();
  static char slots[HIST_ENTRIES][HIST_SLOT];
  const int n = ReadHist(0, slots);
  if (CListBox* list = static_cast<CListBox*>(GetDlgItem(1032))) {
    list->ResetContent();
    for (int i = 0; i < n; ++i) list->AddString(slots[i]);
  }
  SetDlgItemText(1034, name.c_str());
  SetDlgItemText(1283, name1.c_str());
  SetDlgItemText(1284, name2.c_str());
  CheckDlgButton(1285, use1 ? 1 : 0);
  CheckDlgButton(1036, use2 ? 1 : 0);
  CheckDlgButton(1096, 0);
  return TRUE;
}

// The number is drawn over the control and is not its text, so it has to be drawn again after each
// painting of the dialog.
void CNebikiDlg::OnPaint() {
  CDialog::OnPaint();
  ShowDisplay();
}

// Ids 10 to 19 are the digits 0 to 9, 20 is "000" and 30 the point. A digit after an operator
// starts a new number, while the left operand waits in result.
BOOL CNebikiDlg::OnCommand(UINT id, UINT code) {
  if ((id >= 10 && id <= 19) || id == 20 || id == 30) {
    std::string number;
    if (opPressed) {
      opPressed = 0;
      number = "0";
    } else {
      if (startFresh == 1) {
        display = "0";
        startFresh = 0;
      }
      number = display;
    }
    // The length is tested before the key is added, so a number of exactly 10 characters still
    // takes one more key.
    if (number.size() > 10) return TRUE;
    const char* key = id == 20 ? "000" : id == 30 ? "." : nullptr;
    char digit[2] = {(char)('0' + (id - 10)), 0};
    CString out;
    DentakuAddString(CString(number.c_str()), CString(key ? key : digit), out);
    display = out.c_str();
    ShowDisplay();
    return TRUE;
  }
  if (id == 21 || id == 22 || id == 23 || id == 24 || id == 25) {
    startFresh = 0;
    // An operator pressed straight after another one replaces it without calculating: 22 and then
    // 21 leaves a multiplication pending.
    if (opPressed) {
      if (id != 25) pendingOp = (int)id;
      return TRUE;
    }
    // Room for any double printed "%lf".
    char out[400];
    // result is the left operand and display the right one. For 2, 22, 3, 25 the first operator
    // finds pendingOp 0 and copies "2" into result; 25 then adds "3" to it.
    switch (pendingOp) {
      case 21: DenCalMull(out, result.c_str(), display.c_str()); break;
      case 22: DenCalAdd(out, result.c_str(), display.c_str()); break;
      case 23: DenCalDiv(out, result.c_str(), display.c_str()); break;
      case 24: DenCalMinus(out, result.c_str(), display.c_str()); break;
      default: plat::SjisCopyCut(out, display.c_str(), sizeof out); break;
    }
    result = out;
    // A division by zero gives no number: it takes the overflow path.
    if (result.size() > 15 || !IsNumberText(result)) {
      MessageBox(m_hWnd, "桁数がオーバーしました。", "", MB_OK);
      // The calculation restarts from 0. An operator key other than 25 is still noted as pending
      // below, now with 0 as its left operand.
      result = "0";
      pendingOp = 0;
    }
    display = result;
    if (id != 25) pendingOp = (int)id;
    opPressed = 1;
    // A calculated number is an amount, so the dialog leaves the rate form; digit keys alone do
    // not switch it.
    SetRateForm(false);
    ShowDisplay();
    return TRUE;
  }
  if (id == 1181) {
    result = "0";
    display = "0";
    opPressed = 0;
    pendingOp = 0;
    ShowDisplay();
    return TRUE;
  }
  if (id == 134 && code == BN_CLICKED) {
    SetRateForm(false);
    return TRUE;
  }
  if (id == 1294 && code == BN_CLICKED) {
    SetRateForm(true);
    return TRUE;
  }
  if (id >= 8105 && id <= 8108 && code == BN_CLICKED) {
    // The four buttons give 5, 10, 15 and 20: id 8107 makes 5 * 3 = 15. The edit and the spin
    // button are both set so that they agree.
    rate = 5 * (int)(id - 8104);
    SetDlgItemInt(108, (UINT)rate, TRUE);
    if (auto* s = static_cast<CSpinButtonCtrl*>(GetDlgItem(1033))) s->SetPos(rate);
    return TRUE;
  }
  if (id == 1032 && code == LBN_SELCHANGE) {
    CListBox* list = static_cast<CListBox*>(GetDlgItem(1032));
    const int sel = list ? list->GetCurSel() : -1;
    if (sel >= 0) {
      char text[256] = {};
      list->GetText(sel, text);
      SetDlgItemText(1034, Cut40(text).c_str());
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// Besides reading the names and their check boxes, this enters the main name in the history list
// that OnInitDialog shows.
void CNebikiDlg::ReadNames() {
  char buf[256];
  GetDlgItemText(1034, buf, sizeof buf);
  name = Cut40(buf);
  GetDlgItemText(1283, buf, sizeof buf);
  name1 = Cut40(buf);
  GetDlgItemText(1284, buf, sizeof buf);
  name2 = Cut40(buf);
  use1 = IsDlgButtonChecked(1285) ? 1 : 0;
  use2 = IsDlgButtonChecked(1036) ? 1 : 0;
  UpdateHist(0, name.c_str());
}

// Reads the controls of the chosen form only; in the amount form rate, rounding and roundTarget
// keep their values, and range is still 0 from OnInitDialog.
void CNebikiDlg::OnOK() {
  startFresh = 0;
  if (IsDlgButtonChecked(1294)) {
    rate = (int)GetDlgItemInt(108, nullptr, TRUE);
    rounding = IsDlgButtonChecked(114) ? 2 : IsDlgButtonChecked(115) ? 3 : IsDlgButtonChecked(116) ? 4 : 5;
    roundTarget = IsDlgButtonChecked(1292) ? 1 : 0;
    range = IsDlgButtonChecked(1096) ? 1 : 0;
    ignoreSubtotals = IsDlgButtonChecked(1163) ? 1 : 0;
    form = 1;
    ReadNames();
    if (range == 1 && (use1 || use2))
      MessageBox(m_hWnd, "範囲指定の設定では、値引名称１,２は設定できません。", "確認", MB_OK);
    // Has to follow ReadNames, which sets both flags from the check boxes. The message above only
    // informs: the dialog still closes, with the two extra names off.
    if (range == 1) use1 = use2 = 0;
    if (ignoreSubtotals == 1) form = 3;
  } else {
    amount = crt_atof(display.c_str());
    form = 2;
    ReadNames();
    ignoreSubtotals = IsDlgButtonChecked(1163) ? 1 : 0;
    if (ignoreSubtotals == 1) form = 4;
  }
  EndDialog(IDOK);
}
