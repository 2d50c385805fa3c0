// Commands of varo4's resources whose work comes later and which still answer "この機能は使用
// できません。" (caption "確認"). The command sweep accepts these and nothing else; an entry
// is taken off when its work lands.
#pragma once
#include <algorithm>
#include <iterator>

#include "plat/wintypes.h"

inline constexpr UINT kVaro4LaterWork[] = {0};

inline bool Varo4LaterWork(UINT id) {
  return id != 0 &&
         std::find(std::begin(kVaro4LaterWork), std::end(kVaro4LaterWork), id) != std::end(kVaro4LaterWork);
}
