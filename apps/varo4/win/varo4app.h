// The application object of varo4.
#pragma once
#include "opensettings.h"
#include "plat/app.h"

class CVaro4App : public CWinApp {
 public:
  CVaro4App();
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnAppAbout();
  // The document template and the first window, after the start-up protocol; tests call
  // it directly with the start parameters they set.
  BOOL OpenEstimateWindow();

 private:
  CEstimateOpenSettings m_openSettings;
};
