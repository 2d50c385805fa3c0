// Page geometry of the print dialog: where the page sits on the preview pane, the printer's
// page and printout shift, and the margins of an envelope print job. Integer arithmetic,
// each quotient cut toward zero.
#pragma once
#include "addressprint/placement.h"

// What the preview page depends on.
struct PrnPreviewInput {
  int kindId = 5005;      // the checked statement kind (5010 住所ｼｰﾙ, 5011 封筒, 5012 はがき)
  int portrait = 1;       // IsPortrait
  int paneWidth = 0, paneHeight = 0;  // the pane's client area
  int sealAttr1 = 0, sealAttr2 = 0;   // the first two label attributes of the label mode
  int fuutouKind = 1, fuutouFace = 1; // envelope kind 1..14 and front side (1)
};

struct PrnPreviewPage {
  int left = 0, top = 0, right = 0, bottom = 0;  // in pane client coordinates
  int fuutouNorisiro = 0;      // envelope glue flap on the pane
  double postcardScale = 0;    // pane height / 1480 for a postcard
  int isFuutou = 0, isPostcard = 0;
};

// Envelope sizes and the glue flap come from the layout-file library and the suite
// settings.
PrnPreviewPage PrnPreviewPageRect(const PrnPreviewInput& in);

// The printout's shift by a merge code, the envelope paper and the envelope's place on it
// are the address printing's arithmetic (PrnMergeOffset, FuutouPaperSize, FuutouMargin).
using addressprint::FuutouMargin;
using addressprint::FuutouMarginInput;
using addressprint::FuutouPaperSize;
using addressprint::PrnMergeOffset;

// Right edge of the preview pane for a dialog client area: very wide screens keep the
// pane to the width of a common monitor (1920 at 1001..1099 high and over 2000 wide,
// 3440 at 1351..1439 high and over 3000 wide).
int PrnPreviewPaneRight(int clientWidth, int clientHeight);
