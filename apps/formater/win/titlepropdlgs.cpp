// The title (173), amount (169), date (180), page (177) and memo (175) dialogs.
#include <cstring>

#include "plat/messages.h"
#include "plat/msgbox.h"
#include "propcodec.h"
#include "propdlgs.h"
#include "propids.h"

// A packed text holds each part with a two-digit length: a longer one is refused.
bool PackedTextsFit(CWnd* dlg, const CString* parts, int count) {
  // Stops at the first part that is too long, so the user sees one message however many parts
  // fail. The limit counts bytes, so 50 double-byte characters make 100 and are refused.
  for (int i = 0; i < count; ++i)
    if (!PackedPartFits(parts[i].c_str())) {
      MessageBox(dlg->m_hWnd, "99バイト以内で入力して下さい。", "ｴﾗｰ", MB_OK);
      return false;
    }
  return true;
}

// ---- 173 ------------------------------------------------------------------------------------
CStatic3PropDlg::CStatic3PropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_STATIC3, parent) { hasName_ = false; }

void CStatic3PropDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_TITLE_MITSU, mitsuTitle);
  DDX_Text(dx, IDC_TITLE_SEIKYU, seikyuTitle);
  DDX_Text(dx, IDC_TITLE_NOUHIN, nouhinTitle);
}

BOOL CStatic3PropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // The two boxes are not offered: the bits pass through as they are.
  Hide(IDC_HIDE_KOUJI);
  Hide(IDC_HIDE_TANPYO);
  CheckDlgButton(IDC_HIDE_KOUJI, showInKouji != 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_HIDE_TANPYO, showInTanpyo != 1 ? BST_CHECKED : BST_UNCHECKED);
  return r;
}

bool CStatic3PropDlg::ReadOwn() {
  // The box says hide and the member says show, so a checked box stores 0.
  showInKouji = Checked(IDC_HIDE_KOUJI) ? 0 : 1;
  showInTanpyo = Checked(IDC_HIDE_TANPYO) ? 0 : 1;
  CString parts[3];
  GetDlgItemText(IDC_TITLE_MITSU, parts[0]);
  GetDlgItemText(IDC_TITLE_SEIKYU, parts[1]);
  GetDlgItemText(IDC_TITLE_NOUHIN, parts[2]);
  return PackedTextsFit(this, parts, 3);
}

// ---- 169 ------------------------------------------------------------------------------------
CKingakuPropDlg::CKingakuPropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_KINGAKU, parent) {
  hasVertical_ = false;
  nameReadOnlyAt_ = false;
}

BOOL CKingakuPropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  SetEditInt(IDC_SHARE, share);
  CheckDlgButton(IDC_IGNORE_NAME, useName != 1 ? BST_CHECKED : BST_UNCHECKED);
  // In mode 1 the name can be read but not edited.
  if (mode == 1) SendDlgItemMessage(IDC_PF_NAME, EM_SETREADONLY, TRUE);
  SendDlgItemMessage(IDC_SHARE_SPIN, UDM_SETRANGE32, 0, 100);
  // The key itself records the tax choice: two keys mean included, one means not included. For any
  // other key the question does not arise and the box is hidden.
  if (key == "@KINGAKU" || key == "@KINGAKU1")
    CheckDlgButton(IDC_TAX_INCLUDED, BST_CHECKED);
  else if (key == "@KINGAKU2")
    CheckDlgButton(IDC_TAX_INCLUDED, BST_UNCHECKED);
  else
    Hide(IDC_TAX_INCLUDED);
  return r;
}

bool CKingakuPropDlg::ReadOwn() {
  // Read first, so that a refused number returns before any other member is changed.
  if (!ReadInt(IDC_SHARE, &share)) return false;
  vertical = 0;
  useName = Checked(IDC_IGNORE_NAME) ? 0 : 1;
  // Only mode 2 lets the box choose the key. In the other modes the key stays as it was, whatever
  // the box shows.
  if (mode == 2) key = AmountKeyAfter(Checked(IDC_TAX_INCLUDED));
  return true;
}

// ---- 180 ------------------------------------------------------------------------------------
CDatePropDlg::CDatePropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_DATE, parent) {}

BOOL CDatePropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // The value is the button's index, 0 to 3. An unknown one such as 7 shows as 0, and ReadOwn then
  // stores 0.
  CheckOne(IDC_DATE_ALL, 4, datePart >= 1 && datePart <= 3 ? datePart : 0);
  return r;
}

bool CDatePropDlg::ReadOwn() {
  const int i = CheckedIndex(IDC_DATE_ALL, 4);
  if (i >= 0) datePart = i;
  return true;
}

// ---- 177 ------------------------------------------------------------------------------------
CPagePropDlg::CPagePropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_PAGE, parent) {}

BOOL CPagePropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // Only the value 1 counts as checked. Anything else is written back as 0.
  CheckDlgButton(IDC_ALL_PAGES, allPages == 1 ? BST_CHECKED : BST_UNCHECKED);
  return r;
}

bool CPagePropDlg::ReadOwn() {
  allPages = Checked(IDC_ALL_PAGES) ? 1 : 0;
  return true;
}

// ---- 175 ------------------------------------------------------------------------------------
CMemoPropDlg::CMemoPropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_MEMO, parent) {
  hasVertical_ = false;
  fixedUnderline_ = 1;
}

BOOL CMemoPropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // Memo numbers run from 1 and button indexes from 0: number 3 checks index 2, and ReadOwn turns
  // that into 3 again. A number outside 1 to 4 shows as the first button and is saved as 1.
  CheckOne(IDC_MEMO1, 4, memoNo >= 2 && memoNo <= 4 ? memoNo - 1 : 0);
  SetDlgItemText(IDC_PF_NAME, "@MEMO");
  // The user edits a line count, but what is kept is the font size. ReadOwn and OnFontButton
  // convert between the two, so the edit must be filled from fontSize here.
  SetEditInt(IDC_MEMO_LINES, MemoLinesOfSize(fontSize));
  SendDlgItemMessage(IDC_MEMO_LINES_SPIN, UDM_SETRANGE32, MEMO_MIN_LINES, MEMO_MAX_LINES);
  SendDlgItemMessage(IDC_PF_NAME, EM_SETREADONLY, TRUE);
  return r;
}

bool CMemoPropDlg::ReadOwn() {
  vertical = 0;
  const int i = CheckedIndex(IDC_MEMO1, 4);
  if (i >= 0) memoNo = i + 1;
  const int lines = EditInt(IDC_MEMO_LINES);  // no number: 0, which the check refuses
  if (!MemoLinesValid(lines)) {
    MessageBox(m_hWnd, "行数が設定されていません。", "ｴﾗｰ", MB_OK);
    return false;
  }
  // Reached only with a valid line count, so a refused one leaves fontSize as it was.
  fontSize = MemoSizeOfLines(lines);
  return true;
}

// The font dialog starts from the size that the typed line count gives, not from the stored
// fontSize, so a valid count is needed first. If the font is accepted, its size is turned back
// into lines, which keeps the edit in step with it.
void CMemoPropDlg::OnFontButton() {
  const int lines = EditInt(IDC_MEMO_LINES);
  if (!MemoLinesValid(lines)) {
    MessageBox(m_hWnd, "行数を設定してから字体を設定して下さい。", "確認", MB_OK);
    return;
  }
  if (EditFont(MemoSizeOfLines(lines))) SetEditInt(IDC_MEMO_LINES, MemoLinesOfSize(fontSize));
}
