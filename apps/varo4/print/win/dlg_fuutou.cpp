// Envelope notice (3424), envelope kind (10006), addressee (10007), print position (10008)
// and postcard side (180).
#include <cstdlib>
#include <string>
#include <vector>

#include "fuutou.h"
#include "fuutoudlgs.h"
#include "fuutouids.h"
#include "lumbra3/lumbra3.h"
#include "plat/controls.h"
#include "plat/cp932.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "rovena3/rovena3.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_print.h"
#include "varo4ini.h"

namespace {

// Collects the settings for printing envelopes and postcards. CFuutouShubetuDlg is the centre: it
// picks an envelope kind, derives the page code from it, and opens CAtesakiDlg for the address and
// CFuutouPosDlg for the position. The address travels through m_Texts and is taken back only on
// OK, whereas the position dialog reads and writes the stored settings itself, keyed by form and
// page code. ShowZaichuu and ReadZaichuu handle the stamp here and in the label dialogs.
std::string ItemText(const CWnd& dlg, int id) {
  char buf[512] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

void Enable(CWnd& dlg, int id, bool on) {
  if (CWnd* w = dlg.GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

bool IsChecked(const CWnd& dlg, int id) { return dlg.IsDlgButtonChecked(id) == BST_CHECKED; }

}  // namespace

// ---- 3424 -------------------------------------------------------------------------------------
CFuutouNoticeDlg::CFuutouNoticeDlg(CWnd* parent) : CDialog(IDD_FUUTOUNOTICE, parent) { RegisterFuutouResources(); }

// Without the tick m_Show keeps the value the caller gave it; it is not set to 1 here.
void CFuutouNoticeDlg::OnOK() {
  if (IsChecked(*this, IDC_FN_NOMORE)) m_Show = 0;
  EndDialog(IDOK);
}

// ---- 180 --------------------------------------------------------------------------------------
CHagakiDlg::CHagakiDlg(CWnd* parent) : CDialog(IDD_HAGAKI, parent) { RegisterFuutouResources(); }

// The result is 1 or 0, whereas m_Side of the envelope kind dialog uses 1 and 2.
void CHagakiDlg::OnOK() {
  m_Side = IsChecked(*this, IDC_HG_OMOTE) ? 1 : 0;
  EndDialog(IDOK);
}

// ---- 10007 ------------------------------------------------------------------------------------
CAtesakiDlg::CAtesakiDlg(CWnd* parent) : CDialog(IDD_ATESAKI, parent) { RegisterFuutouResources(); }

BOOL CAtesakiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kAtenaTexts; ++i) SetDlgItemText(kAtenaEdits[i], m_Texts[i].c_str());
  IMEopen(m_hWnd, 1);
  return TRUE;
}

BOOL CAtesakiDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_AT_LOOKUP && code == BN_CLICKED) {
    RunPostalLookup(*this);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CAtesakiDlg::OnOK() {
  for (int i = 0; i < kAtenaTexts; ++i) m_Texts[i] = ItemText(*this, kAtenaEdits[i]);
  EndDialog(IDOK);
}

// ---- 10008 ------------------------------------------------------------------------------------
CFuutouPosDlg::CFuutouPosDlg(CWnd* parent) : CDialog(IDD_FUUTOUPOS, parent) { RegisterFuutouResources(); }

// m_Form and m_PageCode must be set before DoModal, since the offsets, the manual mode and both
// positions are looked up under them.
BOOL CFuutouPosDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_FP_ALL, m_Form == 1 ? "全ての縦印刷をこの設定にする" : "全ての横印刷をこの設定にする");
  const int radios[7] = {IDC_FP_POS1, IDC_FP_POS2, IDC_FP_POS3, IDC_FP_POS4, IDC_FP_INS1, IDC_FP_INS2, IDC_FP_INS3};
  // Paired with the radio buttons by index, so both arrays must change together. The numbers do
  // not simply ascend: IDC_FP_POS3 takes 150 and IDC_FP_POS4 takes 149.
  const int pictures[7] = {147, 148, 150, 149, 151, 152, 153};
  for (int i = 0; i < 7; ++i)
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(radios[i]))) b->SetBitmapResource(pictures[i]);
  for (int id : {IDC_FP_XCM_SPIN, IDC_FP_YCM_SPIN})
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id))) s->SetRange32(-99, 99);
  for (int id : {IDC_FP_XMM_SPIN, IDC_FP_YMM_SPIN})
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id))) s->SetRange32(0, 9);
  CheckDlgButton(IDC_FP_INSERT, GetAddPrnPaperInsert() == 1 ? BST_CHECKED : BST_UNCHECKED);
  const int paper = GetFuutouPaperSizeIni();
  // Values other than 1 and 2 fall back to A4, so one of the three sizes is always ticked. OnOK
  // stores A4 as 0.
  CheckDlgButton(paper == 1 ? IDC_FP_B4 : paper == 2 ? IDC_FP_A3 : IDC_FP_A4, BST_CHECKED);
  IMEopen(m_hWnd, 0);

  // Index 0 is the horizontal offset and index 1 the vertical one; OnOK stores them in the same
  // order. The zeros serve as starting values for the lookup.
  int xy[2] = {0, 0};
  GetFuutouMergenIni(m_Form, m_PageCode, xy);
  std::string cm, mm;
  SplitFuutouOffset(xy[0], &cm, &mm);
  SetDlgItemText(IDC_FP_XCM, cm.c_str());
  SetDlgItemText(IDC_FP_XMM, mm.c_str());
  SplitFuutouOffset(xy[1], &cm, &mm);
  SetDlgItemText(IDC_FP_YCM, cm.c_str());
  SetDlgItemText(IDC_FP_YMM, mm.c_str());
  // The stored type runs against the tick: 0 means manual and ticks the box, and OnOK writes 0 for
  // a ticked box.
  CheckDlgButton(IDC_FP_MANUAL, GetFuutouMergenTypeIni(m_Form, m_PageCode) == 0 ? BST_CHECKED : BST_UNCHECKED);
  const int pos = GetFuutouMergenPrnPosIni(m_Form, m_PageCode);
  CheckDlgButton(pos == 1 ? IDC_FP_POS2 : pos == 2 ? IDC_FP_POS3 : pos == 3 ? IDC_FP_POS4 : IDC_FP_POS1, BST_CHECKED);
  const int ins = GetFuutouMergenInsPosIni(m_Form, m_PageCode);
  CheckDlgButton(ins == 1 ? IDC_FP_INS2 : ins == 2 ? IDC_FP_INS3 : IDC_FP_INS1, BST_CHECKED);
  // Comes after the manual box has been set, because the offset fields follow its state.
  EnableManual();
  return TRUE;
}

void CFuutouPosDlg::EnableManual() {
  const bool on = IsChecked(*this, IDC_FP_MANUAL);
  for (int id : {IDC_FP_XCM, IDC_FP_XMM, IDC_FP_YCM, IDC_FP_YMM, IDC_FP_XCM_SPIN, IDC_FP_XMM_SPIN, IDC_FP_YCM_SPIN,
                 IDC_FP_YMM_SPIN})
    Enable(*this, id, on);
}

// Inverse of the selection made in OnInitDialog. The first position needs no test: it is the 0
// left over when none of the others is ticked, so an unknown stored value also comes back as 0.
int CFuutouPosDlg::PrintPos() {
  if (IsChecked(*this, IDC_FP_POS2)) return 1;
  if (IsChecked(*this, IDC_FP_POS3)) return 2;
  if (IsChecked(*this, IDC_FP_POS4)) return 3;
  return 0;
}

int CFuutouPosDlg::InsertPos() {
  if (IsChecked(*this, IDC_FP_INS2)) return 1;
  if (IsChecked(*this, IDC_FP_INS3)) return 2;
  return 0;
}

BOOL CFuutouPosDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_FP_MANUAL && code == BN_CLICKED) {
    EnableManual();
    return TRUE;
  }
  // Writes the two positions to the stored settings at once, so Cancel does not take them back.
  // Offsets and manual mode of the other envelope kinds stay as they are, and only the entries of
  // the current m_Form are touched.
  if (id == IDC_FP_ALL && code == BN_CLICKED) {
    const int pos = PrintPos(), ins = InsertPos();
    for (int kind = 1; kind <= kEnvelopeKinds; ++kind) {
      const int page = GetFuutouLayut(kind, 1);
      SetFuutouMergenPrnPosIni(m_Form, page, pos);
      SetFuutouMergenInsPosIni(m_Form, page, ins);
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CFuutouPosDlg::OnOK() {
  // Paper size and the insert option are stored without form or page code, so they are shared by
  // all envelopes. The settings after them belong to this form and page only.
  SetFuutouPaperSizeIni(IsChecked(*this, IDC_FP_B4) ? 1 : IsChecked(*this, IDC_FP_A3) ? 2 : 0);
  SetAddPrnPaperInsert(IsChecked(*this, IDC_FP_INSERT) ? 1 : 0);
  SetFuutouMergenTypeIni(m_Form, m_PageCode, IsChecked(*this, IDC_FP_MANUAL) ? 0 : 1);
  SetFuutouMergenPrnPosIni(m_Form, m_PageCode, PrintPos());
  SetFuutouMergenInsPosIni(m_Form, m_PageCode, InsertPos());
  // The offsets are saved even when manual mode is off; the disabled fields still hold their text,
  // so the values are there when manual mode is ticked again.
  const int xy[2] = {JoinFuutouOffset(ItemText(*this, IDC_FP_XCM), ItemText(*this, IDC_FP_XMM)),
                     JoinFuutouOffset(ItemText(*this, IDC_FP_YCM), ItemText(*this, IDC_FP_YMM))};
  SetFuutouMergenIni(m_Form, m_PageCode, xy);
  EndDialog(IDOK);
}

// ---- 10006 ------------------------------------------------------------------------------------
CFuutouShubetuDlg::CFuutouShubetuDlg(CWnd* parent) : CDialog(IDD_FUUTOUSHUBETU, parent) {
  RegisterFuutouResources();
}

BOOL CFuutouShubetuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int k = 1; k <= kEnvelopeKinds; ++k) SetDlgItemText(IDC_FS_KIND1 + k - 1, FuutouKindLabel(k));

  // The papers of the printer, read before the device-dependent kinds need them.
  char drv[300] = {};
  // printer_ is kept as a member because DeviceEnable queries the same printer again whenever the
  // device box is clicked. An empty name counts as a printer without papers.
  GetPrnDrvIni(m_PrinterSlot, drv, 0);
  printer_ = drv;
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_FS_PAPERS))) {
    std::vector<WORD> codes(1024);
    // Names lie in fixed slots of 64 bytes, so paper i starts at i * 64. The precision of 63 in
    // the format below keeps a name from running into the next slot.
    std::vector<char> names(1024 * 64);
    std::vector<POINT> sizes(1024);
    const int n = printer_.empty() ? 0 : GetPrnEnvEnable(printer_.c_str(), codes.data(), names.data(), sizes.data());
    // The count is capped at 1024, the number of entries the three buffers hold.
    for (int i = 0; i < n && i < 1024; ++i) {
      char line[128];
      snprintf(line, sizeof line, "%3d %4d:%4d %.63s", (int)codes[(size_t)i], (int)sizes[(size_t)i].x,
               (int)sizes[(size_t)i].y, names.data() + (size_t)i * 64);
      list->AddString(line);
    }
  }
  // Has to run before the kind is ticked below, because DeviceEnable clears the tick of every
  // kind. In the other order the kind passed in m_Kind would be lost.
  if (m_DeviceMode == 1) {
    CheckDlgButton(IDC_FS_DEVICE, BST_CHECKED);
    DeviceEnable(true);
  }
  CheckDlgButton(m_Side == 1 ? IDC_FS_OMOTE : IDC_FS_URA, BST_CHECKED);
  // A kind outside 1 to kEnvelopeKinds leaves all kinds unticked, and Validate then asks for a
  // choice.
  if (m_Kind >= 1 && m_Kind <= kEnvelopeKinds) CheckDlgButton(IDC_FS_KIND1 + m_Kind - 1, BST_CHECKED);

  ShowZaichuu(*this, IDC_FS_ZAICHUU, &m_Zaichuu);
  EnableZaichuu();
  return TRUE;
}

void CFuutouShubetuDlg::EnableZaichuu() {
  const bool on = IsChecked(*this, IDC_FS_ZAICHUU);
  Enable(*this, IDC_FS_ZCHOICE, on);
  Enable(*this, IDC_FS_ZTEXT, on);
}

// Kinds count from 1, hence the extra array element. In device mode the kinds offered depend on
// the printer's papers, and without a printer the paper list is empty. Otherwise all kinds are
// offered.
void CFuutouShubetuDlg::DeviceEnable(bool device) {
  bool enabled[kEnvelopeKinds + 1];
  if (device) {
    std::vector<FuutouPaper> papers;
    std::vector<WORD> codes(1024);
    std::vector<POINT> sizes(1024);
    // Only codes and sizes matter for the match, so no buffer for names is passed.
    const int count = printer_.empty() ? 0 : GetPrnEnvEnable(printer_.c_str(), codes.data(), nullptr, sizes.data());
    for (int i = 0; i < count && i < 1024; ++i)
      papers.push_back({(int)codes[(size_t)i], (int)sizes[(size_t)i].x, (int)sizes[(size_t)i].y});
    DeviceFuutouKinds(papers, enabled);
  } else {
    for (bool& e : enabled) e = true;
  }
  Enable(*this, IDC_FS_POSITION, !device);
  for (int k = 1; k <= kEnvelopeKinds; ++k) {
    Enable(*this, IDC_FS_KIND1 + k - 1, enabled[k]);
    // Clears the old choice too, since the kind may no longer be offered. The user has to choose
    // again before Validate succeeds.
    CheckDlgButton(IDC_FS_KIND1 + k - 1, BST_UNCHECKED);
  }
}

// Copies the ticked side and kind into the members and derives m_PageCode from the kind. On
// failure m_Kind and m_PageCode keep their old values, though m_Side may already have changed.
// With neither side ticked m_Side stays as it was.
bool CFuutouShubetuDlg::Validate() {
  if (IsChecked(*this, IDC_FS_OMOTE)) m_Side = 1;
  else if (IsChecked(*this, IDC_FS_URA)) m_Side = 2;
  int kind = 0;
  for (int k = 1; k <= kEnvelopeKinds; ++k)
    if (IsChecked(*this, IDC_FS_KIND1 + k - 1)) kind = k;
  if (kind == 0) {
    MessageBox(m_hWnd, "封筒種別を選択して下さい。", "封筒種別", MB_OK);
    return false;
  }
  m_Kind = kind;
  m_PageCode = GetFuutouLayut(kind, 1);
  return true;
}

BOOL CFuutouShubetuDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_FS_DEVICE:
      if (code == BN_CLICKED) DeviceEnable(IsChecked(*this, IDC_FS_DEVICE));
      return TRUE;
    case IDC_FS_ZAICHUU:
      if (code == BN_CLICKED) EnableZaichuu();
      return TRUE;
    case IDC_FS_ZCHOICE:
      if (code == CBN_SELCHANGE) {
        auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FS_ZCHOICE));
        char text[32] = {};
        // Choosing a stamp replaces whatever was typed in the text field. The choice and its frame
        // are not taken over until ReadZaichuu runs on OK.
        m_Zaichuu.text = GetHistPrnZaichuuText(combo ? combo->GetCurSel() : 0, text);
        SetDlgItemText(IDC_FS_ZTEXT, m_Zaichuu.text.c_str());
      }
      return TRUE;
    case IDC_FS_ADDRESS:
      if (code == BN_CLICKED) {
        CAtesakiDlg dlg(this);
        // The address dialog works on its own copy, so cancelling it leaves the texts here
        // unchanged.
        for (int i = 0; i < kAtenaTexts; ++i) dlg.m_Texts[i] = m_Texts[i];
        if (dlg.DoModal() == IDOK)
          for (int i = 0; i < kAtenaTexts; ++i) m_Texts[i] = dlg.m_Texts[i];
      }
      return TRUE;
    case IDC_FS_POSITION:
      // The position settings are filed under the page code, which Validate derives from the
      // ticked kind; without a kind the dialog does not open.
      if (code == BN_CLICKED && Validate()) {
        CFuutouPosDlg dlg(this);
        dlg.m_Form = m_Form;
        dlg.m_PageCode = m_PageCode;
        dlg.DoModal();
      }
      return TRUE;
    default:
      return CDialog::OnCommand(id, code);
  }
}

// Replaces the contents of z with the stamp from the history, so values set by the caller do not
// survive. The choice and text controls have the same ids in all dialogs that use this; only the
// id of the on box differs and is passed in.
void ShowZaichuu(CDialog& dlg, int onBox, ZaichuuState* z) {
  char text[64] = {};
  GetHistPrnZaichuu(&z->on, &z->choice, text);
  z->text = text;
  z->frame = ZaichuuFrameOf(z->choice);
  auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_FS_ZCHOICE));
  if (combo) {
    combo->ResetContent();
    for (int c = 0; c < kZaichuuChoices; ++c) combo->AddString(ZaichuuChoiceText(c));
    // The list has to be filled first, as an index can only be selected once its entry exists.
    combo->SetCurSel(z->choice);
  }
  dlg.CheckDlgButton(onBox, z->on == 1 ? BST_CHECKED : BST_UNCHECKED);
  dlg.SetDlgItemText(IDC_FS_ZTEXT, z->text.c_str());
}

// Reads the stamp controls of dialogs 10006, 159 and 157 and stores the stamp: a text over
// 40 bytes is warned about and cut on a character boundary.
void ReadZaichuu(CDialog& dlg, int onBox, ZaichuuState* z) {
  if (IsChecked(dlg, onBox)) {
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_FS_ZCHOICE));
    z->on = 1;
    // GetCurSel gives -1 when nothing is selected; the first choice, 0, is used then.
    z->choice = combo && combo->GetCurSel() >= 0 ? combo->GetCurSel() : 0;
    z->text = ItemText(dlg, IDC_FS_ZTEXT);
    z->frame = ZaichuuFrameOf(z->choice);
  } else {
    // z->choice is left alone, so the last choice is stored along with the empty text and comes up
    // again next time.
    z->on = 0;
    z->frame = 0;
    z->text.clear();
  }
  if (z->text.size() > kZaichuuMaxBytes) {
    // The warning does not stop OK: the shortened text is stored and the dialog goes on to close.
    // 21 two-byte characters, 42 bytes, are cut to 20.
    MessageBox(dlg.m_hWnd, "文字数が半角40文字を超えています。\n41文字目からは保存されません。", "警告", MB_OK);
    z->text = plat::SjisCut(z->text, kZaichuuMaxBytes);
  }
  SetHistPrnZaichuu(z->on, z->choice, z->text.c_str());
}

void CFuutouShubetuDlg::OnOK() {
  // Checked first, so a missing kind keeps the dialog open and leaves the stamp history unwritten.
  if (!Validate()) return;
  ReadZaichuu(*this, IDC_FS_ZAICHUU, &m_Zaichuu);
  m_DeviceMode = IsChecked(*this, IDC_FS_DEVICE) ? 1 : 0;
  EndDialog(IDOK);
}
