/*
 * Shows the start picture with its animation and turns commands into calls of the launcher's
 * helper functions. Creation loads the animation and posts the start-up checks, which come back
 * through OnCommand like a menu command. A timer drives the animation, whose pictures and sounds
 * go through a sink: one draws on the window between paints, the other into the paint itself.
 * Leaving, by 積算終了 or without the password, closes the companion programs before the launcher is
 * told to end.
 */
#include "startview.h"

#include <string>

#include "mainfrm.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "progressbox/longwork.h"
#include "startapp.h"
#include "startdlgs.h"
#include "startids.h"
#include "startpassword.h"
#include "startprograms.h"
#include "startsettings.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "wembly3/wembly3.h"

namespace {

enum { kAnimeTimer = 1 };

// The animation draws straight into the window and plays through the sound player.
class WindowSink : public AnimeSink {
 public:
  // Holds a client DC for as long as the sink lives, so OnTimer makes a new sink for each tick.
  explicit WindowSink(CWnd* wnd) : dc_(wnd) {}
  void PlaySound(int number) override { MyPlaySound(StartApp()->m_soundWnd, number); }
  void DrawPicture(const RECT& r, const std::string& file) override {
    DrawBitmapFile(dc_.GetSafeHdc(), &r, StartPicturePath(file).c_str(), SRCCOPY);
  }
  void Pause(DWORD ms) override { Sleep(ms); }

 private:
  CClientDC dc_;
};

// The same on the device context of a paint.
class PaintSink : public AnimeSink {
 public:
  // Borrows the paint's DC, so the sink must not outlive the OnDraw call that made it.
  explicit PaintSink(HDC dc) : dc_(dc) {}
  void PlaySound(int number) override { MyPlaySound(StartApp()->m_soundWnd, number); }
  void DrawPicture(const RECT& r, const std::string& file) override {
    DrawBitmapFile(dc_, &r, StartPicturePath(file).c_str(), SRCCOPY);
  }
  void Pause(DWORD ms) override { Sleep(ms); }

 private:
  HDC dc_;
};

}  // namespace

// If "bmp\startd.bmp" is not in the current folder, the part after the last backslash,
// "startd.bmp", is put straight behind GetBmpDrv(). No separator is added, so that folder has to
// end with one.
std::string StartPicturePath(const std::string& relative) {
  if (plat::FileExists(relative)) return relative;
  const size_t cut = relative.rfind('\\');
  return std::string(GetBmpDrv().c_str()) + (cut == std::string::npos ? relative : relative.substr(cut + 1));
}

int CStartView::OnCreate(LPCREATESTRUCT cs) {
  anime_.Load();
  digitizer_ = DigitizerFlag();
  // Posted, so that the checks run after creation is over and in this order: resolution, password,
  // then the digitizer's master.
  PostMessage(WM_COMMAND, IDC_START_RESOLUTION);
  PostMessage(WM_COMMAND, IDC_START_PASWORD);
  if (digitizer_ == 1) PostMessage(WM_COMMAND, IDC_START_DEGIMST);
  SetTimer(kAnimeTimer, (UINT)anime_.Params().period);
  return 0;
}

void CStartView::OnDestroy() {
  KillTimer(kAnimeTimer);
  SetAnimeDispIni(anime_.on());
  CView::OnDestroy();
}

void CStartView::OnSize(UINT type, int cx, int cy) {
  anime_.Resize(cx, cy);
  Default();
}

// Later drawing covers earlier: picture, badge, then the animation frame. The picture is given the
// whole client area, so OnEraseBkgnd can leave the background alone.
void CStartView::OnDraw(HDC dc) {
  RECT client;
  GetClientRect(&client);
  const int cx = client.right, cy = client.bottom;
  DrawBitmapFile(dc, &client, StartPicturePath(StartPictureFile(anime_.on())).c_str(), SRCCOPY);
  if (digitizer_ == 1) {
    const RECT badge = DigitizerBadgeRect(cx, cy);
    DrawBitmapFile(dc, &badge, StartPicturePath("bmp\\startd.bmp").c_str(), SRCCOPY);
  }
  if (anime_.on()) {
    PaintSink sink(dc);
    anime_.DrawFrame(sink);
  }
}

void CStartView::OnTimer(uintptr_t id) {
  if (id != kAnimeTimer) {
    Default();
    return;
  }
  if (anime_.on()) {
    WindowSink sink(this);
    anime_.Tick(sink);
  }
  // Setting the same id again replaces the timer, so the next period counts from the end of the
  // tick. It is set with the animation off as well, so switching on needs no new timer.
  SetTimer(kAnimeTimer, (UINT)anime_.Params().period);
}

void CStartView::OnRButtonDown(UINT flags, CPoint pt) {
  POINT p = {pt.x, pt.y};
  ClientToScreen(&p);
  PopUpMenu(p.x, p.y, GetParentFrame(), IDR_START_POPUP);
}

BOOL CStartView::OnCommand(UINT id, UINT code) {
  PlatStartDesk desk(GetParentFrame());
  switch (id) {
    case IDC_START_RESOLUTION: OnResolutionCheck(); return TRUE;
    case IDC_START_PASWORD: OnStartPasword(); return TRUE;
    case IDC_START_DEGIMST: OnDegiMstCheck(); return TRUE;
    case ID_ZUMEN: OnZumen(); return TRUE;
    case ID_HELP_MANUAL: OnHelp(); return TRUE;
    case ID_LEAVE: OnLeaveSuite(); return TRUE;
    case ID_CANCEL_POPUP: return TRUE;
    case ID_ANIME_SWITCH:
      anime_.Toggle();
      // The background picture depends on the switch too, so the whole view is redrawn.
      Invalidate(TRUE);
      return TRUE;
    default:
      if (RunStartCommand(id, desk)) return TRUE;
      return CView::OnCommand(id, code);
  }
}

void CStartView::OnZumen() { RunCadProgram(); }

void CStartView::OnHelp() { OpenManual(GetKeyState(VK_SHIFT) < 0); }

void CStartView::CloseCompanions() {
  // A player still starting is waited for, so that it is ended with the launcher.
  StartApp()->FinishSoundLookup();
  PlatStartDesk desk(GetParentFrame());
  ::CloseCompanions(desk, StartApp()->m_soundWnd);
}

void CStartView::OnResolutionCheck() {
  if (!ResolutionNoticeDue(GetSystemMetrics(SM_CXSCREEN))) return;
  CKaizoudoDlg dlg(this);
  dlg.DoModal();
}

void CStartView::OnStartPasword() {
  if (!StartPasswordAsked(TheStartSettings().startNumber)) return;
  CPaswordDlg dlg(this);
  // Any other result, 取消 included, ends the launcher.
  if (dlg.DoModal() == IDOK) return;
  CloseCompanions();
  PlatStartDesk(GetParentFrame()).EndLauncher();
}

void CStartView::OnDegiMstCheck() {
  if (GetDegiMstIni() == 1) MessageBox(m_hWnd, "Tarnok用ﾏｽﾀ読み込みがされていません。", "確認", MB_OK);
}

namespace {
// Lets ChoosePowerOff ask its questions without knowing the dialogs; the answers are the results
// of DoModal, such as IDOK.
class LeaveDialogBoxes : public LeaveDialogs {
 public:
  explicit LeaveDialogBoxes(CWnd* parent) : parent_(parent) {}
  int AskPowerOff() override {
    CShuuryouDlg dlg(parent_);
    return (int)dlg.DoModal();
  }
  int PowerOffNotice(int* agreed) override {
    CDengenSetsudanDlg dlg(parent_);
    const int result = (int)dlg.DoModal();
    *agreed = dlg.m_agreed;
    return result;
  }

 private:
  CWnd* parent_;
};
}  // namespace

int CStartView::PeriodicBackup() {
  // The backup is given a function that makes a progress box for the text it passes, and it owns
  // the box it gets.
  return ::PeriodicBackup(m_hWnd, [this](const char* what) -> std::unique_ptr<WorkProgress> {
    return std::make_unique<CLongWork>(
        this, CLongWork::Box{IDD_START_PROGRESS, IDC_START_PROGRESS_TEXT, IDC_START_PROGRESS_BAR}, what, true);
  });
}

int CStartView::BackupData(BackupArchiver& arc, const BackupInfo& info, std::string& message) {
  return ::BackupData(arc, m_hWnd, info, message);
}

int CStartView::BackupMasters(BackupArchiver& arc, const BackupInfo& info, std::string& message) {
  return ::BackupMasters(arc, m_hWnd, info, message);
}

// The backup comes first, before the companions are closed, and its result does not stop the
// leaving.
void CStartView::OnLeaveSuite() {
  PeriodicBackup();
  LeaveDialogBoxes dialogs(this);
  const bool powerOff = ChoosePowerOff(TheStartSettings().powerOffFlag, dialogs);
  CloseCompanions();
  PlatStartDesk(GetParentFrame()).EndLauncher();
  // Asked after the launcher was told to close, before it handles its own closing.
  if (powerOff) PowerOffComputer(m_hWnd);
}
