// VARO5's application object.
#pragma once
#include "plat/app.h"
#include "tirnel3/history.h"

class CVaro5App : public CWinApp {
 public:
  CVaro5App();
  BOOL InitInstance() override;
  // Registers the resources and the template and opens the main window (the program's
  // start after its settings; tests call it directly).
  BOOL OpenLedgerWindow();
  // The dialogs read an input history into this buffer.
  char m_hist[HIST_ENTRIES][HIST_SLOT] = {};
};
