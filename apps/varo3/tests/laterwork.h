// Commands of varo3's resources whose work comes later and which still answer "この機能は使用
// できません。" (caption "確認"). The command sweep accepts these and nothing else; an entry
// is taken off when its work lands.
#pragma once
#include <algorithm>
#include <iterator>

#include "plat/wintypes.h"

inline constexpr UINT kVaro3LaterWork[] = {
    0,  // none left; the list stays for the next command whose work comes later
};

inline bool Varo3LaterWork(UINT id) {
  return id != 0 &&
         std::find(std::begin(kVaro3LaterWork), std::end(kVaro3LaterWork), id) != std::end(kVaro3LaterWork);
}
