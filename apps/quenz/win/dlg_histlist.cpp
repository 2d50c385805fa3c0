/*
 * Implements a modeless popup list that draws its own rows and reports a selection to its owner.
 * The constructor creates the window at once, and PostNcDestroy deletes the object, so it must be
 * allocated with new.
 */
#include "dlg_histlist.h"

#include "auxids.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "tirnel3/fontbmp.h"

CHistListDlg::CHistListDlg(CWnd* owner) : CDialog(IDD_HISTLIST, owner), m_pOwner(owner) {
  RegisterAuxInputResources();
  Create(IDD_HISTLIST, owner);
}

BOOL CHistListDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_HISTLIST && code == LBN_SELCHANGE) {
    CListBox* list = List();
    // SendMessage returns only after the owner has handled the row index.
    if (m_pOwner && m_pOwner->m_hWnd && list) m_pOwner->SendMessage(WM_QUENZ_HISTPICK, (WPARAM)list->GetCurSel(), 0);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// An item number of -1, which Windows sends for an empty list, is filtered out by the signed
// comparison.
void CHistListDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  if (id == IDC_HISTLIST && dis && (int)dis->itemID >= 0 &&
      (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) {
    CString text;
    if (CListBox* list = List()) list->GetText((int)dis->itemID, text);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    HBRUSH b = CreateSolidBrush(selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
    FillRect(dis->hDC, &dis->rcItem, b);
    DeleteObject(b);
    LOGFONT lf{};
    MakeLogFont(&lf, "ＭＳ ゴシック", dis->rcItem.bottom - dis->rcItem.top, 0, 400, 0, 0, 0);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dis->hDC, font);
    SetBkMode(dis->hDC, TRANSPARENT);
    SetTextColor(dis->hDC, selected ? RGB(255, 255, 255) : RGB(0, 255, 0));
    RECT r = dis->rcItem;
    // DT_NOPREFIX keeps an ampersand in the text visible instead of turning it into an underline.
    DrawText(dis->hDC, text.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font must be deselected before it can be deleted.
    SelectObject(dis->hDC, old);
    DeleteObject(font);
  }
  CDialog::OnDrawItem(id, dis);
}
