// The row attribute dialogs (行属性): 114 material and comment rows, 11045 the same in
// single-sheet mode, 161 expense rows, 21003 expense rows taken from items, 11047 rows of
// kind 46. They only hand values back; the view applies them.
#pragma once
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "rowattraids.h"

enum : int { IDD_ZAIATTR = 114, IDD_ZAIATTR_TANP = 11045, IDD_KEIHIATTR = 161, IDD_KEIHITARGET = 21003,
             IDD_TAXATTR = 11047 };

// The symbol choice (dialog 10002, dlg_rzfsymbol.cpp): 1 with the chosen name in the buffer
// (256 bytes) and its kind (1 bitmap, 2 CAD symbol), else 0 with an empty name.
int SelectSymbol(char* name, int* number, int cadInUse);

class CZaiAttrDlg : public CDialog {
 public:
  explicit CZaiAttrDlg(CWnd* parent = nullptr, UINT id = IDD_ZAIATTR) : CDialog(id, parent) {}
  ZaiAttrValues m_v;         // in/out
  int m_trade = 1;           // in: the support-material names of this trade
  int m_kind = 3;            // in: row kind
  int m_priceAvail = 3;      // in: bit 0 price set A, bit 1 set B
  std::string m_caption;     // in: "%3d行 %s" + source text
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void EnableApplyGroups();
  void OnChangeSymbol();
  void DoDataExchange(CDataExchange* dx) override;
  bool Tanpyou() const { return TemplateId() == IDD_ZAIATTR_TANP; }
};

class CKeihiAttrDlg : public CDialog {
 public:
  explicit CKeihiAttrDlg(CWnd* parent = nullptr, UINT id = IDD_KEIHIATTR) : CDialog(id, parent) {}
  int m_tax = 0;        // 1 or 0
  int m_rounding = 0;   // 0..4: none, tens, hundreds, thousands, ten-thousands
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CKeihiTargetDlg : public CKeihiAttrDlg {
 public:
  CKeihiTargetDlg(CWnd* parent, const struct SheetBlock* sheet, const struct SheetRow* row)
      : CKeihiAttrDlg(parent, IDD_KEIHITARGET), m_sheet(sheet), m_row(row) {}
  int m_subtype = 8;            // in/out: 5 all items, 8 the listed ones
  std::vector<int> m_targets;   // out: child blocks, at most 100
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void FillItemRows();
  void FillTargets();
  void OnAddTarget();
  void OnRemoveTarget();
 private:
  const SheetBlock* m_sheet;
  const SheetRow* m_row;
};

class CTaxAttrDlg : public CDialog {
 public:
  explicit CTaxAttrDlg(CWnd* parent = nullptr) : CDialog(IDD_TAXATTR, parent) {}
  int m_tax = 0;
  BOOL OnInitDialog() override;
  void OnOK() override;
};

