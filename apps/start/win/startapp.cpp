#include "startapp.h"

#include <string>

#include "mainfrm.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "startprograms.h"
#include "startres.h"
#include "startsettings.h"
#include "startview.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "wembly3/wembly3.h"

CStartApp::CStartApp() : CWinApp("start") {}

CStartApp* StartApp() { return static_cast<CStartApp*>(AfxGetApp()); }

BOOL CStartApp::InitInstance() {
  SetCwd();
  char path[256] = {};
  SetSystemDrv(GetPathIni(path));
  TheStartSettings() = ReadStartSettings(m_lpCmdLine);
  plat::SetProgramTitle("start");

  MyPlaySoundSet(GetSoundIni() != 0 ? 1 : 0);
  m_soundWnd = FindOrStartSoundPlayer();

  // The program that handed over to the launcher logged its window title: close it.
  PlatStartDesk desk(nullptr);
  CloseHandedOverWindow(desk);

  return OpenStartWindow();
}

BOOL CStartApp::OpenStartWindow() {
  RegisterStartResources();
  if (!GetDocTemplate())
    AddDocTemplate(new CSingleDocTemplate(
      IDR_MAINFRAME, [] { return new CStartDoc; }, [] { return new CMainFrame; },
      [] { return new CStartView; }));
  m_nCmdShow = SW_SHOWMAXIMIZED;
  OnFileNew();  // always a new empty document, whatever the command line says
  if (!m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

bool PlatStartDesk::WindowExists(const char* title) { return FindWindow(nullptr, title) != nullptr; }

void PlatStartDesk::CloseWindow(const char* title) {
  // A close request is posted: the launcher never waits on a program that is closing.
  if (HWND w = FindWindow(nullptr, title)) PostMessage(w, WM_CLOSE, 0, 0);
}

void PlatStartDesk::MoveLauncherBehind() {
  if (frame_ && frame_->m_hWnd)
    SetWindowPos(frame_->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PlatStartDesk::EndLauncher() {
  if (frame_ && frame_->m_hWnd) frame_->PostMessage(WM_CLOSE);
}
