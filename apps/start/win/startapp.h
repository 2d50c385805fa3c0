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
  // The sound player's window; null when none was found.
  HWND m_soundWnd = nullptr;
};

CStartApp* StartApp();

class CStartDoc : public CDocument {};

// The desk of the real window system: windows found through the window registry, and the
// launcher's frame.
class PlatStartDesk : public StartDesk {
 public:
  explicit PlatStartDesk(CWnd* frame) : frame_(frame) {}
  bool WindowExists(const char* title) override;
  void CloseWindow(const char* title) override;
  void MoveLauncherBehind() override;
  void EndLauncher() override;

 private:
  CWnd* frame_;
};
