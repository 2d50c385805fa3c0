// 検索 of the shelf screen: the search over the cabinet, its result list moving the shelf
// along, and the chosen estimate handed to varo4.
#include <utility>

#include "cabinetops.h"
#include "cabinetstate.h"
#include "plat/window.h"
#include "searchdlgs.h"
#include "tanaframe.h"
#include "varo3ids.h"
#include "varo3ini.h"
#include "varo3start.h"

void CTanaFrame::OnFind() {
  CabinetState& s = Cabinet();
  auto release = [] {
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_V3_COMMAND, ID_TANA_CANCEL, 0);
  };
  CKensakuDlg dlg(this);
  dlg.m_dataKind = s.dataKind;
  if (dlg.DoModal() != IDOK || dlg.m_hits == 0) {
    release();
    return;
  }
  CKensakuKekkaDlg result(this);
  result.m_hits = std::move(dlg.m_list);
  result.onMove = [&](int year, int grp) {
    s.yearIndex = year;
    s.grpSlot = grp;
    LoadGrpTable(year);
    if (grp >= 0) LoadTanTable(year, grp);
    Invalidate(TRUE);
  };
  KensakuHit h;
  // The hit chosen, found again: another cabinet may have moved, sorted or deleted since
  // the search, and a slot then holds another record.
  if (result.DoModal() == IDOK && FindKensakuHitNow(result.m_chosen, &h) == 1) {
    s.yearIndex = h.year;
    s.grpSlot = h.grp;
    s.tanSlot = h.tan;
    s.hikSlot = h.hik;
    WriteLastGroupV3(h.grp);
    WriteLastTanV3(h.tan);
    LoadGrpTable(h.year);
    LoadTanTable(h.year, h.grp);
    LoadHikTable(cabinet::FieldText(s.tan.rec[h.tan].hikStem).c_str());
    if (HandOffToVaro4() == 1) {
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE, 0, 0);
      return;
    }
  }
  Invalidate(TRUE);
  release();
}
