// Drawing files of any bytes, read in both forms and drawn by the library's renderer into
// a recording device with every fit mode: no crash, no endless walk, no read past the
// drawing's tables. The seeds are drawings of every element kind from the suite's writers
// (the same as the drawing readers' own).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/msgbox.h"
#include "../src/rzfrender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HDC dc = [] {
    uldra::fuzz::Root();  // the private installation first
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return 1; });
    return plat::CreateRecordingDC(200, 150);
  }();
  if (size > (1u << 20)) return 0;
  const char* path = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\input.tcf");
  for (bool rzu : {false, true}) {
    QorvDbHandle h{};
    QorvCreateDB(&h);
    int32_t status = 1;
    const int read = rzu ? QorvLoadFileOfRZU(path, &h, &status) : QorvLoadFileOfRZX(path, &h, &status);
    if (read == 1) {
      for (int fit : {0, 1, 2}) {
        ostrel3::DrawRzfElements(dc, RECT{0, 0, 176, 126}, &h, fit + 1, fit);
        plat::ClearRecordedCalls(dc);
      }
    }
    QorvDeleteDB(&h);
  }
  return 0;
}
