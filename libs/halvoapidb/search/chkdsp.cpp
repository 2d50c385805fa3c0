// Whether an element of a page and layer is shown: the page must be displayed, the
// element's page mode must suit the view page mode and the page, and its layer must be
// shown in the page's layer information.
#include <cstring>

#include "halvoapidb/qorvdraw.h"
#include "model/library.h"

#include "search/chkdsp.h"
#include "model/boundary.h"

namespace qorv {

namespace {

// Pages of 512 and above lie outside both page sets: never shown nor searched.
int PageLayerTest(QorvDbHandle* h, QorvDbInfo* own, uint32_t page, uint16_t layer, uint8_t pageMode,
                  int32_t viewPageMode, bool search, bool pageSetChecked) {
  if (!h || page >= 512) return 0;
  if (!(h->pageShow[page / 32] & (1u << (page % 32)))) return 0;
  if (search && !pageSetChecked && !(h->pageSearch[page / 32] & (1u << (page % 32)))) return 0;
  const QorvLayerInfo* layers;
  if (page == 0) {
    if (viewPageMode == 1 ? pageMode == 0 : pageMode == 1) return 0;
    QorvDbInfo* info = own ? own : HeaderOf(h);
    layers = info ? &info->layers : nullptr;
  } else {
    QorvPageRec* p = FindPage(h, (int)page);
    if (!p || pageMode == 1) return 0;
    if (viewPageMode == 1 ? p->mode == 0 : p->mode == 1) return 0;
    layers = &p->info.layers;
  }
  if (layer >= 1024) return 1;
  if (!layers) return 0;
  // The layer words of a page record lie at an odd offset: read them bytewise.
  const uint8_t* bits = (const uint8_t*)(search ? layers->search : layers->show);
  uint16_t word;
  std::memcpy(&word, bits + 2 * (layer / 16), 2);
  return (word & (1u << (layer % 16))) ? 1 : 0;
}

}  // namespace

int ChkDspElement(QorvDbHandle* h, QorvDbInfo* own, uint32_t page, uint16_t layer, uint8_t pageMode,
                  int32_t viewPageMode) {
  return PageLayerTest(h, own, page, layer, pageMode, viewPageMode, false, false);
}

int ChkFindElement(QorvDbHandle* h, QorvDbInfo* own, uint32_t page, uint16_t layer, uint8_t pageMode,
                   int32_t viewPageMode, bool ignorePageSearchSet) {
  return PageLayerTest(h, own, page, layer, pageMode, viewPageMode, true, ignorePageSearchSet);
}

}  // namespace qorv

extern "C" int QorvChkDspElement(uint32_t page, uint16_t layer, uint8_t pageMode, int32_t viewPageMode,
                                 QorvDbHandle* h) try {
  return qorv::ChkDspElement(h, nullptr, page, layer, pageMode, viewPageMode);
} QORV_EXPORT_FAILS

QORV_HV(QorvChkDspElement)
