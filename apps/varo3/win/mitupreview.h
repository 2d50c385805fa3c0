// The shelf screen's preview of a customer's drawer: six records at a time beside the
// bookcase; a click opens a record in varo4.
#pragma once
#include <string>

#include "plat/wnd.h"

class CTanaFrame;

// The row of a client height h hit at y: the first i with h/6 * i < y < h/6 * (i + 1),
// -1 on a boundary or outside.
int HitRow(int clientHeight, int y);

class CMituPreviewWnd : public CWnd {
 public:
  explicit CMituPreviewWnd(CTanaFrame* owner);
  ~CMituPreviewWnd() override;
  // The customer and drawer the next drawer message is to show.
  void Request(int slot, const std::string& stem) { m_reqSlot = slot; m_reqStem = stem; }
  void ForgetShown() { m_shownStem.clear(); }
  // Shows the drawer it shows as the files hold it now (after an operation changed the
  // cabinet, or another screen used the drawer table meanwhile).
  void Refresh();

  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnPaint() override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void Scroll(int code, int pos = 0);

  int m_reqSlot = -1, m_shownSlot = -1;
  CTanaFrame* m_owner;
  std::string m_reqStem, m_shownStem;
  int m_first = 0;
  int m_chosen = -1;
  int loads = 0;   // drawers loaded (each drawer message that read a file)

 private:
  bool Clickable() const;
  int UsedRowAt(int y) const;
};
