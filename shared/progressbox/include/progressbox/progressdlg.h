// The modeless progress box of a long run: no caption, a text line, a bar and 中止. Each
// program keeps the box's template in its own resources and names its dialog, text line
// and bar frame; one box is open at a time, reached through g_pProgressDlg.
#pragma once
#include "plat/dialog.h"
#include "plat/wnd.h"

// The box's message: lParam a text for the line, or 0 and wParam a percentage.
enum : UINT { WM_PROGRESSBOX = 2024 };

class CProgressDlg : public CDialog {
 public:
  // Creates and shows the box from the program's template dialogId (registered before)
  // and makes it the program's one progress box.
  CProgressDlg(CWnd* parent, UINT dialogId, int textId, int barId);
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnCancel() override;   // 中止 and Escape
  void OnOK() override {}
  void OnDestroy() override;
  void PostNcDestroy() override;
  void SetPercent(int percent);
  // The bar in rectangle r of dc: white first when percent is 0, then blue up to percent.
  static void DrawPercent(HDC dc, const RECT& r, int percent);
  // The bar's frame, drawn with its bar whenever it is painted (its first showing, after a
  // window that covered it): the bar stands on the screen while the work waits without steps.
  class BarFrame : public CWnd {
   public:
    explicit BarFrame(const CProgressDlg& box) : box_(box) {}
    void OnPaint() override;

   private:
    const CProgressDlg& box_;
  };
  int m_cancel = 0;
  // 中止 was clicked while the work held a data lock: the work stopped without the question.
  bool m_askAfterLocks = false;

 private:
  int textId_;
  int barId_;
  // What the bar shows; -1 before the work said (the frame alone).
  int percent_ = -1;
  BarFrame bar_{*this};
};

// The open progress box; null when none is open.
extern CProgressDlg* g_pProgressDlg;
