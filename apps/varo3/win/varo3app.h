// varo3's application object.
#pragma once
#include "plat/app.h"

class CVaro3App : public CWinApp {
 public:
  CVaro3App();
  BOOL InitInstance() override;
  // Registers the resources and the template and opens the main window (the program's
  // start after its settings; tests call it directly).
  BOOL OpenCabinetWindow();
};
