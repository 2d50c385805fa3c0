// Master lines of the current layout made with the suite's own formatters, for the tests
// that lay out masters and medium archives.
#pragma once
#include <cstring>
#include <string>

#include "tirnel3/master.h"

inline std::string GroupLine(int code, const char* name, int fileNo) {
  ZaiGroupRec g{};
  g.groupCode = code;
  std::strcpy(g.name, name);
  g.fileNo = (int16_t)fileNo;
  char out[128] = {};
  return FormatMst1(out, &g);
}

// A type with its supply rate, support rate 4 and mark-up rate 3 as given.
inline std::string KindLine(int group, int code, const char* name, int supply = 0, int support4 = 0, int markup3 = 0) {
  ZaiKindRec k{};
  k.kindCode = code;
  std::strcpy(k.name, name);
  k.supplyRate = (uint8_t)supply;
  k.supportRates[3] = (uint8_t)support4;
  k.markupRates[2] = markup3;
  char out[160] = {};
  return FormatMst2(out, &k, group);
}
