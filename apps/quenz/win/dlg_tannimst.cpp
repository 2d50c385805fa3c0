/*
 * Edits one trade's unit names through a 4 x 4 window onto the slots of a UnitMaster, with
 * m_firstRow saying where the window starts. FillFields copies slots to fields and ReadFields
 * copies them back; scrolling reads before it moves and fills after, so edits outlive a scroll.
 * The file is written in OnOK alone. m_trade must be set before the dialog opens, because
 * OnInitDialog creates m_units from it.
 */
#include "dlg_tannimst.h"

#include <cstring>

#include "mstdlgids.h"
#include "mstlist.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "quenzview.h"
#include "seams.h"
#include "tirnel3/ime.h"

namespace {
constexpr int kFieldBytes = 8;
// 100 units make 25 rows of four; with four rows visible, the top row can go no further than 21.
constexpr int kLastRow = 21;
}  // namespace

CTanniMstDlg::CTanniMstDlg(CWnd* parent) : CDialog(IDD_TANNIMST, parent) { RegisterMstEditResources(); }

BOOL CTanniMstDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const auto& row : kTanniFieldIds)
    for (int id : row)
      if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(id))) {
        e->SetWindowText("");
        e->LimitText(kFieldBytes);
      }
  m_firstRow = 0;
  if (auto* sb = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_TANNI_SCROLL))) {
    sb->SetScrollRange(1, kLastRow);
    sb->SetScrollPos(m_firstRow);
  }
  m_units = std::make_unique<UnitMaster>(m_trade);
  m_units->Read();
  FillFields();
  IMEopen(m_hWnd, 1);
  return TRUE;
}

void CTanniMstDlg::FillFields() {
  // At the last position, the bottom right field is slot (21 + 3) * 4 + 3 = 99.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) SetDlgItemText(kTanniFieldIds[i][j], m_units->Units()[(m_firstRow + i) * 4 + j]);
}

bool CTanniMstDlg::ReadFields() {
  bool fits = true;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      CString text;
      GetDlgItemText(kTanniFieldIds[i][j], text);
      // strlen counts bytes, not characters. A field that is too long is still stored in its cut
      // form; the result just reports it.
      if (std::strlen(text.c_str()) > (size_t)kFieldBytes) fits = false;
      const std::string cut = ListCutText(text.c_str(), kFieldBytes);
      char* slot = m_units->Units()[(m_firstRow + i) * 4 + j];
      // Clears the whole slot, so no bytes of a longer old name remain behind a shorter one.
      std::memset(slot, 0, TANNI_SLOT);
      std::memcpy(slot, cut.data(), cut.size());
    }
  return fits;
}

void CTanniMstDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  CScrollBar* sb = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_TANNI_SCROLL));
  if (sb) sb->SetScrollRange(1, kLastRow);
  // Must run before m_firstRow changes, or the edits would land in the slots of the newly shown
  // rows.
  ReadFields();
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
      if (m_firstRow > 0) --m_firstRow;
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      if (m_firstRow <= 20) ++m_firstRow;
      break;
    case SB_THUMBPOSITION:
      // Clamps the thumb position to 0 through 21, which keeps the slot index within the 100
      // units.
      m_firstRow = (int)pos < 0 ? 0 : (int)pos > kLastRow ? kLastRow : (int)pos;
      break;
    default:
      break;
  }
  if (sb) sb->SetScrollPos(m_firstRow);
  FillFields();
}

void CTanniMstDlg::OnOK() {
  // The fields are checked before the file is written, so that a refused field leaves it
  // as it was.
  if (!ReadFields()) {
    MessageBox(m_hWnd, "8 文字以内で入力してください。", "quenz", MB_OK);
    return;
  }
  if (m_units->Write() == 0) {
    MessageBox(m_hWnd, "マスタの書き込みに失敗しました。", "ｴﾗｰ", MB_OK);
    return;
  }
  EndDialog(IDOK);
}

int RunTanniMstDialog(CQuenzView* view, int trade) {
  CTanniMstDlg dlg(view);
  dlg.m_trade = trade;
  return (int)dlg.DoModal();
}
