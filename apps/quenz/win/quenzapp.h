// The settings program's application object and its empty document.
#pragma once
#include <functional>

#include "plat/app.h"
#include "plat/doc.h"

class CMainFrame;

class CQuenzApp : public CWinApp {
 public:
  CQuenzApp();
  BOOL InitInstance() override;
  int ExitInstance() override;
  // Start-up steps before the window: the folders, the colours, the quenz.ini folder and
  // the help flag.
  void StartUp();
  // The document template and the first window. Tests may give a frame of their own (a
  // class derived from CMainFrame).
  BOOL OpenQuenzWindow(std::function<CMainFrame*()> makeFrame = {});
};

// The document holds nothing: every command works on the settings files.
class CQuenzDoc : public CDocument {};

// The help flag read at start (0: the program has no help).
int QuenzHelpFlag();
void SetQuenzHelpFlag(int flag);
