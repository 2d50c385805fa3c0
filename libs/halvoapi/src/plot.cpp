// Plot start through the CAD's plot library, and the bilevel raster of the paper made in
// the CAD's view data by its raster library.
#include <cstring>
#include <string>

#include "binding.h"
#include "exportlist.h"
#include "plat/addrhandle.h"
#include "plat/gmem.h"
#include "plat/library.h"
#include "plat/profile.h"
#include "plat/window.h"

using namespace halvo;

namespace {
// A library path the CAD names (message 2664); "" when none or when it does not fit the
// platform's path limit: a path is never cut.
std::string CadLibraryPath(intptr_t which, bool* named = nullptr) {
  const char* p = (const char*)Send(2664, 4, which);
  // Lets the caller tell a library that was not named from one whose path is too long, since both
  // return an empty string.
  if (named) *named = p != nullptr;
  if (!p) return "";
  // The count stops at MAX_PATH, so reaching it means that no terminator was found within the
  // limit.
  const size_t n = strnlen(p, MAX_PATH);
  if (n >= MAX_PATH) return "";
  return std::string(p, n);
}

// The plot request file: plotapi.ini in the folder of the library (the first character
// is not looked at for a backslash).
std::string RequestFile(const std::string& library) {
  std::string file = library;
  // Searches backwards for the last backslash and cuts there: C:\Cad\Plot.dll leads to
  // C:\Cad\plotapi.ini.
  for (size_t i = file.size(); i-- > 1;) {
    if (file[i] == '\\') {
      file.resize(i);
      break;
    }
  }
  return file + "\\plotapi.ini";
}

void WriteKey(const char* key, const char* format, double v, const std::string& file) {
  // Leaves room for one conversion at its limit of 1024 bytes and the terminator.
  char text[1100];
  Voprintf(text, format, v);
  WritePrivateProfileString("SYSTEM", key, text, file.c_str());
}
void WriteKey(const char* key, int32_t v, const std::string& file) {
  char text[64];
  Voprintf(text, "%ld", v);
  WritePrivateProfileString("SYSTEM", key, text, file.c_str());
}

// The address a slot handle of the CAD names, or null.
template <class T>
T* Named(uint32_t handle) {
  return (T*)plat::ResolveAddress(handle);
}
}  // namespace

int32_t VoPrint(int32_t b1, int32_t b2, int32_t b3, VoPoint3 dp, VoDRect rect, double scale) {
  // Both session fields are saved here and put back by restore on each way out, so a change made
  // to them while the plot library runs does not last.
  const HWND savedCad = S().cad;
  const int32_t savedModule = S().messageModule;
  auto restore = [&](int32_t result) {
    S().cad = savedCad;
    S().messageModule = savedModule;
    return result;
  };
  const std::string library = CadLibraryPath(5300);
  if (library.empty()) return restore(0);
  const std::string file = RequestFile(library);
  // StartCmd gets only the window and a fixed text, so the whole request must be in the file
  // before the library is called.
  WriteKey("B1", b1, file);
  WriteKey("B2", b2, file);
  WriteKey("B3", b3, file);
  WriteKey("DP_X", "%g", dp.x, file);
  WriteKey("DP_Y", "%g", dp.y, file);
  WriteKey("DRECT_LEFT", "%g", rect.left, file);
  WriteKey("DRECT_RIGHT", "%g", rect.right, file);
  WriteKey("DRECT_TOP", "%g", rect.top, file);
  WriteKey("DRECT_BOTTOM", "%g", rect.bottom, file);
  WriteKey("SCALE", "%g", scale, file);
  HMODULE m = LoadLibrary(library.c_str());
  if (!m) return restore(0);
  using StartCmdFn = int32_t (*)(HWND, const char*);
  auto start = (StartCmdFn)GetProcAddress(m, "StartCmd");
  if (!start) {
    FreeLibrary(m);
    return restore(0);
  }
  // The answer is dropped: a result of 1 from VoPrint means that StartCmd was found and called,
  // not that it succeeded.
  start(savedCad, "/API");
  FreeLibrary(m);
  return restore(1);
}

int32_t RzRst_MAKE(double dpi) {
  VoRasterRecord& rr = S().raster;
  rr.s[0] = 5;
  rr.s[89] = DrawingWindow();
  // Operation 5 comes first, and any answer other than 0 ends the work before the view data is
  // touched.
  if (SendRec(2610, 0, &rr) != 0) return 0;
  const HWND w = (HWND)(uintptr_t)(uint32_t)DrawingWindow();
  if (!w) return 0;
  // The window's extra data holds a 32-bit handle, not a pointer. The path runs from the window to
  // its block, from there to the view, and from the view to the raster descriptor, with each
  // handle resolved on the way.
  uint8_t* wnd = Named<uint8_t>(GetWindowLong(w, 0));
  uint32_t viewHandle = 0;
  if (wnd) std::memcpy(&viewHandle, wnd + kVoWndViewData, 4);
  uint8_t* view = Named<uint8_t>(viewHandle);
  if (!view) return 0;
  uint32_t descHandle;
  std::memcpy(&descHandle, view + kVoViewRaster, 4);
  if (!descHandle) {
    // Made on first use and stored in the view, so later calls find the same descriptor. GHND
    // gives zeroed memory, which is why bits and made start at 0 for the tests below.
    HGLOBAL g = GlobalAlloc(GHND, sizeof(VoRasterDesc));
    if (!g) return 0;
    descHandle = (uint32_t)(uintptr_t)g;
    std::memcpy(view + kVoViewRaster, &descHandle, 4);
  }
  const HGLOBAL descMem = (HGLOBAL)(uintptr_t)descHandle;
  auto* desc = (VoRasterDesc*)GlobalLock(descMem);
  if (!desc) return 0;
  static uint8_t header[4224];
  // The buffer is static and keeps its content between calls, so it is cleared before the header
  // is fetched.
  std::memset(header, 0, sizeof header);
  VoGET_DB_HEAD(header);
  double paperW, paperH;
  std::memcpy(&paperW, header + 3936, 8);
  std::memcpy(&paperH, header + 3944, 8);
  desc->factor1 = desc->factor2 = 1.0;
  // Paper size in millimetres becomes dots: 210 mm at 300 dpi gives 2480.3, stored below as 2480.
  const double wd = paperW / 25.4 * dpi, hd = paperH / 25.4 * dpi;
  // A size past what the bits can hold is refused before anything is computed from it.
  if (!(wd >= 0 && hd >= 0 && wd < 2147483647.0 && hd < 2147483647.0)) {
    // The test is written as a negated condition so that a NaN, for which each comparison is
    // false, is refused too.
    GlobalUnlock(descMem);
    return 0;
  }
  desc->width = (int32_t)wd;
  desc->height = (int32_t)hd;
  // Worked back from the whole number of dots, so the size matches the raster and not the paper:
  // 2480 dots at 300 dpi give about 209.97 mm.
  desc->widthMm = desc->width / dpi * 25.4;
  desc->heightMm = desc->height / dpi * 25.4;
  desc->zero1 = desc->zero2 = 0.0;
  if (!desc->bits) {
    // Rows are padded to 16-bit words and ten rows are added: 2480 by 3507 dots take 155 words by
    // 3517 rows, or 1090270 bytes. The 64-bit arithmetic keeps the product from overflowing before
    // the limit is checked.
    const int64_t bytes = (int64_t)((desc->width + 15) / 16) * ((int64_t)desc->height + 10) * 2;
    HGLOBAL bits = bytes > 0 && bytes <= ((int64_t)1 << 31) ? GlobalAlloc(GHND, (size_t)bytes) : nullptr;
    if (!bits) {
      GlobalUnlock(descMem);
      return 0;
    }
    desc->bits = (uint32_t)(uintptr_t)bits;
  }
  // Copied out while the memory is still locked, because desc must not be used after the unlock.
  const bool made = desc->made != 0;
  const int64_t height = desc->height;
  GlobalUnlock(descMem);
  if (made) return 1;
  bool named = false;
  const std::string library = CadLibraryPath(7805, &named);
  // With no library named the prepared descriptor counts as success; a name that is too long is a
  // failure.
  if (!named) return 1;
  if (library.empty()) return 0;
  HMODULE m = LoadLibrary(library.c_str());
  if (!m) return 0;
  using MakeFn = int32_t (*)(HWND, int64_t*);
  auto make = (MakeFn)GetProcAddress(m, "TiffMakeDataForKnl");
  if (!make) {
    FreeLibrary(m);
    return 0;
  }
  // The height is handed over by address as a 64-bit value, in a local copy, so the descriptor is
  // not changed through it.
  int64_t work = height;
  const int32_t answer = make(S().cad, &work);
  FreeLibrary(m);
  return answer == 0 ? 0 : 1;
}

int32_t RzRst_GETDATAEXT(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                         int32_t a8, int32_t a9, double d1, double d2, int32_t k, double d3, double d4) {
  static VoRasterRequestExt req;
  const int32_t a[9] = {a1, a2, a3, a4, a5, a6, a7, a8, a9};
  // The nine integers go into the request as one array; slot 68 then carries the handle of the
  // whole request block.
  std::memcpy(req.a, a, sizeof a);
  req.d1 = d1, req.d2 = d2, req.k = k, req.d3 = d3, req.d4 = d4;
  Held h;
  VoRasterRecord& rr = S().raster;
  // The record is shared with the other raster operations, so the argument slots not needed here
  // are set to 0 to drop their old values.
  rr.s[0] = 14, rr.s[66] = 0, rr.s[67] = 0, rr.s[68] = h(&req), rr.s[87] = 0, rr.s[88] = 0;
  rr.s[89] = DrawingWindow();
  return SendRec(2610, 0, &rr);
}

HALVO_PLOT_EXPORTS(HALVO_SECOND)
