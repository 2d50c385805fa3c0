// Dialog 1030 "材料名称の印刷": the names of one construction material's chosen material
// types as a ruled table on landscape A4 or B5, one type after the other, with a stop
// between two rows; and dialog 21003 "ﾌﾟﾘﾝﾀの選択", the printer slot chooser it opens.
#pragma once
#include <vector>

#include "plat/afxgdi.h"
#include "plat/dialog.h"
#include "plat/gmem.h"
#include "prnchoose/prnchoosedlg.h"
#include "tirnel3/zairec.h"
#include "zainameprn.h"

// The shared printer chooser on quenz's template; a slot in use without a printer shows
// the first printer as chosen.
class CPrinterSelDlg : public CPrnChooseDlg {
 public:
  explicit CPrinterSelDlg(CWnd* parent = nullptr);
};

class CZaiNamePrnDlg : public CDialog {
 public:
  explicit CZaiNamePrnDlg(CWnd* parent = nullptr);
  ~CZaiNamePrnDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;       // Enter: 印刷
  void OnCancel() override;   // Escape: 取消, or a stop request while printing

  // Filled by the caller before DoModal.
  ZaiGroupRec m_group{};
  std::vector<ZaiKindRec> m_types;   // at most 150
  int m_trade = 1, m_kind = 0;

  int m_slot = 1;
  int m_stop = 0;
  bool m_printing = false;

  // Printer set-up: the device mode block and the device context of the chosen slot; false
  // (after its message) when the printer driver cannot be used.
  bool SetUpPrinter();
  // Offsets and page size of the printer's device context.
  void SetUpPage();
  // The whole print; the dialog ends afterwards whatever happened.
  void PrintNames();
  bool PrintTypePages(const ZaiKindRec& type, const ZaiItemRec* items, int count);

 private:
  void ReleasePrinter();
  HGLOBAL m_devBlock = nullptr;
  CDC m_dc;
  NamePrnPage m_page;
};

// The names editor's 印刷 (477): the names of its current type. groupIndex and typeIndex are
// the positions of the editor's group and type lists (the file order of the masters of
// trade and kind). The dialog's result; -1 when there is no such group or type.
int RunZaiNamePrintDialog(CWnd* editor, int trade, int kind, int groupIndex, int typeIndex);
