/*
 * Runs the shared part of the property dialogs: position and size, step choice, colour, name,
 * vertical flag and font. FromContent loads the members from a LytContent, OnInitDialog shows
 * them, and OnOK reads the controls back into the members, from where ToContent writes them out.
 * The position spins hold no value of their own: OnVScroll turns a push into a step on the text of
 * the matching edit. The has flags say which controls a dialog's template carries, so flags and
 * template must agree.
 */
#include <cstdint>
#include <cstring>

#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/messages.h"
#include "plat/numberfield.h"
#include "plat/typednum.h"
#include "plat/window.h"
#include "propdlgs.h"
#include "propids.h"

namespace {

struct ColourRow {
  int rgb;
  int bitmap;
};
// Row i belongs to the button IDC_PF_COLOUR0 + i, so the order must match the buttons in the
// templates. The values are COLORREFs, 0x00BBGGRR, which makes 0x0000FF red.
const ColourRow kColours[PROP_COLOURS] = {
    {0x000000, IDB_SW_BLACK},   {0x0000FF, IDB_SW_RED},  {0x00FF00, IDB_SW_GREEN},
    {0xFF0000, IDB_SW_BLUE},    {0xFF00FF, IDB_SW_MAGENTA}, {0xFFFF00, IDB_SW_CYAN},
    {0x00FFFF, IDB_SW_YELLOW},  {0xFFFFFF, IDB_SW_WHITE},
};

const int kPositionEdits[4] = {IDC_PF_X, IDC_PF_Y, IDC_PF_WIDTH, IDC_PF_HEIGHT};
const int kPositionSpins[4] = {IDC_PF_X_SPIN, IDC_PF_Y_SPIN, IDC_PF_WIDTH_SPIN, IDC_PF_HEIGHT_SPIN};

}  // namespace

int PropColour(int index) { return index >= 0 && index < PROP_COLOURS ? kColours[index].rgb : 0; }
int PropSwatchBitmap(int index) { return index >= 0 && index < PROP_COLOURS ? kColours[index].bitmap : 0; }
// A colour outside the table gives -1. InitColours then checks no button and ReadColour finds
// none, so OK keeps the odd colour unless the user picks another.
int PropColourIndex(int colour) {
  for (int i = 0; i < PROP_COLOURS; ++i)
    if (kColours[i].rgb == colour) return i;
  return -1;
}

CPropFrameDlg::CPropFrameDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
  RegisterPropertyResources();
}

void CPropFrameDlg::FromContent(const LytContent& c) {
  key = c.key;
  text = c.text;
  x = c.x;
  y = c.y;
  width = c.width;
  height = c.height;
  color = c.colour;
  fontName = c.fontName;
  fontSize = c.fontSize;
  align = c.format;
  weight = c.weight;
  italic = c.italic;
  underline = c.underline;
  strikeOut = c.strikeOut;
  vertical = c.vertical;
}

void CPropFrameDlg::ToContent(LytContent& c) const {
  c.key = key;
  c.text = text;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  c.colour = color;
  c.fontName = fontName;
  c.fontSize = fontSize;
  c.format = align;
  c.weight = weight;
  c.italic = italic;
  c.underline = underline;
  c.strikeOut = strikeOut;
  c.vertical = vertical;
}

void CPropFrameDlg::DoDataExchange(CDataExchange* dx) {
  if (hasName_) DDX_Text(dx, IDC_PF_NAME, text);
}

BOOL CPropFrameDlg::OnInitDialog() {
  const BOOL r = CDialog::OnInitDialog();
  CheckOne(IDC_PF_STEP1, 3, 0);
  // The position spins only say up or down: their own position stays in the middle.
  for (int id : kPositionSpins) {
    SendDlgItemMessage(id, UDM_SETRANGE32, 0, 2);
    SendDlgItemMessage(id, UDM_SETPOS32, 0, 1);
  }
  ShowPositions();
  if (hasColours_) InitColours();
  if (hasVertical_) CheckDlgButton(IDC_PF_VERTICAL, vertical == 1 ? BST_CHECKED : BST_UNCHECKED);
  if (hasName_ && nameReadOnlyAt_ && key.c_str()[0] == '@') SendDlgItemMessage(IDC_PF_NAME, EM_SETREADONLY, TRUE);
  return r;
}

void CPropFrameDlg::ShowPositions() {
  const double v[4] = {x, y, width, height};
  for (int i = 0; i < 4; ++i) SetDlgItemText(kPositionEdits[i], crt_format("%.2lf", v[i]).c_str());
}

void CPropFrameDlg::InitColours() {
  for (int i = 0; i < PROP_COLOURS; ++i)
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_PF_COLOUR0 + i))) b->SetBitmapResource(kColours[i].bitmap);
  CheckOne(IDC_PF_COLOUR0, PROP_COLOURS, PropColourIndex(color));
}

bool CPropFrameDlg::ReadPositions() {
  // All four fields are parsed before any member is set: a bad third field leaves x and y as they
  // were.
  double read[4];
  for (int i = 0; i < 4; ++i)
    if (!ReadNumberField(m_hWnd, kPositionEdits[i], &read[i])) return false;
  x = read[0];
  y = read[1];
  width = read[2];
  height = read[3];
  return true;
}

void CPropFrameDlg::ReadColour() {
  const int i = CheckedIndex(IDC_PF_COLOUR0, PROP_COLOURS);
  if (i >= 0) color = kColours[i].rgb;
}

void CPropFrameDlg::OnOK() {
  if (hasVertical_) vertical = Checked(IDC_PF_VERTICAL) ? 1 : 0;
  if (hasColours_) ReadColour();
  // A field that fails to read leaves the dialog open. The vertical flag and the colour are
  // already stored by then, and the next OK reads them again.
  if (!ReadPositions()) return;
  if (!ReadOwn()) return;
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

BOOL CPropFrameDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_PF_FONT && hasFont_ && code == BN_CLICKED) {
    OnFontButton();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CPropFrameDlg::OnFontButton() { EditFont(fontSize); }

// The size comes in as an argument, but the result goes to fontSize. Cancel returns 0 with no
// member changed; OK copies the choice back at once, while this dialog is still open, and returns
// 1. vertical and fixedUnderline_ are only handed in, not taken back.
int CPropFrameDlg::EditFont(int size) {
  CJitaiDlg dlg(this);
  dlg.sizePercent = size;
  dlg.fontName = fontName;
  dlg.align = align;
  dlg.weight = weight;
  dlg.underline = underline;
  dlg.strikeOut = strikeOut;
  dlg.italic = italic;
  dlg.fixedUnderline = fixedUnderline_;
  // The box is read at OK: the font dialog sees what the content had.
  dlg.vertical = vertical;
  if (dlg.DoModal() != IDOK) return 0;
  fontSize = dlg.sizePercent;
  fontName = dlg.fontName;
  align = dlg.align;
  weight = dlg.weight;
  underline = dlg.underline;
  strikeOut = dlg.strikeOut;
  italic = dlg.italic;
  return 1;
}

bool CPropFrameDlg::IsPositionSpin(int id) const {
  for (int s : kPositionSpins)
    if (s == id) return true;
  return false;
}

double CPropFrameDlg::Step() const {
  if (Checked(IDC_PF_STEP01)) return 1.0 / 10;
  if (Checked(IDC_PF_STEP001)) return 1.0 / 100;
  return 1.0;
}

void CPropFrameDlg::StepPosition(int editId, int dir) {
  char buf[64] = "";
  GetDlgItemText(editId, buf, sizeof buf);
  double typed = 0;  // a text that is no number steps from 0, in sight of the user
  ReadTypedNumber(buf, &typed);
  const double v = typed + dir * Step();
  if (v >= 0 && v <= 100) SetDlgItemText(editId, crt_format("%.2lf", v).c_str());
}

void CPropFrameDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  const int id = bar ? bar->GetDlgCtrlID() : 0;
  if (!IsPositionSpin(id)) {
    CDialog::OnVScroll(code, pos, bar);
    return;
  }
  // The spin rests at 1 in a range of 0 to 2, so 2 means up and 0 means down. Without the return
  // to 1 at the end, a second push the same way would find the spin already at its limit.
  if (code != SB_THUMBPOSITION || (int)pos == 1) return;
  for (int i = 0; i < 4; ++i)
    if (kPositionSpins[i] == id) StepPosition(kPositionEdits[i], (int)pos > 1 ? 1 : -1);
  SendDlgItemMessage(id, UDM_SETPOS32, 0, 1);
}

int CPropFrameDlg::EditInt(int id) const {
  char buf[64] = "";
  GetDlgItemText(id, buf, sizeof buf);
  long long v = 0;
  // The range is checked in long long before the cast. The result 0 stands for a typed 0 as well
  // as for text that is no number or does not fit an int.
  return ReadTypedInteger(buf, &v) && v >= INT32_MIN && v <= INT32_MAX ? (int)v : 0;
}

bool CPropFrameDlg::ReadInt(int id, int* value) { return ReadIntegerField(m_hWnd, id, value); }

void CPropFrameDlg::SetEditInt(int id, int value) { SetDlgItemText(id, crt_format("%d", value).c_str()); }

// The ids must run on from first without a gap. An index of -1 clears the whole row.
void CPropFrameDlg::CheckOne(int first, int count, int index) {
  for (int i = 0; i < count; ++i) CheckDlgButton(first + i, i == index ? BST_CHECKED : BST_UNCHECKED);
}

int CPropFrameDlg::CheckedIndex(int first, int count) const {
  for (int i = 0; i < count; ++i)
    if (Checked(first + i)) return i;
  return -1;
}

bool CPropFrameDlg::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CPropFrameDlg::Hide(int id) {
  if (CWnd* w = GetDlgItem(id)) {
    w->ShowWindow(SW_HIDE);
    w->EnableWindow(FALSE);
  }
}
