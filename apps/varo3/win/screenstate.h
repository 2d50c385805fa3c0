// Program-wide values of varo3's screens beside the cabinet state: the face of the
// screens, the shelf screen's scroll positions and the estimate that the ledger hands to
// the shelf screen for a move or copy.
#pragma once
#include <string>

#include "cabinettree.h"

struct ShelfScroll {
  int firstYear = 0;    // 0..95
  int firstGroup = 0;   // 0..95
};
ShelfScroll& TheShelfScroll();

struct EstimateSource {
  int hikSlot = -1, tanSlot = -1, yearIndex = -1, grpSlot = -1, listPos = 0, firstGroup = 0, firstYear = 0;
  ChosenEstimate chosen{};  // the estimate and its customer as the ledger showed them
};
EstimateSource& TheEstimateSource();

// "ＭＳ ゴシック" or "ＭＳ 明朝".
std::string& ScreenFace();

// The drawer slot shown in the ledger's first pane: even, 0..142.
int& ListPosition();
