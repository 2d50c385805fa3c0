// The small dialogs of the print dialog: printer choice (144), remark texts (140) and
// pages and copies (162).
#pragma once
#include <string>

#include "plat/dialog.h"
#include "prnchoose/prnchoosedlg.h"
#include "prnids.h"

// 144 "ﾌﾟﾘﾝﾀの選択": the shared printer chooser on the print dialog's template.
class CPrnSelectDlg : public CPrnChooseDlg {
 public:
  explicit CPrnSelectDlg(CWnd* parent = nullptr) : CPrnChooseDlg(parent, IDD_PRNSELECT, IDC_PRNSEL_LIST) {}
};

// 140 "備考欄設定": seven remarks of two items, each with its history list. A remark is
// kept in a 50-byte field with its terminator, so an item holds at most 49 bytes.
class CBikouSetDlg : public CDialog {
 public:
  enum { kItems = 14, kMaxBytes = 49 };
  explicit CBikouSetDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;
  int m_DocKind = 1;             // 1 estimate, 2 invoice, 3 delivery note
  std::string m_Texts[kItems];   // remark 1 item 1, remark 1 item 2, remark 2 item 1 ...
  // History list number of item i (0..13) for a document kind.
  static int HistListOf(int docKind, int item);
};

// 162 "印刷ﾍﾟｰｼﾞ": copies, page range and the offset of printed page numbers.
class CPrintPageDlg : public CDialog {
 public:
  explicit CPrintPageDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
  int m_Copies = 1, m_PageFrom = 1, m_PageTo = 1, m_AllPages = 1, m_PageCount = 0, m_PageNoOffset = 0;

 private:
  bool initDone_ = false;
};
