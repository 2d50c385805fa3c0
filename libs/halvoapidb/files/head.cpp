// The drawing head record of the RZU, VOD and FDAF formats and its conversions.
#include <cmath>
#include <cstring>
#include <ctime>

#include "files/files.h"
#include "model/library.h"
#include "model/text.h"
#include "model/boundary.h"

namespace qorv {

// Converts the drawing header between its in-memory form, QorvDbInfo, and the fixed-size
// DrawingHeadRecord, in both directions and in two layouts chosen by the vod flag. DbInfoToHead
// and HeadToDbInfo do the field work; the exported functions at the end test for null and pass the
// flag. The helpers for cutting text, moving bytes, checking coordinates and turning dates into
// stamps also serve the other loaders and savers. WriteFileBytes raises g_writeFailed and does not
// lower it, so a save has to clear it first, as SaveRz2 does.
bool g_writeFailed = false;

// Walks whole characters, so a cut does not split a double-byte one: with the bytes 41 81 7D on a
// Shift-JIS code page, limit 2 gives 1 and limit 3 gives 3.
size_t CutSjisLength(const char* s, size_t limit) {
  size_t i = 0;
  while (i < limit && s[i]) {
    if (IsDBCSLeadByte((unsigned char)s[i])) {
      if (i + 1 >= limit || !s[i + 1]) break;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

// dst needs limit + 1 bytes. Bytes after the terminator are left as they were, so a record that
// must be padded with zeros is cleared beforehand.
void CopyCut(char* dst, const char* src, size_t limit) {
  size_t n = CutSjisLength(src, limit);
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

bool ReadFileBytes(size_t n, void* dst, plat::RiffFile* f) {
  auto* p = static_cast<uint8_t*>(dst);
  while (n) {
    size_t piece = n > 65535 ? 65535 : n;
    if (f->Read(p, piece) != piece) return false;
    p += piece;
    n -= piece;
  }
  return true;
}

// The file is fed at most 65535 bytes at a time: 70000 go out as 65535 and 4465. A zero length
// succeeds without touching the file.
bool WriteFileBytes(size_t n, const void* src, plat::RiffFile* f) {
  auto* p = static_cast<const uint8_t*>(src);
  while (n) {
    size_t piece = n > 65535 ? 65535 : n;
    if (!f->Write(p, piece)) {
      g_writeFailed = true;
      return false;
    }
    p += piece;
    n -= piece;
  }
  return true;
}

bool ValidCoordinate(double v) {
  if (!std::isfinite(v)) return false;
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  // The mask ignores bit 12 of the top word, so it catches finite values whose top word is 0xEFF0
  // to 0xEFFF, that is negative numbers of magnitude 2^768 up to 2^769, even with the limit
  // switched off.
  if (((bits >> 48) & 0xEFF0) == 0xEFF0) return false;
  const Library& L = Lib();
  return !(L.maxCoordOn && std::fabs(v) > L.maxCoord);
}

// The date is local time as year, month, day, weekday, hour, minute, second. d[3] is passed over
// because mktime works out the weekday itself. Zero comes back for a year of zero or less and for
// a date mktime refuses.
uint32_t StampOfDate(const int16_t date[7]) {
  int16_t d[7];  // the header keeps its dates at odd offsets
  std::memcpy(d, date, sizeof d);
  if (d[0] <= 0) return 0;
  struct tm t{};
  t.tm_year = d[0] - 1900;
  t.tm_mon = d[1] - 1;
  t.tm_mday = d[2];
  t.tm_hour = d[4];
  t.tm_min = d[5];
  t.tm_sec = d[6];
  t.tm_isdst = -1;
  time_t v = mktime(&t);
  return v == (time_t)-1 ? 0 : (uint32_t)(uint64_t)v;
}

bool DateOfStamp(uint32_t stamp, int16_t d[7]) {
  time_t v = (time_t)stamp;
  struct tm t{};
  if (!localtime_r(&v, &t)) return false;
  int16_t out[7] = {(int16_t)(t.tm_year + 1900), (int16_t)(t.tm_mon + 1), (int16_t)t.tm_mday, (int16_t)t.tm_wday,
                    (int16_t)t.tm_hour, (int16_t)t.tm_min, (int16_t)t.tm_sec};
  std::memcpy(d, out, sizeof out);
  return true;
}

uint32_t NowStamp() { return (uint32_t)(uint64_t)time(nullptr); }

namespace {

// Offsets of the six texts in the header.
constexpr int kTextAt[6] = {1065, 2635, 2892, 3149, 3406, 3663};
char* HeaderText(QorvDbInfo& i, int k) { return reinterpret_cast<char*>(&i) + kTextAt[k]; }
const char* HeaderText(const QorvDbInfo& i, int k) { return reinterpret_cast<const char*>(&i) + kTextAt[k]; }

}  // namespace

void NowDate(int16_t d[7]) {
  if (!DateOfStamp(NowStamp(), d)) std::memset(d, 0, 14);
}

// src may lack a terminator; dst gets one and is zero to its end. dstSize must be at least 1, or
// the subtraction wraps. A 257-byte text going into 256 bytes keeps at most 255.
void CopyField(char* dst, size_t dstSize, const char* src, size_t srcSize) {
  size_t n = strnlen(src, srcSize);
  if (n > dstSize - 1) n = dstSize - 1;
  std::memcpy(dst, src, n);
  std::memset(dst + n, 0, dstSize - n);
}

// A ten-byte code, a dash and the name are taken apart; without a dash at index 10 the entry is
// all name and code is untouched. No terminator is written after the name, so callers zero its
// block first.
void SplitLayerEntry(const char* entry, size_t len, char* code, char* name) {
  if (len > 10 && entry[10] == '-') {
    std::memcpy(code, entry, 10);
    code[10] = 0;
    std::memcpy(name, entry + 11, len - 11);
  } else {
    std::memcpy(name, entry, len);
  }
}

int DbInfoToHead(const QorvDbInfo& src, DrawingHeadRecord& r, QorvDbHandle* h, bool vod) {
  std::memset(&r, 0, sizeof r);
  r.version = vod ? 170 : (uint16_t)src.format;
  r.created = StampOfDate(src.created);
  r.areaWidth = src.areaWidth;
  r.areaHeight = src.areaHeight;
  r.paperWidth = src.paperWidth;
  r.paperHeight = src.paperHeight;
  r.scale = src.scale;
  r.paperCode = (uint16_t)src.paperCode;
  CopyField(r.path, sizeof r.path, src.path, sizeof src.path);
  CopyField(r.ext, sizeof r.ext, src.ext, sizeof src.ext);
  for (int k = 0; k < 6; ++k) CopyField(r.text[k], 256, HeaderText(src, k), 257);
  r.elementCount = (uint32_t)src.elementCount;
  r.i3420 = (uint32_t)src.carried4227[0];
  r.i3424 = (uint32_t)src.carried4227[1];
  r.distTolerance = src.distTolerance;
  r.d3436 = src.angleTolCos;
  r.d3444 = src.angleTolSin;
  r.b3452 = src.carried4259;
  r.b3453 = src.b4260;
  r.s3454 = (uint16_t)src.s4261;
  r.i3456 = (uint32_t)src.carried4263;
  r.d3460 = src.carried4267[0];
  r.d3468 = src.carried4267[1];
  r.d3478 = src.d4293;
  r.d3486 = src.d4301;
  r.currentLayer = (uint16_t)src.layers.current;
  std::memcpy(r.show, src.layers.show, sizeof r.show);
  std::memcpy(r.search, src.layers.search, sizeof r.search);
  Store* s = h ? StoreOf(h) : nullptr;
  for (int i = 0; i < 1024; ++i) {
    const char* name = s ? LayerNameText(s, src.layers.name[i]) : nullptr;
    if (!name) name = "";
    char* out = r.layer[i];
    if (vod) {
      CopyCut(out, name, 31);
      continue;
    }
    const char* code = src.layers.code[i];
    size_t codeLen = strnlen(code, 10);
    if (!codeLen && !*name) continue;
    // The code is padded with blanks to ten bytes so that the dash stands at index 10, where
    // SplitLayerEntry looks for it. Ten, the dash, 19 bytes of name and the terminator make 31,
    // within the 32 of an entry.
    std::memset(out, ' ', 10);
    std::memcpy(out, code, codeLen);
    out[10] = '-';
    CopyCut(out + 11, name, 19);
  }
  for (int i = 0; i < 64; ++i) r.ones[i] = 1.0;
  r.b38056 = 30;
  r.halfWidth = -0.5 * r.paperWidth;
  r.halfHeight = -0.5 * r.paperHeight;
  return 1;
}

int HeadToDbInfo(const DrawingHeadRecord& r, QorvDbInfo& d, QorvDbHandle* h, bool vod) {
  Store* s = h ? StoreOf(h) : nullptr;
  if (!vod) {
    // Back to the defaults of a new drawing; the layer names go with them.
    if (s)
      for (int i = 0; i < 1024; ++i) {
        QorvRef name = d.layers.name[i];
        if (name && s->Owns(name)) s->ReleaseRef(name);
      }
    InitHeader(&d);
  }
  d.format = (int16_t)r.version;
  bool ok = DateOfStamp(r.created, d.created);
  // The conversion stands before ok so that it runs even when the first one failed; if either
  // fails, both dates become the current time.
  ok = DateOfStamp(r.updated, d.updated) && ok;
  if (!ok) {
    NowDate(d.created);
    std::memcpy(d.updated, d.created, sizeof d.updated);
  }
  d.areaWidth = r.areaWidth;
  d.areaHeight = r.areaHeight;
  d.paperWidth = r.paperWidth;
  d.paperHeight = r.paperHeight;
  d.scale = r.scale;
  d.paperCode = (int16_t)r.paperCode;
  CopyField(d.path, sizeof d.path, r.path, sizeof r.path);
  CopyField(d.ext, sizeof d.ext, r.ext, sizeof r.ext);
  for (int k = 0; k < 6; ++k) CopyField(HeaderText(d, k), 257, r.text[k], 256);
  d.elementCount = (int32_t)r.elementCount;
  d.carried4227[0] = (int32_t)r.i3420;
  d.carried4227[1] = (int32_t)r.i3424;
  d.distTolerance = r.distTolerance;
  d.angleTolCos = r.d3436;
  d.angleTolSin = r.d3444;
  d.carried4259 = r.b3452;
  d.b4260 = r.b3453;
  d.s4261 = (int16_t)r.s3454;
  d.carried4263 = (int32_t)r.i3456;
  d.carried4267[0] = r.d3460;
  d.carried4267[1] = r.d3468;
  d.d4293 = r.d3478;
  d.d4301 = r.d3486;
  d.layers.current = r.currentLayer;
  std::memcpy(d.layers.show, r.show, sizeof r.show);
  std::memcpy(d.layers.search, r.search, sizeof r.search);
  for (int i = 0; i < 1024; ++i) {
    char entry[33] = {};
    std::memcpy(entry, r.layer[i], 32);
    size_t len = std::strlen(entry);
    // An empty entry is passed over after a reset. In the VOD layout d was not reset, so an empty
    // entry must go on and blank the name already there.
    if (!vod && !len) continue;
    char* block = s ? s->Block(d.layers.name[i]) : nullptr;
    if (!block && s) {
      QorvRef fresh = 0;
      block = s->NewBlock(&fresh);
      if (block) d.layers.name[i] = fresh;
    }
    if (!block) continue;
    std::memset(block, 0, 257);
    if (vod) {
      std::memcpy(block, r.layer[i], 32);
      continue;
    }
    SplitLayerEntry(entry, len, d.layers.code[i], block);
  }
  return 1;
}

}  // namespace qorv

using namespace qorv;

extern "C" int Hv_DbInfoToHeadRecord(const QorvDbInfo* src, DrawingHeadRecord* dst, QorvDbHandle* h) try {
  return src && dst ? DbInfoToHead(*src, *dst, h, false) : 0;
} QORV_EXPORT_FAILS
extern "C" int Hv_HeadRecordToDbInfo(const DrawingHeadRecord* src, QorvDbInfo* dst, QorvDbHandle* h) try {
  return src && dst ? HeadToDbInfo(*src, *dst, h, false) : 0;
} QORV_EXPORT_FAILS
extern "C" int Hv_DbInfoToVodHead(const QorvDbInfo* src, DrawingHeadRecord* dst, QorvDbHandle* h) try {
  return src && dst ? DbInfoToHead(*src, *dst, h, true) : 0;
} QORV_EXPORT_FAILS
extern "C" int Hv_VodHeadToDbInfo(const DrawingHeadRecord* src, QorvDbInfo* dst, QorvDbHandle* h) try {
  return src && dst ? HeadToDbInfo(*src, *dst, h, true) : 0;
} QORV_EXPORT_FAILS
extern "C" int Hv_IsValidCoordinate(double v) try { return ValidCoordinate(v) ? 1 : 0; } QORV_EXPORT_FAILS
