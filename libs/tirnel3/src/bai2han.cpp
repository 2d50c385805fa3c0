// Half-width upper case: the normal form in which material searches compare names, so
// that full-width and half-width spellings and letter case do not matter.
#include <cstring>
#include <string>

#include "mbwalk.h"
#include "tirnel3/format.h"

namespace {

// Half-width forms of the full-width katakana 0x8340 (ァ) to 0x8396 (ヶ), in code order;
// "" keeps the character (the hole at 0x837F, and ヮ ヰ ヱ ヵ ヶ which have no half-width
// form). Voiced and semi-voiced kana become the base kana followed by ﾞ or ﾟ.
const char* const kKatakana[] = {
    "\xA7", "\xB1", "\xA8", "\xB2", "\xA9", "\xB3", "\xAA", "\xB4",
    "\xAB", "\xB5", "\xB6", "\xB6\xDE", "\xB7", "\xB7\xDE", "\xB8", "\xB8\xDE",
    "\xB9", "\xB9\xDE", "\xBA", "\xBA\xDE", "\xBB", "\xBB\xDE", "\xBC", "\xBC\xDE",
    "\xBD", "\xBD\xDE", "\xBE", "\xBE\xDE", "\xBF", "\xBF\xDE", "\xC0", "\xC0\xDE",
    "\xC1", "\xC1\xDE", "\xAF", "\xC2", "\xC2\xDE", "\xC3", "\xC3\xDE", "\xC4",
    "\xC4\xDE", "\xC5", "\xC6", "\xC7", "\xC8", "\xC9", "\xCA", "\xCA\xDE",
    "\xCA\xDF", "\xCB", "\xCB\xDE", "\xCB\xDF", "\xCC", "\xCC\xDE", "\xCC\xDF", "\xCD",
    "\xCD\xDE", "\xCD\xDF", "\xCE", "\xCE\xDE", "\xCE\xDF", "\xCF", "\xD0", "",
    "\xD1", "\xD2", "\xD3", "\xAC", "\xD4", "\xAD", "\xD5", "\xAE",
    "\xD6", "\xD7", "\xD8", "\xD9", "\xDA", "\xDB", "", "\xDC",
    "", "", "\xA6", "\xDD", "\xB3\xDE", "", "",
};
static_assert(sizeof kKatakana / sizeof kKatakana[0] == 0x8396 - 0x8340 + 1);

// Appends the half-width form of one double-byte character, or the character itself.
void AppendHalfWidth(std::string& out, unsigned char lead, unsigned char trail) {
  const unsigned code = (unsigned)lead << 8 | trail;
  if (code >= 0x824F && code <= 0x8258) { out += (char)('0' + (code - 0x824F)); return; }  // ０-９
  if (code >= 0x8260 && code <= 0x8279) { out += (char)('A' + (code - 0x8260)); return; }  // Ａ-Ｚ
  if (code >= 0x8281 && code <= 0x829A) { out += (char)('A' + (code - 0x8281)); return; }  // ａ-ｚ
  if (code == 0x815B) { out += '\xB0'; return; }  // ー
  if (code == 0x817C) { out += '-'; return; }     // －
  if (code >= 0x8340 && code <= 0x8396 && *kKatakana[code - 0x8340]) {
    out += kKatakana[code - 0x8340];
    return;
  }
  out += (char)lead;
  out += (char)trail;
}

}  // namespace

char* BaiToHan(char* text) {
  if (!text || !*text) return text;
  using namespace tirnel3::mb;
  std::string out;
  Walker w(text);
  unsigned char lead = 0;
  bool holding = false;
  while (!w.AtEnd()) {
    const unsigned char c = w.Byte();
    const ByteType t = w.Next();
    if (holding && t != kTrail) {
      out += (char)lead;  // a lead byte without its trail byte stays as it was
      holding = false;
    }
    if (t == kLead) {
      lead = c;
      holding = true;
    } else if (t == kTrail) {
      AppendHalfWidth(out, lead, c);
      holding = false;
    } else {
      // Upper case for single-byte letters only: a trail byte may equal a lower-case letter.
      out += (char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
  }
  if (holding) out += (char)lead;
  std::memcpy(text, out.c_str(), out.size() + 1);  // never longer than the text
  return text;
}
