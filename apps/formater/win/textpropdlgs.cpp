// The tax-text (174), telephone (148), text (147) and customer (178) dialogs.
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "propcodec.h"
#include "propdlgs.h"
#include "propids.h"

namespace {

enum : int { DIGIT_RADIOS = 8 };  // 全て and 1 .. 7

}  // namespace

// ---- 174 ------------------------------------------------------------------------------------
CStaticTaxPropDlg::CStaticTaxPropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_STATICTAX, parent) { hasName_ = false; }

void CStaticTaxPropDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_TITLE_MITSU, taxText);
  DDX_Text(dx, IDC_TITLE_SEIKYU, noTaxText);
}

// Only measures the two texts and refuses an overlong one. The members themselves are filled by
// DoDataExchange.
bool CStaticTaxPropDlg::ReadOwn() {
  // The dialog has no suppression boxes: both texts are always printed.
  showInKouji = 1;
  showInTanpyo = 1;
  CString parts[2];
  GetDlgItemText(IDC_TITLE_MITSU, parts[0]);
  GetDlgItemText(IDC_TITLE_SEIKYU, parts[1]);
  return PackedTextsFit(this, parts, 2);
}

// ---- 148 ------------------------------------------------------------------------------------
CTelFaxPropDlg::CTelFaxPropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_TELFAX, parent) {}

BOOL CTelFaxPropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // Any value but 0 shows as checked, and ReadOwn stores it back as 1.
  CheckDlgButton(IDC_FAX, faxFlag != 0 ? BST_CHECKED : BST_UNCHECKED);
  return r;
}

bool CTelFaxPropDlg::ReadOwn() {
  faxFlag = Checked(IDC_FAX) ? 1 : 0;
  return true;
}

// ---- 147 ------------------------------------------------------------------------------------
CStaticPropDlg::CStaticPropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_STATIC, parent) {}

BOOL CStaticPropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  if (numberMode) {
    // The member itself is replaced by its shown form, and ReadOwn later overwrites it with the
    // edit's text.
    numberText = ShownNumberText(numberText.c_str()).c_str();
    SetDlgItemText(IDC_NUMBER_TEXT, numberText.c_str());
  } else {
    Hide(IDC_NUMBER_TEXT);
    Hide(IDC_NUMBER_LABEL);
  }
  if (postalMode) {
    CheckDlgButton(IDC_YUBIN_MARK, yubinMark == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_POSTAL_FRAME, frameOn == 1 ? BST_CHECKED : BST_UNCHECKED);
    // The choice is the button's index: 0 is the button for all digits, 1 to 7 a single one.
    // Anything else, such as 9, falls back to 0.
    CheckOne(IDC_DIGIT_ALL, DIGIT_RADIOS, digitChoice >= 1 && digitChoice <= 7 ? digitChoice : 0);
    SetEditInt(IDC_FRAME_WIDTH, frameWidth);
  } else {
    Hide(IDC_YUBIN_MARK);
    for (int i = 0; i < DIGIT_RADIOS; ++i) Hide(IDC_DIGIT_ALL + i);
    Hide(IDC_POSTAL_FRAME);
    Hide(IDC_FRAME_WIDTH);
  }
  Hide(IDC_HIDE_KOUJI);
  Hide(IDC_HIDE_TANPYO);
  // The boxes are hidden but still carry the values, as ReadOwn takes both flags from them. They
  // say hide where the members say show, hence the inversion.
  CheckDlgButton(IDC_HIDE_KOUJI, showInKouji != 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_HIDE_TANPYO, showInTanpyo != 1 ? BST_CHECKED : BST_UNCHECKED);
  return r;
}

BOOL CStaticPropDlg::OnCommand(UINT id, UINT code) {
  // Keeps the postal mark and a single digit from being chosen together. The lower bound leaves
  // out the button for all digits, which may stand beside the mark.
  if (code == BN_CLICKED && id > IDC_DIGIT_ALL && id < IDC_DIGIT_ALL + DIGIT_RADIOS) {
    CheckDlgButton(IDC_YUBIN_MARK, BST_UNCHECKED);
    return TRUE;
  }
  // An automatic check box has already toggled when the click arrives, so this holds only when the
  // mark was just ticked. Unticking it leaves the digits alone.
  if (code == BN_CLICKED && id == IDC_YUBIN_MARK && Checked(IDC_YUBIN_MARK)) {
    CheckOne(IDC_DIGIT_ALL, DIGIT_RADIOS, 0);
    return TRUE;
  }
  return CPropFrameDlg::OnCommand(id, code);
}

bool CStaticPropDlg::ReadOwn() {
  yubinMark = Checked(IDC_YUBIN_MARK) ? 1 : 0;
  frameOn = Checked(IDC_POSTAL_FRAME) ? 1 : 0;
  // The frame width edit is shown only for a postal code.
  if (!postalMode) frameWidth = EditInt(IDC_FRAME_WIDTH);
  else if (!ReadInt(IDC_FRAME_WIDTH, &frameWidth)) return false;
  // A frame of width 0 could not be seen, so the user is told and the width becomes 1. The dialog
  // is not held open for this.
  if (postalMode && frameOn == 1 && frameWidth == 0) {
    MessageBox(m_hWnd, "枠の太さを1にします。", "確認", MB_OK);
    frameWidth = 1;
  }
  const int d = CheckedIndex(IDC_DIGIT_ALL, DIGIT_RADIOS);
  // No checked button and the first button both come out as 0, all digits.
  digitChoice = d > 0 ? d : 0;
  showInKouji = Checked(IDC_HIDE_KOUJI) ? 0 : 1;
  showInTanpyo = Checked(IDC_HIDE_TANPYO) ? 0 : 1;
  // Outside number mode the edit is hidden and was not filled, so reading it would lose the
  // member's text.
  if (numberMode) GetDlgItemText(IDC_NUMBER_TEXT, numberText);
  return true;
}

// ---- 178 ------------------------------------------------------------------------------------
CTorihikisakiPropDlg::CTorihikisakiPropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_TORIHIKISAKI, parent) {}

BOOL CTorihikisakiPropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // A value outside 0 to 4 selects no button, and ReadOwn then keeps the stored value unless the
  // user picks one.
  CheckOne(IDC_DATE_ALL, 5, keishou >= 0 && keishou <= 4 ? keishou : -1);
  return r;
}

bool CTorihikisakiPropDlg::ReadOwn() {
  const int i = CheckedIndex(IDC_DATE_ALL, 5);
  if (i >= 0) keishou = i;
  return true;
}
