/*
 * Starts the updater and runs its wizard as a chain of posted commands. InitInstance settles the
 * source folder first, because the frame reads its title and the view its description and pictures
 * from there. The view then opens one modal dialog per command: start leads to destination,
 * destination to confirmation, and a confirmed run either closes the frame or returns to the
 * destination. The view's destination_, info_ and run_ carry the choices between the steps.
 */
#include <cstdio>

#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/window.h"
#include "updatedest.h"
#include "updateids.h"
#include "updatewin.h"

std::string& UpdateSourceFolder() {
  static std::string folder;
  return folder;
}

CUpDateApp::CUpDateApp() : CWinApp("UpDate") {}

BOOL CUpDateApp::InitInstance() {
  // The update lies beside the program; an update folder without a copy of the program
  // runs it from the current folder.
  std::string source = SourceFolderOf(plat::ProgramFolder());
  if (!plat::FileExists(source + "info.txt")) {
    char cwd[1024] = {};
    // If the current folder cannot be read, source keeps the folder derived from the program.
    if (_getcwd(cwd, sizeof cwd)) source = SourceFolderOf(cwd);
  }
  UpdateSourceFolder() = source;
  plat::SetProgramTitle("UpDate");
  return OpenUpdateWindow();
}

BOOL CUpDateApp::OpenUpdateWindow() {
  RegisterUpdateResources();
  if (!GetDocTemplate())
    AddDocTemplate(new CSingleDocTemplate(
        IDR_UPDATE_DOC, [] { return new CUpDateDoc; }, [] { return new CMainFrame; },
        [] { return new CUpDateView; }));
  m_nCmdShow = SW_SHOWMAXIMIZED;
  // OnFileNew builds document, frame and view from the template; a main window still null
  // afterwards means that this failed.
  OnFileNew();
  if (!m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Without WS_SYSMENU the caption has no close box; the wizard closes the frame with WM_CLOSE.
  cs.style = WS_OVERLAPPED | WS_CAPTION | WS_BORDER | WS_VISIBLE;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  SetMenu(nullptr);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  wp.showCmd = SW_SHOWMAXIMIZED;
  wp.ptMaxPosition = POINT{0, 0};
  SetWindowPlacement(&wp);
  PostMessage(WM_COMMAND, ID_UPDATE_TITLE);
  return 0;
}

BOOL CMainFrame::OnCommand(UINT id, UINT code) {
  if (id != ID_UPDATE_TITLE) return CFrameWnd::OnCommand(id, code);
  std::string title;
  if (FILE* f = plat::fopen((UpdateSourceFolder() + "info.txt").c_str(), "r")) {
    char line[512] = {};
    if (std::fgets(line, sizeof line, f)) title = line;
    std::fclose(f);
  }
  while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
  SetWindowText(title.c_str());
  return TRUE;
}

// ---- the view: the wizard ------------------------------------------------------------

int CUpDateView::OnCreate(LPCREATESTRUCT cs) {
  ReadInfoTxt();
  // Posted, not called: the modal start dialog would otherwise hold up the window's creation until
  // it closed.
  PostMessage(WM_COMMAND, ID_UPDATE_START);
  return 0;
}

void CUpDateView::ReadInfoTxt() {
  ::ReadInfoTxt(UpdateSourceFolder(), info_);
  destination_ = info_.Line(16);
}

void CUpDateView::OnDraw(HDC dc) {
  RECT client;
  GetClientRect(&client);
  if (!info_.Line(22).empty()) DrawBmpFile(dc, &client, (UpdateSourceFolder() + info_.Line(22)).c_str(), SRCCOPY);
}

// Refreshes the inputs of run_ before each use and leaves its other fields, such as productKind,
// as they were. run_.info points into this view, so run_ must not outlive it.
UpdateRun& CUpDateView::Run() {
  run_.owner = m_hWnd;
  run_.source = UpdateSourceFolder();
  run_.destination = destination_;
  run_.info = &info_;
  return run_;
}

int CUpDateView::RunUpdate() {
  CWaitCursor wait;
  Run();
  const int result = ::RunUpdate(run_);
  // If the run changes the destination, taking it back makes the destination dialog show the new
  // one.
  destination_ = run_.destination;
  return result;
}

BOOL CUpDateView::OnCommand(UINT id, UINT code) {
  switch (id) {
    case ID_UPDATE_START: OnStartDlg(); return TRUE;
    case ID_UPDATE_DEST: OnDestDlg(); return TRUE;
    case ID_UPDATE_CONFIRM: OnConfirmDlg(); return TRUE;
    default: return CView::OnCommand(id, code);
  }
}

void CUpDateView::OnStartDlg() {
  CUpDateStartDlg dlg(this);
  dlg.m_notes = info_.Line(26);
  dlg.m_picture = info_.Line(23).empty() ? "" : UpdateSourceFolder() + info_.Line(23);
  dlg.m_masterAdjust = info_.MasterAdjust();
  if (dlg.DoModal() == IDOK)
    PostMessage(WM_COMMAND, ID_UPDATE_DEST);
  else
    GetParentFrame()->PostMessage(WM_CLOSE);
}

void CUpDateView::OnDestDlg() {
  CUpDateDestDlg dlg(this);
  dlg.m_dest = destination_;
  dlg.m_notes = info_.Line(27);
  dlg.m_picture = info_.Line(24).empty() ? "" : UpdateSourceFolder() + info_.Line(24);
  dlg.m_info = &info_;
  dlg.m_chosen = chosen_;
  const INT_PTR r = dlg.DoModal();
  if (r == IDOK) {
    destination_ = dlg.m_dest;
    // From now on the dialog keeps this destination instead of working out a default, also after a
    // return from the confirmation.
    chosen_ = true;
    PostMessage(WM_COMMAND, ID_UPDATE_CONFIRM);
  } else if (r == IDC_UPD_BACK) {
    PostMessage(WM_COMMAND, ID_UPDATE_START);
  }
}

void CUpDateView::OnConfirmDlg() {
  CUpDateConfirmDlg dlg(this);
  dlg.m_dest = destination_;
  dlg.m_picture = info_.Line(25).empty() ? "" : UpdateSourceFolder() + info_.Line(25);
  if (dlg.DoModal() != IDOK) {
    PostMessage(WM_COMMAND, ID_UPDATE_DEST);
    return;
  }
  if (RunUpdate() == 1)
    GetParentFrame()->PostMessage(WM_CLOSE);
  else
    PostMessage(WM_COMMAND, ID_UPDATE_DEST);
}
