/*
 * Turns the layout-support setting, the CAD flag and the edition into a menu set number, and such
 * a number back into its toolbar commands. The two mappings must agree: a number that
 * ChooseMenuSet returns without a case in MenuSetButtons gets an empty toolbar.
 */
#include "startmenus.h"

#include "startids.h"
#include "startsettings.h"
#include "tirnel3/settings.h"

int ChooseMenuSet(int layoutSupport, int cadFlag, int edition) {
  const bool layout = layoutSupport == 1;
  const bool cad = cadFlag == 1;
  const bool single = edition == 518;
  if (layout) {
    if (cad) return single ? 135 : 137;
    return single ? 131 : 129;
  }
  if (cad) return single ? 139 : 136;
  return single ? 138 : 130;
}

// The start settings must be filled first: their defaults (edition 0, cadFlag 0) would give 129 or
// 130.
int MenuSetForInstallation() {
  const StartSettings& s = TheStartSettings();
  return ChooseMenuSet(GetLayoutSaportIni(), s.cadFlag, s.edition);
}

std::vector<unsigned> MenuSetButtons(int set) {
  bool full = false, layout = false, cad = false;
  switch (set) {
    case 129: full = true; layout = true; break;
    case 130: full = true; break;
    case 131: layout = true; break;
    case 135: cad = true; layout = true; break;
    case 136: full = true; cad = true; break;
    case 137: full = true; cad = true; layout = true; break;
    case 138: break;
    case 139: cad = true; break;
    default: return {};
  }
  std::vector<unsigned> ids;
  // Set 131 has layout alone: ID_TANPYOU, ID_KEISIKI, then the four closing commands.
  if (full) ids.insert(ids.end(), {ID_MITSUMORI, ID_SEIKYUU});
  ids.push_back(ID_TANPYOU);
  if (full) ids.insert(ids.end(), {ID_PRINT_MITSU, ID_PRINT_SEIKYUU});
  if (cad) ids.push_back(ID_ZUMEN);
  if (layout) ids.push_back(ID_KEISIKI);
  ids.insert(ids.end(), {ID_KIHON, ID_CLOCK, ID_HELP_MANUAL, ID_LEAVE});
  return ids;
}
