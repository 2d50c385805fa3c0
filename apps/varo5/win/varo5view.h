// VARO5's document (empty) and view: the view owns the record blocks and the two menus,
// shows the ledger screen over its client area and routes the commands to it.
#pragma once
#include <memory>

#include "plat/menu.h"
#include "plat/view.h"

class CLedgerScreenWnd;

class CVaro5Doc : public CDocument {};

class CVaro5View : public CView {
 public:
  CVaro5View();
  ~CVaro5View() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

  // Screen switch 1: the ledger screen with the ledger of varo5.ini.
  void ShowLedgerScreen();
  // Screen switch 2: the current entry was clicked; runs the chosen entry action.
  void EntryChosen();
  // Menu 3 on the frame.
  void PutLedgerMenu();
  // ｽﾀｰﾄ画面.
  void BackToLauncher();

  std::unique_ptr<CLedgerScreenWnd> m_screen;
  CMenu m_menu3, m_menu4;
  int m_width = 0, m_height = 0;
  bool m_closing = false;
};

CVaro5View* TheVaro5View();
