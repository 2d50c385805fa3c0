/*
 * Starts the designer: the directories and an empty edit target come first, then the resources,
 * then the frame opened through a document template.
 */
#include "formaterapp.h"

#include "formini.h"
#include "formaterids.h"
#include "formaterres.h"
#include "formaterview.h"
#include "mainfrm.h"
#include "plat/msgbox.h"
#include "tirnel3/startup.h"

CFormaterApp::CFormaterApp() : CWinApp("formater") {}

CFormaterApp* FormaterApp() { return static_cast<CFormaterApp*>(AfxGetApp()); }

BOOL CFormaterApp::InitInstance() {
  SetCwd();
  m_target = EditTarget();
  char path[256] = {};
  SetSystemDrv(GetPathIni(path));
  SaveStartDir();
  plat::SetProgramTitle("formater");
  return OpenDesigner();
}

BOOL CFormaterApp::OpenDesigner() {
  RegisterFormaterResources();
  // The template is added only once. The resources must be registered by now, because the frame is
  // built from IDR_FORMATER.
  if (!GetDocTemplate())
    AddDocTemplate(new CSingleDocTemplate(
        IDR_FORMATER, [] { return new CFormaterDoc; }, [] { return new CMainFrame; },
        [] { return new CFormaterView; }));
  OnFileNew();  // the command line names nothing the designer uses
  return m_pMainWnd != nullptr;
}
