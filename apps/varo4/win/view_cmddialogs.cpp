// The dialogs the estimate window's commands open: each function fills its dialog from
// what the command hands in, runs it and hands the answer back; the command applies it.
#include <cstdio>
#include <cstring>

#include "dlg_nebiki.h"
#include "dlg_roumutanka.h"
#include "dlg_settings.h"
#include "dlg_tosuu.h"
#include "nebiki.h"
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/keys.h"
#include "seams.h"
#include "tirnel3/settings_calc.h"
#include "varo4ids.h"
#include "varo4view.h"

int RunNebikiDialog(CVaro4View* view, NebikiSetting* s, int* range, int* ignoreTotals) {
  CNebikiDlg dlg(view);
  dlg.CopyFrom(*s);
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  dlg.CopyTo(s);
  *range = dlg.range;
  *ignoreTotals = dlg.ignoreSubtotals;
  return IDOK;
}

int RunRoumuDialog(CVaro4View* view, int, RoumuDialogValues* v) {
  CRoumuTankaDlg dlg(view);
  dlg.nameKind = v->choice;
  dlg.name = v->name;
  dlg.tanni = v->unit;
  dlg.tanka = v->price;
  dlg.genka = v->cost;
  dlg.allKouji = v->allItems == 1 ? 1 : 0;
  dlg.hasuu = v->rounding;
  dlg.display = "0";
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  v->choice = dlg.nameKind;
  // The settings keep at most 31 bytes of each text.
  plat::SjisCopyCut(v->name, dlg.name.c_str(), sizeof v->name);
  plat::SjisCopyCut(v->unit, dlg.tanni.c_str(), sizeof v->unit);
  v->price = dlg.tanka;
  v->cost = dlg.genka;
  v->allItems = dlg.allKouji;
  v->rounding = dlg.hasuu;
  return IDOK;
}

int RunMaekinDialog(CVaro4View* view, char* text, double* amount) {
  CMaekinDlg dlg(view);
  dlg.m_pName = text;   // 100 bytes; the dialog writes at most 50
  // No advance yet comes in as minus zero: the keypad starts from "0", never "-0", so
  // that the digits typed are not read as a negative amount.
  dlg.m_amount = crt_format("%.0lf", *amount == 0 ? 0.0 : *amount);
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  *amount = crt_atof(dlg.m_amount.c_str());
  return IDOK;
}

int RunTosuuDialog(CVaro4View* view, char* name, int* count, char* unit) {
  CTosuuDlg dlg(view);
  dlg.m_name = name;
  dlg.m_count = *count;
  dlg.m_unit = unit;
  const int rc = (int)dlg.DoModal();
  if (rc != IDC_TOSUU_SET) return rc;
  plat::SjisCopyCut(name, dlg.m_name.c_str(), 100);
  *count = dlg.m_count;
  plat::SjisCopyCut(unit, dlg.m_unit.c_str(), 100);
  return rc;
}

int RunMarkupDialog(CVaro4View* view, int* choice, double* percent) {
  CWarikakeDlg dlg(view);
  dlg.m_choice = *choice >= 0 && *choice <= 3 ? *choice : 0;
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  *choice = dlg.m_choice;
  *percent = dlg.m_percent;
  return IDOK;
}

int RunFontScaleDialog(CVaro4View* view, int scales[7]) {
  CFontSizeDlg dlg(view);
  std::memcpy(dlg.m_scale, scales, sizeof dlg.m_scale);
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  std::memcpy(scales, dlg.m_scale, sizeof dlg.m_scale);
  return IDOK;
}

int RunSaleRateDialog(CVaro4View* view) {
  CGenkaRateDlg dlg(view);
  dlg.m_rate = view->m_genkaByTanka;
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  SetGenkaByTankaIni(dlg.m_rate);
  view->m_genkaByTanka = dlg.m_rate;
  return IDOK;
}

int SortSheetRows(CVaro4View* view) { return view->SortRows(); }

int RunItemSelDialog(CVaro4View* view) { return view->RunKoumokuSel(); }

int RunItemDebugDialog(CVaro4View* view) {
  view->OpenKoumokuDebug();
  return IDOK;
}

int RunMergeCondDialog(CVaro4View* view) { return view->RunZaiMergeCond(); }

int RunZaiMerge(CVaro4View* view, UINT id) {
  CWaitCursor wait;
  // Shift held: the key state is neither 0 (up) nor 1 (only toggled).
  const short shift = GetKeyState(VK_SHIFT);
  return view->OnZaiMergeButton(id, id == ID_EXTRA_MERGE && shift != 0 && shift != 1 ? 1 : 0);
}
