/*
 * Keeps one shared cabinet state, built on first use, and shows message boxes owned by its window,
 * at once or through AfterDataLocks.
 */
#include "cabinetstate.h"

#include <memory>

#include "plat/msgbox.h"
#include "tirnel3/datalock.h"

CabinetState::CabinetState() {
  for (int& g : lastGroup) g = -1;
}

namespace {
std::unique_ptr<CabinetState> g_state;
}

CabinetState& Cabinet() {
  if (!g_state) g_state = std::make_unique<CabinetState>();
  return *g_state;
}

// The old object is destroyed, so references taken from Cabinet() earlier dangle.
void ResetCabinet() { g_state = std::make_unique<CabinetState>(); }

int CabinetMessage(const char* text, const char* caption, unsigned type) {
  return MessageBox(Cabinet().owner, text, caption, type);
}

void CabinetNotice(const std::string& text, const char* caption, unsigned type) {
  // The box may open after the caller returns, so the caption is copied; the flag keeps null
  // distinct from empty.
  const std::string shownCaption = caption ? caption : "";
  const bool captioned = caption != nullptr;
  AfterDataLocks([text, shownCaption, captioned, type] {
    CabinetMessage(text.c_str(), captioned ? shownCaption.c_str() : nullptr, type);
  });
}
