/*
 * Starts the program, opens its estimate window and handles the About command. OpenEstimateWindow
 * registers the resources first, then lets OnFileNew build document, frame and view through the
 * template's factories. m_openSettings begins in the document factory and ends in the view
 * factory, so it spans everything built between them.
 */
#include "varo4app.h"

#include "mainfrm.h"
#include "plat/dialog.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4res.h"
#include "varo4view.h"

CVaro4App::CVaro4App() : CWinApp(nullptr) {}

BOOL CVaro4App::InitInstance() {
  Varo4StartUp();
  return OpenEstimateWindow();
}

// The document goes with the run, before the program's static objects.
int CVaro4App::ExitInstance() {
  if (CDocTemplate* t = GetDocTemplate()) t->DeleteDocument();
  return CWinApp::ExitInstance();
}

BOOL CVaro4App::OpenEstimateWindow() {
  RegisterVaro4Resources();
  if (!GetDocTemplate())
    AddDocTemplate(new CSingleDocTemplate(
        IDR_VARO4,
        [this] {
          m_openSettings.Begin();
          return new CVaro4Doc;
        },
        [] { return new CMainFrame; },
        [this] {
          CVaro4View* view = new CVaro4View;
          m_openSettings.End();
          return view;
        }));
  OnFileNew();
  // After a successful start this is the second End, following the view factory's, so End has to
  // accept a repeated call.
  m_openSettings.End();  // a window that was not made ends it here
  if (!m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

BOOL CVaro4App::OnCommand(UINT id, UINT code) {
  if (id == ID_APP_ABOUT) {
    OnAppAbout();
    return TRUE;
  }
  return CWinApp::OnCommand(id, code);
}

void CVaro4App::OnAppAbout() {
  CDialog dlg(IDD_VARO4_ABOUT, m_pMainWnd);
  dlg.DoModal();
}
