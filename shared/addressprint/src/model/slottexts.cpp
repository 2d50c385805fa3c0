#include "addressprint/slottexts.h"

#include <cstring>

#include "plat/cp932.h"

namespace addressprint {

std::string FieldText(const char* field, int width) {
  if (!field || width <= 0) return std::string();
  // Up to the terminator or the width; a lead byte whose trail lies past the width is
  // left out.
  size_t n = 0;
  while (n < (size_t)width && field[n]) {
    if (IsDBCSLeadByte((unsigned char)field[n])) {
      if (n + 1 >= (size_t)width || !field[n + 1]) break;
      n += 2;
    } else {
      ++n;
    }
  }
  return std::string(field, n);
}

void SetSlotText(AdressSlotTexts* slot, int i, const char* field, const char* suffix) {
  if (!slot || i < 0 || i >= kAdressTextCount) return;
  slot->text[i] = FieldText(field, kAdressTextWidth[i]) + (suffix ? suffix : "");
}

const char* HonorificSuffix(int honorific) {
  switch (honorific) {
    case 2: return " 様";
    case 3: return " 殿";
    case 4: return " 御中";
    default: return "";
  }
}

}  // namespace addressprint
