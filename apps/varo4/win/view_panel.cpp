// The side panel's column buttons: trade, master kind, sale/cost, price, labour-factor and
// mark-up columns; the level button 全項目; the pane marks set back after a refusal.
#include <cstdio>

#include "plat/window.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
void Caption(CButton* b, const char* fmt, int n) {
  if (!b || !b->m_hWnd) return;
  char text[32];
  std::snprintf(text, sizeof text, fmt, n);
  b->SetWindowText(text);
}
}  // namespace

void CVaro4View::FillPriceColumnDefaults() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return;
  SheetHeader& h = doc->m_cur->header;
  if (h.laborColumn == 255) h.laborColumn = (uint8_t)m_hiroiBtn[4];
  // The sale/cost choice comes with the columns; a sheet whose columns were filled in
  // without it (255 left in its byte) takes it from the toggle too, so that the 原価/売価
  // button and the sheet agree and its first press switches.
  if (h.priceColumns == 255 || h.priceBasis == 255) h.priceBasis = (uint8_t)m_hiroiBtn[0];
  if (h.priceColumns == 255) h.priceColumns = (uint8_t)((m_hiroiBtn[3] << 4) | m_hiroiBtn[2]);
  if (h.markupColumn == 255) h.markupColumn = (uint8_t)m_hiroiBtn[1];
}

void CVaro4View::UpdateTankaButtons() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return;
  FillPriceColumnDefaults();
  const SheetHeader& h = doc->m_cur->header;
  if (m_pGenkaBtn && m_pGenkaBtn->m_hWnd) m_pGenkaBtn->SetWindowText(h.priceBasis ? "売価" : "原価");
  if (h.priceBasis)
    Caption(m_pGenka1Btn, "売価%d", (h.priceColumns >> 4) + 1);
  else
    Caption(m_pGenka1Btn, "原価%d", (h.priceColumns & 15) + 1);
  if (!Tanpyou()) {
    Caption(m_pBukakeBtn, "歩掛%d", h.laborColumn + 1);
    Caption(m_pWarikakeBtn, "割掛%d", h.markupColumn + 1);
  }
  if (m_pGenkaRituEdit && m_pGenkaRituEdit->m_hWnd) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", h.sheetRate);
    m_pGenkaRituEdit->SetWindowText(text);
  }
}

// A refused pane button: its automatic mark goes back to the pane shown.
void CVaro4View::RestorePaneMarks() {
  if (m_pZaiBtn) m_pZaiBtn->SetCheck(m_lowerPane == 1);
  if (m_pKeihiBtn && !Tanpyou()) m_pKeihiBtn->SetCheck(m_lowerPane == 2);
}

void CVaro4View::OnColumnButton(UINT id) {
  CVaro4Doc* doc = GetDocument();
  SheetHeader* h = doc && doc->m_cur ? &doc->m_cur->header : nullptr;
  switch (id) {
    case IDC_TRADE:
      if (m_trade >= 1 && m_trade <= 4) m_trade = m_trade % 4 + 1;
      if (m_pTradeBtn && m_pTradeBtn->m_hWnd && m_trade >= 1 && m_trade <= 4)
        m_pTradeBtn->SetWindowText((const char*)Varo4Values.zairyouCategory[m_trade - 1]);
      LoadZaiMasterLists();
      LoadKeihiPanel();
      return;
    case IDC_MSTKIND:
      if (m_mstKind >= 0 && m_mstKind <= 3)
        SetMstKind((m_mstKind + 1) % 4);
      else
        LoadZaiMasterLists();
      return;
    default:
      break;
  }
  if (!h) return;
  FillPriceColumnDefaults();
  switch (id) {
    case IDC_GENKA:
      if (m_hiroiBtn[0] != 0) {
        m_hiroiBtn[0] = 0;
        if (m_pGenkaBtn && m_pGenkaBtn->m_hWnd) m_pGenkaBtn->SetWindowText("原価");
        Caption(m_pGenka1Btn, "原価%d", m_hiroiBtn[2] + 1);
      } else {
        m_hiroiBtn[0] = 1;
        if (m_pGenkaBtn && m_pGenkaBtn->m_hWnd) m_pGenkaBtn->SetWindowText("売価");
        Caption(m_pGenka1Btn, "売価%d", m_hiroiBtn[3] + 1);
      }
      h->priceBasis = (uint8_t)m_hiroiBtn[0];
      break;
    case IDC_BUKAKE:
      if (Tanpyou()) return;
      m_hiroiBtn[4] = (m_hiroiBtn[4] + 1) % 4;
      h->laborColumn = (uint8_t)m_hiroiBtn[4];
      Caption(m_pBukakeBtn, "歩掛%d", m_hiroiBtn[4] + 1);
      break;
    case IDC_GENKA1:
      if (m_hiroiBtn[0] != 0) {
        m_hiroiBtn[3] = (m_hiroiBtn[3] + 1) % 3;
        h->priceColumns = (uint8_t)((h->priceColumns & 0x0F) | (m_hiroiBtn[3] << 4));
        Caption(m_pGenka1Btn, "売価%d", m_hiroiBtn[3] + 1);
      } else {
        m_hiroiBtn[2] = (m_hiroiBtn[2] + 1) % 3;
        h->priceColumns = (uint8_t)((h->priceColumns & 0xF0) | m_hiroiBtn[2]);
        Caption(m_pGenka1Btn, "原価%d", m_hiroiBtn[2] + 1);
      }
      break;
    case IDC_WARIKAKE:
      if (Tanpyou()) return;
      m_hiroiBtn[1] = (m_hiroiBtn[1] + 1) % 3;
      h->markupColumn = (uint8_t)m_hiroiBtn[1];
      Caption(m_pWarikakeBtn, "割掛%d", m_hiroiBtn[1] + 1);
      break;
    default:
      return;
  }
  if (id != IDC_GENKA && m_lowerPane == 1 && m_pZaiList[2] && m_pZaiList[2]->m_hWnd) m_pZaiList[2]->Invalidate();
}

// 全項目: back to level 1, the sheet being left saved first.
void CVaro4View::OnAllKoumoku() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || doc->m_level == 1 || doc->m_level == -1) return;
  // The level switch never runs over a sheet whose edits could not be saved.
  if (!StoreGenkaRitu() || doc->SaveSheets(m_hWnd, doc->m_level) != 1) return;
  m_koumokuTitle[0] = "";
  m_koumokuTitle[1] = "全項目";
  doc->m_level = 1;
  doc->m_curBlock = doc->m_parentBlock = -1;
  // The whole view is shown anew, as for any other level switch: the parent total, its
  // label and the labour prices belong to the sheet left, and the editor goes to the
  // first row instead of staying where it was over the row the next keys would change.
  ShowLevel(0, false);
  CheckRoumuChange();
}
