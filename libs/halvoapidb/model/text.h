// Stroke-font dictionaries and the geometry of text elements: character cells, pitch,
// extent, alignment offsets and the text frame.
#pragma once
#include <cstdint>

#include "halvoapidb/qorvdb.h"
#include "plat/cp932.h"

namespace qorv {

// The full-width Shift-JIS character of a single-byte one (0x8140 for others); the low
// variant has the lead byte in the low half.
uint16_t FullWidthCode(unsigned char b);
uint16_t FullWidthCodeLow(unsigned char b);

struct Size2 {
  double x, y;
};

// How a text element is measured: its fields, font mode and dictionaries.
struct TextCtx {
  const char* text = "";
  int mode = 2;          // 0 dictionary metrics, 1 fixed pitch with half-width singles, 2 fixed pitch
  int d0 = -1, d1 = -1;  // dictionary indices (kind 0 and kind 1)
  double h = 0, w = 1, spacing = 0;
  bool vertical = false, atFace = false, halfFlag = false;
  int align = 0;
};
TextCtx TextContext(const QorvElement& e, const char* text);
int FindDictionary(int kind, const char* codeBytes);  // -1 when none
int FontModeOf(const QorvElement& e);

Size2 CharCellSize(const TextCtx& t, unsigned code);
Size2 TextPitch(const TextCtx& t, unsigned code, unsigned next);
Size2 TextExtent(const TextCtx& t);
Size2 TextAlignOffset(const TextCtx& t);
Size2 TextAlignShift(const TextCtx& t, int align);
void TextFrame(const TextCtx& t, const QorvElement& e, uint8_t out[96]);
double CharWidth(const TextCtx& t, unsigned code);
double PairSpacing(const TextCtx& t, unsigned c1, unsigned c2);

}  // namespace qorv
