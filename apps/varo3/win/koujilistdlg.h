// The construction-item list of the open customer (工事項目一覧印刷): one row per estimate
// or invoice of the drawer, printed 25 rows a page on B5 or A4 landscape, or written to a
// text file one line a record.
#pragma once
#include <string>

#include "cabinet/records.h"
#include "plat/afxgdi.h"
#include "plat/dialog.h"
#include "plat/gmem.h"

enum : int {
  IDD_KOUJILIST = 116,
  IDC_KL_B5 = 30, IDC_KL_A4 = 31, IDC_KL_START = 148, IDC_KL_FILE = 149, IDC_KL_PRINTER = 263, IDC_KL_END = 4,
  IDC_KL_BUTTON1 = 178,
};

class CKoujiListPrnDlg : public CDialog {
 public:
  explicit CKoujiListPrnDlg(CWnd* parent = nullptr);
  ~CKoujiListPrnDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;

  std::string m_CustomerName;     // set by the caller
  const cabinet::HikBlock* m_Hik = nullptr;  // the drawer; the cabinet's when null
  int m_DataKind = 0;             // 2 invoices; the cabinet's when 0
  int m_PrinterSlot = 1;
  CDC m_PrnDC;
  HGLOBAL m_DevMode = nullptr;
  double m_PageW = 0, m_PageH = 0;
  int m_OffsetX = 0, m_OffsetY = 0;

  // 開始: true when every page went to the printer.
  bool PrintList();
  // ﾌｧｲﾙへ: true when the file was written.
  bool WriteFile();
  // One page's frame (title, header, rules, page number) and one row, on any device.
  void DrawFrame(CDC* dc, int pageNo);
  void DrawRow(CDC* dc, int row, const cabinet::HikRecord& r);

 private:
  const cabinet::HikBlock& Hik() const;
  int DataKind() const;
  int X(double f) const { return (int)(m_PageW * f) + m_OffsetX; }
  int Y(double f) const { return (int)(m_PageH * f) + m_OffsetY; }
  void Text(CDC* dc, const char* text, double left, double width, double top, double bottom, int flags, int lineMode,
            int size, bool number = false);
  void Release();
};

void RegisterKoujiListResources();
