#include "mstcelledit.h"

#include "plat/keys.h"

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
