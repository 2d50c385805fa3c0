// Resources by module and language: a library or plug-in registers its own string table and
// dialog templates under its module name, each entry in one language (1033 English, 1041
// Japanese), and finds them again through its module handle, as a Windows module finds the
// resources of its own file. Lookups take the exact language asked for; there is no fallback.
//
// A module handle from here is a small value (it fits a 32-bit field); GetModuleHandle finds
// it by the module's name without regard to case ("Rulmet_LIB.DLL", "rulmet_lib").
// Strings stay Shift-JIS: a string block is the sixteen texts of block n (ids 16 (n-1) to
// 16 n - 1), each text or nullptr.
#pragma once
#include <cstdint>

#include "plat/gmem.h"
#include "plat/library.h"
#include "plat/messages.h"
#include "plat/resources.h"

namespace plat {

enum : WORD { kLangEnglishUS = 1033, kLangJapanese = 1041 };

struct LangString {
  WORD lang;
  UINT id;
  const char* text;
};
struct LangDialog {
  WORD lang;
  const char* name;               // found by name (case does not count); nullptr: by dialog->id
  const DialogTemplate* dialog;
};
struct ModuleResourceSet {
  const char* name;               // module name, e.g. "HalvoApi.dll"
  const LangString* strings = nullptr; int stringCount = 0;
  const LangDialog* dialogs = nullptr; int dialogCount = 0;
};
// What LockResource gives for a string block.
struct StringBlock {
  const char* text[16];
};

// Registers a set (again: the same handle) and returns its module handle.
HMODULE RegisterModuleResources(const ModuleResourceSet* set);
void UnregisterModuleResources(const ModuleResourceSet* set);
struct ModuleResourceRegistrar {
  explicit ModuleResourceRegistrar(const ModuleResourceSet& s) : set(&s), module(RegisterModuleResources(&s)) {}
  ~ModuleResourceRegistrar() { UnregisterModuleResources(set); }
  const ModuleResourceSet* set;
  HMODULE module;
};

}  // namespace plat

typedef struct PlatResInfo* HRSRC;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
#define RT_DIALOG ((const char*)(uintptr_t)5)
#define RT_STRING ((const char*)(uintptr_t)6)

// The module of a registered resource set by name; nullptr for an unknown name. With
// nullptr, the program's own instance.
HMODULE GetModuleHandle(const char* name);
// The resource of type RT_STRING (name: MAKEINTRESOURCE(block)) or RT_DIALOG (name: a
// template name, or MAKEINTRESOURCE(id)) in exactly that language; nullptr when missing.
HRSRC FindResourceEx(HMODULE module, const char* type, const char* name, WORD language);
// The resource's data: a const plat::StringBlock* or a const plat::DialogTemplate*.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Dialogs run by a dialog procedure over a template. The procedure gets WM_INITDIALOG with
// the initialisation value, then every message; a non-zero answer means it handled it (for
// the control-colour messages the answer is the brush). OK and Cancel close the dialog only
// when the procedure calls EndDialog. Modal: the value given to EndDialog, -1 without a
// template. Modeless: the new window, nullptr without a template.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const plat::DialogTemplate* dialog, HWND owner,
                               DLGPROC proc, LPARAM init);
HWND CreateDialogIndirectParam(HINSTANCE instance, const plat::DialogTemplate* dialog, HWND owner,
                               DLGPROC proc, LPARAM init);
BOOL EndDialog(HWND dialog, INT_PTR result);
