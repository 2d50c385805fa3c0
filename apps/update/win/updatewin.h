// The updater's windows: application, frame, document and view (the wizard), and its
// three dialogs with their pictures.
#pragma once
#include <memory>
#include <string>

#include "plat/app.h"
#include "plat/dialog.h"
#include "plat/doc.h"
#include "plat/frame.h"
#include "plat/view.h"
#include "updateinfo.h"
#include "updaterun.h"

// Draws the bitmap file stretched into (0, 0, r.right, r.bottom); nothing when it is not
// a bitmap with a 40-byte header.
BOOL DrawBmpFile(HDC dc, const RECT* r, const char* path, DWORD rop);

// The folder info.txt and the update's files are named relative to.
std::string& UpdateSourceFolder();
void RegisterUpdateResources();

class CUpDateApp : public CWinApp {
 public:
  CUpDateApp();
  BOOL InitInstance() override;
  // Registers the resources and the template and opens the main window.
  BOOL OpenUpdateWindow();
};

class CUpDateDoc : public CDocument {};

class CMainFrame : public CFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(UINT id, UINT code) override;
};

class CUpDateView : public CView {
 public:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDraw(HDC dc) override;
  BOOL OnCommand(UINT id, UINT code) override;

  // The update description of info.txt in the source folder.
  void ReadInfoTxt();
  int RunUpdate();
  bool FindProductIni() { return ::FindProductIni(Run()); }
  bool CheckUpdateTarget() { return ::CheckUpdateTarget(destination_, run_.iniName); }
  int GetProductKind() { return ::GetProductKind(Run()); }

  UpdateInfo& Info() { return info_; }
  std::string& Destination() { return destination_; }
  int ProductKind() const { return run_.productKind; }

 private:
  UpdateRun& Run();
  void OnStartDlg();
  void OnDestDlg();
  void OnConfirmDlg();
  UpdateInfo info_;
  std::string destination_;
  UpdateRun run_;
  bool chosen_ = false;
};

// A frame control that shows a picture file.
class CPictureFrame;

// 132 "マスタ調整機能付": notes and the picture; 開始 / 取消.
class CUpDateStartDlg : public CDialog {
 public:
  explicit CUpDateStartDlg(CWnd* parent = nullptr);
  ~CUpDateStartDlg() override;
  BOOL OnInitDialog() override;
  std::string m_notes, m_picture;
  int m_masterAdjust = 0;

 private:
  std::unique_ptr<CPictureFrame> frame_;
};

// 130 "アップデート": the destination from the drives and folders.
class CUpDateDestDlg : public CDialog {
 public:
  explicit CUpDateDestDlg(CWnd* parent = nullptr);
  ~CUpDateDestDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(UINT id, UINT code) override;
  std::string m_dest, m_notes, m_picture;
  const UpdateInfo* m_info = nullptr;
  bool m_chosen = false;  // m_dest is the user's earlier choice, kept over the defaults

 private:
  void FillFolders();
  void OnDrive();
  void OnFolder();
  void RestoreDrive();
  int drive_ = 0;
  std::unique_ptr<CPictureFrame> frame_;
};

// 133 "アップデート": the destination once more; 更新 / 戻る.
class CUpDateConfirmDlg : public CDialog {
 public:
  explicit CUpDateConfirmDlg(CWnd* parent = nullptr);
  ~CUpDateConfirmDlg() override;
  BOOL OnInitDialog() override;
  std::string m_dest, m_picture;

 private:
  std::unique_ptr<CPictureFrame> frame_;
};
