// The framework's application: one object per program, started by AppMain. The program
// defines its application class and one instance of it, and a main that hands over:
//   CMyApp theApp;
//   int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
// AppMain creates the window system's application (Japanese UI font IPAGothic, message
// boxes as real dialogs), calls InitInstance, runs the message loop until the main
// window is gone or PostQuitMessage, then ExitInstance; its result is the exit code.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "plat/doc.h"
#include "plat/frame.h"
#include "plat/view.h"

class CWinApp;

// The single-document template: makes the document, the frame (LoadFrame of the
// template's resource id) and the view.
class CDocTemplate {
 public:
  CDocTemplate(UINT resourceId, std::function<CDocument*()> makeDoc,
               std::function<CFrameWnd*()> makeFrame, std::function<CView*()> makeView);
  virtual ~CDocTemplate();
  // Creates (first time) or reuses the document and frame; initialises the document with
  // OnNewDocument (path nullptr) or OnOpenDocument. The frame is shown.
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE);
  CDocument* GetDocument() const { return doc_; }
  CFrameWnd* GetFrame() const { return frame_; }
  UINT GetResourceId() const { return resourceId_; }
  void FrameGone(CFrameWnd* frame);   // the frame's window went
  // Deletes the document now (its frame gone or going), so that it does not outlive the
  // program's run into static destruction; the next OpenDocumentFile makes a new one.
  void DeleteDocument();
 private:
  UINT resourceId_;
  std::function<CDocument*()> makeDoc_;
  std::function<CFrameWnd*()> makeFrame_;
  std::function<CView*()> makeView_;
  CDocument* doc_ = nullptr;
  CFrameWnd* frame_ = nullptr;
};
typedef CDocTemplate CSingleDocTemplate;

class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return exitCode_; }
  virtual int Run();                          // the message loop
  virtual BOOL OnIdle(long count);            // updates the frame's toolbar; FALSE: no more
  virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
  virtual BOOL OnCommand(UINT id, UINT code); // ID_APP_EXIT, ID_FILE_NEW
  virtual BOOL OnUpdateCommand(CCmdUI* ui) { return FALSE; }

  void AddDocTemplate(CDocTemplate* tmpl);
  CDocTemplate* GetDocTemplate() const { return templates_.empty() ? nullptr : templates_[0].get(); }
  virtual void OnFileNew();
  virtual CDocument* OpenDocumentFile(const char* path);

  HCURSOR LoadCursor(UINT id) const { return ::LoadCursor(m_hInstance, (int)id); }
  HCURSOR LoadStandardCursor(const char* idc) const { return ::LoadCursor(nullptr, idc); }
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();
  int DoMessageBox(const char* text, UINT type, UINT helpId);

  // Profile settings of the framework (a private profile in the program's folder).
  UINT GetProfileInt(const char* section, const char* entry, int def);
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  CString GetProfileString(const char* section, const char* entry, const char* def = nullptr);
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  void SetRegistryKey(const char* key) {}
  void LoadStdProfileSettings(UINT mruCount = 4) {}
  void Enable3dControls() {}
  void ParseCommandLine(class CCommandLineInfo&) {}
  BOOL ProcessShellCommand(class CCommandLineInfo&);

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  const char* m_pszAppName = nullptr;   // Shift-JIS
  const char* m_pszExeName = nullptr;
  const char* m_lpCmdLine = "";         // the arguments after the program name
  int m_nCmdShow = SW_SHOWNORMAL;
  int exitCode_ = 0;
 private:
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  int waitDepth_ = 0;
};

class CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FileNothing } m_nShellCommand = FileNew;
  CString m_strFileName;
};

CWinApp* AfxGetApp();
const char* AfxGetAppName();

// The framework's command ids.
enum : UINT { ID_FILE_NEW = 0xE100, ID_FILE_OPEN = 0xE101, ID_FILE_CLOSE = 0xE102,
              ID_FILE_SAVE = 0xE103, ID_FILE_SAVE_AS = 0xE104, ID_FILE_PRINT = 0xE107,
              ID_FILE_PRINT_PREVIEW = 0xE109, ID_FILE_PRINT_SETUP = 0xE106,
              ID_APP_EXIT = 0xE141, ID_APP_ABOUT = 0xE140, ID_EDIT_UNDO = 0xE12B,
              ID_EDIT_CUT = 0xE123, ID_EDIT_COPY = 0xE122, ID_EDIT_PASTE = 0xE125,
              ID_VIEW_TOOLBAR = 0xE800, ID_VIEW_STATUS_BAR = 0xE801, IDR_MAINFRAME = 128 };

// The framework's wait cursor for the life of the object.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  void Restore();
};

namespace plat {
// Runs the program's application object (see above).
int AppMain(int argc, char** argv);
// Sets up the window system's application without running a program: UI font, message
// box shower, string resources for CString::LoadString. Done by AppMain and by the first
// window a test creates.
void InitWindowLayer();
// The UI font face ("IPAGothic").
const char* UiFontFace();
// The family the window system really draws a face with (UTF-8): nullptr for the UI
// font, else a Shift-JIS face name of a dialog template or logical font.
std::string ResolvedFontFamily(const char* sjisFace = nullptr);
}  // namespace plat
