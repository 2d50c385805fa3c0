// The sheet 動作環境 of the command 初期設定 and its pages. Every page edits the one record
// of values the sheet holds (InitSettingsValues); the command loads it before the sheet
// opens and writes it after 了解. A page that was never shown leaves its values as loaded.
#pragma once
#include "initsettings.h"
#include "plat/dialog.h"
#include "plat/propsheet.h"

enum : int {
  IDD_INIT_DRIVE = 102, IDD_INIT_ENV = 103, IDD_INIT_TAX = 107, IDD_INIT_OTHER = 163,
  IDD_INIT_PRINTER = 109, IDD_INIT_NUMBER = 111, IDD_INIT_NORISIRO = 1026,
  IDD_INIT_LABEL = 1028, IDD_INIT_GROUP = 1031, IDD_INIT_CAD = 11034,
  IDD_LABEL_ATTR = 158, IDD_PAPER_SIZE = 131,
};

// A page of the sheet: it reaches the sheet's record.
class CInitPageBase : public CPropertyPage {
 public:
  explicit CInitPageBase(UINT templateId);
  InitSettingsValues* m_pValues = nullptr;
  InitSettingsValues& V() const { return *m_pValues; }
  BOOL OnCommand(UINT id, UINT code) override;

 protected:
  // The edits that switch the input method on when they get the focus (all others: off).
  virtual bool ImeOnEdit(UINT) const { return false; }
  // A framework string exchanged with a record text, with the byte limit checked on save.
  void TextOf(CDataExchange* dx, int id, std::string& value, int maxBytes = 0);
};

class CInitPage1 : public CInitPageBase {   // ドﾗｲﾌﾞ
 public:
  CInitPage1();
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
};

class CInitPage2 : public CInitPageBase {   // 動作環境
 public:
  CInitPage2();
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnOK() override;
  int m_nShown = 0;   // 1 once the page was shown in this run

 protected:
  bool ImeOnEdit(UINT id) const override { return id == 1212; }
};

class CInitPage5 : public CInitPageBase {   // 税
 public:
  CInitPage5();
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

 protected:
  bool ImeOnEdit(UINT id) const override { return id == 283 || id == 1195; }
};

class CInitPage6 : public CInitPageBase {   // その他
 public:
  CInitPage6();
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CInitPage7 : public CInitPageBase {   // ﾌﾟﾘﾝﾀ
 public:
  CInitPage7();
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  int m_nTestOrientation = 1;   // of the last test page: 1 portrait, 2 landscape
  int m_nTestPaper = 9;

 private:
  void FillRegistered();        // 1002: the named slots in slot order
  int Selected() const;         // the slot index selected in 1002, -1 none
  void ShowSlot(int slot);
  void OnRadio(UINT id);
  void OnStandard();
  void OnAdd();
  void OnDelete();
  void OnTest(int orientation);
};

class CInitPage8 : public CInitPageBase {   // 見積/請求No
 public:
  CInitPage8();
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
};

class CInitPage9 : public CInitPageBase {   // 封筒のりしろ
 public:
  CInitPage9();
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;
};

class CInitPage10 : public CInitPageBase {  // 住所ｼｰﾙ
 public:
  CInitPage10();
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
};

class CInitPage11 : public CInitPageBase {  // 印刷ｸﾞﾙｰﾌﾟ
 public:
  CInitPage11();
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
};

class CInitPage12 : public CInitPageBase {  // 図面ｼｽﾃﾑ環境
 public:
  CInitPage12();
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
};

class CInitPage : public CPropertySheet {
 public:
  // The pages over values; the tenth only when values->cad is 1.
  explicit CInitPage(InitSettingsValues* values, CWnd* parent = nullptr);
  CInitPage1 m_page1;
  CInitPage2 m_page2;
  CInitPage5 m_page5;
  CInitPage6 m_page6;
  CInitPage7 m_page7;
  CInitPage8 m_page8;
  CInitPage9 m_page9;
  CInitPage10 m_page10;
  CInitPage11 m_page11;
  CInitPage12 m_page12;
};

// 住所ｼｰﾙ属性: the geometry of both label sheets, written at once on 了解.
class CAdressSheetAttrDlg : public CDialog {
 public:
  explicit CAdressSheetAttrDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
};

// 用紙サイズ: A4 (9) or B5 (13) for a test page.
class CPaperSizeDlg : public CDialog {
 public:
  explicit CPaperSizeDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_nPaper = 0;
};

// The dialog templates of the sheet, registered on first use.
void RegisterInitDialogs();
