// The ledger screen: one customer's drawer. For now the screen shows the customer and
// its records and takes the way back to the shelf and to the start screen; its list,
// tabs and commands come with the ledger's own work.
#pragma once
#include <string>

#include "plat/menu.h"
#include "plat/wnd.h"

class CDaichouWnd : public CWnd {
 public:
  BOOL CreateFrame(CWnd* parent, UINT id);
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnShowWindow(BOOL show, UINT status) override;

  std::string m_stem, m_name, m_busho;
  std::string m_address[8];
  std::string m_mituName, m_mituBusho, m_mituAddress[8];
  int m_sel[2] = {-1, -1};
  int m_counters[2] = {0, 0};
  int m_tabScroll[2] = {0, 0};
  bool m_fromShelf = false;
  CMenu m_menu183, m_menu184, m_menu185;
};
