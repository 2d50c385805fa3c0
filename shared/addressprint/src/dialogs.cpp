/*
 * Runs the modal dialogs for envelope print positions, the envelope notice, the printer choice and
 * the memos. DoModal wraps the base class call in a registration of the variant's resource set, so
 * templates and pictures can be found while the dialog runs. OnInitDialog then fills the controls
 * from stored settings or from members the caller has set, and OnOK reads the controls back into
 * those settings or members. Control ids that differ between the two programs come from m_Variant,
 * the others are plain constants.
 */
#include "addressprint/dialogs.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "addressprint/placement.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "rovena3/rovena3.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_print.h"

namespace addressprint {

const plat::ResourceSet* AdressResources(const AdressVariant& v);

namespace {

std::string ItemText(const CWnd& dlg, int id) {
  char buf[1024] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

bool IsChecked(const CWnd& dlg, int id) { return dlg.IsDlgButtonChecked(id) == BST_CHECKED; }

void Enable(CWnd& dlg, int id, bool on) {
  if (CWnd* w = dlg.GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

CAdressSubDlg::CAdressSubDlg(UINT templateId, CWnd* parent, const AdressVariant& variant)
    : CDialog(templateId, parent), m_Variant(&variant) {}

namespace {
// Runs a dialog with the library's templates of the program ahead of the program's own.
template <class Run>
INT_PTR OnAdressResources(const AdressVariant& v, Run run) {
  // Fetched once so that the set taken off after the run is the same one that was put on before
  // it.
  const plat::ResourceSet* set = AdressResources(v);
  plat::RegisterResourcesFirst(set);
  const INT_PTR r = run();
  plat::UnregisterResources(set);
  return r;
}
}  // namespace

INT_PTR CAdressSubDlg::DoModal() {
  return OnAdressResources(*m_Variant, [this] { return CDialog::DoModal(); });
}

// ---- 146 --------------------------------------------------------------------------------------
CFuutouPosDlg::CFuutouPosDlg(CWnd* parent, const AdressVariant& variant)
    : CAdressSubDlg(IDD_FUUTOUPOS, parent, variant) {}

// The caller sets m_Caption, m_Tate and m_PageCode before DoModal: they title the dialog and pick
// which stored positions are loaded here and saved by OnOK.
BOOL CFuutouPosDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const AdressVariant& v = *m_Variant;
  SetWindowText(m_Caption.c_str());
  SetDlgItemText(IDC_FP_ALL, m_Tate == 1 ? "全ての縦印刷をこの設定にする" : "全ての横印刷をこの設定にする");
  const int radios[7] = {v.idPosPrint1, v.idPosPrint1 + 1, v.idPosPrint1 + 2, v.idPosPrint1 + 3,
                         v.idPosInsert1, v.idPosInsert1 + 1, v.idPosInsert1 + 2};
  // 150 comes before 149 on purpose: the index of a radio is the stored print position, and
  // position 2 is the top right corner (picture 150) while 3 is the bottom right (149), as
  // FuutouMargin computes them.
  const int pictures[7] = {147, 148, 150, 149, 151, 152, 153};
  for (int i = 0; i < 7; ++i)
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(radios[i]))) b->SetBitmapResource(pictures[i]);
  // An offset is split over two fields, so a negative one is entered through the centimetres and
  // the millimetres stay a single digit.
  for (int id : {v.idPosXcmSpin, v.idPosYcmSpin})
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id))) s->SetRange32(-99, 99);
  for (int id : {v.idPosXmmSpin, v.idPosYmmSpin})
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id))) s->SetRange32(0, 9);
  const int paper = GetFuutouPaperSizeIni();
  // A stored value other than 1 or 2 selects A4, the same fallback FuutouPaperSize uses.
  CheckDlgButton(paper == 1 ? IDC_FP_B4 : paper == 2 ? IDC_FP_A3 : IDC_FP_A4, BST_CHECKED);
  int xy[2] = {0, 0};
  GetFuutouMergenIni(m_Tate, m_PageCode, xy);
  int cm = 0, mm = 0;
  SplitFuutouOffsetCm(xy[0], &cm, &mm);
  SetDlgItemText(v.idPosXcm, crt_format("%d", cm).c_str());
  SetDlgItemText(IDC_FP_XMM, crt_format("%d", mm).c_str());
  SplitFuutouOffsetCm(xy[1], &cm, &mm);
  SetDlgItemText(IDC_FP_YCM, crt_format("%d", cm).c_str());
  SetDlgItemText(IDC_FP_YMM, crt_format("%d", mm).c_str());
  // The stored type is the reverse of the check box: 0 means manual. OnOK writes it back the same
  // way round.
  CheckDlgButton(IDC_FP_MANUAL, GetFuutouMergenTypeIni(m_Tate, m_PageCode) == 0 ? BST_CHECKED : BST_UNCHECKED);
  const int pos = GetFuutouMergenPrnPosIni(m_Tate, m_PageCode);
  // A stored position outside 1 to 3 falls back to the first radio, so one button is always
  // pressed; a stored 7, for example, checks idPosPrint1 + 0.
  CheckDlgButton(v.idPosPrint1 + (pos >= 1 && pos <= 3 ? pos : 0), BST_CHECKED);
  const int ins = GetFuutouMergenInsPosIni(m_Tate, m_PageCode);
  CheckDlgButton(v.idPosInsert1 + (ins >= 1 && ins <= 2 ? ins : 0), BST_CHECKED);
  CheckDlgButton(IDC_FP_INSERT, VariantYoushiSounyuu(v) == 1 ? BST_CHECKED : BST_UNCHECKED);
  // Has to follow the check of IDC_FP_MANUAL above, because it reads the state from that box.
  EnableManual();
  IMEopen(m_hWnd, 0);
  return TRUE;
}

void CFuutouPosDlg::EnableManual() {
  const AdressVariant& v = *m_Variant;
  const bool on = IsChecked(*this, IDC_FP_MANUAL);
  for (int id : {v.idPosXcm, (int)IDC_FP_XMM, (int)IDC_FP_YCM, (int)IDC_FP_YMM, v.idPosXcmSpin, v.idPosXmmSpin,
                 v.idPosYcmSpin, v.idPosYmmSpin})
    Enable(*this, id, on);
}

// Relies on the four radios having consecutive ids; the offset from the first is the value stored.
// With none checked the answer is 0.
int CFuutouPosDlg::PrintPos() const {
  for (int i = 0; i < 4; ++i)
    if (IsChecked(*this, m_Variant->idPosPrint1 + i)) return i;
  return 0;
}

int CFuutouPosDlg::InsertPos() const {
  for (int i = 0; i < 3; ++i)
    if (IsChecked(*this, m_Variant->idPosInsert1 + i)) return i;
  return 0;
}

// Empty or non-numeric text counts as 0, since atoi reports no error.
int CFuutouPosDlg::Field(int id) const { return std::atoi(ItemText(*this, id).c_str()); }

BOOL CFuutouPosDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_FP_MANUAL && code == BN_CLICKED) {
    EnableManual();
    return TRUE;
  }
  // These values are stored at once and not on OK, so cancelling the dialog afterwards does not
  // take them back.
  if (id == IDC_FP_ALL && code == BN_CLICKED) {
    // Only the positions, for the front of every envelope in this writing direction.
    const int pos = PrintPos(), ins = InsertPos();
    // Even page codes from 10 to 36, fourteen in all.
    for (int page = 10; page <= 36; page += 2) {
      SetFuutouMergenPrnPosIni(m_Tate, page, pos);
      SetFuutouMergenInsPosIni(m_Tate, page, ins);
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// Paper size and the insert switch are stored once for the program, while type, positions and
// offsets are stored per writing direction and page code.
void CFuutouPosDlg::OnOK() {
  SetFuutouPaperSizeIni(IsChecked(*this, IDC_FP_B4) ? 1 : IsChecked(*this, IDC_FP_A3) ? 2 : 0);
  VariantSetYoushiSounyuu(*m_Variant, IsChecked(*this, IDC_FP_INSERT) ? 1 : 0);
  SetFuutouMergenTypeIni(m_Tate, m_PageCode, IsChecked(*this, IDC_FP_MANUAL) ? 0 : 1);
  SetFuutouMergenPrnPosIni(m_Tate, m_PageCode, PrintPos());
  SetFuutouMergenInsPosIni(m_Tate, m_PageCode, InsertPos());
  // The offsets are saved even when manual is off, so they are still there when it is switched on
  // again.
  const int xy[2] = {JoinFuutouOffsetCm(Field(m_Variant->idPosXcm), Field(IDC_FP_XMM)),
                     JoinFuutouOffsetCm(Field(IDC_FP_YCM), Field(IDC_FP_YMM))};
  SetFuutouMergenIni(m_Tate, m_PageCode, xy);
  EndDialog(IDOK);
}

// ---- 3424 -------------------------------------------------------------------------------------
CFuutouChuuiDlg::CFuutouChuuiDlg(CWnd* parent, const AdressVariant& variant)
    : CAdressSubDlg(IDD_FUUTOUCHUUI, parent, variant) {}

// m_Show starts at 1, so closing the notice by any way other than OK with the box checked leaves
// it to be shown again. The caller reads m_Show after DoModal; nothing is stored here.
BOOL CFuutouChuuiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Show = 1;
  return TRUE;
}

void CFuutouChuuiDlg::OnOK() {
  if (IsChecked(*this, IDC_FC_NOMORE)) m_Show = 0;
  EndDialog(IDOK);
}

// ---- 21003 ------------------------------------------------------------------------------------
CPrnSelDlg::CPrnSelDlg(CWnd* parent, const AdressVariant& variant)
    : CPrnChooseDlg(parent, IDD_PRNSEL, variant.idPrnList), m_Variant(&variant) {}

// This class derives from CPrnChooseDlg and not from CAdressSubDlg, so it needs its own wrapper
// around the base call.
INT_PTR CPrnSelDlg::DoModal() {
  return OnAdressResources(*m_Variant, [this] { return CPrnChooseDlg::DoModal(); });
}

// ---- Memo ---------------------------------------------------------------------------------------
CMemoSetDlg::CMemoSetDlg(CWnd* parent, const AdressVariant& variant)
    : CAdressSubDlg((UINT)variant.memoTemplate, parent, variant) {}

// The caller fills m_Memo before DoModal. m_Current, the checked button and the text in the edit
// have to agree from here on.
BOOL CMemoSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Current = 0;
  CheckDlgButton(IDC_MEMO1, BST_CHECKED);
  SetDlgItemText(m_Variant->idMemoEdit, m_Memo[0].c_str());
  return TRUE;
}

BOOL CMemoSetDlg::OnCommand(UINT id, UINT code) {
  if (id >= IDC_MEMO1 && id <= IDC_MEMO1 + 3 && code == BN_CLICKED) {
    const int next = (int)id - IDC_MEMO1;
    if (next == m_Current) return TRUE;
    const std::string text = ItemText(*this, m_Variant->idMemoEdit);
    // A memo too long is not dropped: the edit stays on it until it is shortened.
    if (text.size() >= kMemoLimit) {
      MessageBox(m_hWnd, "ﾒﾓのｻｲｽﾞが長すぎます。", "ｴﾗｰ", MB_OK);
      // An auto radio button has already moved the check to the clicked memo by the time this
      // message arrives, so it is moved back to the memo still in the edit.
      for (int i = 0; i < 4; ++i) CheckDlgButton(IDC_MEMO1 + i, i == m_Current ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    // The text is stored before m_Current moves on; the other way round it would overwrite the
    // memo being opened.
    m_Memo[m_Current] = text;
    m_Current = next;
    for (int i = 0; i < 4; ++i) CheckDlgButton(IDC_MEMO1 + i, i == m_Current ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(m_Variant->idMemoEdit, m_Memo[m_Current].c_str());
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CMemoSetDlg::OnOK() {
  const std::string text = ItemText(*this, m_Variant->idMemoEdit);
  if (text.size() >= kMemoLimit) {
    MessageBox(m_hWnd, "ﾒﾓのｻｲｽﾞが長すぎます。", "ｴﾗｰ", MB_OK);
    // Returning without EndDialog keeps the dialog open with the text intact.
    return;
  }
  // The memo on show is the one left to store, as the others went into m_Memo when the user
  // switched away from them.
  int selected = m_Current;
  for (int i = 0; i < 4; ++i)
    if (IsChecked(*this, IDC_MEMO1 + i)) selected = i;
  m_Memo[selected] = text;
  EndDialog(IDOK);
}

}  // namespace addressprint
