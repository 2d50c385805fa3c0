#include "seams.h"

#include "dlg_zailistprn.h"
#include "plat/msgbox.h"
#include "quenzids.h"
#include "quenzview.h"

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

int ReportEditorUnavailable(CQuenzView* v) { return Unavailable(v, "Editor"); }

int RunZaiListPrnDialog(CQuenzView* v, int trade) {
  CZaiListPrnDlg dlg(v, trade);
  return (int)dlg.DoModal();
}
