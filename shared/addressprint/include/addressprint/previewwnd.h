// The preview window of the address dialogs: the page at zoom 1, or twice the size around
// a clicked point and moved by dragging; on a label sheet it reports the label under the
// mouse and the one clicked.
#pragma once
#include "plat/wnd.h"

namespace addressprint {

class CAdressDlgBase;

class CAdressPreviewWnd : public CWnd {
 public:
  explicit CAdressPreviewWnd(CAdressDlgBase* owner) : m_Owner(owner) {}

  CAdressDlgBase* m_Owner;
  int m_Drag = 0;              // 0 idle, 1 dragging, 2 enlarged and idle
  POINT m_Last{0, 0};
  int m_Inside = 0;            // the last point had x > 0 and y > 0
  int m_Zoom = 1;              // 1 normal, 2 enlarged
  int m_ScrollX = 0, m_ScrollY = 0;
  RECT m_PageRect{0, 0, 0, 0};
  int m_ClientW = 0, m_ClientH = 0;
  int m_Armed = 0;             // the next left click enlarges
  int m_CursorId = 0;          // the cursor last set: 162, 163, 180, 0 the arrow

  // The label position under a point of the window, -1 for none.
  int HitTestLabel(int x, int y) const;
  void EnlargeAt(int x, int y);
  void Reset();                // zoom 1, offset (0, 0), idle, disarmed

  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void PostNcDestroy() override {}

 private:
  void ShowCursor(int id);
  bool LabelSheetAtZoom1() const;
};

}  // namespace addressprint
