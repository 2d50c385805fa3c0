// What a test printer's job drew: its texts in drawing order.
#pragma once
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/testprinters.h"

inline std::vector<std::string> PrintedTexts(const plat::test::TestPrintJob& job) {
  std::vector<std::string> v;
  for (const auto& c : job.calls)
    if ((c.name == "DrawText" || c.name == "TextOut") && !c.text.empty()) v.push_back(c.text);
  return v;
}
