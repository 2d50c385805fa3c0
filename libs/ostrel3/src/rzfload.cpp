// Drawing files loaded and saved by name through HalvoApiDb, their header texts, paper
// and preview picture.
#include "ostrel3/rzfload.h"

#include <cstring>
#include <memory>
#include <string>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/cp932.h"
#include "plat/gdi.h"
#include "plat/bitmap.h"
#include "plat/dc.h"
#include "plat/library.h"
#include "rzfload_internal.h"
#include "rzfpath.h"

namespace {

using FileEntry = int (*)(const char*, QorvDbHandle*, int32_t*);

enum Job { kInfo, kWhole, kSave };

const char* EntryName(Job job, bool rzu) {
  switch (job) {
    case kInfo: return rzu ? "Hv_QorvLoadInfoOfRZU" : "Hv_QorvLoadInfoOfRZX";
    case kWhole: return rzu ? "Hv_QorvLoadFileOfRZU" : "Hv_QorvLoadFileOfRZX";
    case kSave: return rzu ? "Hv_QorvSaveFileOfRZU" : "Hv_QorvSaveFileOfRZX";
  }
  return "";
}

// One call of a file entry of the library loaded for it. The library is released again
// whatever the entry did: a drawing it filled lives in the drawing's own store, which
// Qorvex reads and releases after the copy that filled it is gone.
int ByName(Job job, const char* path, QorvDbHandle* h, int32_t* status) {
  HMODULE lib = LoadLibrary("HalvoApiDb.dll");
  if (!lib) return -1;
  const bool rzu = ostrel3::IsRzuExtension(ostrel3::PathExtension(path));
  if (job != kSave) std::memset(h, 0, sizeof *h);
  auto entry = reinterpret_cast<FileEntry>(GetProcAddress(lib, EntryName(job, rzu)));
  if (!entry) {
    FreeLibrary(lib);
    return -2;
  }
  // The readers fill an empty drawing.
  if (job != kSave) QorvCreateDB(h);
  int32_t dummy = 0;
  const int result = entry(path, h, status ? status : &dummy);
  // A load that failed leaves nothing to release: the handle goes back to zeros.
  if (job != kSave && result != 1) {
    QorvDeleteDB(h);
    std::memset(h, 0, sizeof *h);
  }
  if (!FreeLibrary(lib)) return -3;
  return result;
}

// Copies text into a header text of 257 bytes, cut at a character boundary.
void PutHeaderText(char (&dst)[257], const char* text) {
  std::memset(dst, 0, sizeof dst);
  if (text) plat::SjisCopyCut(dst, text, sizeof dst);
}

// A handle released when the call ends.
struct OwnHandle {
  QorvDbHandle h{};
  ~OwnHandle() { QorvDeleteDB(&h); }
};

}  // namespace

namespace ostrel3 {
int QorvLoadFileOfZELVO(const char* path, QorvDbHandle* h, int32_t* status) {
  if (!path || !h) return 0;
  return ByName(kWhole, path, h, status);
}
int QorvSaveFileOfZELVO(const char* path, QorvDbHandle* h, int32_t* status) {
  if (!path || !h) return 0;
  return ByName(kSave, path, h, status);
}
}  // namespace ostrel3

int QorvLoadInfoOfZELVO(const char* path, QorvDbHandle* h, int32_t* status) {
  if (!path || !h) return 0;
  return ByName(kInfo, path, h, status);
}

int MyFQorvSetDBInfo(const char* path, const char* title, const char* author, const char* remarks) {
  if (!path || !*path) return 0;
  // The whole drawing is read and written back: a header-only load saved whole would
  // lose the drawing's elements.
  OwnHandle d;
  int32_t status = 0;
  if (ostrel3::QorvLoadFileOfZELVO(path, &d.h, &status) != 1) return 0;
  auto info = std::make_unique<QorvDbInfo>();
  if (!QorvGetDBInfo(info.get(), &d.h)) return 0;
  PutHeaderText(info->text1[3], title);    // byte 1065
  PutHeaderText(info->text8[4], author);   // byte 3149
  PutHeaderText(info->text8[6], remarks);  // byte 3663
  if (!QorvSetDBInfo(info.get(), &d.h)) return 0;
  status = 0;
  const int saved = ostrel3::IsRzuExtension(ostrel3::PathExtension(path))
                        ? QorvSaveFileOfRZU(path, &d.h, &status)
                        : ostrel3::QorvSaveFileOfZELVO(path, &d.h, &status);
  return saved == 1 ? 1 : 0;
}

int MyFQorvGetPaperSize(const char* path) {
  if (!path || !*path) return 0;
  OwnHandle d;
  int32_t status = 0;
  if (QorvLoadInfoOfZELVO(path, &d.h, &status) != 1) return 0;
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, &d.h);
  if (!info) return 0;
  const int code = static_cast<uint16_t>(info->paperCode);
  if (code >= 16 && code <= 21) return code - 15;          // A landscape 1..6
  if (code >= 0x8010 && code <= 0x8015) return code - 0x8010 + 8;   // A portrait 8..13
  if (code >= 32 && code <= 37) return code - 32 + 15;     // B landscape 15..20
  if (code >= 0x8020 && code <= 0x8025) return code - 0x8020 + 22;  // B portrait 22..27
  return 0;
}

int MyFQorvPaperYoko(const char* path) {
  const int n = MyFQorvGetPaperSize(path);
  return (n >= 8 && n <= 13) || (n >= 22 && n <= 27) ? 0 : 1;
}

int RzfFilePreview(HWND, HDC dc, const RECT* size, const char* path) {
  if (!dc || !size || !path || !*path) return 0;
  OwnHandle d;
  int32_t status = 1;
  if (QorvLoadInfoOfZELVO(path, &d.h, &status) != 1) return 0;
  HBITMAP bitmap = d.h.preview ? static_cast<HBITMAP>(QorvRefAddress(d.h.preview, &d.h)) : nullptr;
  if (!bitmap) return 0;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return 0;
  HGDIOBJ old = SelectObject(mem, bitmap);
  SetMapMode(mem, GetMapMode(dc));
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  // The record's fourth field is the width and its third the height.
  const BOOL ok = StretchBlt(dc, 0, 0, size->bottom, size->right, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  return ok ? 1 : 0;
}
