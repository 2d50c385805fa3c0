// Property sheets: a dialog of tabbed pages, each page a dialog template. A page is
// created the first time it is shown; OK validates the current page (OnKillActive) and
// then runs OnOK of every page that was shown, in order. A page whose validation fails
// stays current.
#pragma once
#include <vector>
#include "plat/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  virtual BOOL OnSetActive();     // TRUE: the page may be shown
  virtual BOOL OnKillActive();    // UpdateData(TRUE); FALSE keeps the page current
  void OnOK() override;           // called for each shown page on OK (nothing by default)
  void OnCancel() override;       // called for each shown page on cancel
  virtual BOOL OnApply();         // after OnOK; TRUE
  virtual BOOL OnQueryCancel() { return TRUE; }
  BOOL PreTranslateMessage(MSG* msg) override;   // Enter / Escape go to the sheet
  BOOL OnCommand(UINT id, UINT code) override;
  void SetModified(BOOL changed = TRUE) { modified_ = changed != 0; }
  bool WasShown() const { return m_hWnd != nullptr; }
  CPropertySheet* GetSheet() const { return sheet_; }
  struct { DWORD dwFlags; const char* pszTitle; } m_psp{};
 private:
  friend class CPropertySheet;
  CPropertySheet* sheet_ = nullptr;
  bool modified_ = false;
};

enum : DWORD { PSH_NOAPPLYNOW = 0x80, PSP_USETITLE = 0x8 };

class CPropertySheet : public CWnd {
 public:
  explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;
  void AddPage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return (int)pages_.size(); }
  CPropertyPage* GetPage(int index) const { return pages_[(size_t)index]; }
  int GetActiveIndex() const { return active_; }
  CPropertyPage* GetActivePage() const;
  BOOL SetActivePage(int index);   // FALSE when the current page refuses to be left
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(const char* title);
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog() { return TRUE; }
  void EndDialog(int result);
  BOOL OnCommand(UINT id, UINT code) override;   // OK, Cancel, Apply
  // What OK and Cancel do (the sheet's buttons call these).
  BOOL PressOK();
  void PressCancel();
  struct { DWORD dwFlags; } m_psh{};
  int m_nScriptId = 0;   // id for the test driver (0: the first page's template id)
 private:
  friend struct PlatSheetAccess;
  std::vector<CPropertyPage*> pages_;
  CString caption_;
  CWnd* parent_;
  int active_ = -1;
  UINT startPage_ = 0;
  void* impl_ = nullptr;
};
