// The print hook: the printer of the prepared copies, the print dialog unless another is set.
#include "seams.h"

#include "view_print.h"

namespace {
PrintHookFn g_printHook = nullptr;
}  // namespace

int RunPrintHook(CVaro4View* v, const PrintCopySet* set) {
  return g_printHook ? g_printHook(v, set) : RunMituPrnDialog(v, set);
}
void SetPrintHook(PrintHookFn hook) { g_printHook = hook; }
