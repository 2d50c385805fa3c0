// The input method per window: the open state (which lets the window system's input
// method compose for the window or not) and the text being composed.
#include <QWidget>
#include "internal.h"
#include "plat/imm.h"
#include "plat/imenotify.h"

using namespace plat::gui;

HIMC ImmGetContext(HWND hwnd) {
  Win* w = Find(hwnd);
  return w ? (HIMC)hwnd : nullptr;
}

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

BOOL ImmSetOpenStatus(HIMC imc, BOOL open) {
  Win* w = Find((HWND)imc);
  if (!w) return FALSE;
  const bool changed = w->imeOpen != (open != 0);
  w->imeOpen = open != 0;
  if (w->client) {
    QWidget* target = w->client;
    target->setAttribute(Qt::WA_InputMethodEnabled, w->imeOpen || w->kind == Kind::Edit || w->kind == Kind::ComboBox);
    target->setInputMethodHints(w->imeOpen ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
  }
  if (changed) plat::NotifyImeOpenStatus((HWND)imc);
  return TRUE;
}

BOOL ImmGetOpenStatus(HIMC imc) {
  Win* w = Find((HWND)imc);
  return w && w->imeOpen;
}

LONG ImmGetCompositionString(HIMC imc, DWORD index, void* buf, DWORD len) {
  Win* w = Find((HWND)imc);
  if (!w || index != GCS_COMPSTR) return 0;
  const std::string& s = w->preedit;
  if (!buf || !len) return (LONG)s.size();
  DWORD n = std::min<DWORD>(len, (DWORD)s.size());
  memcpy(buf, s.data(), n);
  return (LONG)n;
}

namespace plat::test {
void SetComposition(HWND hwnd, const char* sjis) {
  if (Win* w = Find(hwnd)) w->preedit = sjis ? sjis : "";
}
}  // namespace plat::test
