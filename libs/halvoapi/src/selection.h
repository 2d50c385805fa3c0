// The element-selection box's state, shared by the selection flow and its filter dialogs.
// The main flow and the variant whose templates live in the CAD's Rulmet library keep a
// copy each.
#pragma once
#include <cstdint>

#include "plat/wintypes.h"

namespace halvo::sel {

enum Filter { kKinds = 0, kColours = 1, kLineTypes = 2, kWidths = 3 };
enum : int32_t { kSelected = 1, kCleared = 0, kExcluded = 2 };
constexpr int kKindItems = 10, kLineTypeItems = 32, kColourItems = 256, kRulmetColours = 23, kWidthItems = 16;

struct Flow {
  explicit Flow(bool r) : rulmet(r) {}
  const bool rulmet;
  // Kept from one call to the next.
  int32_t button[3] = {1, 0, 0};   // mode check buttons 10, 11, 12
  int32_t locked[3] = {0, 0, 0};
  int page = 0;                     // the colour dialog's page
  // One call.
  int32_t mask[15] = {};            // the search mask
  int32_t kinds[kKindItems] = {}, lineTypes[kLineTypeItems] = {}, colours[kColourItems] = {},
          widths[kWidthItems] = {};
  int confirmed[4] = {};
  int allSelected[4] = {};
  int32_t set = 0;
  int remove = 0;
  int pick = 0;
  int32_t error = 0;
  int32_t box = 0;
  bool grid = false;
  uint32_t options = 0;
  bool corner = false;
  double first[2] = {}, second[2] = {};
  int32_t firstWords[2] = {}, secondWords[2] = {};

  int ColourCount() const { return rulmet ? kRulmetColours : kColourItems; }
};

Flow& Main();
Flow& Rulmet();

// The kinds' mask bits in item order.
extern const int32_t kKindBits[kKindItems];

// Runs filter dialog `which` of a flow; 1 shown (OK or Cancel), 0 when its template is missing.
int RunFilterDialog(Flow& f, Filter which);

}  // namespace halvo::sel
