// Layout keys and their files. Group layouts carry the group number in the extension
// (".lyt3"); the common layouts shared by every group have ".lyt" alone. Covers,
// work-item and detail pages are common unless the extended option gives every group its
// own; address labels and envelopes are always common.
#include "lytnames.h"

#include <cstring>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "tirnel3/settings_print.h"

namespace rovena3 {

namespace {
const char* Orientation(int o) { return o == 1 ? "横" : o == 2 ? "縦" : nullptr; }
const char* DocKind(int d) { return d == 1 ? "見積" : d == 2 ? "請求" : d == 3 ? "納品" : nullptr; }
const char* Type(int t) { return t == 1 ? "A" : t == 2 ? "B" : nullptr; }
}  // namespace

int EnvelopeKindOf(int pageCode) {
  if (pageCode < 10 || pageCode > 37) return 0;
  return (pageCode - 8) / 2;
}

bool LayoutFileNameOf(int group, int orientation, int page, int docKind, int type, int detail, int exOption,
                      std::string& out) {
  out.clear();
  const char* o = Orientation(orientation);
  bool grouped = false;  // extension ".lyt<group>"
  std::string stem;
  switch (page) {
    case 1:
      if (!o) return false;
      stem = std::string("表紙") + o;
      grouped = exOption != 0;
      break;
    case 2:
    case 3: {
      const char* d = DocKind(docKind);
      const char* t = Type(type);
      if (!o || !d || !t || (detail != 1 && detail != 2)) return false;
      stem = std::string(page == 3 ? "項目明細" : "") + d + t + o + (char)('0' + detail);
      grouped = page == 2 || exOption != 0;
      break;
    }
    case 4: {
      const char* d = DocKind(docKind);
      const char* t = Type(type);
      if (!o || !d || !t) return false;
      stem = std::string("内訳明細") + d + t + o;
      grouped = exOption != 0;
      break;
    }
    case 5:
      stem = "住所ｼｰﾙ";
      break;
    case 6:
      if (!o) return false;
      stem = std::string("条件書") + o;
      grouped = true;
      break;
    case 40:
    case 41:
      stem = page == 40 ? "はがき表" : "はがき裏";
      grouped = true;
      break;
    default: {
      const int kind = EnvelopeKindOf(page);
      if (!kind || !o) return false;
      stem = std::string("封筒") + kFuutouKinds[kind - 1].name + o + (page % 2 == 0 ? "表" : "裏");
      break;
    }
  }
  if (grouped) {
    if (group < 1 || group > 10) return false;
    out = stem + crt_format(".lyt%d", group);
  } else {
    out = stem + ".lyt";
  }
  return true;
}

std::string JoinFolder(const char* folder, const std::string& name) {
  std::string f = folder ? folder : "";
  if (!f.empty()) {
    // The last character, walked from the start, so that a 0x5C trail byte is no separator.
    const char* last = nullptr;
    for (const char* p = f.c_str(); *p; p = _mbsinc(p)) last = p;
    const bool separator = last && (last[0] == '\\' || last[0] == '/') && last[1] == 0;
    if (!separator) f += '\\';
  }
  return f + name;
}

}  // namespace rovena3
