// The ledger's CAD link: an entry's drawings in the CAD program, drawings moved or copied
// between estimates, and the drawing totals.
#include <cstring>
#include <memory>

#include "boxdraw.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "inserthouhoudlg.h"
#include "shuukeidlg.h"
#include "daichouwnd.h"
#include "plat/cursor.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tanaframe.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "trazel3/trazel3.h"
#include "varo3ids.h"
#include "varo3start.h"
#include "varo3view.h"
#include "zumendlgs.h"

namespace {
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

std::string CadFolder() {
  char buf[300] = {};
  GetVeskoIni(buf, 1);
  return buf;
}
}  // namespace

BOOL CMituListWnd::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_V3_DRAWINGS && ledger) {
    const int e = Cabinet().hikSlot;
    if (e >= 0 && e < cabinet::kHikSlots && ledger->RunZumenShuukei(CadFolder().c_str(), e) == 1)
      ledger->RedrawPane(e - ListPosition());
    *result = 0;
    return TRUE;
  }
  return CWnd::OnMessage(msg, w, l, result);
}

void CDaichouWnd::RunCad(int e, int k) {
  CabinetState& s = Cabinet();
  const cabinet::HikRecord rec = s.hik.rec[e];   // as shown: the table becomes the file's
  const std::string cad = CadFolder();
  // The drawings of the estimate shown, found again: a new estimate made since under its
  // stem has drawings of its own.
  std::string base;
  if (WithShownEstimateFiles(s.tanSlot, e, [&](const std::string& b) {
        base = b;
        return 1;
      }, "開いていません。") != 1) {
    RedrawAllPanes();
    return;
  }
  ZumenRequest& req = TheZumenRequest();
  req.base = base;
  const std::string kouji = Field(rec.kouji, sizeof rec.kouji), kenmei = Field(rec.kenmei, sizeof rec.kenmei);
  req.title = kenmei.empty() ? kouji : kouji + "(" + kenmei + ")";
  req.text2.clear();
  const std::string user = (const char*)GetCadcmdIni();
  const int r = RunZumenCadSession(m_panes[k].m_hWnd, cad.c_str(), req, Varo3Program().cadNo, user.c_str());
  if (r == 0) {
    RunZumenShuukei(cad.c_str(), e);
    RedrawPane(k);
  } else if (r >= 91 && r <= 94) {
    EstimateSource& src = TheEstimateSource();
    src.hikSlot = e;
    src.tanSlot = s.tanSlot;
    src.yearIndex = s.yearIndex;
    src.grpSlot = s.grpSlot;
    src.listPos = ListPosition();
    src.firstGroup = TheShelfScroll().firstGroup;
    src.firstYear = TheShelfScroll().firstYear;
    const int op = r <= 92 ? 23 : 24;
    m_pending = op;
    CVaro3View* view = dynamic_cast<CVaro3View*>(GetParent());
    if (view && view->m_tana) view->m_tana->m_pending = op;
    if ((r == 92 || r == 94) && view) view->ShowShelfScreen();
  } else if (r == -3) {
    MessageBox(m_hWnd, "図面ｼｽﾃﾑがﾏｯﾁしていません。", "図面編集", MB_OK);
  } else if (r == -2) {
    MessageBox(m_hWnd, "図面ｼｽﾃﾑがありません。", "図面編集", MB_OK);
  }
}

void CDaichouWnd::ReceiveDrawings(int e, int k) {
  CabinetState& s = Cabinet();
  const int op = m_pending;
  // The target as the ledger shows it, found again in its drawer: the drawings never go
  // into an estimate made since under its stem. The files move under the same lock, with
  // the target found once more.
  const cabinet::HikRecord shown = s.hik.rec[e];
  const char* const tail = "図面を移動/複写していません。";
  std::string target;
  if (WithEstimateFilesOf(s.tanSlot, shown, [&](const std::string& base) {
        target = base;
        return 1;
      }, tail) != 1) {
    RedrawAllPanes();
    return;
  }
  bool refused = false;
  const auto underHold = [&](const std::function<void()>& work) {
    refused = WithEstimateFilesOf(s.tanSlot, shown, [&](const std::string&) {
                work();
                return 1;
              }, tail) != 1;
    return !refused;
  };
  if (MoveZumenFiles(TheZumenRequest(), target.c_str(), op, underHold) != 1) {
    if (refused) RedrawAllPanes();
    return;
  }
  CVaro3View* view = dynamic_cast<CVaro3View*>(GetParent());
  if (view && view->m_tana) view->m_tana->m_pending = -1;
  m_pending = -1;
  RedrawPane(k);
  const EstimateSource& src = TheEstimateSource();
  if (op == 23 && src.yearIndex == s.yearIndex && src.tanSlot == s.tanSlot) {
    LoadHikTable(m_stem.c_str());
    RedrawPane(src.hikSlot - ListPosition());
  }
}

int CDaichouWnd::RunZumenShuukei(const char* cadFolder, int e) {
  auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  int trade = 1, selector = 0;
  int count = TakeDrawingTotals(cadFolder, recs.get(), &trade, &selector);
  if (count == -1) {
    MessageBox(m_hWnd, "集計する材料はありません。", "集計", MB_OK);
    return 1;
  }
  CShuukeiInsertDlg totals(this);
  totals.m_recs = recs.get();
  totals.m_count = count;
  totals.m_trade = trade;
  totals.m_selector = selector;
  if (totals.DoModal() != IDOK) return 1;
  CabinetState& s = Cabinet();
  CInsertHouhouDlg insert(this, recs.get(), totals.m_count, HikStemPath(e), 1,
                          HikFilePathOfStem(m_stem, s.dataKind), s.dataKind);
  insert.DoModal();
  if (insert.m_inserted) {
    // The drawer record now carries the new amount.
    LoadHikTable(m_stem.c_str());
    RedrawAllPanes();
  }
  return 1;
}
