// The table dialog (137) and the pen dialog of its lines (139).
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "propdlgs.h"
#include "propids.h"

namespace {

// Every table of COLS entries is indexed by the column number 0 to 7, which also indexes the
// arrays of LytSheetBlock. The control ids do not run in sequence, so an entry moved in one table
// alone ties a control to another column's data.
enum : int { COLS = 8, LINE_BUTTONS = 14, FOOTS = 4 };

const int kKeyCombos[COLS] = {1097, 1098, 1099, 1100, 1101, 1103, 1104, 1110};
const int kCaptions[COLS] = {1053, 1013, 1014, 1015, 1016, 1017, 1018, 1039};
const int kWidths[COLS] = {1019, 1020, 1021, 1022, 1023, 1024, 1025, 1038};
const int kWidthSpins[COLS] = {1054, 1055, 1056, 1057, 1058, 1011, 1026, 1040};
const int kCapFonts[COLS] = {1067, 1005, 1006, 1007, 1008, 1009, 1010, 1036};
const int kBodyFonts[COLS] = {1068, 1012, 1027, 1032, 1033, 1034, 1035, 1037};
const int kSeparators[COLS] = {1090, 1091, 1092, 1093, 1094, 1095, 1096, 1114};
// Line buttons in the order of their slots 0 .. 13.
const int kLineButtons[LINE_BUTTONS] = {1086, 1089, 1085, 1078, 1087, 1102, 1088,
                                        1079, 1080, 1081, 1082, 1083, 1084, 1105};
const int kFootEdits[FOOTS] = {1161, 1163, 1162, 1164};
// The place of a radio in its row, 0 to 2, is the alignment value that is stored. The rows follow
// the order of kFootEdits, FootText and FootAlign.
const int kFootRadios[FOOTS][3] = {{1106, 1107, 1108}, {31116, 31117, 31118}, {1109, 1118, 1119}, {31119, 31120, 31121}};

// The stored key is the text itself: OnInitDialog looks sheet->key up here and OnOK writes the
// chosen text back. If an entry is reworded, a block holding the old text finds no match and its
// combo shows no selection.
const char* const kKeys[] = {"", "行番", "名称", "規格", "数量", "単位", "単価", "金額", "備考"};

// Gives a reference into the block, so callers can assign through it. The index must be 0 to 3, as
// there is no range check.
CString& FootText(LytSheetBlock& s, int i) {
  CString* t[FOOTS] = {&s.totalText, &s.nextText, &s.tanpTotalText, &s.tanpNextText};
  return *t[i];
}
int& FootAlign(LytSheetBlock& s, int i) {
  int* a[FOOTS] = {&s.totalAlign, &s.nextAlign, &s.tanpTotalAlign, &s.tanpNextAlign};
  return *a[i];
}

void SetSwatch(CWnd* button, int colour) {
  // The cast gives null both for a control that does not exist and for one that is not a button.
  auto* b = dynamic_cast<CButton*>(button);
  if (!b) return;
  const int i = PropColourIndex(colour);
  if (i >= 0)
    b->SetBitmapResource(PropSwatchBitmap(i));
  else
    b->SetBitmap(nullptr);
}

}  // namespace

// ---- 139 ------------------------------------------------------------------------------------
CPenZokuseiDlg::CPenZokuseiDlg(CWnd* parent) : CDialog(IDD_PEN_ZOKUSEI, parent) { RegisterPropertyResources(); }

void CPenZokuseiDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_PZ_WIDTH, penWidth); }

BOOL CPenZokuseiDlg::OnInitDialog() {
  const BOOL r = CDialog::OnInitDialog();
  const int ci = PropColourIndex(color);
  for (int i = 0; i < PROP_COLOURS; ++i) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_PF_COLOUR0 + i))) b->SetBitmapResource(PropSwatchBitmap(i));
    CheckDlgButton(IDC_PF_COLOUR0 + i, i == ci ? BST_CHECKED : BST_UNCHECKED);
  }
  // A style outside 0 to 4 checks no radio, and OnOK then keeps it until the user picks one. The
  // same goes for a colour that is not in the palette.
  for (int i = 0; i < 5; ++i) CheckDlgButton(IDC_PEN_SOLID + i, i == penStyle ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessage(IDC_PZ_WIDTH_SPIN, UDM_SETRANGE32, 0, 100);
  return r;
}

void CPenZokuseiDlg::OnOK() {
  for (int i = 0; i < PROP_COLOURS; ++i)
    if (IsDlgButtonChecked(IDC_PF_COLOUR0 + i) == BST_CHECKED) color = PropColour(i);
  for (int i = 0; i < 5; ++i)
    if (IsDlgButtonChecked(IDC_PEN_SOLID + i) == BST_CHECKED) penStyle = i;
  // A failed exchange leaves the dialog open. The colour and style are already set by then, but
  // EditLine copies them to the sheet only after IDOK.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// ---- 137 ------------------------------------------------------------------------------------
CSheetPropDlg::CSheetPropDlg(CWnd* parent, LytSheetBlock* block, bool joukenPage)
    : CPropFrameDlg(IDD_PROP_SHEET, parent), sheet(block), jouken_(joukenPage) {
  hasName_ = false;
  hasVertical_ = false;
  hasColours_ = false;
  hasFont_ = false;
}

void CSheetPropDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_SH_ROWS, dataRows);
  DDV_MinMaxInt(dx, dataRows, 3, 50);
  DDX_Text(dx, IDC_SH_COLS, colCount);
  DDV_MinMaxInt(dx, colCount, 1, 8);
  for (int c = 0; c < COLS; ++c) DDX_Text(dx, kCaptions[c], colNames[c]);
  for (int c = 0; c < COLS; ++c) DDX_Text(dx, kWidths[c], colWidths[c]);
}

// Without jouken_ the count is fixed at 8. With it the count is typed by the user and clamped, so
// 12 counts as 8 and -3 as 0, which keeps loops over the column tables in bounds.
int CSheetPropDlg::CountedColumns() const {
  if (!jouken_) return COLS;
  const int n = EditInt(IDC_SH_COLS);
  return n < 0 ? 0 : n > COLS ? COLS : n;
}

int CSheetPropDlg::WidthTotal() const {
  int total = 0;
  // Reads the edits and not colWidths, so the sum follows what is typed now, before UpdateData has
  // run.
  for (int c = 0; c < CountedColumns(); ++c) total += EditInt(kWidths[c]);
  return total;
}

void CSheetPropDlg::SheetChanged() {
  if (onSheetChanged) onSheetChanged(changedData);
}

BOOL CSheetPropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // Hidden controls still exist: the code below fills them and OnOK reads them back in both modes,
  // except for the key combos, which are skipped with jouken_.
  if (jouken_) {
    for (int i = 0; i < FOOTS; ++i) {
      Hide(kFootEdits[i]);
      Hide(IDC_SH_FOOT_LABEL0 + i);
      for (int id : kFootRadios[i]) Hide(id);
    }
    for (int id : kKeyCombos) Hide(id);
  } else {
    Hide(IDC_SH_COLS);
    Hide(IDC_SH_COLS_SPIN);
    Hide(IDC_SH_COLS_LABEL);
  }
  for (int b = 0; b < LINE_BUTTONS; ++b) ShowLineButton(b);
  SendDlgItemMessage(IDC_SH_COLS_SPIN, UDM_SETRANGE32, 1, 7);
  SendDlgItemMessage(IDC_SH_ROWS_SPIN, UDM_SETRANGE32, 2, 50);
  for (int id : kWidthSpins) SendDlgItemMessage(id, UDM_SETRANGE32, 0, 1000);
  for (int c = 0; c < COLS; ++c) CheckDlgButton(kSeparators[c], sheet->bodyComma[c] == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (int c = 0; c < COLS; ++c) {
    for (const char* k : kKeys) SendDlgItemMessage(kKeyCombos[c], CB_ADDSTRING, 0, (LPARAM)k);
    // Stays -1 for a key that is not in the list. The combo then has no selection, and OnOK leaves
    // the stored key alone.
    int sel = -1;
    if (!jouken_)
      for (int k = 0; k < (int)(sizeof kKeys / sizeof kKeys[0]); ++k)
        if (sheet->key[c] == kKeys[k]) sel = k;
    SendDlgItemMessage(kKeyCombos[c], CB_SETCURSEL, (WPARAM)sel);
  }
  SetEditInt(IDC_SH_TOTAL, WidthTotal());
  for (int i = 0; i < FOOTS; ++i) {
    SetDlgItemText(kFootEdits[i], FootText(*sheet, i).c_str());
    const int a = FootAlign(*sheet, i);
    // An alignment outside 0 to 2 is shown as 1. A stored 5 checks the second radio, so OnOK
    // writes 1 and counts it as a change.
    for (int k = 0; k < 3; ++k) CheckDlgButton(kFootRadios[i][k], (a >= 0 && a <= 2 ? a : 1) == k ? BST_CHECKED : BST_UNCHECKED);
  }
  return r;
}

void CSheetPropDlg::ShowLineButton(int b) { SetSwatch(GetDlgItem(kLineButtons[b]), sheet->lineColour[b]); }

// Works on a copy in the pen dialog. After OK the three values go straight into the sheet block,
// without waiting for this dialog's own OnOK.
void CSheetPropDlg::EditLine(int b) {
  CPenZokuseiDlg dlg(this);
  dlg.penWidth = sheet->lineWidth[b];
  dlg.color = sheet->lineColour[b];
  dlg.penStyle = sheet->lineStyle[b];
  if (dlg.DoModal() != IDOK) return;
  sheet->lineWidth[b] = dlg.penWidth;
  sheet->lineColour[b] = dlg.color;
  sheet->lineStyle[b] = dlg.penStyle;
  ShowLineButton(b);
  SheetChanged();
}

namespace {

// The seven font fields of a column's captions or data rows.
struct ColumnFont {
  CString* face;
  int *size, *align, *weight, *underline, *strike, *italic;
};
// The braces fill ColumnFont by position. Six of the members are int pointers, so a swapped pair
// would compile and silently mix up two properties.
ColumnFont FontOf(LytSheetBlock& s, int c, bool caption) {
  if (caption)
    return {&s.headFace[c], &s.headSize[c], &s.headAlign[c], &s.headWeight[c], &s.headUnderline[c],
            &s.headStrike[c], &s.headItalic[c]};
  return {&s.bodyFace[c], &s.bodySize[c], &s.bodyAlign[c], &s.bodyWeight[c], &s.bodyUnderline[c],
          &s.bodyStrike[c], &s.bodyItalic[c]};
}

}  // namespace

// The pointers lead into the block, so the same set serves for loading the dialog and for storing
// its result. False means cancelled, with nothing written.
bool CSheetPropDlg::EditColumnFont(int c, bool caption) {
  const ColumnFont f = FontOf(*sheet, c, caption);
  CJitaiDlg dlg(this);
  dlg.fontName = *f.face;
  dlg.sizePercent = *f.size;
  dlg.align = *f.align;
  dlg.weight = *f.weight;
  dlg.underline = *f.underline;
  dlg.strikeOut = *f.strike;
  dlg.italic = *f.italic;
  // A column has no fields for these two, so they are fixed here and not copied back.
  dlg.fixedUnderline = 0;
  dlg.vertical = 0;
  if (dlg.DoModal() != IDOK) return false;
  *f.face = dlg.fontName;
  *f.size = dlg.sizePercent;
  *f.align = dlg.align;
  *f.weight = dlg.weight;
  *f.underline = dlg.underline;
  *f.strike = dlg.strikeOut;
  *f.italic = dlg.italic;
  SheetChanged();
  return true;
}

// Lets the user edit column 0, then copies all seven fields to columns 1 to 7, so any differences
// between the columns are lost. A cancelled dialog copies nothing.
void CSheetPropDlg::EditAllFonts(bool caption) {
  if (!EditColumnFont(0, caption)) return;
  const ColumnFont first = FontOf(*sheet, 0, caption);
  for (int c = 1; c < COLS; ++c) {
    const ColumnFont f = FontOf(*sheet, c, caption);
    *f.face = *first.face;
    *f.size = *first.size;
    *f.align = *first.align;
    *f.weight = *first.weight;
    *f.underline = *first.underline;
    *f.strike = *first.strike;
    *f.italic = *first.italic;
  }
}

BOOL CSheetPropDlg::OnCommand(UINT id, UINT code) {
  // Posted by OnVScroll, not sent by a control, so it is tested before the notification code.
  if (id == IDC_SH_WIDTH_TOTAL_CMD) {
    SetEditInt(IDC_SH_TOTAL, WidthTotal());
    return TRUE;
  }
  if (code == BN_CLICKED) {
    for (int b = 0; b < LINE_BUTTONS; ++b)
      if ((int)id == kLineButtons[b]) {
        EditLine(b);
        return TRUE;
      }
    for (int c = 0; c < COLS; ++c) {
      if ((int)id == kCapFonts[c]) {
        EditColumnFont(c, true);
        return TRUE;
      }
      if ((int)id == kBodyFonts[c]) {
        EditColumnFont(c, false);
        return TRUE;
      }
    }
    if (id == IDC_SH_ALL_CAP_FONT || id == IDC_SH_ALL_BODY_FONT) {
      EditAllFonts(id == IDC_SH_ALL_CAP_FONT);
      return TRUE;
    }
  }
  return CPropFrameDlg::OnCommand(id, code);
}

void CSheetPropDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  const int id = bar ? bar->GetDlgCtrlID() : 0;
  // The column count spin belongs here too: with jouken_ the count decides how many widths are
  // summed.
  bool widthSpin = id == IDC_SH_COLS_SPIN;
  for (int s : kWidthSpins) widthSpin = widthSpin || s == id;
  if (widthSpin) {
    // After the spin has put its number into the edit.
    if (code == SB_THUMBPOSITION) PostMessage(WM_COMMAND, IDC_SH_WIDTH_TOTAL_CMD);
    return;
  }
  CPropFrameDlg::OnVScroll(code, pos, bar);
}

void CSheetPropDlg::OnOK() {
  // A total of exactly 100 passes. Eight widths of 12 give 96 and are accepted, eight of 13 give
  // 104 and keep the dialog open. This comes first, so a refusal leaves the sheet untouched.
  if (WidthTotal() >= 101) {
    MessageBox(m_hWnd, "列幅の合計が１００を超えています。", "形式編集", MB_OK);
    return;
  }
  ReadPositions();
  bool changed = false;
  // Compares before it stores, so that SheetChanged is called below only when a value really
  // differs.
  auto set = [&changed](int& field, int value) {
    if (field != value) changed = true;
    field = value;
  };
  for (int c = 0; c < COLS; ++c) set(sheet->bodyComma[c], IsDlgButtonChecked(kSeparators[c]) == BST_CHECKED ? 1 : 0);
  for (int i = 0; i < FOOTS; ++i) {
    CString t;
    GetDlgItemText(kFootEdits[i], t);
    if (!(FootText(*sheet, i) == t.c_str())) changed = true;
    FootText(*sheet, i) = t;
    for (int k = 0; k < 3; ++k)
      if (IsDlgButtonChecked(kFootRadios[i][k]) == BST_CHECKED) set(FootAlign(*sheet, i), k);
  }
  // Must come before UpdateData, which range-checks this edit. Without jouken_ the hidden edit
  // receives 8 and passes. With it, 12 becomes 8, while 0 stays 0 and is refused by the minimum of
  // 1.
  SetEditInt(IDC_SH_COLS, CountedColumns());
  if (!jouken_)
    for (int c = 0; c < COLS; ++c) {
      const int sel = (int)SendDlgItemMessage(kKeyCombos[c], CB_GETCURSEL);
      if (sel < 0) continue;
      char k[32] = "";
      SendDlgItemMessage(kKeyCombos[c], CB_GETLBTEXT, (WPARAM)sel, (LPARAM)k);
      if (!(sheet->key[c] == k)) changed = true;
      sheet->key[c] = k;
    }
  if (changed) SheetChanged();
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}
