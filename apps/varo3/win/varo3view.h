// varo3's view: the shelf screen and the ledger screen as its two child windows, one of
// them shown; the routing of menu commands to them, the face commands, the preview
// switch, help and the mouse wheel.
#pragma once
#include <memory>
#include <string>

#include "plat/view.h"

class CTanaFrame;
class CDaichouWnd;

class CVaro3Doc : public CDocument {};

class CVaro3View : public CView {
 public:
  CVaro3View();
  ~CVaro3View() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnUpdateCommand(CCmdUI* ui) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;

  void ShowShelfScreen();
  void ShowLedgerScreen();
  // Opens customer k's ledger from the shelf table.
  void OpenCustomerLedger(int k);
  void SetFace(const char* face);

  std::unique_ptr<CTanaFrame> m_tana;
  std::unique_ptr<CDaichouWnd> m_daichou;
  int m_active = 1;   // 1 shelf, 2 ledger
  bool m_closing = false;
};
