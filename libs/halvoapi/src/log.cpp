// Numbers as the CAD shows them, and the log exports.
#include <cstring>

#include "binding.h"
#include "exportlist.h"
#include "format.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/msgbox.h"

using namespace halvo;

double VoMakeStrByDouble(char* out, double value) {
  int32_t digits = 0;
  if (VoGetDigit(&digits) == 0) digits = 3;
  char format[32];
  crt_snprintf(format, sizeof format, "%%.%ldlf", (long)digits);
  Voprintf(out, format, value);
  if (VoGetZero() != 0 && std::strchr(out, '.')) {
    size_t n = std::strlen(out);
    while (n > 0 && out[n - 1] == '0') out[--n] = 0;
    if (n > 0 && out[n - 1] == '.') out[--n] = 0;
  }
  return value;
}

namespace {
// The log buffer shared by both log exports: the text is cut to it on a character
// boundary.
char g_logBuffer[300];

void FormatLog(const char* format, va_list ap) {
  VaArgs args(ap);
  const std::string text = FormatText(format, args);
  plat::SjisCopyCut(g_logBuffer, text.c_str(), sizeof g_logBuffer);
}
}  // namespace

int32_t VoLog(int32_t level, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  FormatLog(format, ap);
  va_end(ap);
  return Send32(2592, (uint32_t)level, Addr(g_logBuffer));
}

int32_t VoLogBox(int32_t level, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  FormatLog(format, ap);
  va_end(ap);
  if (Send32(2652, 0, 0) >= level) MessageBox(S().cad, g_logBuffer, "DEBUG", MB_OK);
  return Send32(2592, (uint32_t)level, Addr(g_logBuffer));
}

HALVO_NUMBER_EXPORTS(HALVO_SECOND)
