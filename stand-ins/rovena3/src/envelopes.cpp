// Envelope kinds: page codes, names, sizes and printer paper codes.
#include <cstring>

#include "lytnames.h"
#include "plat/devmode.h"
#include "rovena3/rovena3.h"
#include "tirnel3/settings_print.h"

namespace {
// Maps envelope kinds 1..14 to page codes, and page codes back to names and sizes. GetFuutouLayut
// gives each kind two consecutive codes, front then back. The name and size lookups turn a code
// into its kind through EnvelopeKindOf, where 0 means no envelope, and index their tables with
// kind - 1, so both tables must stay in kind order. The rectangle helpers at the end are
// independent of this.
struct EnvelopeSize {
  int width, height;  // 0.1 mm, the shorter side first
  int paperCode;
};
// In kind order: 長1, 長2, 長3, 長40, 長4, 角0 .. 角8.
const EnvelopeSize kSizes[FUUTOU_KIND_COUNT] = {
    {1420, 3320, DMPAPER_DRV_CHOU1}, {1190, 2770, DMPAPER_DRV_CHOU2}, {1200, 2350, DMPAPER_JENV_CHOU3},
    {900, 2250, DMPAPER_DRV_CHOU40}, {900, 2050, DMPAPER_JENV_CHOU4}, {2870, 3820, DMPAPER_DRV_KAKU0},
    {2700, 3820, DMPAPER_DRV_KAKU1}, {2400, 3320, DMPAPER_JENV_KAKU2}, {2160, 2770, DMPAPER_JENV_KAKU3},
    {1970, 2670, DMPAPER_USER},      {1900, 2400, DMPAPER_USER},      {1620, 2290, DMPAPER_USER},
    {1420, 2050, DMPAPER_USER},      {1190, 1970, DMPAPER_USER},
};
}  // namespace

short GetFuutouLayut(int kind, int side) {
  if (kind < 1 || kind > FUUTOU_KIND_COUNT) return -1;
  // Kind 3 gives 14 for side 1 and 15 for any other side; kind 14 ends the range with 36 and 37.
  return (short)(side == 1 ? 8 + 2 * kind : 9 + 2 * kind);
}

char* GetFuutouIniKey(int pageCode, char* buf) {
  if (!buf) return buf;
  buf[0] = 0;
  const int kind = rovena3::EnvelopeKindOf(pageCode);
  if (kind) strcpy(buf, kFuutouKinds[kind - 1].name);
  return buf;
}

int GetFuutouSize(int pageCode, SIZE* size) {
  const int kind = rovena3::EnvelopeKindOf(pageCode);
  // Cleared before the kind is tested, so a failed lookup leaves 0 x 0. A null size merely asks
  // whether the code is an envelope.
  if (size) size->cx = size->cy = 0;
  if (!kind) return 0;
  if (size) {
    size->cx = kSizes[kind - 1].width;
    size->cy = kSizes[kind - 1].height;
  }
  return 1;
}

int GetFuutouWinCode(int kind) {
  if (kind < 1 || kind > FUUTOU_KIND_COUNT) return DMPAPER_USER;
  return kSizes[kind - 1].paperCode;
}

void ToBigRect(RECT* r) {
  if (!r) return;
  // Each edge moves outward by 8: (10, 10, 50, 30) becomes (2, 2, 58, 38).
  r->left -= LYT_BIG_RECT_MARGIN;
  r->top -= LYT_BIG_RECT_MARGIN;
  r->right += LYT_BIG_RECT_MARGIN;
  r->bottom += LYT_BIG_RECT_MARGIN;
}

void ToSmallRect(RECT* r) {
  if (!r) return;
  r->left += LYT_BIG_RECT_MARGIN;
  r->top += LYT_BIG_RECT_MARGIN;
  r->right -= LYT_BIG_RECT_MARGIN;
  r->bottom -= LYT_BIG_RECT_MARGIN;
}
