// Command 32824 歩掛の変更: the labour factor column of the current sheet, chosen in
// dialog 164, taken into labour factor 1 of its material rows.
#include <cstring>

#include "dlg_auxpal.h"
#include "gavrin3/gavrin3.h"
#include "seams.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4view.h"

namespace {
// The four labour factors of a material row's master copy start at this byte of the copy.
constexpr size_t kMasterFactors = 216;
}  // namespace

int RunLabourColumnDialog(CVaro4View* view) {
  CVaro4Doc* doc = view ? view->GetDocument() : nullptr;
  if (!doc || !doc->m_cur) return IDCANCEL;
  SheetBlock* s = doc->m_cur;
  CBukakeChgDlg dlg(view);
  dlg.m_choice = s->header.laborColumn <= 3 ? s->header.laborColumn : 0;
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  const int choice = dlg.m_choice >= 0 && dlg.m_choice <= 3 ? dlg.m_choice : 0;
  s->header.laborColumn = (uint8_t)choice;
  for (int r = 0; r < kSheetRows; ++r) {
    SheetRow& row = s->rows[r];
    if (!IsZairyou(row.kind) || row.kind == 3) continue;
    float f = 0;
    std::memcpy(&f, reinterpret_cast<const char*>(&row.item) + kMasterFactors + 4 * choice, sizeof f);
    row.laborRate1 = f;
    doc->CalkRow(r, 13, row.qtyRounding, view->m_tankaDecimals, view->m_kingakuDecimals);
  }
  CalkAll(s, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  view->LoadCellEdit(view->m_curCell);
  view->RedrawZenkei(0);
  view->RedrawKaisoukei(0);
  view->RedrawDataRows();
  return IDOK;
}
