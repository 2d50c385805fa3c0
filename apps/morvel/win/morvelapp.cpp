#include "morvelwin.h"

#include "plat/stagedreplace.h"

CMorvelApp::CMorvelApp() : CWinApp("morvel") {}

BOOL CMorvelApp::InitInstance() {
  CMorvelDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  // The window is gone and no lock of the data is held: what the last run left to its cleanup
  // goes before the program ends, not with the next conversion of the same folder.
  plat::FinishStagedCleanups();
  return FALSE;
}
