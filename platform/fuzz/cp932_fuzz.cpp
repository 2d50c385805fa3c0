// CP932 conversions and cuts: any bytes convert to UTF-8 and UTF-16 and back, cut at
// every length without splitting a character, and walk with the multibyte runtime calls.
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/cp932.h"

namespace {

void Seeds(const std::string& dir) {
  uldra::fuzz::SaveSeed(dir, "kanji.bin", plat::Utf8ToSjis("見積書 ｶﾅ 表\\ソ ¥100 〜−"));
  uldra::fuzz::SaveSeed(dir, "edges.bin", std::string("\x81\x5C\x81\xFC\x9F\x40\xE0\x40\xFC\xFC\x80\xA0\xFD\xFE\xFF\x81", 16));
  std::u16string wide = u"工事\u00A5\u203E\u301C\u2212\uFFFD\U0001F600";
  uldra::fuzz::SaveSeed(dir, "utf16.bin", std::string((const char*)wide.data(), wide.size() * 2));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes((const char*)data, size);
  std::string utf8 = plat::SjisToUtf8(bytes);
  std::string back = plat::Utf8ToSjis(utf8);
  plat::Utf8ToSjis(bytes);  // the input as UTF-8, valid or not
  std::u16string wide = plat::SjisToUtf16(bytes);
  plat::Utf16ToSjis(wide);
  plat::Utf16ToSjis(std::u16string_view((const char16_t*)data, size / 2));
  plat::SjisFoldAscii(bytes);
  plat::SjisFind(bytes, '\\');
  plat::SjisFindLast(bytes, '\\');

  // Cuts of the text up to its first NUL, at every length.
  std::string text(bytes.substr(0, strnlen(bytes.data(), size)));
  const char* s = text.c_str();
  for (size_t max = 0; max <= text.size() + 1; ++max) {
    size_t n = plat::SjisCutLength(s, max);
    if (n > max || n > text.size()) __builtin_trap();
    std::string cut = plat::SjisCut(text, max);
    if (cut.size() > max) __builtin_trap();
    std::vector<char> dst(max + 1, 'x');
    plat::SjisCopyCut(dst.data(), s, max);
    if (max && std::strlen(dst.data()) >= max) __builtin_trap();
    if (max < text.size()) plat::SjisIsLeadAt(s, max);
  }
  std::vector<unsigned char> copy(text.size() + 1, 0);
  _mbsnbcpy(copy.data(), (const unsigned char*)s, text.size());
  const auto* u = (const unsigned char*)s;
  _mbslen(u);
  _mbschr(u, '\\');
  _mbsrchr(u, '\\');
  _mbsstr(u, (const unsigned char*)"\x8C\xA9");
  size_t steps = 0;
  for (const unsigned char* p = u; *p; p = _mbsinc(p)) {
    if (p > u + text.size() || ++steps > text.size()) __builtin_trap();
    _mbclen(p);
  }
  for (const unsigned char* p = u + text.size(); p && p > u; p = _mbsdec(u, p))
    if (++steps > 2 * text.size()) __builtin_trap();
  for (size_t i = 0; i < text.size(); ++i) _mbsbtype(u, i);
  return 0;
}
