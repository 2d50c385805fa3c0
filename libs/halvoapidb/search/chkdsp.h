// The display test of an element, for the renderer and the searches.
#pragma once
#include "halvoapidb/qorvdb.h"

namespace qorv {

// QorvChkDspElement with the drawing's header already at hand (own; null: looked up).
int ChkDspElement(QorvDbHandle* h, QorvDbInfo* own, uint32_t page, uint16_t layer, uint8_t pageMode,
                  int32_t viewPageMode);
// The search test: shown, on a searchable page (unless told to ignore that set) and on a
// searchable layer.
int ChkFindElement(QorvDbHandle* h, QorvDbInfo* own, uint32_t page, uint16_t layer, uint8_t pageMode,
                   int32_t viewPageMode, bool ignorePageSearchSet);

}  // namespace qorv
