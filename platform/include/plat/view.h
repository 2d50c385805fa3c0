// The framework's view: the frame's client window that shows the document. OnPaint
// calls OnDraw with a device context of the window (plat/paint.h).
#pragma once
#include "plat/doc.h"
#include "plat/wnd.h"

class CDC;
class CFrameWnd;

class CView : public CWnd {
 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  CFrameWnd* GetParentFrame() const;
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView* sender, LPARAM hint, void* hintObject) { Invalidate(); }
  // Draws the view: hdc is valid during the call (CDC::FromHandle gives the framework's
  // object).
  virtual void OnDraw(HDC hdc) {}
  virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated) {}
  void OnPaint() override;
  void PostNcDestroy() override;   // views live on the heap: the window going deletes the object
  BOOL OnCmdMsg(UINT id, UINT code) override;
  BOOL OnUpdateCmdMsg(CCmdUI* ui) override;
  CDocument* m_pDocument = nullptr;
};
