#include "seams.h"

#include "plat/msgbox.h"
#include "quenzids.h"
#include "quenzview.h"
#include "zaimst2wnd.h"
#include "zaimst3wnd.h"

std::vector<std::string>& QuenzSeamLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {
int Unavailable(CWnd* view, const char* name) {
  QuenzSeamLog().push_back(name);
  MessageBox(view ? view->m_hWnd : nullptr, QUENZ_UNAVAILABLE, "確認", MB_OK);
  return IDCANCEL;
}
}  // namespace

int RunZaiListPrnDialog(CQuenzView* v, int trade) { return Unavailable(v, ("ZaiListPrn" + std::to_string(trade)).c_str()); }
int ReportEditorUnavailable(CQuenzView* v) { return Unavailable(v, "Editor"); }
int RunKubunSet(CZaiMst2Wnd* e) { return Unavailable(e, "KubunSet"); }
int RunCostAdjust(CZaiMst3Wnd* e) { return Unavailable(e, "CostAdjust"); }
int RunPriceAdjust(CZaiMst3Wnd* e) { return Unavailable(e, "PriceAdjust"); }
int RunZaiFind(CZaiMst3Wnd* e) { return Unavailable(e, "ZaiFind"); }
int RunZaiNamePrint(CZaiMst3Wnd* e) { return Unavailable(e, "ZaiNamePrint"); }
