// The texts of one printed address, and how a record's fixed-width fields become them.
#pragma once
#include <string>

namespace addressprint {

enum AdressText : int {
  kTextPost = 0, kTextKen, kTextCity, kTextTown, kTextBanchi, kTextApart, kTextName, kTextBusho,
  kTextTel, kTextFax, kTextNo, kTextDate, kTextKingaku, kTextKoujimei, kTextKenmei,
  kAdressTextCount = 15,
};

// Byte widths of the record fields the texts come from (town: the first 20 bytes).
inline constexpr int kAdressTextWidth[kAdressTextCount] = {10, 10, 20, 20, 20, 50, 50, 50,
                                                           20, 20, 20, 30, 40, 100, 100};

struct AdressSlotTexts {
  std::string text[kAdressTextCount];
  void Clear() {
    for (std::string& t : text) t.clear();
  }
  const std::string& operator[](int i) const { return text[i]; }
};

// A fixed-width field (not necessarily terminated) up to its terminator or width bytes,
// never ending inside a double-byte character.
std::string FieldText(const char* field, int width);
// Stores text i, cut to its field width on a character boundary; suffix (the honorific)
// is appended after the cut.
void SetSlotText(AdressSlotTexts* slot, int i, const char* field, const char* suffix = "");

// The honorific suffix of radio 1 なし, 2 様, 3 殿, 4 御中.
const char* HonorificSuffix(int honorific);

}  // namespace addressprint
