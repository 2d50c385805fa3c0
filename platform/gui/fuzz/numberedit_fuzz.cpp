// What a paste leaves in an edit and the number readers after it: an edit with a byte limit
// keeps what fits of the pasted text, a number field takes the number whole or nothing of
// it, a digits-only edit takes digits (full-width ones as theirs) and nothing else, and the
// number field's readers give a finite number or refuse with their message.
//
// Input: a byte for the limit (0-31, 0 none), a byte for where the paste goes in what the
// edits already hold, then the edits' text before the paste, a NUL, and the pasted text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzsupport.h"
#include "plat/app.h"
#include "plat/controls.h"
#include "plat/cp932.h"
#include "plat/msgbox.h"
#include "plat/numberfield.h"
#include "plat/typednum.h"
#include "plat/window.h"

namespace {

void Seeds(const std::string& dir) {
  auto put = [&](const char* name, char limit, char at, const std::string& before, const std::string& pasted) {
    uldra::fuzz::SaveSeed(dir, name, std::string{limit, at} + before + '\0' + pasted);
  };
  put("price.bin", 10, 0, "0", plat::Utf8ToSjis("１５００"));
  put("huge.bin", 10, 1, "1", "e400");
  put("mixed.bin", 4, 2, "12", plat::Utf8ToSjis("３,4ｅ"));
  put("kana.bin", 6, 3, plat::Utf8ToSjis("あい"), plat::Utf8ToSjis("うえお"));
}

struct Edits {
  CWnd parent;
  CEdit plain, number, digits;
  Edits() {
    plat::InitWindowLayer();
    // The readers' messages are answered at once.
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord& box) { return plat::DefaultButton(box.type); });
    plat::SetMessageBeeper([](UINT) {});
    if (!parent.CreateEx(0, nullptr, "fuzz", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 120}, nullptr, 0) ||
        !plain.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{5, 5, 200, 25}, &parent, 101) ||
        !number.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{5, 35, 200, 55}, &parent, 102) ||
        !digits.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER, RECT{5, 65, 200, 85}, &parent, 103))
      std::abort();
    SetNumberField(number.m_hWnd);
  }
};

std::string TextOf(CEdit& e) {
  std::string s((size_t)e.GetWindowTextLength() + 1, '\0');
  s.resize((size_t)std::max(e.GetWindowText(s.data(), (int)s.size()), 0));
  return s;
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

// The font library the window layer loads keeps its patterns until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static Edits* edits = new Edits;
  const int limit = data[0] % 32;
  const std::string rest((const char*)data + 2, size - 2);
  const size_t nul = rest.find('\0');
  const std::string before = rest.substr(0, nul);
  const std::string pasted = nul == std::string::npos ? std::string() : rest.substr(nul + 1);
  for (CEdit* e : {&edits->plain, &edits->number, &edits->digits}) {
    e->LimitText(0);
    e->SetWindowText(before.c_str());
    e->LimitText(limit);
    const std::string held = TextOf(*e);
    const int at = held.empty() ? 0 : data[1] % ((int)held.size() + 1);
    e->SetSel(at, at);
    e->ReplaceSel(pasted.c_str());  // a paste ends at its first NUL, as the clipboard's text does
    const std::string now = TextOf(*e);
    const bool changed = now != held;
    // The limit holds for what the paste changed: a plain edit counts bytes, a number field
    // the characters of the number it reads as (WM_GETTEXT gives those).
    if (changed && limit > 0 && (int)now.size() > limit) __builtin_trap();
    // A digits-only edit that held digits holds digits (a program may have set it to other
    // text; the check is of what a paste brings).
    auto digitsOnly = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
    if (e == &edits->digits && changed && digitsOnly(held) && !digitsOnly(now)) __builtin_trap();
  }
  double v = 0;
  if (ReadNumberEdit(edits->number.m_hWnd, &v) && !std::isfinite(v)) __builtin_trap();
  int n = 0;
  ReadIntegerEdit(edits->number.m_hWnd, &n);
  if (ReadIntegerEdit(edits->number.m_hWnd, -5, 1500, &n) && (n < -5 || n > 1500)) __builtin_trap();
  if (ReadNumberField(edits->parent.m_hWnd, 103, &v) && !std::isfinite(v)) __builtin_trap();
  plat::PumpMessages();
  return 0;
}
