#include "startapp.h"

#include <string>

#include "mainfrm.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "startids.h"
#include "startprograms.h"
#include "startres.h"
#include "startsettings.h"
#include "startview.h"
#include "tirnel3/settings.h"
#include "startbackup.h"
#include "tirnel3/startup.h"
#include "wembly3/wembly3.h"

CStartApp::CStartApp() : CWinApp("start") {}

CStartApp* StartApp() { return static_cast<CStartApp*>(AfxGetApp()); }

BOOL CStartApp::InitInstance() {
  SetCwd();
  char path[256] = {};
  SetSystemDrv(GetPathIni(path));
  // What a backup killed midway left goes; a launcher backing up now keeps its own.
  RemoveDeadBackupTempsAtStart();
  TheStartSettings() = ReadStartSettings(m_lpCmdLine);
  plat::SetProgramTitle("start");

  MyPlaySoundSet(GetSoundIni() != 0 ? 1 : 0);

  // The program that handed over to the launcher logged its window title: close it.
  PlatStartDesk desk(nullptr);
  CloseHandedOverWindow(desk);

  if (!OpenStartWindow()) return FALSE;
  // The window is up before the sound player is started and looked for: the player
  // takes a moment to register its window, and the launcher answers meanwhile. The
  // start waits for the message loop, so that the window is mapped without waiting on it.
  StartSoundPlayerSoon();
  return TRUE;
}

namespace {

constexpr uintptr_t kSoundTimer = 0x534E;  // on the frame, which has no other timers
constexpr uintptr_t kSoundStartTimer = 0x5353;
constexpr DWORD kSoundWaitMs = 3000;
constexpr UINT kSoundPollMs = 50;

void PollSoundPlayer(HWND frame, UINT, uintptr_t id, DWORD) {
  CStartApp* app = StartApp();
  HWND player = FindWindow(nullptr, START_TITLE_SOUND);
  if (!player && (int)(app->m_soundUntil - GetTickCount()) > 0) return;
  KillTimer(frame, id);
  app->m_soundPending = false;
  app->m_soundWnd = player;
}

void StartSoundPlayerNow(HWND frame, UINT, uintptr_t id, DWORD) {
  KillTimer(frame, id);
  CStartApp* app = StartApp();
  if (!app->m_soundStartDue) return;
  app->m_soundStartDue = false;
  app->LookForSoundPlayer();
}

}  // namespace

void CStartApp::StartSoundPlayerSoon() {
  if (m_pMainWnd && SetTimer(m_pMainWnd->m_hWnd, kSoundStartTimer, 0, StartSoundPlayerNow)) {
    m_soundStartDue = true;
    return;
  }
  LookForSoundPlayer();
}

void CStartApp::LookForSoundPlayer() {
  m_soundWnd = StartSoundPlayer();
  if (m_soundWnd || !m_pMainWnd) return;
  m_soundUntil = GetTickCount() + kSoundWaitMs;
  m_soundPending = SetTimer(m_pMainWnd->m_hWnd, kSoundTimer, kSoundPollMs, PollSoundPlayer) != 0;
  if (!m_soundPending) m_soundWnd = WaitForSoundPlayer(kSoundWaitMs);
}

void CStartApp::FinishSoundLookup() {
  if (m_soundStartDue) {
    // Not started yet: the player is started and looked for now, as the launcher
    // would have done before its window was up.
    if (m_pMainWnd) KillTimer(m_pMainWnd->m_hWnd, kSoundStartTimer);
    m_soundStartDue = false;
    LookForSoundPlayer();
  }
  if (!m_soundPending) return;
  if (m_pMainWnd) KillTimer(m_pMainWnd->m_hWnd, kSoundTimer);
  m_soundPending = false;
  const int left = (int)(m_soundUntil - GetTickCount());
  m_soundWnd = WaitForSoundPlayer(left > 0 ? (DWORD)left : 0);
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

bool PlatStartDesk::WindowWithPrefixExists(const char* prefix) {
  return plat::FindWindowByTitlePrefix(prefix) != nullptr;
}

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
