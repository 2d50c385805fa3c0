// The TIFF reader: primitives over a file image in memory, the header and one image file
// directory, with the log lines the log viewer shows.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/library.h"
#include "raster/raster.h"

namespace qorv {

// Reads TIFF structures from a memory image through a cursor that checks each read against the
// data's length. ReadTiffHeader fixes the byte order and gives the first directory's offset; the
// caller seeks there and ReadTiffDirectory collects the image fields into the reader, which
// DescribeElement then copies to an element. A failed read or seek sets ok to false, and it stays
// so until Open or Rewind, so several reads can be tested with one check. The last photometric
// value is shared by all readers and stands in when a directory gives that tag a wrong type.
uint32_t g_lastPhotometric = 0;

// Element fields are addressed by byte offset. Going through memcpy lets a field lie at any
// alignment; values are in the machine's own byte order.
uint32_t Get32(const QorvElement& e, int off) {
  uint32_t v;
  std::memcpy(&v, Bytes(e) + off, 4);
  return v;
}
void Put32(QorvElement& e, int off, uint32_t v) { std::memcpy(Bytes(e) + off, &v, 4); }
uint16_t Get16(const QorvElement& e, int off) {
  uint16_t v;
  std::memcpy(&v, Bytes(e) + off, 2);
  return v;
}
void Put16(QorvElement& e, int off, uint16_t v) { std::memcpy(Bytes(e) + off, &v, 2); }
double GetF(const QorvElement& e, int off) {
  double v;
  std::memcpy(&v, Bytes(e) + off, 8);
  return v;
}
void PutF(QorvElement& e, int off, double v) { std::memcpy(Bytes(e) + off, &v, 8); }

// ---- primitives ----------------------------------------------------------------------------

uint16_t TiffReader::ReadU16() {
  // The first test keeps the unsigned subtraction from wrapping. With length 10 and cursor 9 one
  // byte is left: the read gives 0 and the cursor stays.
  if (cursor > length || length - cursor < 2) {
    ok = false;
    last = 0;
    return 0;
  }
  const uint8_t* p = data + cursor;
  cursor += 2;
  uint16_t v = bigEndian ? (uint16_t)(p[0] << 8 | p[1]) : (uint16_t)(p[1] << 8 | p[0]);
  // Only the low half is replaced: 0x11223344 followed by a read of 0x5566 leaves 0x11225566.
  last = (last & 0xFFFF0000u) | v;
  return v;
}

uint32_t TiffReader::ReadU32() {
  if (cursor > length || length - cursor < 4) {
    ok = false;
    last = 0;
    return 0;
  }
  const uint8_t* p = data + cursor;
  cursor += 4;
  uint32_t v = bigEndian ? ((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3])
                         : ((uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0]);
  last = v;
  return v;
}

uint8_t TiffReader::ReadByte() {
  if (cursor >= length) {
    ok = false;
    last = 0;
    return 0;
  }
  uint8_t v = data[cursor++];
  last = (last & 0xFFFFFF00u) | v;
  return v;
}

// An offset equal to the length is accepted, and the next read then fails. A refused seek leaves
// the cursor where it was.
bool TiffReader::Seek(uint64_t offset) {
  if (offset > length) {
    ok = false;
    return false;
  }
  cursor = (uint32_t)offset;
  return true;
}

bool TiffReader::Skip(uint64_t n) {
  // Added in 64 bits, so a large n cannot wrap round to a position inside the data.
  if ((uint64_t)cursor + n > length) {
    ok = false;
    return false;
  }
  cursor += (uint32_t)n;
  return true;
}

// Cursor, byte order, ok and last are left alone. The resolution unit returns to 2, inches, which
// is TIFF's default.
void TiffReader::ClearImage() {
  entryType = 0;
  entryCount = 0;
  ratNum = ratDen = 0;
  width = length_ = 0;
  stripOffset = stripBytes = 0;
  compression = 0;
  xRes = xDen = yRes = yDen = 0;
  resUnit = 2;
  bitsPerSample = 0;
  severalStrips = false;
  offsetArray = 0;
  rowsPerStrip = 0;
  stripByteCounts = 0;
  photometric = 0;
  fillOrder = 0;
  widthMm = heightMm = 0;
}

// ---- tag names -----------------------------------------------------------------------------

namespace {
struct TagNameRow {
  uint16_t tag;
  const char* name;
};
const TagNameRow kTagNames[] = {
    {254, "NewSubfileType"}, {255, "SUBFILETYPE"}, {256, "ImageWidth"}, {257, "ImageLength"},
    {258, "BitperSample"}, {259, "Compression"}, {262, "PhotometicInterpretation "}, {263, "Threshholding"},
    {264, "CELLWIDTH"}, {265, "CELLLENGTH"}, {266, "FillOrder"}, {269, "DOCUMENTNAME"}, {270, "IMEGEDESCRIPT"},
    {271, "SCANERMAKE"}, {272, "SCANERMODEL"}, {273, "STRIPOFFSET"}, {274, "ORIENTATION"},
    {277, "SAMPLEPERPIXEL"}, {278, "ROWSPERSTRIP"}, {279, "STRIPBYTECOUNT"}, {280, "MINSAMPLEVALUE"},
    {281, "MAXSAMPLEVALUE"}, {282, "X_RESOLUTION"}, {283, "Y_RESOLUTION"}, {284, "PLANARCONFIG"},
    {285, "PAGENAME"}, {286, "X_POSITION"}, {287, "Y_POSITION"}, {288, "FreeOffsets"}, {289, "FreeByteCounts"},
    {290, "GRAY_UNIT"}, {291, "GRAY_CURVE"}, {292, "Group3Options"}, {293, "Group4Options"},
    {296, "ResolutionUnit"}, {297, "PageNumber"}, {300, "COLOR_UNIT"}, {301, "ColorResponseCurves"},
    {305, "Software"}, {306, "DateTime"}, {315, "Artist"}, {316, "HostComputer"}, {317, "Predictor"},
    {318, "WhitePoint"}, {319, "PrimaryChromaticities"}, {320, "ColorMap"},
};
static_assert(sizeof kTagNames / sizeof kTagNames[0] == 46);

// Indexed by type number minus 1, so the order must follow the TIFF type numbers 1 to 12.
const char* const kTypeNames[] = {"TYPE=BYTE",  "TYPE=ASCII",    "TYPE=SHORT",  "TYPE=LONG",
                                  "TYPE=RATIONAL", "TYPE=SBYTE", "TYPE=UNDEFINED", "TYPE=SSHORT",
                                  "TYPE=SLONG", "TYPE=SRATIONAL", "TYPE=FLOAT", "TYPE=DOUBLE"};

enum : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

void LogEntry(const TiffReader& r, const TiffTagRecord& t) {
  char text[300];
  if (t.name[0]) std::snprintf(text, sizeof text, "ID=%s", t.name);
  else std::snprintf(text, sizeof text, "ID");
  Log("RSTRREAD", text, t.tag);
  Log("RSTRREAD", t.type >= 1 && t.type <= 12 ? kTypeNames[t.type - 1] : "TYPE=??", t.type);
  Log("RSTRREAD", "LEN", (int32_t)t.count);
  uint32_t v = t.value;
  // An entry has 4 bytes for its value. Data that fit stand in the field itself, larger data are
  // pointed to: 4 ASCII bytes are shown as bytes, 5 as a pointer.
  bool inField = false;
  switch (t.type) {
    case kByte: case 6: case 7: case kAscii: inField = t.count <= 4; break;
    case kShort: case 8: inField = t.count <= 2; break;
    case kLong: case 9: case 11: inField = t.count <= 1; break;
    default: break;
  }
  if (t.type == kRational && t.count == 1) {
    Log("RSTRREAD", "dw1", (int32_t)r.ratNum);
    Log("RSTRREAD", "dw2", (int32_t)r.ratDen);
  } else if (!inField) {
    Log("RSTRREAD", "ptr", (int32_t)v);
  } else if (t.type == kShort || t.type == 8) {
    // The field was read as one 32-bit number, so the first short is its upper half in big-endian
    // data. MM bytes 00 01 00 00 give 0x00010000 and w1 = 1.
    uint16_t w1 = r.bigEndian ? (uint16_t)(v >> 16) : (uint16_t)v;
    uint16_t w2 = r.bigEndian ? (uint16_t)v : (uint16_t)(v >> 16);
    Log("RSTRREAD", "w1", w1);
    if (t.count == 2) Log("RSTRREAD", "w2", w2);
  } else if (t.type == kLong || t.type == 9 || t.type == 11) {
    Log("RSTRREAD", "dw1", (int32_t)v);
  } else {
    static const char* const b[] = {"b1", "b2", "b3", "b4"};
    for (uint32_t i = 0; i < t.count && i < 4; ++i) {
      int shift = r.bigEndian ? 24 - 8 * (int)i : 8 * (int)i;
      Log("RSTRREAD", b[i], (int32_t)((v >> shift) & 0xFF));
    }
  }
}
}  // namespace

// An unknown tag gives an empty string rather than null, so the name can be copied without a test.
const char* TagName(uint16_t tag) {
  for (const TagNameRow& row : kTagNames)
    if (row.tag == tag) return row.name;
  return "";
}

// ---- header and directory --------------------------------------------------------------------

HeaderResult ReadTiffHeader(TiffReader& r, uint32_t* firstIfd, bool logIt) {
  // Expects a reader fresh from Open: the order mark is taken from byte 0, but the reads below
  // start at the cursor.
  r.bigEndian = false;
  if (r.length < 2) {
    r.ok = false;
    if (logIt) Log("rstr", "整数の格納方式読み取りエラー", 0);
    return HeaderResult::NoOrder;
  }
  uint8_t first = r.data[0];
  r.ReadU16();
  r.bigEndian = first != 'I';
  if (logIt) Log("rstr", r.bigEndian ? "MM" : "II", 0);
  uint16_t version = r.ReadU16();
  if (!r.ok) return HeaderResult::BadVersion;
  if (version != 42) {
    if (logIt) Log("rstr", "バージョンエラー", version);
    return HeaderResult::BadVersion;
  }
  *firstIfd = r.ReadU32();
  if (!r.ok) {
    if (logIt) Log("rstr", "seek", 0);
    return HeaderResult::NoOffset;
  }
  return HeaderResult::Ok;
}

bool ReadTiffDirectory(TiffReader& r, TiffTagRecord** tagsOut, uint16_t* countOut) {
  // Cleared first, so each failure below leaves the caller with no list and a count of 0.
  if (tagsOut) *tagsOut = nullptr;
  if (countOut) *countOut = 0;
  // The other image fields are not reset here. A tag missing from this directory keeps what the
  // reader held, so each page needs a reader fresh from Open.
  r.resUnit = 2;
  uint16_t n = r.ReadU16();
  if (!r.ok || n == 0) return false;
  // The entries must lie inside the data before their records are made.
  if ((uint64_t)r.cursor + 12ull * n > r.length) {
    r.ok = false;
    return false;
  }
  auto* tags = (TiffTagRecord*)std::calloc(n, sizeof(TiffTagRecord));
  if (!tags) return false;
  Log("RSTRREAD", "----IFD----", 0);
  // A wrong type in a needed tag is only noted, so the remaining entries are still read and logged
  // before the directory is refused.
  bool failed = false;
  for (uint16_t i = 0; i < n; ++i) {
    TiffTagRecord& t = tags[i];
    t.tag = r.ReadU16();
    t.type = r.ReadU16();
    t.count = r.ReadU32();
    const char* name = TagName(t.tag);
    std::memcpy(t.name, name, std::strlen(name) + 1);
    r.entryType = t.type;
    r.entryCount = t.count;
    uint32_t v;
    if (t.type == kRational && t.count == 1) {
      uint32_t off = r.ReadU32();
      // A rational's 8 bytes lie elsewhere in the data, so the cursor goes there and returns for
      // the next entry. If they cannot be read, ok stays false after the return.
      uint32_t back = r.cursor;
      if (r.Seek(off)) {
        r.ratNum = r.ReadU32();
        r.ratDen = r.ReadU32();
      }
      r.Seek(back);
      // Normally the denominator, being the last number read: 300/1 leaves 300 in ratNum, 1 in
      // ratDen and 1 here.
      v = r.last;
    } else {
      v = r.ReadU32();
    }
    t.value = v;
    LogEntry(r, t);
    // A short stands in the first two bytes of the field, which is the upper half of the number in
    // big-endian data.
    uint32_t shortValue = r.bigEndian ? v >> 16 : v & 0xFFFF;
    bool sl = t.type == kShort || t.type == kLong;
    uint32_t value = t.type == kShort ? shortValue : v;
    switch (t.tag) {
      case 256:
        if (!sl) failed = true;
        else r.width = value;
        break;
      case 257:
        if (!sl) failed = true;
        else r.length_ = value;
        break;
      case 258:
        if (!sl) failed = true;
        else r.bitsPerSample = value;
        break;
      case 259:
        if (!sl) failed = true;
        else r.compression = (uint16_t)value;
        break;
      case 262:
        if (sl) {
          r.photometric = value & 0xFFFF;
          g_lastPhotometric = r.photometric;
        } else {
          r.photometric = g_lastPhotometric;
        }
        break;
      case 266:
        if (sl) r.fillOrder = value;
        break;
      case 273:
        if (!sl) {
          failed = true;
          break;
        }
        r.severalStrips = false;
        r.stripOffset = value;
        // With two or more LONG offsets the value points to the array of offsets. stripOffset then
        // holds that position too, so severalStrips must be tested first.
        if (t.type == kLong && t.count >= 2) {
          r.severalStrips = true;
          r.offsetArray = value;
        }
        break;
      case 278:
        if (!sl) failed = true;
        else r.rowsPerStrip = value;
        break;
      case 279:
        if (!sl) failed = true;
        else r.stripBytes = r.stripByteCounts = value;
        break;
      case 282:
        // Whole division drops the fraction: 1181/10 becomes 118. The denominator kept beside it
        // is therefore 1.
        r.xRes = r.ratDen ? r.ratNum / r.ratDen : 0;  // a zero denominator gives 0 (so 96)
        r.xDen = 1;
        break;
      case 283:
        r.yRes = r.ratDen ? r.ratNum / r.ratDen : 0;
        r.yDen = 1;
        break;
      case 296: r.resUnit = (uint16_t)shortValue; break;
      default: break;
    }
  }
  if (failed) {
    std::free(tags);
    return false;
  }
  // A caller that passes tagsOut owns the list from here on.
  if (tagsOut) *tagsOut = tags;
  else std::free(tags);
  if (countOut) *countOut = n;
  // The cursor now stands just past the last entry, where the next directory's offset is, and
  // callers read that next. A directory at 8 with 10 entries ends at 8 + 2 + 120 = 130.
  return true;
}

// Unit 2 counts dots per inch: 2550 pixels at 300 give 215.9 mm. Unit 3 counts per centimetre:
// 1180 at 118 give 100 mm. With any other unit a pixel counts as 1 mm. A resolution of 0 is taken
// as 96, which also avoids a division by zero.
void ComputeSizesMm(QorvElement& e) {
  double w = Get32(e, QR_IMAGE_WIDTH), h = Get32(e, QR_IMAGE_LENGTH);
  double xr = Get32(e, QR_XRES), yr = Get32(e, QR_YRES);
  if (xr == 0) xr = 96;
  if (yr == 0) yr = 96;
  switch (Get16(e, QR_RES_UNIT)) {
    case 2: PutF(e, QR_WIDTH_MM, w * 25.4 / xr); PutF(e, QR_HEIGHT_MM, h * 25.4 / yr); break;
    case 3: PutF(e, QR_WIDTH_MM, w * 10 / xr); PutF(e, QR_HEIGHT_MM, h * 10 / yr); break;
    default: PutF(e, QR_WIDTH_MM, w); PutF(e, QR_HEIGHT_MM, h); break;
  }
}

void DescribeElement(const TiffReader& r, QorvElement& e) {
  Put32(e, QR_IMAGE_WIDTH, r.width);
  Put32(e, QR_IMAGE_LENGTH, r.length_);
  Put32(e, QR_STRIP_BYTES, r.stripBytes);
  Put16(e, QR_COMPRESSION, r.compression);
  // Missing resolutions become 96 and missing denominators 1, so the element never carries a 0
  // there.
  Put32(e, QR_XRES, r.xRes ? r.xRes : 96);
  Put32(e, QR_XDEN, r.xDen ? r.xDen : 1);
  Put32(e, QR_YRES, r.yRes ? r.yRes : 96);
  Put32(e, QR_YDEN, r.yDen ? r.yDen : 1);
  Put16(e, QR_RES_UNIT, r.resUnit);
  // Comes last because it works from the size, resolution and unit just stored in the element.
  ComputeSizesMm(e);
}

}  // namespace qorv
