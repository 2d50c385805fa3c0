#include "quenzapp.h"

#include "dlg_syssave.h"
#include "mainfrm.h"
#include "plat/msgbox.h"
#include "progressbox/longwork.h"
#include "plat/resources.h"
#include "quenzids.h"
#include "quenzini.h"
#include "quenzres.h"
#include "quenzview.h"
#include "sysarchive.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

namespace {
int g_helpFlag = 1;
}

int QuenzHelpFlag() { return g_helpFlag; }
void SetQuenzHelpFlag(int flag) { g_helpFlag = flag; }

CQuenzApp::CQuenzApp() : CWinApp("quenz") {}

BOOL CQuenzApp::InitInstance() {
  Enable3dControls();
  LoadStdProfileSettings(4);
  StartUp();
  return OpenQuenzWindow();
}

void CQuenzApp::StartUp() {
  SetCwd();
  char path[100] = {};
  SetSystemDrv(GetPathIni(path));
  GetColorMst();
  InitQuenzIniPath();
  g_helpFlag = GetHelpIni();
  // What a system save or restore killed midway left in the work folder, in the progress
  // box. No window of quenz is up yet (the box of the start's put-back has just gone): the
  // box shows from the clean-up's start, not after the delay of work in a window.
  RegisterQuenzResources();
  const SysContext shown = SysDialogContext(nullptr, "");
  const int delay = CLongWork::BoxDelay();
  CLongWork::SetBoxDelay(0);
  SysRemoveRestoreLeftovers(&shown);
  CLongWork::SetBoxDelay(delay);
}

int CQuenzApp::ExitInstance() {
  if (CDocTemplate* t = GetDocTemplate()) t->DeleteDocument();
  return CWinApp::ExitInstance();
}

BOOL CQuenzApp::OpenQuenzWindow(std::function<CMainFrame*()> makeFrame) {
  RegisterQuenzResources();
  // Every box without a caption of its own is titled "quenz".
  plat::SetProgramTitle(plat::FindStringResource(IDS_QUENZ_TITLE));
  static std::function<CMainFrame*()> frameMaker;
  frameMaker = makeFrame;
  if (!GetDocTemplate())
    AddDocTemplate(new CSingleDocTemplate(
        IDR_QUENZ, [] { return new CQuenzDoc; },
        [] { return frameMaker ? static_cast<CFrameWnd*>(frameMaker()) : new CMainFrame; },
        [] { return new CQuenzView; }));
  OnFileNew();
  if (!m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}
