/*
 * Builds varo3's variant record on the first call, putting the program's own accessors into the
 * library's record, and returns that same object from then on.
 */
#include "adressvariant.h"

#include "varo3ini.h"

const addressprint::AdressVariant& Varo3AdressVariant() {
  static const addressprint::AdressVariant v = [] {
    addressprint::AdressVariant r = addressprint::Varo3Variant();
    r.getYoushiSounyuu = GetYoushiSounyuuV3;
    r.setYoushiSounyuu = SetYoushiSounyuuV3;
    r.getFuutouChuui = GetFuutouChuuiV3;
    r.setFuutouChuui = SetFuutouChuuiV3;
    r.historyPath = Varo3IniFile;
    return r;
  }();
  return v;
}
