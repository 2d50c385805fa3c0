// The launcher's view: the start picture and its animation, the start-up checks and
// every command that starts a program.
#pragma once
#include "plat/view.h"
#include "startanime.h"
#include "startbackup.h"

class CStartView : public CView {
 public:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDraw(HDC dc) override;
  void OnTimer(uintptr_t id) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  BOOL OnEraseBkgnd(HDC dc) override { return TRUE; }
  BOOL OnCommand(UINT id, UINT code) override;

  const StartAnime& Anime() const { return anime_; }
  int DigitizerOn() const { return digitizer_; }
  // Closes the clock window and ends the sound player (whose handle is then forgotten).
  void CloseCompanions();

  // The periodic backup of 積算終了 and its pieces (startbackup.h).
  int PeriodicBackup();
  static bool IsBackupDue(const BackupInfo& info, int bktime, int today) { return ::IsBackupDue(info, bktime, today); }
  static int TodayYmd() { return ::TodayYmd(); }
  int BackupData(BackupArchiver& arc, const BackupInfo& info, std::string& message);
  int BackupMasters(BackupArchiver& arc, const BackupInfo& info, std::string& message);

 private:
  void OnResolutionCheck();
  void OnStartPasword();
  void OnDegiMstCheck();
  void OnLeaveSuite();
  void OnZumen();
  void OnHelp();
  StartAnime anime_;
  int digitizer_ = 0;
};

// Where a picture of the launcher lies: the relative "bmp\<name>" of the current folder,
// else the installation's bitmap folder.
std::string StartPicturePath(const std::string& relative);
