#include "kubunset.h"

#include <vector>

#include "tirnel3/master.h"

KubunSetResult SetKubunOfTypes(int trade, int fileNo, int groupCode, const int* typeCodes,
                               int count, char letter) {
  KubunSetResult result;
  std::vector<ZaiItemRec> items(kZaiItemMax);
  for (int i = 0; i < count; ++i) {
    for (ZaiItemRec& r : items) r = ZaiItemRec{};
    const int n = GetZaiMst3(items.data(), fileNo, groupCode, typeCodes[i], nullptr, trade, 0);
    // A type without names (or whose file could not be read) has nothing to change; it is
    // never written back, so that a failed read cannot empty it.
    if (n > 0) {
      for (int k = 0; k < n; ++k) items[k].classLetter = letter;
      if (UpdateZaiMst3(items.data(), fileNo, groupCode, typeCodes[i], n, trade, 0) != 1) {
        result.failed = true;
        return result;
      }
    }
    ++result.written;
  }
  return result;
}
