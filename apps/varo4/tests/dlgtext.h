// The text of a dialog's control, as the user reads it.
#pragma once
#include <string>

#include "plat/wnd.h"

inline std::string ItemText(CWnd& dlg, int id) {
  char buf[512] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}
inline std::string ItemText(CWnd* dlg, int id) { return ItemText(*dlg, id); }
