/*
 * Starts the program: settings first, then resources and document template, and last a new
 * document, which must yield a main window.
 */
#include "varo5app.h"

#include "mainfrm.h"
#include "plat/msgbox.h"
#include "varo5ids.h"
#include "varo5res.h"
#include "varo5start.h"
#include "varo5view.h"

CVaro5App::CVaro5App() : CWinApp("varo5") {}

BOOL CVaro5App::InitInstance() {
  Varo5InitInstance(true);
  plat::SetProgramTitle("varo5");
  return OpenLedgerWindow();
}

BOOL CVaro5App::OpenLedgerWindow() {
  RegisterVaro5Resources();
  // A repeated call keeps the template already added.
  if (!GetDocTemplate())
    AddDocTemplate(new CSingleDocTemplate(
        IDR_VARO5, [] { return new CVaro5Doc; }, [] { return new CMainFrame; }, [] { return new CVaro5View; }));
  OnFileNew();
  return m_pMainWnd != nullptr;
}
