// Text helpers: field cuts, trims, proposed file names, packed texts, rectangles.
#include <cstring>
#include <string>

#include "mbwalk.h"
#include "plat/crt.h"
#include "tirnel3/format.h"
#include "tirnel3/fields.h"

char* CutDblKanma(char* out, const char* text) {
  out[0] = 0;
  if (!text) return out;
  const size_t n = std::strlen(text);
  if (n >= 100) return out;
  if (n >= 2 && text[0] == '"') {
    std::memcpy(out, text + 1, n - 2);
    out[n - 2] = 0;
  } else {
    std::memcpy(out, text, n + 1);
  }
  return out;
}

char* CutSpace(const char* text, char* out, int n) {
  if (n != 0) {
    std::strncpy(out, text, (size_t)n);  // padded with NULs, no terminator of its own
  } else {
    std::strcpy(out, text);
    n = (int)std::strlen(out);
  }
  for (int i = n - 1; i >= 0; --i) {
    if (out[i] != ' ') {  // a NUL of the padding ends the scan as well
      out[i + 1] = 0;
      return out;
    }
  }
  out[0] = 0;
  return out;
}

char* MyTrim(char* out, const char* text) {
  const char* b = text;
  while (*b == ' ') ++b;
  const char* e = b + std::strlen(b);
  while (e > b && e[-1] == ' ') --e;
  std::memmove(out, b, (size_t)(e - b));
  out[e - b] = 0;
  return out;
}

char* FileNameFormat(char* text) {
  if (!text || !*text) return text;
  // Path and reserved characters never survive in a file name; the dot, the blank and
  // ";" are replaced once only, so that "a.b.c" keeps its extension as "a_b.c".
  static const char kEvery[] = "\\/:*?<>|\"";
  static const char kFirst[] = ";. ";
  bool done[sizeof kFirst - 1] = {};
  using namespace tirnel3::mb;
  Walker w(text);
  while (!w.AtEnd()) {
    char* p = const_cast<char*>(w.Pos());
    if (w.Next() != kSingle) continue;
    if (std::strchr(kEvery, *p)) {
      *p = '_';
    } else if (const char* f = std::strchr(kFirst, *p)) {
      const size_t k = (size_t)(f - kFirst);
      if (!done[k]) {
        *p = '_';
        done[k] = true;
      }
    }
  }
  return text;
}

namespace {

// Reads one length-prefixed part at pos of text (length len); returns the position behind
// it. The length is the integer of the two bytes at pos; the part is cut at the text's end.
size_t ReadPart(const char* text, size_t len, size_t pos, char* part) {
  char digits[3] = {};
  for (size_t i = 0; i < 2 && pos + i < len; ++i) digits[i] = text[pos + i];
  int n = crt_atoi(digits);
  if (n < 0) n = 0;
  const size_t from = pos + 2 < len ? pos + 2 : len;
  size_t take = (size_t)n;
  if (from + take > len) take = len - from;
  std::memcpy(part, text + from, take);
  part[take] = 0;
  return pos + 2 + (size_t)n;
}

void SplitParts(const char* packed, char* const parts[], int count) {
  for (int i = 0; i < count; ++i) parts[i][0] = 0;
  if (!packed || !*packed) return;
  const size_t len = std::strlen(packed);
  size_t pos = ReadPart(packed, len, 0, parts[0]);
  for (int i = 1; i < count && len > pos; ++i) pos = ReadPart(packed, len, pos, parts[i]);
}

}  // namespace

void Split3text(const char* packed, char* part1, char* part2, char* part3) {
  char* const parts[] = {part1, part2, part3};
  SplitParts(packed, parts, 3);
}

void Split2text(const char* packed, char* part1, char* part2) {
  char* const parts[] = {part1, part2};
  SplitParts(packed, parts, 2);
}

void DblRectToRect(const double dblRect[4], RECT* rect) {
  rect->top = (LONG)dblRect[0];
  rect->bottom = (LONG)dblRect[1];
  rect->right = (LONG)dblRect[2];
  rect->left = (LONG)dblRect[3];
}

void RectToDblRect(const RECT* rect, double dblRect[4]) {
  dblRect[0] = rect->top + 0.444;
  dblRect[1] = rect->bottom + 0.444;
  dblRect[2] = rect->right + 0.444;
  dblRect[3] = rect->left + 0.444;
}

// ---- Tokenizer -----------------------------------------------------------------------------

namespace {
const char* g_tokPos = nullptr;  // the remembered position inside the caller's text
constexpr size_t kFieldMax = 100;
}  // namespace

int MyStrtok(const char* text, char* out, int separator) {
  if (text) g_tokPos = text;
  const char* p = g_tokPos ? g_tokPos : "";
  const bool plainSeparator = separator == '\t' || separator == ' ' || separator == ',';
  if (plainSeparator && *p == separator) ++p;  // the separator that ended the last field
  const char* const end = p + std::strlen(p);
  std::string field;
  const char* next = tirnel3::NextField(p, end, separator, kFieldMax, &field);
  if (!next) {
    out[0] = 0;
    g_tokPos = end;
    return 0;
  }
  std::memcpy(out, field.data(), field.size());
  out[field.size()] = 0;
  g_tokPos = next;
  return 1;
}
