/*
 * Starts varo3: settings come first, then resources and the document template, and last the main
 * window, which is created through that template.
 */
#include "varo3app.h"

#include "mainfrm.h"
#include "plat/msgbox.h"
#include "varo3ids.h"
#include "varo3res.h"
#include "varo3start.h"
#include "varo3view.h"

CVaro3App::CVaro3App() : CWinApp("varo3") {}

BOOL CVaro3App::InitInstance() {
  Varo3InitInstance(true);
  plat::SetProgramTitle("varo3");
  return OpenCabinetWindow();
}

BOOL CVaro3App::OpenCabinetWindow() {
  RegisterVaro3Resources();
  // A repeated call reuses the template already added.
  if (!GetDocTemplate())
    AddDocTemplate(new CSingleDocTemplate(
        IDR_VARO3, [] { return new CVaro3Doc; }, [] { return new CMainFrame; }, [] { return new CVaro3View; }));
  OnFileNew();
  return m_pMainWnd != nullptr;
}
