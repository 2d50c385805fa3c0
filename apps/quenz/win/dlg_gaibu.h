// The dialogs of the price-data readers: the source of 全日 (150) and of 積算資料 (170),
// the price mode of 全日 (152) and the targets of the two writes (155, 21005).
#pragma once
#include <string>

#include "plat/dialog.h"

// 150 and 170: radios for the medium's archives, the drives and folders (2901) and the
// "*.txt" files (292) of the current folder, which a click on a folder changes; the
// folder current at opening is made current again when the dialog closes.
class CGaibuSourceDlg : public CDialog {
 public:
  CGaibuSourceDlg(UINT id, int firstRadio, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnCancel() override;

 protected:
  void ListFolders();
  std::string SelectedFile() const;            // "" when none
  std::string CurrentFolder() const;           // ends in a backslash
  void Restore();
  std::string m_openFolder;                    // current at opening, ends in a backslash
  int m_firstRadio;
};

class CGaibu1FileDlg : public CGaibuSourceDlg {
 public:
  explicit CGaibu1FileDlg(CWnd* parent = nullptr);
  void OnOK() override;
  int m_kind = 1;          // 1 the medium's archive, 2 the publisher's file
  std::string m_path;
};

// 170 opens its lists on the price-data medium (the CD-ROM drive of the settings, else
// Q:, the installation medium) when there is one; the folder current before is made
// current again when it closes.
class CGaibu2FileDlg : public CGaibuSourceDlg {
 public:
  explicit CGaibu2FileDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  std::string m_archive;   // the class-tree archive
  std::string m_price;     // the price file chosen (了解 asks for one)

 private:
  std::string m_listedFirst;   // the folder the lists opened on, ends in a backslash
};

// The root ("X:\") of the medium the price data of 積算資料 come on: the CD-ROM drive of
// the settings when it is there, else Q:; "" when neither is.
std::string Gaibu2MediumRoot();

// The class-tree archive "name" for a price file chosen in the folder current (a suite
// folder) from a dialog opened in the folder opened: the archive beside the price file, else
// in 積算資料 below current, else in 積算資料 below opened (the first when none exists).
std::string Gaibu2ArchivePath(const std::string& current, const std::string& opened, const char* name);

class CGaibu1TankaDlg : public CDialog {
 public:
  CGaibu1TankaDlg(int mode, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_mode;              // 1 複合, 2 単
};

class CGaibu1WriteDlg : public CDialog {
 public:
  explicit CGaibu1WriteDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_trade = 1;
  int m_regions[3] = {0, 1, 2};
};

class CGaibu2WriteDlg : public CDialog {
 public:
  explicit CGaibu2WriteDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_trade = 1;
  bool m_toUnitPrice = false;
};
