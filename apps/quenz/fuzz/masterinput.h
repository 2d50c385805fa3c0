// The masters of one trade as one fuzz input: two length bytes (the construction materials
// and the material types, in 16-byte units), then those two files, then the names.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>

#include "tirnel3/master.h"

namespace quenzfuzz {

struct MasterFiles {
  std::string groups, kinds, names;
};

inline MasterFiles SplitMasterInput(const std::string& bytes) {
  MasterFiles f;
  const size_t a = bytes.size() > 0 ? (unsigned char)bytes[0] * 16u : 0;
  const size_t b = bytes.size() > 1 ? (unsigned char)bytes[1] * 16u : 0;
  const std::string rest = bytes.size() > 2 ? bytes.substr(2) : std::string();
  f.groups = rest.substr(0, std::min(a, rest.size()));
  f.kinds = rest.substr(f.groups.size(), std::min(b, rest.size() - f.groups.size()));
  f.names = rest.substr(f.groups.size() + f.kinds.size());
  return f;
}

// A line as a text-mode write puts it into a file.
inline std::string Crlf(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.insert(s.size() - 1, "\r");
  return s;
}

// Two construction materials of two types with names each, written by the masters' own
// line writers, as one input.
inline std::string MasterSeed(int namesPerType) {
  char line[512];
  std::string groups, kinds, names;
  for (int g = 1; g <= 2; ++g) {
    ZaiGroupRec rec{};
    rec.groupCode = g;
    rec.fileNo = (int16_t)g;
    std::snprintf(rec.name, sizeof rec.name, "工事材料%d", g);
    groups += Crlf(FormatMst1(line, &rec));
    for (int k = 1; k <= 2; ++k) {
      ZaiKindRec kind{};
      kind.kindCode = k;
      std::snprintf(kind.name, sizeof kind.name, "種類%d", k);
      kinds += Crlf(FormatMst2(line, &kind, g));
      for (int n = 1; n <= namesPerType; ++n) {
        ZaiItemRec item{};
        item.itemNo = n;
        std::snprintf(item.name, sizeof item.name, "ＡＢＣケーブル%d", n);
        std::snprintf(item.spec, sizeof item.spec, "ａ規格%d", n);
        names += Crlf(FormatMst3(line, &item, g, k));
      }
    }
  }
  while (groups.size() % 16) groups += ' ';
  while (kinds.size() % 16) kinds += ' ';
  std::string seed;
  seed += (char)(groups.size() / 16);
  seed += (char)(kinds.size() / 16);
  return seed + groups + kinds + names;
}

}  // namespace quenzfuzz
