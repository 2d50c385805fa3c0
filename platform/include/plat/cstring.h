// The framework string: a byte string (Shift-JIS inside the suite) with the member
// functions the programs use. Positions and lengths count bytes; Find, Left, Mid and the
// trims work on bytes exactly as the framework's single-byte build does, except where a
// function says it walks characters. Those that change or drop characters they match
// (MakeUpper/MakeLower, Replace, Remove, TrimLeft(c)/TrimRight(c)) walk characters, so
// the trail byte 0x5C of "表" or "ソ" is never taken for a backslash.
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

class CString {
 public:
  CString() = default;
  CString(const char* s) : s_(s ? s : "") {}
  CString(const char* s, int n) : s_(s ? std::string(s, n > 0 ? (size_t)n : 0) : std::string()) {}
  CString(const std::string& s) : s_(s) {}
  CString(std::string&& s) : s_(std::move(s)) {}
  CString(char c, int repeat = 1) : s_(repeat > 0 ? (size_t)repeat : 0, c) {}

  int GetLength() const { return (int)s_.size(); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  char GetAt(int i) const { return s_[(size_t)i]; }
  void SetAt(int i, char c) { s_[(size_t)i] = c; }
  char operator[](int i) const { return s_[(size_t)i]; }
  operator const char*() const { return s_.c_str(); }
  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }

  CString& operator=(const char* s) { s_ = s ? s : ""; return *this; }
  CString& operator=(const std::string& s) { s_ = s; return *this; }
  CString& operator=(char c) { s_.assign(1, c); return *this; }
  CString& operator+=(const CString& o) { s_ += o.s_; return *this; }
  CString& operator+=(const char* s) { if (s) s_ += s; return *this; }
  CString& operator+=(char c) { s_ += c; return *this; }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString(std::string(a ? a : "") + b.s_); }
  friend CString operator+(const CString& a, char c) { return CString(a.s_ + c); }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const CString& a, const char* b) { return a.s_ != (b ? b : ""); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

  int Compare(const char* s) const;        // strcmp sign
  int CompareNoCase(const char* s) const;  // ASCII letters folded
  CString Left(int n) const;
  CString Right(int n) const;
  CString Mid(int first) const;
  CString Mid(int first, int n) const;
  int Find(char c, int start = 0) const;   // -1 when absent
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* set) const;
  CString& MakeUpper();  // ASCII letters only; double-byte characters untouched
  CString& MakeLower();
  CString& TrimLeft();   // blanks, tabs, CR, LF
  CString& TrimRight();
  CString& TrimLeft(char c);   // walks characters
  CString& TrimRight(char c);
  CString& Trim() { TrimRight(); return TrimLeft(); }
  int Replace(char from, char to);                  // walks characters; count replaced
  int Replace(const char* from, const char* to);    // matches start on characters
  int Remove(char c);                               // walks characters; count removed
  int Insert(int index, const char* s);
  int Insert(int index, char c);
  int Delete(int index, int count = 1);
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;
  // Formats with the Windows runtime's number output (crt_vformat).
  void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* fmt, va_list ap);
  // Buffer access: GetBuffer(n) makes room for n bytes and a NUL; ReleaseBuffer(-1)
  // takes the length up to the first NUL.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  // Loads a string resource of the calling program through the loader of plat/strres.h
  // (window layer); false and empty when absent.
  bool LoadString(unsigned int id);

 private:
  std::string s_;
};
