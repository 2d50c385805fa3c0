// Menus: the menu bar of a frame, its pop-ups and pop-up menus at a point. A menu is a
// tree of items that the program may change at any time (check, enable, rename, add,
// remove); the window shows it as it is when it is opened.
#pragma once
#include <functional>
#include "plat/wnd.h"

typedef struct PlatMenu* HMENU;

enum : UINT {
  MF_BYCOMMAND = 0x0, MF_BYPOSITION = 0x400, MF_STRING = 0x0, MF_ENABLED = 0x0,
  MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_UNCHECKED = 0x0, MF_CHECKED = 0x8,
  MF_POPUP = 0x10, MF_SEPARATOR = 0x800, MF_MENUBREAK = 0x40, MF_OWNERDRAW = 0x100,
  MF_DEFAULT = 0x1000,
  MF_RIGHTJUSTIFY = 0x4000,   // on a menu-bar item: it and the items after it stand at the right end
};
enum : UINT { TPM_LEFTALIGN = 0x0, TPM_CENTERALIGN = 0x4, TPM_RIGHTALIGN = 0x8,
              TPM_TOPALIGN = 0x0, TPM_VCENTERALIGN = 0x10, TPM_BOTTOMALIGN = 0x20,
              TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_NONOTIFY = 0x80,
              TPM_RETURNCMD = 0x100 };
#define ID_SEPARATOR 0

HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenu(HINSTANCE instance, const char* name);   // MAKEINTRESOURCE(id)
BOOL DestroyMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int pos);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int pos);   // 0xFFFFFFFF for a pop-up, 0 for a separator
UINT GetMenuState(HMENU menu, UINT item, UINT flags);   // MF_ flags, 0xFFFFFFFF when absent
int GetMenuString(HMENU menu, UINT item, char* buf, int size, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);   // the previous state, or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, const char* text);
BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, uintptr_t idOrPopup, const char* text);
BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, uintptr_t idOrPopup, const char* text);
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags);   // a removed pop-up lives on
BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags);   // a deleted pop-up is destroyed
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// Where item pos of the window's menu bar stands, in screen coordinates (menu bars only).
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT pos, LPRECT rect);
// Shows menu at (x, y) (screen); the chosen command is posted to owner as WM_COMMAND,
// or returned with TPM_RETURNCMD. Returns when the menu closes.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* r);

class CMenu {
 public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* FromHandle(HMENU menu);   // an object that lives as long as the menu

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT id);
  BOOL LoadMenu(const char* name) { return LoadMenu((UINT)(uintptr_t)name); }
  BOOL Attach(HMENU menu);
  HMENU Detach();
  BOOL DestroyMenu();
  CMenu* GetSubMenu(int pos) const;
  UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
  UINT GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
  UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
  int GetMenuString(UINT item, char* buf, int size, UINT flags) const { return ::GetMenuString(m_hMenu, item, buf, size, flags); }
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  UINT CheckMenuItem(UINT item, UINT flags) { return (UINT)::CheckMenuItem(m_hMenu, item, flags); }
  UINT EnableMenuItem(UINT item, UINT flags) { return (UINT)::EnableMenuItem(m_hMenu, item, flags); }
  BOOL AppendMenu(UINT flags, uintptr_t id = 0, const char* text = nullptr) { return ::AppendMenu(m_hMenu, flags, id, text); }
  BOOL InsertMenu(UINT pos, UINT flags, uintptr_t id = 0, const char* text = nullptr) { return ::InsertMenu(m_hMenu, pos, flags, id, text); }
  BOOL ModifyMenu(UINT pos, UINT flags, uintptr_t id = 0, const char* text = nullptr) { return ::ModifyMenu(m_hMenu, pos, flags, id, text); }
  BOOL RemoveMenu(UINT pos, UINT flags) { return ::RemoveMenu(m_hMenu, pos, flags); }
  BOOL DeleteMenu(UINT pos, UINT flags) { return ::DeleteMenu(m_hMenu, pos, flags); }
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT r = nullptr) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, r);
  }
 private:
  bool owned_ = false;
};

namespace plat {
// Test hook: instead of showing a pop-up menu, TrackPopupMenu calls this with the menu
// (its items can be read with the calls above) and takes the command it returns (0: the
// menu was dismissed). An empty function shows menus again.
using PopupMenuAnswerer = std::function<UINT(HMENU menu, int x, int y)>;
void SetPopupMenuAnswerer(PopupMenuAnswerer answerer);
}  // namespace plat
