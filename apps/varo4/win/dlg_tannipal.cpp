// The unit palette.
#include "dlg_tannipal.h"

#include <cstring>

#include "dlg_auxpal.h"
#include "plat/window.h"
#include "sheetdlgres.h"
#include "tirnel3/smallmst.h"
#include "varo4ini.h"
#include "varo4view.h"

namespace {
constexpr int kUnitPalette = 2;   // the unit palette's position key in [補助入力]
}  // namespace

const int CTanniPalette::buttonIds[16] = {105, 7, 11, 15, 106, 8, 12, 16, 5, 9, 13, 17, 6, 10, 14, 18};

CTanniPalette::CTanniPalette(CVaro4View* view) : CDialog(109, view), m_pView(view) {
  RegisterSheetDialogResources();
  // Create runs OnInitDialog before this constructor returns, so m_pView has to be set already,
  // while the view's m_pTanniPal is still null. The object must come from new, because
  // PostNcDestroy deletes it.
  Create(109, view);
}

void CreateTanniPalette(CVaro4View* view) {
  if (view && !view->m_pTanniPal) view->m_pTanniPal = new CTanniPalette(view);
}

BOOL CTanniPalette::OnInitDialog() {
  CDialog::OnInitDialog();
  page = 0;
  int x = 0, y = 0;
  GetAuxInputPos(kUnitPalette, &x, &y);
  // A stored position of 0, 0 counts as none and leaves the dialog where it was created.
  if (x != 0 || y != 0) {
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    ::MoveWindow(m_hWnd, x, y, r.right - r.left, r.bottom - r.top, TRUE);
  }
  const int trade = m_pView ? m_pView->m_tanniTrade : 1;
  // Trade 3 checks 8107; a value outside 2 to 4 falls back to the first button.
  CheckRadioButton(8105, 8108, trade >= 2 && trade <= 4 ? 8104 + trade : 8105);
  LoadUnits();
  if (CScrollBar* bar = static_cast<CScrollBar*>(GetDlgItem(1100))) {
    bar->SetScrollRange(0, 21, FALSE);
    bar->SetScrollPos(0, TRUE);
  }
  if (m_pView) m_pView->FocusCellEdit();
  return TRUE;
}

void CTanniPalette::LoadUnits() {
  // Clearing first leaves blank captions for slots the new trade's master does not fill.
  std::memset(units, 0, sizeof units);
  GetTanniMst(units, m_pView ? m_pView->m_tanniTrade : 1);
  ShowCaptions();
}

void CTanniPalette::ShowCaptions() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // A master row holds four units. Page 21 is the last full one: its bottom right button shows
      // slot (21 + 3) * 4 + 3 = 99.
      const int slot = (page + i) * 4 + j;
      // The extra byte ends a unit that fills all 60 bytes of its slot.
      char text[61] = {};
      if (slot >= 0 && slot < 100) std::memcpy(text, units[slot], 60);
      SetDlgItemText(buttonIds[i * 4 + j], text);
    }
}

BOOL CTanniPalette::OnCommand(UINT id, UINT code) {
  if (id >= 8105 && id <= 8108) {
    if (m_pView) m_pView->m_tanniTrade = (int)id - 8104;
    LoadUnits();
    return TRUE;
  }
  for (int k = 0; k < 16; ++k)
    if ((int)id == buttonIds[k]) {
      // The caption already reflects page, so the unit is taken from the button and no slot has to
      // be worked out.
      char text[61] = {};
      GetDlgItemText((int)id, text, sizeof text);
      PutUnit(text);
      return TRUE;
    }
  return CDialog::OnCommand(id, code);
}

void CTanniPalette::PutUnit(const char* text) {
  CVaro4View* v = m_pView;
  if (!v) return;
  // The text goes in before the editor moves on, while m_curCell is still the cell it is meant
  // for.
  v->SetCellEditText(text, v->m_curCell);
  MoveAfterAuxInputEntry(v, kAuxUnit);
}

void CTanniPalette::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The bar runs 0..21 so that page 0 has a thumb position.
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
      if (page > 0) --page;
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      if (page <= 20) ++page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      if ((int)pos >= 0 && (int)pos <= 21) page = (int)pos;
      break;
    default: return;
  }
  CScrollBar* sb = bar ? bar : static_cast<CScrollBar*>(GetDlgItem(1100));
  if (sb) {
    sb->SetScrollRange(0, 21, FALSE);
    sb->SetScrollPos(page, TRUE);
  }
  ShowCaptions();
}

void CTanniPalette::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show && m_pView) m_pView->FocusCellEdit();
}

void CTanniPalette::OnDestroy() {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  SetAuxInputPos(kUnitPalette, r.left, r.top);
  // The view must drop its pointer because the object deletes itself after the window is gone;
  // CreateTanniPalette can then make a new palette.
  if (m_pView && m_pView->m_pTanniPal == this) m_pView->m_pTanniPal = nullptr;
  CDialog::OnDestroy();
}
