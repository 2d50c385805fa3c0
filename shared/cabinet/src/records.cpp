// Fixed-width text fields of the cabinet records.
#include <cstring>

#include "cabinet/records.h"
#include "plat/cp932.h"

namespace cabinet {

// Stops at the first zero byte or at width, so a field filled to its last byte needs no
// terminator.
std::string FieldText(const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(field, n);
}

// Text of exactly width bytes leaves no terminating zero; FieldText reads such a field back whole.
void PutField(char* field, size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::string cut = plat::SjisCut(text, width);
  std::memcpy(field, cut.data(), cut.size());
}

// The last byte stays zero. Width 0 returns early, as width - 1 would wrap to a huge size.
void PutText(char* field, size_t width, const std::string& text) {
  if (width == 0) return;
  std::memset(field, 0, width);
  std::string cut = plat::SjisCut(text, width - 1);
  std::memcpy(field, cut.data(), cut.size());
}

// An empty field passes.
bool IsPlainStemField(const char* field, size_t width) {
  for (size_t i = 0; i < width && field[i] != 0; ++i) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!ok) return false;
  }
  return true;
}

}  // namespace cabinet
