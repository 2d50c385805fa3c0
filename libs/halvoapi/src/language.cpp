// Message texts and command dialogs in the CAD's language, from a plug-in's own resources.
#include <cstring>

#include "binding.h"
#include "exportlist.h"
#include "halvoapi/ui.h"
#include "plat/cp932.h"
#include "plat/modres.h"
#include "plat/msgbox.h"

using halvo::S;

namespace {
// Fetches message strings and dialog templates from the module the caller passes, in English when
// the CAD answers 1 to message 2649 and in Japanese otherwise. The question is asked again at each
// lookup, so no language is stored here. The dialog functions go through Template and differ in
// what they return when it finds nothing. Hv_RzDspMessage reads its text through
// Hv_RzGetCmdMessage from the module kept in the session state and hands it to VoDSP_MSG.
bool English() { return halvo::Send(2649, 0, 0) == 1; }

const plat::DialogTemplate* Template(HINSTANCE module, const char* name) {
  HRSRC r = FindResourceEx(module, RT_DIALOG, name, English() ? plat::kLangEnglishUS : plat::kLangJapanese);
  HGLOBAL g = r ? LoadResource(module, r) : nullptr;
  const auto* t = g ? (const plat::DialogTemplate*)LockResource(g) : nullptr;
  // A failed find, load or lock ends here; the user sees the box and the caller still gets null.
  if (!t) MessageBox(S().cad, "Dialog does not find.", "Multilingual", MB_OK);
  return t;
}
}  // namespace

// Primary language numbers; RzGetLanguage gives the full identifiers, 1024 higher (1033 = 1024 +
// 9, 1041 = 1024 + 17).
int32_t RzGetLangID() { return English() ? 9 : 17; }
int32_t RzGetLanguage() { return English() ? 1033 : 1041; }

int32_t Hv_RzGetCmdMessage(HINSTANCE module, int32_t number, char* out, int32_t size) {
  const WORD lang = English() ? plat::kLangEnglishUS : plat::kLangJapanese;
  // String resources lie in blocks of 16 numbered from 1: message 35 is entry 3 of block 3. A
  // negative number skips the lookup and ends in the error box.
  HRSRC r = number >= 0 ? FindResourceEx(module, RT_STRING, MAKEINTRESOURCE(number / 16 + 1), lang) : nullptr;
  HGLOBAL g = r ? LoadResource(module, r) : nullptr;
  const auto* block = g ? (const plat::StringBlock*)LockResource(g) : nullptr;
  if (!block) {
    MessageBox(S().cad, "メッセージ出力が出来ません。", "エラー", MB_OK);
    return 0;
  }
  // A null entry in an existing block reads as empty text and still counts as success.
  const char* text = block->text[number % 16] ? block->text[number % 16] : "";
  // At most 511 bytes, then at most size - 1; never through a double-byte character.
  size_t n = plat::SjisCutLength(text, 511);
  if (out && size > 0) {
    // One byte is held back for the terminator: a size of 10 takes at most 9 bytes of text.
    n = plat::SjisCutLength(text, std::min(n, (size_t)size - 1));
    std::memcpy(out, text, n);
    out[n] = 0;
  }
  return 1;
}

int32_t Hv_RzDspMessage(int32_t number) {
  static char text[500];
  Hv_RzGetCmdMessage((HINSTANCE)(uintptr_t)(uint32_t)S().messageModule, number, text, sizeof text);
  VoDSP_MSG(text);
  return 1;
}

INT_PTR RzGetCmdDialogParam(HINSTANCE module, const char* name, HWND owner, VoDlgProc proc, LPARAM init) {
  const plat::DialogTemplate* t = Template(module, name);
  return t ? DialogBoxIndirectParam(module, t, owner, proc, init) : -1;
}
INT_PTR RzGetCmdDialog(HINSTANCE module, const char* name, HWND owner, VoDlgProc proc) {
  const plat::DialogTemplate* t = Template(module, name);
  return t ? DialogBoxIndirectParam(module, t, owner, proc, 0) : 0;
}
const void* RzGetCmdDialogTemp(HINSTANCE module, const char* name) { return Template(module, name); }
// Failure is the handle value -1 here, so a test for null does not catch it; RzGetCmdCreateDialog
// gives null.
HWND RzGetCmdCreateDialogParam(HINSTANCE module, const char* name, HWND owner, VoDlgProc proc, LPARAM init) {
  const plat::DialogTemplate* t = Template(module, name);
  return t ? CreateDialogIndirectParam(module, t, owner, proc, init) : (HWND)(intptr_t)-1;
}
HWND RzGetCmdCreateDialog(HINSTANCE module, const char* name, HWND owner, VoDlgProc proc) {
  const plat::DialogTemplate* t = Template(module, name);
  return t ? CreateDialogIndirectParam(module, t, owner, proc, 0) : nullptr;
}

HALVO_LANGUAGE_EXPORTS(HALVO_SECOND)
