// The amount adjustment dialogs.
#include "dlg_kingakuchousei.h"

#include "dlg_auxpal.h"
#include "dlgkingaku.h"
#include "plat/controls.h"
#include "plat/numberfield.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/ime.h"
#include "varo4ini.h"

namespace {
// Percentages in the order of the radio buttons 8105-8112, so 8107 is entry 2, 90 percent. The
// stored preset number is one higher than the index.
const int kPresets[8] = {80, 85, 90, 95, 105, 110, 115, 120};
// The keypad's digit buttons by digit.
const int kDigitIds[10] = {1160, 1161, 1162, 1163, 1164, 1175, 1176, 1167, 1178, 1179};
}  // namespace

CKingakuChouseiDlg::CKingakuChouseiDlg(CWnd* parent) : CDialog(3422, parent) { RegisterAuxPaletteResources(); }

// Draws the total of the chosen scope in whole units, above the amount typed so far. It only
// draws, so each change of scope or amountText has to call it again.
void CKingakuChouseiDlg::ShowTotals() {
  DrawDlgItemKingaku(m_hWnd, 1289, crt_format("%.0lf", scope == 2 ? sheetTotal : rangeTotal).c_str());
  DrawDlgItemKingaku(m_hWnd, 164, amountText.c_str());
}

BOOL CKingakuChouseiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  scope = 1;
  double unused = 0;
  // Only the mode, percentage, preset and rounding come back from the last use; the amount always
  // starts at 0.
  GetHistKingakuChousei(&mode, &unused, &percent, &preset, &rounding);
  amountText = "0";
  SetDlgItemText(1083, firstText.c_str());
  SetDlgItemText(1084, endText.c_str());
  SetDlgItemInt(1081, (UINT)percent, TRUE);
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(1033))) {
    spin->SetRange32(0, 200);
    spin->SetPos(percent);
  }
  CheckRadioButton(1079, 1080, mode == 2 ? 1080 : 1079);
  CheckRadioButton(8105, 8112, preset >= 1 && preset <= 8 ? 8104 + preset : 8105);
  CheckRadioButton(114, 118, rounding == 3 ? 115 : rounding == 4 ? 116 : rounding == 5 ? 118 : 114);
  // OnCommand flips the scope on each command from 1035 instead of reading the box, so the box
  // must start clear to agree with scope 1.
  CheckDlgButton(1035, 0);
  IMEopen(m_hWnd, 0);
  ShowTotals();
  return TRUE;
}

void CKingakuChouseiDlg::OnPaint() {
  CDialog::OnPaint();
  ShowTotals();
}

BOOL CKingakuChouseiDlg::OnCommand(UINT id, UINT code) {
  if (id == 1035) {
    scope = scope == 1 ? 2 : 1;
    ShowTotals();
    return TRUE;
  }
  const char* key = nullptr;
  static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (int d = 0; d < 10; ++d)
    if ((int)id == kDigitIds[d]) key = kDigits[d];
  if (id == 1180) key = "000";
  if (key) {
    if (amountText.size() >= 10) {
      MessageBox(m_hWnd, "これ以上設定できません。", "値引き", MB_OK);
      return TRUE;
    }
    // The first key replaces the lone 0, so 0 then 5 gives "5", while 5 then 0 gives "50".
    amountText = amountText == "0" ? std::string(key) : amountText + key;
    ShowTotals();
    return TRUE;
  }
  if (id == 1181) {
    amountText = "0";
    ShowTotals();
    return TRUE;
  }
  if (id >= 8105 && id <= 8112) {
    const int p = kPresets[id - 8105];
    SetDlgItemInt(1081, (UINT)p, TRUE);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(1033))) spin->SetPos(p);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CKingakuChouseiDlg::OnOK() {
  int typedPercent;
  // When the percentage cannot be read, the dialog stays open and none of the results has been
  // changed yet.
  if (!ReadIntegerField(m_hWnd, 1081, &typedPercent)) return;
  target = crt_atof(amountText.c_str());
  percent = typedPercent;
  mode = IsDlgButtonChecked(1080) ? 2 : 1;
  for (int i = 0; i < 8; ++i)
    if (IsDlgButtonChecked(8105 + i)) preset = i + 1;
  // The reverse of the choice made in OnInitDialog: 114, 115 and 116 give 2, 3 and 4, and 5 is
  // left for 118.
  rounding = IsDlgButtonChecked(114) ? 2 : IsDlgButtonChecked(115) ? 3 : IsDlgButtonChecked(116) ? 4 : 5;
  // The stored target amount is never read back: 0 keeps the key short enough for the
  // percentage, preset and rounding behind it.
  SetHistKingakuChousei(mode, 0, percent, preset, rounding);
  EndDialog(IDOK);
}

CKingakuKakuninDlg::CKingakuKakuninDlg(CWnd* parent) : CDialog(21010, parent) { RegisterAuxPaletteResources(); }

BOOL CKingakuKakuninDlg::OnCommand(UINT id, UINT code) {
  if (id == 6) {
    EndDialog(6);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}
