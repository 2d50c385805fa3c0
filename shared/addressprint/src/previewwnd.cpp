/*
 * Shows the page preview and turns mouse input into zooming, dragging and label selection. The
 * owner dialog draws the page; this window keeps the zoom and scroll state. m_Armed makes the next
 * click enlarge, after which m_Drag is 2 while waiting and 1 while the page is being dragged. At
 * zoom 1 on a label sheet the mouse marks labels instead.
 */
#include "addressprint/previewwnd.h"

#include "addressprint/adressdlg.h"
#include "plat/cursor.h"
#include "plat/keys.h"
#include "plat/messages.h"
#include "plat/resources.h"
#include "plat/windc.h"
#include "tirnel3/settings_print.h"

namespace addressprint {

int CAdressPreviewWnd::HitTestLabel(int x, int y) const {
  const int W = m_PageRect.right - m_PageRect.left, H = m_PageRect.bottom - m_PageRect.top;
  const int kind = GetAdressSheetIni() == 1 ? 1 : 2;
  int lw = 0, lh = 0, c1 = 0, c2 = 0, top = 0;
  GetAdressSheetAttrIni(kind, &lw, &lh, &c1, &c2, &top);
  // The label sizes are based on a 2100 by 2970 sheet: a width of 840 on a page 420 pixels wide
  // becomes 168.
  const int w = W * lw / 2100, h = H * lh / 2970, t = H * top / 2970;
  const int lefts[2] = {W * c1 / 2100, W * c2 / 2100};
  const int rows = kind == 1 ? 7 : 6;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < 2; ++j) {
      const int x0 = m_PageRect.left + lefts[j] - 1, x1 = m_PageRect.left + lefts[j] + w;
      const int y0 = m_PageRect.top + t + h * i - 1, y1 = m_PageRect.top + t + h * i + h;
      // The strict tests against bounds moved out by one include the left and top edge but not the
      // right and bottom, so touching labels do not share pixels. Labels count across, then down:
      // row 2, right column is 5.
      if (x > x0 && x < x1 && y > y0 && y < y1) return j + 2 * i;
    }
  return -1;
}

void CAdressPreviewWnd::EnlargeAt(int x, int y) {
  if (x <= 0 || y <= 0) return;
  if (m_Zoom == 1) {
    m_Zoom = 2;
    // The clicked point, relative to the page corner, becomes the scroll position.
    m_ScrollX = x - m_PageRect.left;
    m_ScrollY = y - m_PageRect.top;
  } else {
    m_Zoom = 1;
    m_ScrollX = m_ScrollY = 0;
  }
  if (m_hWnd) Invalidate();
}

void CAdressPreviewWnd::Reset() {
  m_Zoom = 1;
  m_ScrollX = m_ScrollY = 0;
  m_Drag = 0;
  m_Armed = 0;
}

void CAdressPreviewWnd::ShowCursor(int id) {
  m_CursorId = id;
  HCURSOR c = id ? ::LoadCursor(AfxGetInstanceHandle(), id) : nullptr;
  ::SetCursor(c ? c : ::LoadCursor(nullptr, IDC_ARROW));
}

// Also checks m_Owner, so callers may use it after a true result.
bool CAdressPreviewWnd::LabelSheetAtZoom1() const {
  return m_Owner && m_Zoom == 1 && !m_Owner->IsSingleAdress();
}

void CAdressPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  RECT client{0, 0, m_ClientW, m_ClientH};
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  if (m_Owner) m_Owner->DrawPage(1, &dc, 0, 0);
}

void CAdressPreviewWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_ClientW = cx;
  m_ClientH = cy;
}

BOOL CAdressPreviewWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  int id = 0;
  if (m_Armed) id = 180;
  else if (m_Drag == 1) id = 163;
  else if (m_Drag == 2) id = 162;
  else if (m_Inside) {
    m_CursorId = 0;
    return CWnd::OnSetCursor(wnd, hitTest, message);
  }
  ShowCursor(m_Inside ? id : 0);
  return TRUE;
}

void CAdressPreviewWnd::OnMouseMove(UINT flags, CPoint pt) {
  m_Inside = pt.x > 0 && pt.y > 0 ? 1 : 0;
  if (m_Drag == 1) {
    // Another key or button with the left one (Shift among them) ends the drag.
    if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) != MK_LBUTTON) {
      m_Drag = 2;
    } else if (m_Inside) {
      // Scrolling runs against the pointer: moving from 100 to 90 adds 10 to m_ScrollX and shifts
      // the picture 10 to the left.
      m_ScrollX += m_Last.x - pt.x;
      m_ScrollY += m_Last.y - pt.y;
      if (m_hWnd) {
        ScrollWindow(pt.x - m_Last.x, pt.y - m_Last.y);
        UpdateWindow();
      }
      // Updated only inside the window, so the first move back in covers the whole distance from
      // the last point.
      m_Last = POINT{pt.x, pt.y};
    }
    return;
  }
  // Hovering stops once a label is selected, and leaving a label keeps the last one hovered.
  if (!m_Armed && LabelSheetAtZoom1() && m_Owner->m_Selected == -1) {
    const int hit = HitTestLabel(pt.x, pt.y);
    if (hit != -1) {
      m_Owner->m_Hovered = hit;
      m_Owner->DrawLabelFrames();
    }
  }
}

void CAdressPreviewWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (m_Armed) {
    if (m_Zoom == 1) {
      EnlargeAt(pt.x, pt.y);
      ShowCursor(162);
      m_Drag = 2;
      m_Armed = 0;
    } else {
      ShowCursor(180);
    }
    return;
  }
  if (m_Zoom == 2) {
    ShowCursor(163);
    m_Last = POINT{pt.x, pt.y};
    m_Drag = 1;
    return;
  }
  if (LabelSheetAtZoom1()) {
    const int hit = HitTestLabel(pt.x, pt.y);
    if (hit != -1) {
      m_Owner->m_Selected = hit;
      m_Owner->DrawLabelFrames();
    }
  }
}

void CAdressPreviewWnd::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_Zoom == 2) {
    ShowCursor(162);
    m_Drag = 2;
  }
}

void CAdressPreviewWnd::OnRButtonDown(UINT flags, CPoint pt) {
  if (!m_Owner) return;
  if (m_Owner->m_hWnd) {
    const UINT now = m_Owner->IsDlgButtonChecked(IDC_ADRESS_ZOOM);
    m_Owner->CheckDlgButton(IDC_ADRESS_ZOOM, now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // CheckDlgButton sends no notification, so the command is sent by hand. SendMessage returns
    // after it has been handled, so the test below sees the new zoom state.
    m_Owner->SendMessage(WM_COMMAND, IDC_ADRESS_ZOOM, 0);
  } else {
    m_Owner->OnZoomCommand();
  }
  if (m_Zoom == 1 || !m_Armed) ShowCursor(0);
}

}  // namespace addressprint
