// The launcher's dialogs: the start password and its change, the resolution notice and
// the layout-group option.
#pragma once
#include "plat/dialog.h"

// 154 "パスワード": the start password, checked against the stored setting; button 3
// changes it.
class CPaswordDlg : public CDialog {
 public:
  explicit CPaswordDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;

 private:
  bool TypedMatches();
  void OnChange();
};

// 153 "ﾊﾟｽﾜｰﾄﾞの変更": the new password (no blank, no double quote).
class CPaswordHenkouDlg : public CDialog {
 public:
  explicit CPaswordHenkouDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  CString m_password;
};

// 133 "ﾊﾟｽﾜｰﾄﾞの再入力": the new password once more.
class CPaswordSainyuuDlg : public CDialog {
 public:
  explicit CPaswordSainyuuDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  CString m_password;
};

// 146 "解像度について".
class CKaizoudoDlg : public CDialog {
 public:
  explicit CKaizoudoDlg(CWnd* parent = nullptr);
  void OnOK() override;
};

// 151 "拡張ｵﾌﾟｼｮﾝ": one layout set per edit group or one common set.
class CExOptionDlg : public CDialog {
 public:
  explicit CExOptionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;
  int m_value = 0;

 private:
  void UpdateEnabling();
};

// 149 "終了": はい (OK) powers the computer off; いいえ is the default button.
class CShuuryouDlg : public CDialog {
 public:
  explicit CShuuryouDlg(CWnd* parent = nullptr);
};

// 132 "電源切断について": the notice before the first power-off; box 1001 agrees.
class CDengenSetsudanDlg : public CDialog {
 public:
  explicit CDengenSetsudanDlg(CWnd* parent = nullptr);
  void OnOK() override;
  int m_agreed = 0;
};
