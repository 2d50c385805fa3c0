// 台帳内一覧の印刷 (dialog 123): the open ledger's entries printed as a list, 21 rows a
// page in landscape, with the ledger's title and the grand total on the first page.
#pragma once
#include <string>

#include "daichoulist.h"
#include "plat/dialog.h"
#include "plat/gmem.h"

class CDC;

enum : unsigned { IDD_DAICHOULISTPRN = 123 };

class CDaichouListPrnDlg : public CDialog {
 public:
  explicit CDaichouListPrnDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

  // Set by the caller.
  std::string m_name;        // the ledger's name, printed as edited in 102
  std::string m_kindWord;    // "請求書" or "見積書"
  HGLOBAL m_entryBlock = nullptr;

  int m_slot = 1;            // the printer for this print
  DaichouList m_list;
  // Prints the list on the slot's printer; false when nothing or not everything printed.
  bool PrintList(bool a4, const std::string& name);
};

// Draws page (0-based) of the list on a printer page of physW x physH device units with
// the page's offsets.
void DrawDaichouListPage(CDC* dc, const DaichouList& list, int page, const std::string& title, int physW,
                         int physH, int offX, int offY);

// Command 2834 of the ledger screen: the list of the open ledger, or the warning that none
// is open. The current folder is kept.
void PrintLedgerList(CWnd* screen);
