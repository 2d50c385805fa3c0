// The launcher's application object, document and the window system's side of its
// decisions.
#pragma once
#include "plat/app.h"
#include "startdesk.h"

class CStartApp : public CWinApp {
 public:
  CStartApp();
  BOOL InitInstance() override;
  // Registers the resources and the document template and opens the main window.
  BOOL OpenStartWindow();
  // Starts the sound player when it is not running and looks for its window from a timer
  // for a few seconds; m_soundWnd is set when it is found.
  void LookForSoundPlayer();
  // The same from the message loop, once the window is shown (at once when no timer can
  // be set).
  void StartSoundPlayerSoon();
  // Waits out a look-up that is still running (before the player is ended).
  void FinishSoundLookup();
  // The sound player's window; null when none was found.
  HWND m_soundWnd = nullptr;
  bool m_soundStartDue = false;  // the player is still to be started from the message loop
  bool m_soundPending = false;  // the timer still looks for the player's window
  DWORD m_soundUntil = 0;       // tick count at which it gives up
};

CStartApp* StartApp();

class CStartDoc : public CDocument {};

// The desk of the real window system: windows found through the window registry, and the
// launcher's frame.
class PlatStartDesk : public StartDesk {
 public:
  explicit PlatStartDesk(CWnd* frame) : frame_(frame) {}
  bool WindowExists(const char* title) override;
  bool WindowWithPrefixExists(const char* prefix) override;
  void CloseWindow(const char* title) override;
  void MoveLauncherBehind() override;
  void EndLauncher() override;

 private:
  CWnd* frame_;
};
