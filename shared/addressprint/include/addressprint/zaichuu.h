// The 在中 stamp's settings, kept the same way by both programs in the [HISTORY] section
// of their own settings file: "印刷在中" = "on,kind" (default "1,0") and the text of each
// kind under "印刷在中<kind>", with the default texts of the kinds.
#pragma once
#include <string>

namespace addressprint {

enum : int {
  kZaichuuKinds = 8,
  kZaichuuTextSize = 100,       // the whole text read when the dialog opens
  kZaichuuKindTextSize = 20,    // a kind's text put into the edit on choosing it
};

// The drop-list label of a kind 0..7 ("" for any other).
const char* ZaichuuKindName(int kind);
// The default text of a kind: 0/4 見積書在中, 1/5 請求書在中, 2/6 納品書在中, else empty.
const char* DefaultZaichuuText(int kind);
// A kind outside the drop list's 0..7 is kind 0.
inline int ClampZaichuuKind(int kind) { return kind >= 0 && kind < kZaichuuKinds ? kind : 0; }

// text: kZaichuuTextSize bytes; a longer stored text is cut, never splitting a character.
void ReadPrnZaichuu(const std::string& file, int* on, int* kind, char* text);
// Writes on and kind; the kind's text only when on is 1. Returns the write's result.
int WritePrnZaichuu(const std::string& file, int on, int kind, const char* text);
// The text of one kind into kZaichuuKindTextSize bytes; returns text.
char* ReadZaichuuText(const std::string& file, int kind, char* text);

}  // namespace addressprint
