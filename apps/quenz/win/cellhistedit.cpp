/*
 * Edits one cell's text in place and keeps a history of what was typed. Moving the editor or
 * pressing Enter, Up or Down records changed text into one of two lists, which are read from files
 * at creation and written back by the destructor. A pick from the popup list comes back as a
 * message and replaces the text, while text changes are passed to the visible calculator.
 */
#include "cellhistedit.h"

#include "auxids.h"
#include "dlg_dentaku.h"
#include "dlg_histlist.h"
#include "editorhost.h"
#include "plat/keys.h"
#include "plat/winfont.h"
#include "tirnel3/fontbmp.h"

CCellHistEdit::~CCellHistEdit() {
  for (int l = 0; l < 2; ++l) WriteEditHistFile(EditHistFileName(m_nHistId, l), m_hist[l].items);
  m_font.DeleteObject();
}

// A history popup that can't be made is not an error: the pointer goes back to null and editing
// works without it. The font made here is provisional, as m_fontFor stays -1 until the first
// FitFont.
BOOL CCellHistEdit::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  if (!CEdit::Create(style, r, parent, id)) return FALSE;
  for (int l = 0; l < 2; ++l) m_hist[l].items = ReadEditHistFile(EditHistFileName(m_nHistId, l));
  m_pHistList = new CHistListDlg(this);
  if (!m_pHistList->m_hWnd) {
    delete m_pHistList;
    m_pHistList = nullptr;
  }
  SelectMyEditFont(nullptr, &m_font, 0, 0);
  return TRUE;
}

int CCellHistEdit::CurrentList() {
  if (m_nHistId != 4) return 0;
  CWnd* parent = GetParent();
  return parent && parent->SendMessage(WM_QUENZ_ASKCELL, 1, 0) == 1 ? 1 : 0;
}

void CCellHistEdit::HideHistList() {
  if (m_pHistList && m_pHistList->m_hWnd && m_pHistList->IsWindowVisible()) m_pHistList->ShowWindow(SW_HIDE);
}

// The list depends on the column the parent reports at this moment, and setting new text clears
// the modify flag. A parent changing cells must therefore move the editor before it switches
// column or text.
void CCellHistEdit::RecordText() {
  if (!m_hWnd || !GetModify()) return;
  HideHistList();
  CString text;
  GetWindowText(text);
  m_hist[CurrentList()].Record((const char*)text);
}

// The text is recorded before the parent hears of the key, and the message is posted, so the
// parent moves on only after this handler has returned.
void CCellHistEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_RETURN || ch == VK_UP || ch == VK_DOWN) {
    RecordText();
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_QUENZ_CELLKEY, ch, 0);
    return;
  }
  if (ch == VK_ESCAPE) {
    HideHistList();
    return;
  }
  CEdit::OnKeyDown(ch, repeat, flags);
}

void CCellHistEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch == '\r') return;   // Enter was handed on: no beep, no line break
  CEdit::OnChar(ch, repeat, flags);
}

// GetWindowRect gives screen coordinates, so the old corner is converted to the parent's before
// comparing. An unchanged position runs no OnMove and so records nothing.
void CCellHistEdit::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  RECT before{};
  ::GetWindowRect(m_hWnd, &before);
  const int oldCx = before.right - before.left, oldCy = before.bottom - before.top;
  POINT at{before.left, before.top};
  if (CWnd* parent = GetParent()) ::ScreenToClient(parent->m_hWnd, &at);
  CEdit::MoveWindow(x, y, cx, cy, repaint);
  if (x != at.x || y != at.y) OnMove(x, y);
  if (cx != oldCx || cy != oldCy) OnSize(SIZE_RESTORED, cx, cy);
}

void CCellHistEdit::OnMove(int x, int y) {
  CEdit::OnMove(x, y);
  // The editors move the cell editor whenever the current cell changes: leaving a cell
  // records what was typed into it.
  RecordText();
  HideHistList();
}

void CCellHistEdit::OnSize(UINT type, int cx, int cy) {
  CEdit::OnSize(type, cx, cy);
  FitFont(cy);
}

// A height of 20 gives a font of 20 * 3 / 5 = 12.
void CCellHistEdit::FitFont(int cy) {
  if (cy == m_fontFor || cy <= 0) return;
  m_font.DeleteObject();
  SelectMyEditFont(nullptr, &m_font, cy * 3 / 5, 0);
  plat::SetWindowFont(m_hWnd, (HFONT)m_font.m_hObject);
  m_fontFor = cy;
}

// The object deletes itself after its window goes, so g_pCellEdit must not keep pointing to it:
// the palettes write through that pointer.
void CCellHistEdit::OnDestroy() {
  if (m_pHistList && m_pHistList->m_hWnd) m_pHistList->DestroyWindow();
  m_pHistList = nullptr;
  if (g_pCellEdit == this) g_pCellEdit = nullptr;
  CEdit::OnDestroy();
}

BOOL CCellHistEdit::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_QUENZ_HISTPICK) {
    if (m_pHistList && m_pHistList->m_hWnd) {
      CString text;
      if (CListBox* list = m_pHistList->List(); list && (int)w >= 0 && (int)w < list->GetCount()) {
        list->GetText((int)w, text);
        SetWindowText(text.c_str());
      }
    }
    *result = 0;
    return TRUE;
  }
  return CEdit::OnMessage(msg, w, l, result);
}

void CCellHistEdit::OnTextChange() {
  auto* calc = dynamic_cast<CDentakuDlg*>(g_pDentakuDlg);
  if (!calc || !calc->m_hWnd || !calc->IsWindowVisible()) return;
  CString text;
  GetWindowText(text);
  calc->ShowText((const char*)text);
}
