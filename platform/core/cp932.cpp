// Code page 932 text. Conversions go through glibc's iconv "CP932" (Microsoft's table:
// 0x5C is U+005C, 0x815F is U+FF3C, NEC and IBM extensions); everything that walks text
// by characters is ours and classifies bytes exactly as the C runtime of code page 932.
#include "plat/cp932.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <pthread.h>

namespace {

inline bool Trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Length of the character at s[i] in a buffer of n bytes: a lead byte takes the next
// byte with it unless that is the end or a NUL.
inline size_t CharLen(const unsigned char* s, size_t i, size_t n) {
  return (IsDBCSLeadByte(s[i]) && i + 1 < n && s[i + 1] != 0) ? 2 : 1;
}

// One iconv descriptor per direction and thread: descriptors keep shift state and are
// not safe to share, and opening one per call would cost more than most conversions.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != (iconv_t)-1; }
  void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
  // Converts as much as it can; returns the iconv result and leaves errno set.
  size_t run(const char*& in, size_t& inLeft, std::string& out) {
    char buf[1024];
    char* op = buf;
    size_t opLeft = sizeof buf;
    char* ip = const_cast<char*>(in);
    size_t r = iconv(cd_, &ip, &inLeft, &op, &opLeft);
    int err = errno;
    out.append(buf, (size_t)(op - buf));
    in = ip;
    errno = err;
    return r;
  }
  // Converts all of input into out. At a sequence it cannot convert, bad(p, left, out)
  // appends what stands for it and returns how many bytes of the input it takes.
  template <class Bad>
  void runAll(std::string_view input, std::string& out, Bad bad) {
    reset();
    const char* in = input.data();
    size_t left = input.size();
    while (left > 0) {
      size_t r = run(in, left, out);
      if (r != (size_t)-1) continue;
      if (errno == E2BIG) continue;
      if (left == 0) break;
      size_t skip = bad((const unsigned char*)in, left, out);
      in += skip;
      left -= skip;
      reset();
    }
  }

 private:
  iconv_t cd_;
};

// A thread's two converters live as long as the thread. For the main thread that is the
// whole process: objects destroyed at exit (a static test suite clearing its folder, a
// window registry) still convert names, and exit runs no thread-key destructors, so the
// main thread's pair is never closed. Other threads close theirs when they end, after their
// own thread_local objects are gone.
struct Converters {
  Converter from{"UTF-8", "CP932"};
  Converter to{"CP932", "UTF-8"};
};

thread_local Converters* t_converters = nullptr;  // trivially destroyed: still there at exit

pthread_key_t ConvertersKey() {
  static const pthread_key_t key = [] {
    pthread_key_t k;
    pthread_key_create(&k, [](void* p) {
      t_converters = nullptr;
      delete static_cast<Converters*>(p);
    });
    return k;
  }();
  return key;
}

Converters& Mine() {
  if (!t_converters) {
    t_converters = new Converters;
    pthread_setspecific(ConvertersKey(), t_converters);
  }
  return *t_converters;
}

Converter& FromSjis() { return Mine().from; }
Converter& ToSjis() { return Mine().to; }

const char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// Length of a well-formed UTF-8 sequence at p (n bytes available), 0 when malformed.
size_t Utf8SeqLen(const unsigned char* p, size_t n) {
  unsigned char b = p[0];
  size_t len;
  unsigned int min;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) { len = 2; min = 0x80; }
  else if (b >= 0xE0 && b <= 0xEF) { len = 3; min = 0x800; }
  else if (b >= 0xF0 && b <= 0xF4) { len = 4; min = 0x10000; }
  else return 0;
  if (n < len) return 0;
  unsigned int cp = b & (0x3F >> (len - 1));
  for (size_t k = 1; k < len; k++) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += (char)cp;
  } else if (cp < 0x800) {
    out += (char)(0xC0 | (cp >> 6));
    out += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += (char)(0xE0 | (cp >> 12));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  } else {
    out += (char)(0xF0 | (cp >> 18));
    out += (char)(0x80 | ((cp >> 12) & 0x3F));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  }
}

}  // namespace

int _ismbblead(unsigned int c) { return IsDBCSLeadByte((unsigned char)c) ? 1 : 0; }
int _ismbbtrail(unsigned int c) { return Trail((unsigned char)c) ? 1 : 0; }

int _mbbtype(unsigned char c, int previousType) {
  if (previousType == _MBC_LEAD) return Trail(c) ? _MBC_TRAIL : _MBC_ILLEGAL;
  return IsDBCSLeadByte(c) ? _MBC_LEAD : _MBC_SINGLE;
}

// As the runtime: a NUL at or before i makes the answer _MBC_ILLEGAL.
int _mbsbtype(const unsigned char* s, size_t i) {
  if (!s) return _MBC_ILLEGAL;
  int type = _MBC_ILLEGAL;
  for (size_t j = 0;; j++) {
    if (s[j] == 0) return _MBC_ILLEGAL;
    type = _mbbtype(s[j], type);
    if (j == i) return type;
  }
}

unsigned char* _mbschr(const unsigned char* s, unsigned int c) {
  size_t n = std::strlen((const char*)s);
  for (size_t i = 0; i < n;) {
    size_t len = CharLen(s, i, n);
    unsigned int ch = len == 2 ? (unsigned)(s[i] << 8 | s[i + 1]) : s[i];
    if (ch == c) return const_cast<unsigned char*>(s + i);
    i += len;
  }
  return c == 0 ? const_cast<unsigned char*>(s + n) : nullptr;
}

unsigned char* _mbsrchr(const unsigned char* s, unsigned int c) {
  size_t n = std::strlen((const char*)s);
  const unsigned char* found = c == 0 ? s + n : nullptr;
  for (size_t i = 0; i < n;) {
    size_t len = CharLen(s, i, n);
    unsigned int ch = len == 2 ? (unsigned)(s[i] << 8 | s[i + 1]) : s[i];
    if (ch == c) found = s + i;
    i += len;
  }
  return const_cast<unsigned char*>(found);
}

unsigned char* _mbsstr(const unsigned char* s, const unsigned char* sub) {
  size_t m = std::strlen((const char*)sub);
  if (m == 0) return const_cast<unsigned char*>(s);
  size_t n = std::strlen((const char*)s);
  for (size_t i = 0; i + m <= n; i += CharLen(s, i, n)) {
    if (std::memcmp(s + i, sub, m) == 0) return const_cast<unsigned char*>(s + i);
  }
  return nullptr;
}

unsigned char* _mbsinc(const unsigned char* p) {
  return const_cast<unsigned char*>(p + ((IsDBCSLeadByte(p[0]) && p[1] != 0) ? 2 : 1));
}

unsigned char* _mbsdec(const unsigned char* start, const unsigned char* p) {
  if (!start || !p || p <= start) return nullptr;
  const unsigned char* q = start;
  const unsigned char* prev = start;
  while (q < p) {
    prev = q;
    q += (IsDBCSLeadByte(q[0]) && q[1] != 0) ? 2 : 1;
  }
  return const_cast<unsigned char*>(prev);
}

size_t _mbslen(const unsigned char* s) {
  size_t n = std::strlen((const char*)s), count = 0;
  for (size_t i = 0; i < n; i += CharLen(s, i, n)) count++;
  return count;
}

size_t _mbclen(const unsigned char* p) { return (IsDBCSLeadByte(p[0]) && p[1] != 0) ? 2 : 1; }

unsigned char* _mbsnbcpy(unsigned char* dst, const unsigned char* src, size_t count) {
  unsigned char* d = dst;
  while (count) {
    count--;
    if (IsDBCSLeadByte(*src)) {
      *d++ = *src++;
      if (!count) {  // only the lead byte would fit
        d[-1] = 0;
        break;
      }
      count--;
      if ((*d++ = *src++) == 0) {  // lead byte at the end of src
        d[-2] = 0;
        break;
      }
    } else if ((*d++ = *src++) == 0) {
      break;
    }
  }
  while (count--) *d++ = 0;
  return dst;
}

char* _mbschr(const char* s, unsigned int c) { return (char*)_mbschr((const unsigned char*)s, c); }
char* _mbsrchr(const char* s, unsigned int c) { return (char*)_mbsrchr((const unsigned char*)s, c); }
char* _mbsstr(const char* s, const char* sub) {
  return (char*)_mbsstr((const unsigned char*)s, (const unsigned char*)sub);
}
char* _mbsinc(const char* p) { return (char*)_mbsinc((const unsigned char*)p); }
char* _mbsdec(const char* start, const char* p) {
  return (char*)_mbsdec((const unsigned char*)start, (const unsigned char*)p);
}
size_t _mbslen(const char* s) { return _mbslen((const unsigned char*)s); }
char* _mbsnbcpy(char* dst, const char* src, size_t count) {
  return (char*)_mbsnbcpy((unsigned char*)dst, (const unsigned char*)src, count);
}

namespace plat {

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2 + 4);
  Converter& cv = FromSjis();
  const unsigned char* base = (const unsigned char*)sjis.data();
  size_t n = sjis.size();
  if (!cv.ok()) {  // no iconv module: keep ASCII, mark the rest
    for (size_t i = 0; i < n; i += CharLen(base, i, n)) {
      if (base[i] < 0x80) out += (char)base[i];
      else out += kReplacementUtf8;
    }
    return out;
  }
  // EILSEQ or EINVAL (incomplete at the end): one U+FFFD for the bad character.
  cv.runAll(sjis, out, [](const unsigned char* p, size_t left, std::string& o) -> size_t {
    o += kReplacementUtf8;
    return (IsDBCSLeadByte(p[0]) && left >= 2 && Trail(p[1])) ? 2 : 1;
  });
  return out;
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  Converter& cv = ToSjis();
  const unsigned char* base = (const unsigned char*)utf8.data();
  size_t n = utf8.size();
  if (!cv.ok()) {
    for (size_t i = 0; i < n;) {
      size_t len = Utf8SeqLen(base + i, n - i);
      out += (len == 1) ? (char)base[i] : '?';
      i += len ? len : 1;
    }
    return out;
  }
  // A character CP932 lacks, or a malformed sequence: '?' and on past it.
  cv.runAll(utf8, out, [](const unsigned char* p, size_t left, std::string& o) -> size_t {
    o += '?';
    size_t len = Utf8SeqLen(p, left);
    return len ? len : 1;
  });
  return out;
}

std::u16string SjisToUtf16(std::string_view sjis) {
  std::string u8 = SjisToUtf8(sjis);  // well-formed by construction
  std::u16string out;
  out.reserve(u8.size());
  const unsigned char* p = (const unsigned char*)u8.data();
  size_t n = u8.size();
  for (size_t i = 0; i < n;) {
    size_t len = Utf8SeqLen(p + i, n - i);
    if (len == 0) {
      out += u'\uFFFD';
      i++;
      continue;
    }
    char32_t cp = len == 1 ? p[i] : (p[i] & (0x3F >> (len - 1)));
    for (size_t k = 1; k < len; k++) cp = (cp << 6) | (p[i + k] & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += (char16_t)(0xD800 + (cp >> 10));
      out += (char16_t)(0xDC00 + (cp & 0x3FF));
    } else {
      out += (char16_t)cp;
    }
    i += len;
  }
  return out;
}

std::string Utf16ToSjis(std::u16string_view utf16) {
  std::string u8;
  u8.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); i++) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // lone surrogate
    }
    AppendUtf8(u8, c);
  }
  return Utf8ToSjis(u8);
}

size_t SjisCutLength(const char* s, size_t maxBytes) {
  if (!s) return 0;
  const unsigned char* p = (const unsigned char*)s;
  size_t i = 0;
  while (i < maxBytes && p[i] != 0) {
    size_t len = (IsDBCSLeadByte(p[i]) && p[i + 1] != 0) ? 2 : 1;
    if (i + len > maxBytes) break;
    i += len;
  }
  return i;
}

char* SjisCopyCut(char* dst, const char* src, size_t cap) {
  if (!dst || cap == 0) return dst;
  size_t n = SjisCutLength(src, cap - 1);
  if (n) std::memmove(dst, src, n);
  dst[n] = 0;
  return dst;
}

std::string SjisCut(std::string_view s, size_t maxBytes) {
  const unsigned char* p = (const unsigned char*)s.data();
  size_t n = s.size(), i = 0;
  while (i < n) {
    size_t len = CharLen(p, i, n);
    if (i + len > maxBytes) break;
    i += len;
  }
  return std::string(s.substr(0, i));
}

bool SjisIsLeadAt(const char* s, size_t i) {
  return s && _mbsbtype((const unsigned char*)s, i) == _MBC_LEAD;
}

size_t SjisFind(std::string_view s, char c, size_t from) {
  const unsigned char* p = (const unsigned char*)s.data();
  size_t n = s.size();
  for (size_t i = 0; i < n;) {
    size_t len = CharLen(p, i, n);
    if (len == 1 && i >= from && s[i] == c) return i;
    i += len;
  }
  return std::string_view::npos;
}

size_t SjisFindLast(std::string_view s, char c) {
  const unsigned char* p = (const unsigned char*)s.data();
  size_t n = s.size(), found = std::string_view::npos;
  for (size_t i = 0; i < n;) {
    size_t len = CharLen(p, i, n);
    if (len == 1 && s[i] == c) found = i;
    i += len;
  }
  return found;
}

namespace {

// s with the ASCII letters from..to outside double-byte characters moved by `by`.
std::string SjisShiftAscii(std::string_view s, char from, char to, int by) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = (unsigned char)out[i];
    if (IsDBCSLeadByte(c) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    if (c >= (unsigned char)from && c <= (unsigned char)to) out[i] = (char)(c + by);
  }
  return out;
}

}  // namespace

std::string SjisFoldAscii(std::string_view s) { return SjisShiftAscii(s, 'A', 'Z', 'a' - 'A'); }

std::string SjisUpperAscii(std::string_view s) { return SjisShiftAscii(s, 'a', 'z', 'A' - 'a'); }

}  // namespace plat
