// The designer's print dialogs: the test print of the edited layout (印刷, 144) and the
// address-seal prints of 14 and 12 labels (170, 171).
#pragma once
#include "edittarget.h"
#include "lytprnrender.h"
#include "plat/dialog.h"

class CLayoutPrnDlg : public CDialog, public CLytPrnRender {
 public:
  CLayoutPrnDlg(const EditTarget& target, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString symbolPath, bmpFolder;

  // Reads the stored layout of the target: rovena3's answer, 0 when the target is
  // incomplete (nothing read).
  int ReadTargetLayout();
  // The page and envelope prints; false after any failure (already shown).
  bool PrintPage(int paperCode);
  bool PrintEnvelope();

 private:
  EditTarget target_;
  // The job of the open printer: the sample page shifted down by shiftY; closes the printer.
  bool PrintSamplePage(const DOCINFO& info, int shiftY);
  int Orientation() const;  // 2 横, 1 縦, 0 none
  LayoutKey TargetKey() const;  // the stored layout the target prints
  int DocKind() const;
};

// What both address-seal dialogs share; rows 7 (170) or 6 (171).
class CAdressSheetPrnBase : public CLytPrnRender, public CDialog {
 public:
  CAdressSheetPrnBase(UINT templateId, int rows, const unsigned* ids, int group, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  // Prints the ticked labels on one A4 page.
  void PrintLabels();

  int labels[14] = {};  // 1 = print; left column first
  CString symbolPath, bmpFolder;

 private:
  int rows_;
  const unsigned* ids_;
  int group_;
};

class CAdressSheetPrnDlg : public CAdressSheetPrnBase {
 public:
  explicit CAdressSheetPrnDlg(int group, CWnd* parent = nullptr);
};

class CAdressSheetPrn12Dlg : public CAdressSheetPrnBase {
 public:
  explicit CAdressSheetPrn12Dlg(int group, CWnd* parent = nullptr);
};
