// A node of a page chain: a reader on the caller's TIFF data and what its page gave.
#pragma once
#include "raster/raster.h"

struct TiffPageInfo {
  qorv::TiffReader reader;
  uint32_t dirOffset;            // the directory's own offset
  uint32_t nextOffset;           // the next directory's (0 at the last or when unreadable)
  TiffPageInfo* next;
  uint16_t entryCount;
  qorv::TiffTagRecord* tags;     // one record per directory entry, in file order
  int decoded;                   // the page's bitmap was made
  QorvElement elem;              // the page as a kind-55 element image
};
