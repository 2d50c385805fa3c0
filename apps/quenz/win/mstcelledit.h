// The one-line editor the master editors move over their current cell. It hands the keys
// that leave the cell (Enter, Up, Down) to its parent as WM_USER with the key code. The
// input history of each field family comes with the history cell editor; until then the
// history id is only kept.
#pragma once
#include "plat/afxgdi.h"
#include "plat/controls.h"

class CMstCellEdit : public CEdit {
 public:
  explicit CMstCellEdit(int historyId) : m_historyId(historyId) {}
  void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  // The font follows the height: 3/5 of it.
  void OnSize(UINT type, int cx, int cy) override;
  void FitFont(int cy);
  void PostNcDestroy() override { delete this; }
  int m_historyId;
  CFont m_font;
  int m_fontHeight = -1;
};
