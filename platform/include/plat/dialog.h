// Dialogs from the program's dialog templates (plat/resources.h), modal and modeless,
// with the framework's data exchange and validation, and the common open/save dialog.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "plat/controls.h"
#include "plat/msgbox.h"

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  UINT m_nIDHelp = 0;
  UINT TemplateId() const { return templateId_; }

  // Modal: runs until EndDialog; returns its result (IDOK, IDCANCEL, ...), -1 when the
  // template is missing.
  virtual INT_PTR DoModal();
  // Modeless: creates the dialog (visible when its template says WS_VISIBLE).
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  void EndDialog(int result);
  BOOL IsModal() const { return modal_; }

  virtual BOOL OnInitDialog();   // exchanges data into the controls; TRUE: default focus
  virtual void OnOK();           // UpdateData(TRUE) and, when valid, EndDialog(IDOK)
  virtual void OnCancel();       // EndDialog(IDCANCEL)
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;   // WM_INITDIALOG -> OnInitDialog

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* ctl);
  void SetDefID(UINT id);
  DWORD GetDefID() const;
  // Dialog units to pixels for this dialog's font.
  void MapDialogRect(LPRECT r) const;

 protected:
  friend struct PlatDialogAccess;
  UINT templateId_ = 0;
  CWnd* parent_ = nullptr;
  bool modal_ = false;
};

// ---- Data exchange -------------------------------------------------------------------------
// UpdateData(TRUE) reads the controls into the members and validates them; a failed
// conversion or check shows the framework's message, puts the focus on the control and
// makes UpdateData return FALSE (the dialog stays open).
class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  int m_idLastControl = 0;
  bool m_bEditLastControl = false;
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  [[noreturn]] void Fail();   // throws the framework's exception that UpdateData catches
};
struct CUserException {};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, char* buf, int size);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int firstId, int& value);   // index in the group, -1 none
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_Scroll(CDataExchange* dx, int id, int& value);
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Checks (after the DDX_ of the same control): the framework's standard messages.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxBytes);
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max);
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max);
void DDV_MinMaxShort(CDataExchange* dx, short value, short min, short max);
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE min, BYTE max);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max);
void DDV_MinMaxFloat(CDataExchange* dx, float value, float min, float max);

// ---- Common open / save dialog ------------------------------------------------------------------
enum : DWORD { OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
               OFN_NOCHANGEDIR = 0x8, OFN_ALLOWMULTISELECT = 0x200, OFN_PATHMUSTEXIST = 0x800,
               OFN_FILEMUSTEXIST = 0x1000, OFN_CREATEPROMPT = 0x2000, OFN_EXPLORER = 0x80000 };
class CFileDialog : public CDialog {
 public:
  // filter: "Text (*.txt)|*.txt|All (*.*)|*.*||" (Shift-JIS); fileName the initial name
  // or path (suite path).
  CFileDialog(BOOL openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
              CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  CString GetPathName() const;    // suite path
  CString GetFileName() const;    // name with extension
  CString GetFileExt() const;
  CString GetFileTitle() const;   // name without extension
  CString GetFolderPath() const;
  struct {
    DWORD Flags;
    const char* lpstrInitialDir;   // suite path
    const char* lpstrTitle;
    DWORD nFilterIndex;
  } m_ofn{};
  BOOL IsOpen() const { return open_; }
  const CString& Filter() const { return filter_; }
 private:
  BOOL open_;
  CString defExt_, fileName_, filter_, path_;
};
