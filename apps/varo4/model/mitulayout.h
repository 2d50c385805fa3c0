// The print-layout object of the estimating program: the layout renderer under its own
// name. The print dialog reads, previews and prints layouts through it; the document's
// copy reads its settings at construction and, when the estimate closes, removes the
// free-frame work files. Address-label outlines are not drawn here: an address-label
// preview of this program shows the paper frame only.
#pragma once
#include "layoutrender/lytrender.h"

class CMituLayout : public CLytRender {
 public:
  CMituLayout() = default;
  ~CMituLayout() override = default;

  // Body lines of the loaded layout's table (its lines less the heading and the last
  // line); 0 without a table.
  int GetTableRowCount() const;
  // 1 for the item row kinds 21, 31 and 32.
  int IsKoujiKind(int kind) const;

 private:
  using CLytRender::DrawAdressSheetFrame;
};
