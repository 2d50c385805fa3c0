// 169 "自由枠詳細".
#include "freeframedlg.h"

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "prnids.h"

namespace {
// EnableTextControls greys these controls while the picture box 1138 is checked.
const int kTextControls[] = {1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147, 1301, 1302, 1063, 1300, 1133,
                             1134, 1135, 1030, 1069, 8105, 8106, 8107, 1136, 1036, 1037, 1038, 1031, 1070, 1039};
// Index i is bit i of m_Lines, so the order is part of the stored value: 1136 and 1038 checked
// together give 1 + 8 = 9.
const int kLineBoxes[4] = {1136, 1036, 1037, 1038};
}  // namespace

// OnInitDialog and ReadControls both find radio 1140 + i by position i here, so reordering changes
// what a radio stores.
const int CFreeFrameDlg::kColours[8] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                                        0xFF00FF, 0xFFFF00, 0x00FFFF, 0xFFFFFF};

CFreeFrameDlg::CFreeFrameDlg(CWnd* parent) : CDialog(IDD_FREEFRAME, parent) {}

// Carries only size, line width and path; the radios and check boxes go through OnInitDialog and
// ReadControls. On reading, a number outside 1..100 fails the check and OnOK stops.
void CFreeFrameDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1030, m_Size);
  DDV_MinMaxInt(dx, m_Size, 1, 100);
  DDX_Text(dx, 1031, m_LineWidth);
  DDV_MinMaxInt(dx, m_LineWidth, 1, 100);
  DDX_Text(dx, 1139, m_Path);
}

BOOL CFreeFrameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(1069))) s->SetRange32(0, 100);
  if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(1070))) s->SetRange32(1, 100);
  // Each colour radio shows its colour.
  const int samples[8] = {116, 181, 182, 183, 184, 185, 186, 187};
  for (int i = 0; i < 8; ++i)
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(1140 + i))) b->SetBitmapResource(samples[i]);
  for (int i = 0; i < 8; ++i) CheckDlgButton(1140 + i, kColours[i] == m_Colour ? 1 : 0);
  CheckDlgButton(1301, m_Weight == 400 ? 1 : 0);
  CheckDlgButton(1302, m_Weight == 700 ? 1 : 0);
  // Bit 0 wins: m_Align 3 checks 1134 and is read back as 1.
  const int align = (m_Align & 1) ? 1134 : (m_Align & 2) ? 1135 : 1133;
  CheckDlgButton(align, 1);
  // An out-of-range value falls back to 8105 instead of checking an unrelated control.
  CheckDlgButton(8105 + (m_Bullets >= 0 && m_Bullets <= 2 ? m_Bullets : 0), 1);
  for (int i = 0; i < 4; ++i) CheckDlgButton(kLineBoxes[i], (m_Lines >> i) & 1);
  CheckDlgButton(1039, m_Fill ? 1 : 0);
  CheckDlgButton(1300, m_Italic ? 1 : 0);
  CheckDlgButton(1063, m_Underline ? 1 : 0);
  CheckDlgButton(1138, m_Pict ? 1 : 0);
  // Reads box 1138, so it must follow the line that checks it.
  EnableTextControls();
  // Has to come after EnableTextControls, which would enable these three again.
  if (m_Vertical && !m_Pict)
    for (int id : {1133, 1134, 1135})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  return TRUE;
}

void CFreeFrameDlg::EnableTextControls() {
  const BOOL pict = IsDlgButtonChecked(1138) == 1;
  for (int id : kTextControls)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!pict);
  for (int id : {1139, 1148})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(pict);
}

BOOL CFreeFrameDlg::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED) {
    switch (id) {
      case 1134:
      case 1135:
        // A centred or right-aligned text has no bullets.
        CheckDlgButton(8105, 1);
        CheckDlgButton(8106, 0);
        CheckDlgButton(8107, 0);
        return TRUE;
      // The same rule from the other side: choosing bullets returns the alignment to 1133.
      case 8106:
      case 8107:
        CheckDlgButton(1133, 1);
        CheckDlgButton(1134, 0);
        CheckDlgButton(1135, 0);
        return TRUE;
      case 1138:
        EnableTextControls();
        return TRUE;
      case 1148: {
        // The file dialog can change the current folder of the process, so it is saved here and
        // put back afterwards.
        char cwd[1024] = {};
        GetCurrentDirectory(sizeof cwd, cwd);
        CFileDialog dlg(TRUE, "*.bmp", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ".bmp|*.bmp|", this);
        if (dlg.DoModal() == IDOK) SetDlgItemText(1139, dlg.GetPathName());
        SetCurrentDirectory(cwd);
        return TRUE;
      }
      default:
        break;
    }
  }
  return CDialog::OnCommand(id, code);
}

void CFreeFrameDlg::ReadControls() {
  // With no radio checked, m_Colour keeps its former value.
  for (int i = 0; i < 8; ++i)
    if (IsDlgButtonChecked(1140 + i) == 1) m_Colour = kColours[i];
  m_Weight = IsDlgButtonChecked(1301) == 1 ? 400 : IsDlgButtonChecked(1302) == 1 ? 700 : 0;
  m_Italic = IsDlgButtonChecked(1300) == 1 ? 1 : 0;
  m_Underline = IsDlgButtonChecked(1063) == 1 ? 1 : 0;
  m_Align = IsDlgButtonChecked(1134) == 1 ? 1 : IsDlgButtonChecked(1135) == 1 ? 2 : 0;
  m_Bullets = IsDlgButtonChecked(8106) == 1 ? 1 : IsDlgButtonChecked(8107) == 1 ? 2 : 0;
  m_Lines = 0;
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(kLineBoxes[i]) == 1) m_Lines |= 1 << i;
  m_Fill = IsDlgButtonChecked(1039) == 1 ? 1 : 0;
  m_Pict = IsDlgButtonChecked(1138) == 1 ? 1 : 0;
  m_Raise = IsDlgButtonChecked(1149) == 1 ? 1 : 0;
}

// The dialog stays open when a number fails its check or a picture frame has no path. In the
// second case the members are already overwritten, so a caller should use them only after IDOK.
void CFreeFrameDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  ReadControls();
  if (m_Pict && m_Path.GetLength() == 0) {
    MessageBox(m_hWnd, "図面ﾌｧｲﾙがありません。", "自由枠詳細", MB_OK);
    return;
  }
  EndDialog(IDOK);
}
