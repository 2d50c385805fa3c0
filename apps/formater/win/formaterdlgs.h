// The designer's target dialogs: 編集項目の選択 (document kind and type of a 鏡 page),
// 項目明細ﾀｲﾌﾟ (detail type), はがき (postcard side) and the envelope sheet
// 封筒種類の設定 with its pages 長形 and 角形.
#pragma once
#include "plat/dialog.h"
#include "plat/propsheet.h"

class CEditSelectDlg : public CDialog {
 public:
  explicit CEditSelectDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_docRadio = -1;   // 1100..1102; unset shows 見積書
  int m_typeRadio = -1;  // 1105, 1106; unset shows Ａﾀｲﾌﾟ
};

class CDetailTypeDlg : public CDialog {
 public:
  explicit CDetailTypeDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_detailType = 1;  // 1 材料非入力ﾀｲﾌﾟ, 2 材料入力ﾀｲﾌﾟ
};

class CHagakiDlg : public CDialog {
 public:
  explicit CHagakiDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int hagakiSide = 1;  // 1 表, 0 裏
};

class CFuutouShuruiSet;

// A page of the envelope sheet: no fields of its own, it shows and takes the sheet's.
class CFuutouPageBase : public CPropertyPage {
 public:
  CFuutouPageBase(UINT templateId, int page);
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  CFuutouShuruiSet* Sheet() const;
  int page_;  // 1 長形, 2 角形
};

class CFuutouPage1 : public CFuutouPageBase {
 public:
  CFuutouPage1();
};

class CFuutouPage2 : public CFuutouPageBase {
 public:
  CFuutouPage2();
};

class CFuutouShuruiSet : public CPropertySheet {
 public:
  CFuutouShuruiSet(const char* caption, CWnd* parent, UINT selectPage);
  CFuutouPage1 page1;
  CFuutouPage2 page2;
  int fuutouSide = 1;  // 1 表, 0 裏
  int fuutouKind = 2;  // 1..14
  int okPage = 0;      // the page that was showing at OK: 1 or 2
};

// The kind radio ids of a page in order (5 on the first page, 9 on the second) and the
// first kind they stand for.
int FuutouPageRadios(int page, const unsigned** ids);
int FuutouPageFirstKind(int page);
