// The framework's device contexts of windows: CPaintDC for WM_PAINT (BeginPaint and
// EndPaint), CClientDC and CWindowDC for drawing at other times (GetDC / ReleaseDC).
#pragma once
#include "plat/afxgdi.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/wnd.h"

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) { Attach(::BeginPaint(hwnd_, &m_ps)); }
  ~CPaintDC() override {
    Detach();
    ::EndPaint(hwnd_, &m_ps);
  }
  PAINTSTRUCT m_ps{};
 private:
  HWND hwnd_;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(hwnd_)); }
  ~CClientDC() override { ::ReleaseDC(hwnd_, Detach()); }
 private:
  HWND hwnd_;
};

class CWindowDC : public CClientDC {
 public:
  explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};
