/*
 * Implements the forms for a new and for a changed customer, and the keypad that both open for
 * house, telephone and fax numbers. The common base class moves ten text fields and two rates
 * between controls and members, guided by the table of field rules, and handles focus, histories
 * and the rate arrows. The derived classes set the prefecture's limit, prepare their own defaults
 * and decide in OnOK what is checked or compared before the dialog closes. The keypad works on a
 * copy of the text, which returns to the field only on OK.
 */
#include "customerdlgs.h"
#include "yuubinref.h"

#include <cstdio>
#include <cstring>

#include "plat/typednum.h"

#include "boxdraw.h"
#include "plat/msgbox.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "varo3ids.h"

namespace {

// One rule for each text field, with ime telling whether Japanese input is opened when the field
// gets the focus. DoDataExchange pairs the rules with the members by position, so the order of the
// table matters.
struct FieldRule {
  int id;
  int limit;   // bytes typed
  bool ime;
};
// The prefecture's limit differs between the two dialogs (filled in at run time).
const FieldRule kRules[] = {
    {IDC_TK_NAME, 48, true},   {IDC_TK_BUSHO, 48, true}, {IDC_TK_YUBIN, 9, false},
    {IDC_TK_KEN, 8, true},     {IDC_TK_SHI, 20, true},   {IDC_TK_CHOU, 40, true},
    {IDC_TK_BANCHI, 20, true}, {IDC_TK_APART, 50, true}, {IDC_TK_TEL, 14, false},
    {IDC_TK_FAX, 14, false},
};

std::string Text(const CString& s) { return std::string((const char*)s); }

}  // namespace

CTorihikiFormDlg::CTorihikiFormDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

// The edit limit holds back typing only; text set by the program passes it. That is why
// DoDataExchange checks the lengths again.
BOOL CTorihikiFormDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const FieldRule& r : kRules)
    SendDlgItemMessage(r.id, EM_LIMITTEXT, (WPARAM)(r.id == IDC_TK_KEN ? m_kenLimit : r.limit));
  return TRUE;
}

void CTorihikiFormDlg::DoDataExchange(CDataExchange* dx) {
  // Must stand in the order of kRules, or a text would land in the wrong member under the wrong
  // limit.
  CString* fields[10] = {&m_f.name, &m_f.busho, &m_f.yubin, &m_f.ken, &m_f.shi,
                         &m_f.chou, &m_f.banchi, &m_f.apart, &m_f.tel, &m_f.fax};
  for (int i = 0; i < 10; ++i) {
    DDX_Text(dx, kRules[i].id, *fields[i]);
    // Each check directly follows the exchange of its own field, so that a failure is reported for
    // the right control. The prefecture takes its limit from the dialog, not from the table.
    DDV_MaxChars(dx, *fields[i], kRules[i].id == IDC_TK_KEN ? m_kenLimit : kRules[i].limit);
  }
  DDX_Text(dx, IDC_TK_BUKAKE1, m_bukake1);
  DDV_MinMaxInt(dx, m_bukake1, 0, 200);
  DDX_Text(dx, IDC_TK_BUKAKE2, m_bukake2);
  DDV_MinMaxInt(dx, m_bukake2, 0, 200);
}

// Files the accepted name and department under lists 61 and 65, the same numbers OnCommand reads
// when these fields get the focus.
void CTorihikiFormDlg::UpdateHistories() {
  UpdateHist(61, m_f.name);
  UpdateHist(65, m_f.busho);
}

void CTorihikiFormDlg::StepRate(int editId, int delta) {
  char text[16] = {};
  GetDlgItemText(editId, text, sizeof text);
  long long typed = 0;  // a text that is no number steps from 0, in sight of the user
  ReadTypedInteger(text, &typed);
  // The typed number is brought into 0 to 200 before the step, so the cast to int cannot overflow,
  // and the sum is limited again afterwards. A typed 500 stepped down gives 199, and 200 stepped
  // up stays 200.
  int v = (int)(typed > 200 ? 200 : typed < 0 ? 0 : typed) + delta;
  if (v > 200) v = 200;
  if (v < 0) v = 0;
  std::snprintf(text, sizeof text, "%d", v);
  SetDlgItemText(editId, text);
}

// Each bar serves as a pair of arrows for one rate: up adds 1, down takes 1 off, and other scroll
// codes are ignored. A null bar is the window's own scroll bar and concerns no rate.
void CTorihikiFormDlg::OnVScroll(UINT code, UINT, CScrollBar* bar) {
  if (!bar) return;
  const int edit = bar->GetDlgCtrlID() == IDC_TK_BAR1 ? IDC_TK_BUKAKE1
                   : bar->GetDlgCtrlID() == IDC_TK_BAR2 ? IDC_TK_BUKAKE2 : 0;
  if (!edit) return;
  if (code == SB_LINEUP) StepRate(edit, 1);
  else if (code == SB_LINEDOWN) StepRate(edit, -1);
}

// Lets the keypad edit a copy of the field and writes it back only on OK. maxBytes has to match
// the field's limit in kRules, because setting the text from here is not held back by the edit
// limit.
void CTorihikiFormDlg::RunKeypad(int fieldId, int maxBytes, const char* caption) {
  CHojoInputDlg pad(this);
  CString text;
  GetDlgItemText(fieldId, text);
  pad.m_text = text;
  pad.m_max = maxBytes;
  pad.m_caption = caption;
  if (pad.DoModal() == IDOK) SetDlgItemText(fieldId, pad.m_text);
}

BOOL CTorihikiFormDlg::OnCommand(UINT id, UINT code) {
  if (code == EN_SETFOCUS) {
    for (const FieldRule& r : kRules)
      if ((UINT)r.id == id) IMEopen(m_hWnd, r.ime ? 1 : 0);
    if (id == IDC_TK_BUKAKE1 || id == IDC_TK_BUKAKE2) IMEopen(m_hWnd, 0);
    // Name and department share one history box, so it is refilled for whichever of the two got
    // the focus, and m_histList remembers which.
    if (id == IDC_TK_NAME || id == IDC_TK_BUSHO) {
      const int list = id == IDC_TK_NAME ? 61 : 65;
      char slots[HIST_ENTRIES][HIST_SLOT] = {};
      const int n = ReadHist(list, slots);
      auto* box = dynamic_cast<CListBox*>(GetDlgItem(IDC_TK_HIST));
      if (box) {
        box->ResetContent();
        for (int i = 0; i < n; ++i) box->AddString(slots[i]);
      }
      m_histList = list;
    }
    // The base class still sees the focus message after the form has reacted to it.
    return CDialog::OnCommand(id, code);
  }
  if (id == IDC_TK_HIST && code == LBN_SELCHANGE) {
    auto* box = dynamic_cast<CListBox*>(GetDlgItem(IDC_TK_HIST));
    // The click has moved the focus to the list, so m_histList has to tell which field the entry
    // is for; while it is 0, a click does nothing.
    if (box && box->GetCurSel() >= 0 && m_histList != 0) {
      CString text;
      box->GetText(box->GetCurSel(), text);
      SetDlgItemText(m_histList == 61 ? IDC_TK_NAME : IDC_TK_BUSHO, text);
    }
    return TRUE;
  }
  switch (id) {
    case IDC_TK_HOJO_BANCHI: RunKeypad(IDC_TK_BANCHI, 20, "番地の入力"); return TRUE;
    case IDC_TK_HOJO_TEL: RunKeypad(IDC_TK_TEL, 14, "TELの入力"); return TRUE;
    case IDC_TK_HOJO_FAX: RunKeypad(IDC_TK_FAX, 14, "FAXの入力"); return TRUE;
    case IDC_TK_YUBINREF:
      RunYuubinRef(this, TemplateId() == IDD_TORIHIKICHG ? 2 : 1);
      return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

// ---- new customer ----------------------------------------------------------------------------
CTorihikiNewDlg::CTorihikiNewDlg(CWnd* parent) : CTorihikiFormDlg(IDD_TORIHIKINEW, parent) { m_kenLimit = 8; }

BOOL CTorihikiNewDlg::OnInitDialog() {
  // Set before the base class call and written to the controls after it, so members and controls
  // both start at 100.
  m_bukake1 = m_bukake2 = 100;
  CTorihikiFormDlg::OnInitDialog();
  SetDlgItemInt(IDC_TK_BUKAKE1, 100);
  SetDlgItemInt(IDC_TK_BUKAKE2, 100);
  CheckDlgButton(IDC_TK_REFLECT, m_reflect == 1 ? 1 : 0);
  return TRUE;
}

void CTorihikiNewDlg::OnOK() {
  // On a failed exchange or check the dialog stays open. The name is tested before the histories
  // are updated, so a form refused for its empty name leaves no entry there.
  if (!UpdateData(TRUE)) return;
  if (m_f.name.IsEmpty()) {
    MessageBox(m_hWnd, "取引先名が指定されていません。", "", MB_OK);
    return;
  }
  m_reflect = IsDlgButtonChecked(IDC_TK_REFLECT) ? 1 : 0;
  UpdateHistories();
  EndDialog(IDOK);
}

// ---- changed customer --------------------------------------------------------------------------
CTorihikiChgDlg::CTorihikiChgDlg(CWnd* parent) : CTorihikiFormDlg(IDD_TORIHIKICHG, parent) { m_kenLimit = 10; }

BOOL CTorihikiChgDlg::OnInitDialog() {
  CTorihikiFormDlg::OnInitDialog();
  CString caption;
  GetWindowText(caption);
  SetWindowText((Text(caption) + "(" + m_stem + ")").c_str());
  CheckDlgButton(IDC_TK_REFLECT, m_reflect == 1 ? 1 : 0);
  // Keeps nine texts as they stand on opening; OnOK compares against them to set m_changed.
  const CString* kept[9] = {&m_f.name, &m_f.busho, &m_f.yubin, &m_f.ken, &m_f.shi,
                            &m_f.chou, &m_f.banchi, &m_f.apart, &m_f.tel};
  for (int i = 0; i < 9; ++i) m_kept[i] = Text(*kept[i]);
  m_changed = 0;
  return TRUE;
}

void CTorihikiChgDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_reflect = IsDlgButtonChecked(IDC_TK_REFLECT) ? 1 : 0;
  UpdateHistories();
  // Must list the fields in the same order as kept in OnInitDialog, since they are compared by
  // index. One difference is enough to set m_changed to 1.
  const CString* now[9] = {&m_f.name, &m_f.busho, &m_f.yubin, &m_f.ken, &m_f.shi,
                           &m_f.chou, &m_f.banchi, &m_f.apart, &m_f.tel};
  for (int i = 0; i < 9; ++i)
    if (m_kept[i] != Text(*now[i])) m_changed = 1;
  EndDialog(IDOK);
}

// ---- keypad ----------------------------------------------------------------------------------
CHojoInputDlg::CHojoInputDlg(CWnd* parent) : CDialog(IDD_HOJOINPUT, parent) {}

BOOL CHojoInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_caption);
  // The keypad opens in half width each time, and with the field's present text, to which the keys
  // then add.
  CheckRadioButton(IDC_HJ_HAN, IDC_HJ_ZEN, IDC_HJ_HAN);
  SetDlgItemText(IDC_HJ_EDIT, m_text);
  return TRUE;
}

// Each key id stands for a piece of text that is added at the end, wherever the caret is.
BOOL CHojoInputDlg::OnCommand(UINT id, UINT code) {
  static const char* const kHalfDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kFullDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  // Read anew at each key, so one number may mix both widths.
  const bool full = IsDlgButtonChecked(IDC_HJ_ZEN) != 0;
  const char* piece = nullptr;
  // Digit keys have the ids 10 to 19 in order: id 13 adds "3", or "３" in full width.
  if (id >= 10 && id <= 19) piece = full ? kFullDigits[id - 10] : kHalfDigits[id - 10];
  else if (id == 21) piece = full ? "（" : "(";
  else if (id == 22) piece = full ? "）" : ")";
  else if (id == 24) piece = full ? "－" : "-";
  else if (id == 28) piece = full ? "ノ" : "ﾉ";
  else if (id == 20) piece = "番";
  else if (id == 25) piece = "号";
  else if (id == 27) piece = "の";
  else if (id == 29) piece = "丁目";
  else if (id == IDC_HJ_BANCHI) piece = "番地";
  if (id == IDC_HJ_CE) {
    SetDlgItemText(IDC_HJ_EDIT, "");
    return TRUE;
  }
  // Ids without a piece, such as the OK button, go on to the base class.
  if (!piece) return CDialog::OnCommand(id, code);
  CString text;
  GetDlgItemText(IDC_HJ_EDIT, text);
  SetDlgItemText(IDC_HJ_EDIT, (Text(text) + piece).c_str());
  return TRUE;
}

void CHojoInputDlg::OnOK() {
  CString text;
  GetDlgItemText(IDC_HJ_EDIT, text);
  // The limit counts bytes, so a full-width digit uses up more of it than a half-width one. A text
  // of exactly m_max passes; a longer one keeps the keypad open with the text as it is, and m_text
  // is not touched.
  if ((int)text.GetLength() > m_max) {
    MessageBox(m_hWnd, "設定文字が長すぎます。", "ｴﾗｰ", MB_OK);
    return;
  }
  m_text = text;
  EndDialog(IDOK);
}
