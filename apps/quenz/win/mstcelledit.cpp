/*
 * Passes Enter, Up and Down to the parent, which decides where the cell goes, and leaves other
 * keys to the edit control.
 */
#include "mstcelledit.h"

#include "plat/keys.h"
#include "plat/winfont.h"
#include "tirnel3/fontbmp.h"

void CMstCellEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_RETURN || ch == VK_UP || ch == VK_DOWN) {
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_USER, ch, 0);
    return;
  }
  CEdit::OnKeyDown(ch, repeat, flags);
}

void CMstCellEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch == '\r' || ch == '\n') return;   // Enter was handed on, no beep and no line break
  CEdit::OnChar(ch, repeat, flags);
}

void CMstCellEdit::OnSize(UINT type, int cx, int cy) {
  CEdit::OnSize(type, cx, cy);
  FitFont(cy);
}

void CMstCellEdit::FitFont(int cy) {
  // An unchanged or empty height keeps the font; otherwise its size is worked out in whole
  // numbers, a height of 24 giving 14.
  if (cy == m_fontHeight || cy <= 0) return;
  m_font.DeleteObject();
  SelectMyEditFont(nullptr, &m_font, cy * 3 / 5, 0);
  plat::SetWindowFont(m_hWnd, (HFONT)m_font.m_hObject);
  m_fontHeight = cy;
}
