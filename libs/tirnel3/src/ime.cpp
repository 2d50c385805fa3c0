// The input method per window, the one-line status file of the launcher protocol, and
// pop-up menus from the program's menu resources.
#include "tirnel3/ime.h"
#include <cstdio>
#include <cstring>
#include "plat/files.h"
#include "plat/imm.h"
#include "plat/menu.h"
#include "tirnel3/startup.h"

int IMEopen(HWND window, int open) {
  HIMC imc = ImmGetContext(window);
  ImmSetOpenStatus(imc, open);
  return ImmReleaseContext(window, imc);
}

int IMEstate(HWND window) {
  HIMC imc = ImmGetContext(window);
  int state = ImmGetOpenStatus(imc);
  ImmReleaseContext(window, imc);
  return state;
}

char* IMEgetstring(HWND window, char* buf, int size) {
  HIMC imc = ImmGetContext(window);
  if (imc) {
    ImmGetCompositionString(imc, GCS_COMPSTR, buf, size > 0 ? (DWORD)size : 0);
    ImmReleaseContext(window, imc);
  }
  return buf;
}

static std::string StatusFile() { return std::string(GetWorkDrv().c_str()) + "log.txt"; }

bool OmbrikLog(const char* key, const char* value) {
  FILE* f = plat::fopen(StatusFile().c_str(), "w");
  if (!f) return false;
  fprintf(f, "%s:%s:\n", key ? key : "", value ? value : "");
  fclose(f);
  return true;
}

bool GetOmbrikLog(const char* key, char* value) {
  value[0] = 0;
  FILE* f = plat::fopen(StatusFile().c_str(), "r+");
  if (!f) return false;
  char line[250] = {};
  bool found = false;
  if (fgets(line, sizeof line, f)) {
    char k[250] = {}, v[250] = {};
    // A line needs its colon to carry a key; an empty value ("TITLE::") still matches.
    if (strchr(line, ':') && sscanf(line, "%249[^:]:%249[^:]", k, v) >= 1 &&
        strcmp(k, key ? key : "") == 0) {
      strcpy(value, v);
      found = true;
    }
  }
  fclose(f);
  return found;
}

void PopUpMenu(int x, int y, CWnd* owner, int menuId) {
  CMenu menu;
  if (!menu.LoadMenu((UINT)(menuId & 0xFFFF))) return;
  if (CMenu* sub = menu.GetSubMenu(0)) sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, x, y, owner);
  menu.DestroyMenu();
}
