// The converter's application and its one dialog (135).
#pragma once
#include <string>

#include "plat/app.h"
#include "plat/dialog.h"

void RegisterMorvelResources();

class CMorvelApp : public CWinApp {
 public:
  CMorvelApp();
  BOOL InitInstance() override;
};

class CMorvelDlg : public CDialog {
 public:
  explicit CMorvelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override;

  void FillFolderList();
  void OnSelchangeDriveList();
  void OnDblclkFolderList();
  void OnSelchangeFolderList();
  // Runs the converter of the checked radio: 1 when it reached its end.
  int RunConverter();
  // The status line while a converter runs.
  virtual void ShowStatus(const std::string& text);

  int startDrive() const { return m_startDrive; }
  const std::string& startFolder() const { return m_startFolder; }
  const std::string& sourceFolder() const { return m_sourceFolder; }

 private:
  void PutBackStart();
  // The drive box and the drive list on the start drive.
  void ShowStartDrive();
  void ShowDrive(int drive);
  int m_startDrive = 0;
  std::string m_startFolder;   // whole, never cut
  std::string m_sourceFolder;  // ends with "\"
  int m_failures = 0;
};
