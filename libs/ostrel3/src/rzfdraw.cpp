// Drawing files drawn into a device context, loaded for the call or kept in the cache.
#include "ostrel3/rzfdraw.h"

#include "halvoapidb/qorvdb.h"
#include "rzfcache.h"
#include "rzfload_internal.h"
#include "rzfrender.h"

int DrawRzfFile(HDC dc, const RECT* rect, const char* path, int colorMode, int fitMode, int cache) {
  if (!path || !*path || !rect) return 0;
  QorvDbHandle h{};
  ostrel3::RzfExtent* extent = nullptr;
  int result;
  if (cache == 1) {
    // The copy shares the cached drawing: the cache keeps it, and its extent once measured.
    result = ostrel3::RzfCacheLoad(path, &h, &extent);
    if (result == 1 && extent && !extent->known) {
      extent->rect = ostrel3::CalcRzfExtent(&h);
      extent->known = true;
    }
  } else {
    int32_t status = 1;
    result = ostrel3::QorvLoadFileOfZELVO(path, &h, &status);
  }
  // Only a drawing that was read draws; a missing library or entry draws nothing either.
  if (result != 1) {
    if (cache != 1) QorvDeleteDB(&h);
    return 0;
  }
  RECT r = *rect;
  if (fitMode == 1) r.right = r.left + (r.bottom - r.top);
  if (dc) ostrel3::DrawRzfElements(dc, r, &h, colorMode, fitMode, extent ? &extent->rect : nullptr);
  if (cache != 1) QorvDeleteDB(&h);
  return 1;
}

int DrawRzfPreview(HDC dc, const char* path, const RECT* rect, int colorMode) {
  return DrawRzfFile(dc, rect, path, colorMode, 2, 0);
}

int MyFQorvDeleteDB() {
  ostrel3::RzfCacheClear();
  return 1;
}
