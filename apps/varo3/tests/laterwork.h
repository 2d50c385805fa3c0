// Commands of varo3's resources whose work comes later and which still answer "この機能は使用
// できません。" (caption "確認"). The command sweep accepts these and nothing else; an entry
// is taken off when its work lands.
#pragma once
#include <algorithm>
#include <iterator>

#include "plat/wintypes.h"

inline constexpr UINT kVaro3LaterWork[] = {
    32840,   // 住所印刷 of the shelf screen: the address-printing dialog
    32841,   // 印刷 of the ledger: the estimate-list and address print dialogs
    32824,   // the work-list printing of the ledger's second command set
    256,     // the work-list printing of the first (these two are on no menu or bar yet)
};

inline bool Varo3LaterWork(UINT id) {
  return std::find(std::begin(kVaro3LaterWork), std::end(kVaro3LaterWork), id) != std::end(kVaro3LaterWork);
}
