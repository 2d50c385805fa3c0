#include "morvelwin.h"

CMorvelApp::CMorvelApp() : CWinApp("morvel") {}

BOOL CMorvelApp::InitInstance() {
  CMorvelDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
