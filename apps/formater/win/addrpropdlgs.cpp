// The address (166), own-company line (167) and remark (168) dialogs.
#include "plat/messages.h"
#include "propcodec.h"
#include "propdlgs.h"
#include "propids.h"
#include "tirnel3/settings_print.h"

namespace {

// The position in this array is the bit number in addrParts, so IDC_ADDR_TOWN at index 2 is worth
// 4. A new order would change what existing values mean.
const int kAddrBoxes[5] = {IDC_ADDR_PREF, IDC_ADDR_CITY, IDC_ADDR_TOWN, IDC_ADDR_BLOCK, IDC_ADDR_BUILDING};
// The ids jump from 1179 to 1186, so the radios are reached through this table and not by adding
// to a first id.
const int kRemarkRadios[7] = {1176, 1177, 1178, 1179, 1186, 1187, 1188};

}  // namespace

// ---- 166 ------------------------------------------------------------------------------------
CAdd1PropDlg::CAdd1PropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_ADD1, parent) {}

BOOL CAdd1PropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  for (int i = 0; i < 5; ++i) CheckDlgButton(kAddrBoxes[i], (addrParts & (1 << i)) ? BST_CHECKED : BST_UNCHECKED);
  return r;
}

// The mask is rebuilt from zero, so bits above the fifth do not survive. Boxes 0 and 2 checked
// give 1 + 4 = 5.
bool CAdd1PropDlg::ReadOwn() {
  addrParts = 0;
  for (int i = 0; i < 5; ++i)
    if (Checked(kAddrBoxes[i])) addrParts += 1 << i;
  return true;
}

// ---- 167 ------------------------------------------------------------------------------------
CAdd2PropDlg::CAdd2PropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_ADD2, parent) {}

void CAdd2PropDlg::ShowItem(int item) {
  char line[128] = "";
  GetJishaInfoIni(item, line, 1);
  SetDlgItemText(IDC_PF_NAME, line);
}

BOOL CAdd2PropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  CheckOne(IDC_JISHA1, 8, jishaItem >= 1 && jishaItem <= 7 ? jishaItem : 0);
  // An item outside 0..7 shows the first but is kept until a radio is clicked.
  ShowItem(jishaItem >= 0 && jishaItem <= 7 ? jishaItem : 0);
  SendDlgItemMessage(IDC_PF_NAME, EM_SETREADONLY, TRUE);
  return r;
}

BOOL CAdd2PropDlg::OnCommand(UINT id, UINT code) {
  // The eight radio ids must be consecutive, because the distance from IDC_JISHA1 is the item
  // itself: the fourth radio gives 3.
  if (id >= IDC_JISHA1 && id < IDC_JISHA1 + 8 && code == BN_CLICKED) {
    jishaItem = (int)(id - IDC_JISHA1);
    ShowItem(jishaItem);
    return TRUE;
  }
  return CPropFrameDlg::OnCommand(id, code);
}

// ---- 168 ------------------------------------------------------------------------------------
CBikouPropDlg::CBikouPropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_BIKOU, parent) { hasVertical_ = false; }

BOOL CBikouPropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // A remarkNo of 5 checks index 4. Anything outside 2..7 checks the first radio, and ReadOwn then
  // stores 1.
  const int index = remarkNo >= 2 && remarkNo <= 7 ? remarkNo - 1 : 0;
  for (int i = 0; i < 7; ++i) CheckDlgButton(kRemarkRadios[i], i == index ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_PF_NAME, "@BIKOU");
  SetEditInt(IDC_SHARE, share);
  SendDlgItemMessage(IDC_PF_NAME, EM_SETREADONLY, TRUE);
  SendDlgItemMessage(IDC_SHARE_SPIN, UDM_SETRANGE32, 0, 100);
  return r;
}

bool CBikouPropDlg::ReadOwn() {
  // A share that cannot be read ends the method before vertical and remarkNo are touched.
  if (!ReadInt(IDC_SHARE, &share)) return false;
  vertical = 0;
  for (int i = 0; i < 7; ++i)
    if (Checked(kRemarkRadios[i])) remarkNo = i + 1;
  return true;
}
