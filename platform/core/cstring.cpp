// The framework string's member functions. Bounds follow the framework: negative counts
// are 0, counts past the end are cut to it, and a search that starts past the end finds
// nothing.
#include "plat/cstring.h"

#include <cstring>
#include <mutex>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/strres.h"

namespace {


// Length of the character at s[i]: a lead byte takes the next byte unless it is the end.
inline size_t CharLen(const std::string& s, size_t i) {
  // A lead byte in front of an embedded NUL counts as one byte, so a walk by CharLen stops on the
  // NUL instead of passing over it as a trail byte.
  return (IsDBCSLeadByte((unsigned char)s[i]) && i + 1 < s.size() && s[i + 1] != 0) ? 2 : 1;
}

inline bool IsTrimBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline char FoldLower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

std::mutex g_loaderMutex;
std::function<bool(unsigned, std::string&)> g_loader;

}  // namespace

namespace plat {

void SetStringLoader(std::function<bool(unsigned, std::string&)> loader) {
  std::lock_guard<std::mutex> lock(g_loaderMutex);
  g_loader = std::move(loader);
}

bool LoadStringResource(unsigned id, std::string& out) {
  std::function<bool(unsigned, std::string&)> loader;
  {
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    // The copy is called after the lock is released, so a loader may itself call
    // LoadStringResource or SetStringLoader without a deadlock. A loader that was replaced
    // meanwhile can still be running after SetStringLoader has returned.
    loader = g_loader;
  }
  out.clear();
  if (!loader) return false;
  if (!loader(id, out)) {
    // A loader that fails may have written part of the text; the caller gets an empty string on
    // failure.
    out.clear();
    return false;
  }
  return true;
}

}  // namespace plat

int CString::Compare(const char* s) const {
  int r = std::strcmp(s_.c_str(), s ? s : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* s) const {
  const unsigned char* a = (const unsigned char*)s_.c_str();
  const unsigned char* b = (const unsigned char*)(s ? s : "");
  for (;; a++, b++) {
    unsigned char ca = (unsigned char)FoldLower((char)*a), cb = (unsigned char)FoldLower((char)*b);
    // Bytes compare unsigned, so those from 0x80 up sort after ASCII. Folding to lower case also
    // decides the order against signs: "B" against "_" is 0x62 against 0x5F, hence 1, where
    // Compare gives -1.
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

CString CString::Left(int n) const {
  if (n <= 0) return CString();
  return CString(s_.substr(0, (size_t)n));
}

CString CString::Right(int n) const {
  if (n <= 0) return CString();
  // Without this return, the subtraction below would wrap around for an n greater than the size.
  if ((size_t)n >= s_.size()) return *this;
  return CString(s_.substr(s_.size() - (size_t)n));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const {
  if (first < 0) first = 0;
  if (n < 0) n = 0;
  int len = GetLength();
  if (first >= len || n == 0) return CString();
  // Comparing with len - first avoids the overflow that first + n could have. For "abcdef", Mid(4,
  // 10) has 2 bytes left, so n becomes 2 and the result is "ef".
  if (n > len - first) n = len - first;
  return CString(s_.substr((size_t)first, (size_t)n));
}

int CString::Find(char c, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t p = s_.find(c, (size_t)start);
  return p == std::string::npos ? -1 : (int)p;
}

int CString::Find(const char* sub, int start) const {
  // A start equal to the length is let through, unlike in the search for a single char: an empty
  // sub is found there.
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t p = s_.find(sub, (size_t)start);
  return p == std::string::npos ? -1 : (int)p;
}

int CString::ReverseFind(char c) const {
  size_t p = s_.rfind(c);
  return p == std::string::npos ? -1 : (int)p;
}

int CString::FindOneOf(const char* set) const {
  if (!set || !*set) return -1;
  size_t p = s_.find_first_of(set);
  return p == std::string::npos ? -1 : (int)p;
}

CString& CString::MakeUpper() {
  // Stepping by character keeps trail bytes unchanged: in 0x83 0x61 the second byte looks like 'a'
  // but is half of one character. The step is taken after the letter is changed, which does not
  // alter it, since no ASCII letter is a lead byte.
  for (size_t i = 0; i < s_.size(); i += CharLen(s_, i)) {
    char& c = s_[i];
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  }
  return *this;
}

CString& CString::MakeLower() {
  for (size_t i = 0; i < s_.size(); i += CharLen(s_, i)) s_[i] = FoldLower(s_[i]);
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < s_.size() && IsTrimBlank(s_[i])) i++;
  s_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  // Blanks are single-byte and no trail byte is a blank, so bytes from the end will do.
  size_t n = s_.size();
  while (n > 0 && IsTrimBlank(s_[n - 1])) n--;
  s_.resize(n);
  return *this;
}

CString& CString::TrimLeft(char c) {
  size_t i = 0;
  while (i < s_.size() && CharLen(s_, i) == 1 && s_[i] == c) i++;
  s_.erase(0, i);
  return *this;
}

CString& CString::TrimRight(char c) {
  // The run of c that ends the text, found walking characters.
  size_t runStart = std::string::npos;
  // A scan from the end would mistake trail bytes for c. With c a backslash and the bytes 0x95
  // 0x5C 0x5C, the first two are one character, so the run starts at 2 and the text is cut to 2
  // bytes.
  for (size_t i = 0; i < s_.size();) {
    size_t len = CharLen(s_, i);
    if (len == 1 && s_[i] == c) {
      if (runStart == std::string::npos) runStart = i;
    } else {
      runStart = std::string::npos;
    }
    i += len;
  }
  if (runStart != std::string::npos) s_.resize(runStart);
  return *this;
}

int CString::Replace(char from, char to) {
  if (from == to) return 0;
  int count = 0;
  for (size_t i = 0; i < s_.size();) {
    size_t len = CharLen(s_, i);
    if (len == 1 && s_[i] == from) {
      s_[i] = to;
      count++;
    }
    i += len;
  }
  return count;
}

int CString::Replace(const char* from, const char* to) {
  if (!from || !*from) return 0;
  if (!to) to = "";
  size_t m = std::strlen(from);
  std::string out;
  int count = 0;
  size_t i = 0;
  while (i < s_.size()) {
    // Matches are tried only where a character starts or a match ended, and text put in is not
    // searched again: "aaa" with "aa" replaced by "b" gives "ba" and a count of 1.
    if (s_.compare(i, m, from) == 0) {
      out += to;
      i += m;
      count++;
    } else {
      size_t len = CharLen(s_, i);
      out.append(s_, i, len);
      i += len;
    }
  }
  // s_ is untouched until here, so from and to may point into this string's own buffer.
  if (count) s_ = std::move(out);
  return count;
}

int CString::Remove(char c) {
  std::string out;
  out.reserve(s_.size());
  int count = 0;
  for (size_t i = 0; i < s_.size();) {
    size_t len = CharLen(s_, i);
    if (len == 1 && s_[i] == c) count++;
    else out.append(s_, i, len);
    i += len;
  }
  if (count) s_ = std::move(out);
  return count;
}

int CString::Insert(int index, const char* s) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  if (s) s_.insert((size_t)index, s);
  return GetLength();
}

int CString::Insert(int index, char c) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  s_.insert((size_t)index, 1, c);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  int len = GetLength();
  if (count > 0 && index < len) {
    if (count > len - index) count = len - index;
    s_.erase((size_t)index, (size_t)count);
  }
  return GetLength();
}

CString CString::SpanIncluding(const char* set) const {
  if (!set) return CString();
  return CString(s_.substr(0, std::strspn(s_.c_str(), set)));
}

CString CString::SpanExcluding(const char* set) const {
  if (!set) return *this;
  return CString(s_.substr(0, std::strcspn(s_.c_str(), set)));
}

void CString::Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  s_ = crt_vformat(fmt, ap);
  va_end(ap);
}

void CString::FormatV(const char* fmt, va_list ap) { s_ = crt_vformat(fmt, ap); }

char* CString::GetBuffer(int minLength) {
  // The buffer only grows here, and the added NULs count as text until ReleaseBuffer: "abc" with
  // GetBuffer(10) has size 10, and once "hello" is written, ReleaseBuffer(-1) cuts it to 5.
  if (minLength > 0 && (size_t)minLength > s_.size()) s_.resize((size_t)minLength, '\0');
  return s_.data();
}

char* CString::GetBufferSetLength(int length) {
  s_.resize(length > 0 ? (size_t)length : 0, '\0');
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means up to the first NUL; one beyond the current size is ignored and does
  // not pad the text.
  if (newLength < 0) {
    s_.resize(strnlen(s_.c_str(), s_.size()));
  } else if ((size_t)newLength <= s_.size()) {
    s_.resize((size_t)newLength);
  }
}

bool CString::LoadString(unsigned int id) { return plat::LoadStringResource(id, s_); }
