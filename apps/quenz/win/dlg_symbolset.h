// Dialog 123: copies a .bmp picture from a browsed folder into the suite's bitmap folder
// (material symbols, mode 1) or its layout folder (layout pictures, mode 2, optionally as
// the company logo); dialog 1025 confirms an overwrite or takes another name.
#pragma once
#include <string>

#include "pictureframe.h"
#include "plat/dialog.h"

class CSymbolSetDlg : public CDialog {
 public:
  CSymbolSetDlg(int mode, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;       // 設定
  void OnCancel() override;   // 終了

  void ListSymbolFiles();
  void RegisterSymbol();

 private:
  std::string Folder() const;     // the text of 1029
  std::string ChosenPath() const; // the chosen file of 1032 in the folder; "" when none
  void ListFolders();
  void Delete();
  int m_mode;
  int m_startDrive = 0;
  std::string m_startFolder;
  CQuenzPictureFrame m_preview;
};

class CSymbolOverwriteDlg : public CDialog {
 public:
  CSymbolOverwriteDlg(std::string target, std::string source, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const std::string& Target() const { return m_target; }

 private:
  std::string m_target, m_source;
  CQuenzPictureFrame m_picture;
};
