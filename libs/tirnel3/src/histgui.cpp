// History lists in combo boxes and edit fields.
#include "plat/controls.h"
#include "plat/wnd.h"
#include "tirnel3/history.h"

void AddHistString(CComboBox* combo, int list, int select, const char* text) {
  char slots[HIST_ENTRIES][HIST_SLOT];
  const int n = ReadHist(list, slots);
  for (int i = 0; i < n; ++i) combo->AddString(slots[i]);
  if (select == 1) combo->SetWindowText(text ? text : n > 0 ? slots[0] : "");
}

char* UpHistString(CWnd* window, int list) {
  static char text[HIST_SLOT];
  text[0] = 0;
  window->GetWindowText(text, HIST_SLOT);  // at most 99 bytes, never inside a character
  if (text[0]) UpdateHist(list, text);
  return text;
}
