// Drawings kept loaded between drawing calls: 500 handles, most recently loaded first,
// keyed by the whole path (letter case folded).
#pragma once

#include "halvoapidb/qorvdb.h"

namespace ostrel3 {
// A cached drawing's extent, measured by the first drawing of it.
struct RzfExtent {
  bool known = false;
  QorvRect rect{};
};
// A copy of the cached handle of the path into *h (shared with the cache: never released
// by the caller), loading and caching it on a miss. The loader's result: 1, or what it
// answered (nothing is cached then).
// With extent, *extent is the entry's extent (valid until the cache changes).
int RzfCacheLoad(const char* path, QorvDbHandle* h, RzfExtent** extent = nullptr);
// Releases every cached drawing.
void RzfCacheClear();
// Number of cached drawings.
int RzfCacheCount();
}  // namespace ostrel3
