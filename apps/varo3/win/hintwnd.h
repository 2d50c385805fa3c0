// The small yellow label beside the pointer on a customer of the shelf screen or a book
// tab of the ledger. It shows after timer 1, hides itself 2 seconds later (timer 2); the
// shelf screen's timer 3 asks the preview pane for the hovered drawer.
#pragma once
#include "plat/cstring.h"
#include "plat/wnd.h"

// The label's rectangles for a client rectangle: shadow (offset by h / 10), label, and
// the font height (h - h / 10) * 9 / 10.
struct HintGeometry {
  RECT shadow, label;
  int fontHeight;
};
HintGeometry HintGeometryOf(const RECT& client);
// Paints the label into a device context.
void PaintHint(HDC dc, const RECT& client, const char* text, const char* face);

class CHintWnd : public CWnd {
 public:
  explicit CHintWnd(CWnd* owner);
  ~CHintWnd() override;
  CString m_text;
  CWnd* m_owner = nullptr;
  // The window that receives the pane drawer message of timer 3 (the owner's preview).
  HWND m_pane = nullptr;

  // Its screen is left: the hint hides, and no timer started on that screen shows it or
  // asks for a preview afterwards.
  void Dismiss();

  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnPaint() override;
  void OnTimer(uintptr_t id) override;

 private:
  void HideAndRepaintOwner();
};
