// The estimate view's CAD link: command 32830 runs a CAD session on the estimate's
// drawings, and the materials totalled from the drawings come back as priced rows.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cadlink/cadlink.h"
#include "dlg_rzfselect.h"
#include "dlg_rzfshuukei.h"
#include "shuukeidlg.h"
#include "gavrin3/gavrin3.h"
#include "plat/cursor.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "seams.h"
#include "sheetedit.h"
#include "startparam.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "trazel3/trazel3.h"
#include "varo4doc.h"
#include "varo4ini.h"
#include "varo4view.h"

namespace {
std::string CadFolder() {
  char buf[300] = {};
  GetVeskoIni(buf, 1);
  return buf;
}

// The paths array is written only on IDOK, so a cancelled choice leaves the caller's slots as they
// were; the dialog's result is passed back unchanged.
int ChooseDrawings(HWND owner, const char* cadFolder, const char* stem, const char* title,
                   const char* remarks, std::string paths[CAD_DRAWING_SLOTS]) {
  CRzfSelectDlg dlg;
  dlg.m_stem = stem;
  dlg.m_title = title;
  dlg.m_remarks = remarks;
  dlg.m_cadFolder = cadFolder;
  dlg.m_owner = owner;
  const int r = (int)dlg.DoModal();
  if (r == IDOK)
    for (int i = 0; i < CAD_DRAWING_SLOTS; ++i) paths[i] = dlg.m_paths[i];
  return r;
}
}  // namespace

// The result is IDOK whatever the session did, and also for a null view, so a caller cannot tell
// from it whether rows were put in.
int RunCadSessionCommand(CVaro4View* view) {
  if (view) view->OnCadCommand();
  return IDOK;
}

// Result 0 of the session leads straight to the insertion of the totals; -2 and -3 each show their
// own message, and other results end without one.
void CVaro4View::OnCadCommand() {
  if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
  const std::string cad = CadFolder();
  CVaro4Doc* doc = GetDocument();
  // The stem joins the data location of the current estimate kind with the document's file name,
  // or with the start parameter's stem when the view has no document.
  const std::string stem = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) +
                           (doc ? (const char*)doc->m_fileName : Varo4StartParam.mituStem);
  CadSessionHooks hooks;
  hooks.choose = ChooseDrawings;
  hooks.getMode = [] { return GetHistCadMode(); };
  hooks.setMode = [](int v) { SetHistCadMode(v); };
  const std::string user = (const char*)GetCadcmdIni();
  const int r = RunCadSession(m_hWnd, cad.c_str(), stem.c_str(), "", "", GetCadNoIni(), user.c_str(), hooks);
  if (r == 0) InsertDrawingTotals(cad.c_str());
  else if (r == -3) MessageBox(m_hWnd, "図面ｼｽﾃﾑがﾏｯﾁしていません。", "図面編集", MB_OK);
  else if (r == -2) MessageBox(m_hWnd, "図面ｼｽﾃﾑがありません。", "図面編集", MB_OK);
}

LRESULT CVaro4View::OnDrawingTotalsMessage() {
  InsertDrawingTotals(CadFolder().c_str());
  return 0;
}

// Works in two halves: up to the rate check a return leaves the sheet's rows as they are; after it
// the rows are changed, recalculated and repainted.
int CVaro4View::InsertDrawingTotals(const char* cadFolder) {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 0;
  auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  int trade = 1, kind2 = 0;
  // Only a negative count ends here; a count of 0 still opens the dialog.
  const int count = TakeDrawingTotals(cadFolder, recs.get(), &trade, &kind2);
  if (count < 0) {
    MessageBox(m_hWnd, "集計する材料はありません。", "集計", MB_OK);
    return 0;
  }
  CRzfShuukeiDlg dlg;
  // The dialog gets a pointer to this array, not a copy, so the insertion loop reads the records
  // as the dialog left them.
  dlg.m_recs = recs.get();
  dlg.m_count = count;
  dlg.m_trade = trade;
  dlg.m_kind2 = kind2;
  if (dlg.DoModal() != IDOK) return 0;
  int rate;
  // The rate is checked before the deletion, so a bad rate text cannot cost the user the existing
  // rows.
  if (!TypedGenkaRitu(&rate)) return 0;
  if (dlg.m_deleteFirst == 1) doc->DeleteRows(m_hWnd, 0, kSheetRows - 1, 0);

  SheetBlock* sheet = doc->m_cur;
  FillPriceColumnDefaults();
  // Support-material rows are taken out while the rows go in and made again after.
  int sijiRounding = -1;
  const bool hadSiji = IsSijizaiInSheet(sheet) != 0;
  if (hadSiji) doc->RemoveSijizaiRows(sheet, &sijiRounding);
  const int n = dlg.m_count < kShuukeiMax ? dlg.m_count : kShuukeiMax;
  for (int i = 0; i < n; ++i) {
    const RzfShuukeiRec& r = recs[i];
    SheetRow row{};
    ZaiItemRec item = r.item;
    SetDairyouData(sheet, &row, &r.group, &r.kind, &item, r.quantity, m_kingakuDecimals, rate,
                   Varo4StartParam.roumuRitu1, Varo4StartParam.roumuRitu2, 1, m_genkaRituFlag,
                   m_palShown[6] ? 1 : 0, m_genkaByTanka);
    if (WhatIsEndOfData(sheet) >= kSheetRows) continue;   // a full sheet drops the rest
    const int h = GetAppendRow(sheet);
    // An occupied append row is first pushed down by a blank one, so the new row does not
    // overwrite it.
    if (sheet->rows[h].kind != 0) doc->InsertBlankRows(sheet, h, 1, 0);
    doc->PutRowIn(sheet, h, &row);
  }
  if (hadSiji) {
    // Each trade owns four consecutive texts: trade 3 takes 8 to 11, and a trade outside 1-4 falls
    // back to 0 to 3.
    const std::string* names = &m_hokyuTexts[(m_trade >= 1 && m_trade <= 4 ? m_trade - 1 : 0) * 4];
    doc->AddSijizaiRows(sheet, names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str(),
                        sijiRounding);
  }
  CalkAll(sheet, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  Invalidate();
  UpdateWindow();
  return 1;
}
