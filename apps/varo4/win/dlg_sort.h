// The row sort's dialogs: the sort conditions (137) and the modeless progress box (127)
// that lets the user stop the master-order sort.
#pragma once
#include "plat/dialog.h"
#include "progressbox/progressdlg.h"

class CSortCondDlg : public CDialog {
 public:
  explicit CSortCondDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_key = 0;      // 1 master order, 2 name, 3 規格, 0 none
  int m_prefix = 1;   // characters compared from the start
};

// The progress box of the master-order sort (dialog 127 of the program's resources, text
// line 123, bar frame 125) and its message.
enum : UINT { IDD_SORTPROGRESS = 127, IDC_SORTPROGRESS_TEXT = 123, IDC_SORTPROGRESS_BAR = 125 };
enum : UINT { WM_SORT_PROGRESS = WM_PROGRESSBOX };
