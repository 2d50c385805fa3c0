// The one-line editor the master editors move over their current cell. It hands Enter, Up
// and Down to its parent (WM_USER with the key code), remembers what was typed per field
// family (history id) in two lists of 50 kept in the current folder's history files, sizes
// its font to 3/5 of its height and shows the number being typed on the calculator while
// that is visible.
#pragma once
#include "edithist.h"
#include "plat/afxgdi.h"
#include "plat/controls.h"

class CHistListDlg;

class CCellHistEdit : public CEdit {
 public:
  CCellHistEdit() = default;
  // Writes both lists to their files.
  ~CCellHistEdit() override;
  // The control and its creation work: both lists read, the hidden history list made, the
  // font built. The creator sets m_nHistId first.
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);

  // The window system gives child controls no move and size messages: moving the editor
  // through these runs its move and size handling as the messages would.
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
  }

  void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnMove(int x, int y) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void PostNcDestroy() override { delete this; }
  // The text changed (the editor hands on the control's EN_CHANGE).
  void OnTextChange();
  // The font at 3/5 of the height (built again only when the height changed).
  void FitFont(int cy);

  // The list the current cell uses: 1 for the names editor's column 1, else 0.
  int CurrentList();
  // Records the text in the current cell's list when the user changed it.
  void RecordText();
  void HideHistList();

  int m_nHistId = 0;
  CHistListDlg* m_pHistList = nullptr;
  CFont m_font;
  int m_fontFor = -1;   // the height the font was built for
  EditHistList m_hist[2];
};
