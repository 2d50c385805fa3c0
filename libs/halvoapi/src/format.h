// The formatted-print engine of the library and its floating formatter.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

namespace halvo {

// Where the engine takes its arguments from: a C argument list or 32-bit slots.
class ArgSource {
 public:
  virtual ~ArgSource() = default;
  virtual int32_t Int() = 0;
  virtual double Double() = 0;
  virtual const char* Text() = 0;
};

class VaArgs : public ArgSource {
 public:
  explicit VaArgs(va_list ap) { va_copy(ap_, ap); }
  ~VaArgs() override { va_end(ap_); }
  int32_t Int() override { return va_arg(ap_, int32_t); }
  double Double() override { return va_arg(ap_, double); }
  const char* Text() override { return va_arg(ap_, const char*); }

 private:
  va_list ap_;
};

// Slots as on Windows: a double takes two slots, a text is an address-registry handle.
// Reading past count gives zeros.
class SlotArgs : public ArgSource {
 public:
  SlotArgs(const int32_t* slots, size_t count) : s_(slots), n_(count) {}
  int32_t Int() override;
  double Double() override;
  const char* Text() override;

 private:
  const int32_t* s_;
  size_t n_, i_ = 0;
};

// One conversion gives at most this many bytes (cut on a character boundary).
constexpr size_t kConversionMax = 1024;

// Formats format with args; every conversion bounded as above.
std::string FormatText(const char* format, ArgSource& args);
// One floating conversion ("%-10.3lf", after the star replacement) of one double;
// "" for an invalid conversion.
std::string FormatFloating(const std::string& spec, double value);

// _fcvt's digits, point and sign by exact integer arithmetic where that applies (false
// where it does not).
bool FixedDigits(double v, int precision, std::string* digits, int* dp, int* sign);

}  // namespace halvo
