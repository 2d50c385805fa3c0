// The program's resources as tables in its own resource file: dialog templates, menus,
// toolbars, accelerators, string tables, bitmaps and cursors, each by numeric id.
// Texts are Shift-JIS (suite sources compile their literals to code page 932).
//
// A program's resource file defines its tables and hands them over once at start, e.g.
//   static const plat::ResourceSet kResources = { kDialogs, kMenus, ... };
//   static plat::ResourceRegistrar kRegistrar(kResources);
// Several sets may be registered (a program and a library); the first set that has an
// id wins.
#pragma once
#include <cstddef>
#include <string>
#include "plat/cursor.h"
#include "plat/wintypes.h"

namespace plat {

// ---- Dialog templates (positions and sizes in dialog units) -------------------------------
enum CtlClass : int {
  CTL_STATIC = 1,   // SS_ styles: text, SS_BITMAP (text: bitmap resource id as "#123"), frames
  CTL_EDIT,         // ES_ styles
  CTL_BUTTON,       // BS_ styles: push, default, owner-drawn, check, radio, group box
  CTL_LISTBOX,      // LBS_ styles
  CTL_COMBOBOX,     // CBS_ styles
  CTL_SCROLLBAR,    // SBS_VERT / SBS_HORZ
  CTL_UPDOWN,       // UDS_ styles
  CTL_PROGRESS,
  CTL_CUSTOM,       // a plain window the program paints (WM_PAINT to its object, if any)
};

struct DlgItem {
  int cls;            // CtlClass
  int id;             // control id (-1 / 0xFFFF for labels nobody addresses)
  const char* text;   // caption or label; nullptr for none
  int x, y, cx, cy;   // dialog units
  DWORD style;        // WS_ and class styles; WS_CHILD | WS_VISIBLE are implied
};

struct DialogTemplate {
  int id;
  const char* caption;
  const char* font;   // face, e.g. the Japanese gothic face; nullptr for the default
  int pointSize;      // 0 for 9
  int cx, cy;         // dialog units
  DWORD style;        // DS_ and WS_ styles (WS_CAPTION, WS_SYSMENU ...)
  const DlgItem* items;
  int itemCount;
};

// ---- Menus: a flat list, each item with its nesting depth (0 = menu bar) ----------------
struct MenuItemRes {
  int depth;
  const char* text;   // nullptr for a separator; "&" marks the mnemonic, "\t" starts the key text
  UINT id;            // command id; 0 for pop-ups and separators
  UINT flags;         // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED; MF_RIGHTJUSTIFY at depth 0
};
struct MenuTemplate {
  int id;
  const MenuItemRes* items;
  int itemCount;
};

// ---- Toolbars -----------------------------------------------------------------------------
struct ToolbarTemplate {
  int id;             // also the id of the bitmap strip that holds the button images
  int buttonWidth;    // image size in the strip (usually 16 x 15)
  int buttonHeight;
  const UINT* commands;  // 0 (ID_SEPARATOR) for a separator
  int commandCount;
};

// ---- Accelerators -------------------------------------------------------------------------
enum : BYTE { FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
struct AccelRes {
  BYTE flags;
  WORD key;           // virtual key with FVIRTKEY, else a character
  UINT command;
};
struct AccelTable {
  int id;
  const AccelRes* entries;
  int entryCount;
};

// ---- Strings, bitmaps, cursors ---------------------------------------------------------------
struct StringRes {
  UINT id;
  const char* text;   // for commands: "status-bar prompt\ntool tip"
};
// An image file (BMP, PNG, ...): either a path relative to the program's folder (or a
// suite path), or bytes compiled into the program.
struct BitmapRes {
  int id;
  const char* path;
  const unsigned char* data;
  size_t size;
};
struct CursorRes {
  int id;
  const char* path;        // an image or .cur file, as for bitmaps; or
  const CursorArt* art;    // drawn in text
};

struct ResourceSet {
  const DialogTemplate* dialogs = nullptr; int dialogCount = 0;
  const MenuTemplate* menus = nullptr; int menuCount = 0;
  const ToolbarTemplate* toolbars = nullptr; int toolbarCount = 0;
  const AccelTable* accels = nullptr; int accelCount = 0;
  const StringRes* strings = nullptr; int stringCount = 0;
  const BitmapRes* bitmaps = nullptr; int bitmapCount = 0;
  const CursorRes* cursors = nullptr; int cursorCount = 0;
};

void RegisterResources(const ResourceSet* set);
void UnregisterResources(const ResourceSet* set);
// Registers a set ahead of every other (its ids win), e.g. a library's dialogs while they
// run, whose template ids a program may use for dialogs of its own.
void RegisterResourcesFirst(const ResourceSet* set);
// Registers a module's table of dialog templates on the first call with it and does nothing
// on later calls (a dialog's constructor calls it); it stays registered for the program's life.
void RegisterDialogsOnce(const DialogTemplate* dialogs, int count);
struct ResourceRegistrar {
  explicit ResourceRegistrar(const ResourceSet& s) : set(&s) { RegisterResources(set); }
  ~ResourceRegistrar() { UnregisterResources(set); }
  const ResourceSet* set;
};

const DialogTemplate* FindDialogResource(int id);
const MenuTemplate* FindMenuResource(int id);
const ToolbarTemplate* FindToolbarResource(int id);
const AccelTable* FindAccelResource(int id);
const BitmapRes* FindBitmapResource(int id);
const CursorRes* FindCursorResource(int id);
// The string resource; nullptr when the program has none of that id.
const char* FindStringResource(UINT id);
// Reads a bitmap resource's bytes (from its data or its file); false when absent.
bool LoadBitmapResourceBytes(int id, std::string& bytes);

template <typename T, size_t N>
constexpr int CountOf(const T (&)[N]) { return (int)N; }

}  // namespace plat

// The string resource into buf (cut to size-1 bytes); the length copied, 0 when absent.
int LoadString(HINSTANCE instance, UINT id, char* buf, int size);
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
