// The print hook: the printer of the prepared copies. Without one set the command says so.
#include "seams.h"

#include "plat/msgbox.h"
#include "varo4view.h"

namespace {
PrintHookFn g_printHook = nullptr;

int Unavailable(CVaro4View* view) {
  MessageBox(view ? view->m_hWnd : nullptr, "この機能は使用できません。", "確認", MB_OK);
  return IDCANCEL;
}
}  // namespace

int RunPrintHook(CVaro4View* v, const PrintCopySet* set) {
  return g_printHook ? g_printHook(v, set) : Unavailable(v);
}
void SetPrintHook(PrintHookFn hook) { g_printHook = hook; }
