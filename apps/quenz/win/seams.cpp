#include "seams.h"

#include "plat/msgbox.h"
#include "quenzids.h"
#include "quenzview.h"

std::vector<std::string>& QuenzSeamLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {
int Unavailable(CQuenzView* view, const char* name) {
  QuenzSeamLog().push_back(name);
  MessageBox(view ? view->m_hWnd : nullptr, QUENZ_UNAVAILABLE, "確認", MB_OK);
  return IDCANCEL;
}
}  // namespace

int RunCompanyInfo(CQuenzView* v, bool shift) { return Unavailable(v, shift ? "SubCompanyInfo" : "CompanyInfo"); }
int RunSymbolRead(CQuenzView* v, int kind) { return Unavailable(v, kind == 1 ? "SymbolRead1" : "SymbolRead2"); }
int RunDigitizerSettings(CQuenzView* v) { return Unavailable(v, "DigitizerSettings"); }
int RunSystemSave(CQuenzView* v) { return Unavailable(v, "SystemSave"); }
int RunSystemRestore(CQuenzView* v) { return Unavailable(v, "SystemRestore"); }
int RunBackupRestore(CQuenzView* v) { return Unavailable(v, "BackupRestore"); }
int RunZaiListPrnDialog(CQuenzView* v, int trade) { return Unavailable(v, ("ZaiListPrn" + std::to_string(trade)).c_str()); }
int RunGaibuFileSetDialog(CQuenzView* v, int trade, int kind) {
  return Unavailable(v, ("GaibuFileSet" + std::to_string(trade) + "," + std::to_string(kind)).c_str());
}
int RunReadStdMst(CQuenzView* v) { return Unavailable(v, "ReadStdMst"); }
int RunConvOldMstByTrade(CQuenzView* v) { return Unavailable(v, "ConvOldMstByTrade"); }
int RunConvOldMstByTrade2(CQuenzView* v) { return Unavailable(v, "ConvOldMstByTrade2"); }
int RunConvOldMstByNumber(CQuenzView* v) { return Unavailable(v, "ConvOldMstByNumber"); }
int ReportEditorUnavailable(CQuenzView* v) { return Unavailable(v, "Editor"); }
