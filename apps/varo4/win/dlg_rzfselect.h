// 図面ﾌｧｲﾙの選択 (21002): the estimate's 25 drawings as numbered buttons with the paper,
// texts and preview of the drawing in focus; 編集 hands the chosen ones to the CAD session,
// a trade button under 集計 runs the CAD program's totals for one trade.
#pragma once
#include <memory>
#include <string>

#include "plat/afxgdi.h"
#include "plat/dialog.h"

struct DrawingSlot {
  int series = 0;        // 1 A, 2 B; 0 header not read
  int orientation = 0;   // 1 横, 2 縦
  int sizeCode = 0;      // 1..7 for the paper digit 0..6
  int buttonId = 0;      // 1003 + slot
  int chosen = 0;
  std::string title, author, remarks;
};

class CRzfSelectDlg : public CDialog {
 public:
  CRzfSelectDlg();
  ~CRzfSelectDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void OnOK() override;

  // From the caller.
  std::string m_stem, m_title, m_remarks, m_cadFolder;
  HWND m_owner = nullptr;
  // To the caller after 編集: the chosen drawings' paths, empty for the others.
  std::string m_paths[25];

  DrawingSlot m_slots[25];
  std::string m_previewPath;
  std::string m_templateName;

  std::string DrawingPath(int slot) const;   // "%s-%d.%s"
  void OnSlotButton(int slot, int ctrl);
  void OnTradeButton(int code);
  void ShowSlot(int slot);                   // radios and texts; -1 none
  void PaintPreviewInto(HDC dc);             // grey, then the preview of the focus
 private:
  int SetChosenPaths();                      // number of chosen drawings that exist
  std::string m_ext;
  std::unique_ptr<CWnd> m_pane;
  CBitmap m_cancelBmp;                       // the 取消 button's picture
};

// Paper code of a drawing header into series, orientation and size code.
void PaperCodeToSlot(int paperCode, DrawingSlot* slot);
// "A横0.rzf" ... from a slot's paper values and the drawing extension.
std::string TemplateNameOf(const DrawingSlot& slot, const char* ext);
