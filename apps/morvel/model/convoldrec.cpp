/*
 * Turns old sheet, attribute and cabinet records into current ones by tables of byte offsets, and
 * reads the old files that hold them. A converter hands its table to CopySpans, which needs a
 * target already zeroed, or to CopyFields, which clears each target field itself. Bytes whose
 * width or meaning changed are patched afterwards, so the patches must stay behind the table copy.
 * The cabinet records end with the re-dating of their stem, and one that does not fit zeroes the
 * whole output. The readers answer with OldRead and leave zeros where no bytes arrived.
 */
#include "convoldrec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "convsteps.h"
#include "gavrin3/sheetrec.h"
#include "plat/files.h"

namespace {

struct Span {
  int to, from, len;
};

// A field copied from an old record: bytes as they are, or a text up to its first zero
// byte with the rest of the target field zero.
struct Field {
  int to, from, srcLen, dstLen;
  bool text;
};

// Gaps between target ranges keep what was there, hence the callers' memset of the whole block. In
// kV3Row, target bytes 47-66 have no source and stay zero.
void CopySpans(uint8_t* to, const uint8_t* from, const Span* spans, size_t count) {
  for (size_t i = 0; i < count; ++i) std::memcpy(to + spans[i].to, from + spans[i].from, spans[i].len);
}

// Each target field is wiped before its bytes are copied, so to and from must be separate buffers.
// A text that fills its field gets no closing zero.
void CopyFields(uint8_t* to, const uint8_t* from, const Field* fields, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Field& f = fields[i];
    // The shorter length wins: a 50-byte text going to a 100-byte field copies at most 50 bytes,
    // and a 10-byte text going to a 2-byte field keeps its first two.
    int n = f.srcLen < f.dstLen ? f.srcLen : f.dstLen;
    if (f.text) {
      const void* zero = std::memchr(from + f.from, 0, n);
      if (zero) n = (int)(static_cast<const uint8_t*>(zero) - (from + f.from));
    }
    std::memset(to + f.to, 0, f.dstLen);
    std::memcpy(to + f.to, from + f.from, n);
  }
}

void PutInt32(uint8_t* at, int32_t v) { std::memcpy(at, &v, 4); }

// Widens three signed bytes to int32s at 421, 425 and 429. The sign survives: -5 is stored as FB
// FF FF FF.
void SetMarkups(uint8_t* row, const int8_t* markup) {
  for (int i = 0; i < 3; ++i) PutInt32(row + 421 + 4 * i, markup[i]);
}

// Re-dates the stem field at off (len bytes) in place. False when it does not fit.
bool RedateField(uint8_t* rec, int off, int len) {
  const std::string stem = FieldStem(reinterpret_cast<const char*>(rec + off), len);
  if (stem.empty()) return true;
  std::string lowered = stem;
  StemCharToYear(lowered);  // a stem kept in a record is stored in lower case
  const std::string redated = RedateStem(lowered);
  // This check keeps the copy below inside the field. It is not told len; the callers here all
  // pass 10.
  if (!StemFitsRecord(redated)) return false;
  std::memset(rec + off, 0, len);
  std::memcpy(rec + off, redated.data(), redated.size());
  return true;
}

// The single old priceB at 494 fills three target prices, at 625, 633 and 641. Source bytes
// 339-341 are absent because SetMarkups widens them.
const Span kV3Row[] = {
    {0, 0, 2},     {2, 2, 2},     {4, 4, 2},     {6, 6, 41},    {67, 47, 21},  {88, 68, 41},
    {149, 109, 132}, {283, 241, 1}, {284, 242, 4}, {288, 246, 41}, {349, 287, 2}, {351, 289, 4},
    {355, 293, 41}, {416, 334, 5}, {433, 342, 13}, {446, 355, 41}, {507, 396, 21}, {528, 417, 41},
    {589, 458, 12}, {601, 470, 24}, {625, 494, 8}, {633, 494, 8}, {641, 494, 8}, {649, 502, 16},
    {665, 518, 4},
};

// Neighbouring fields that moved by the same distance share a span: the last takes itemUnit to
// labour2, 12 + 24 + 24 + 16 + 4 = 80 bytes. The source's dropped bytes, 356-364, are not carried
// over.
const Span kV4Row[] = {
    {0, 0, 2},      {2, 2, 2},      {4, 4, 43},     {67, 47, 21},   {88, 68, 41},   {149, 109, 135},
    {284, 244, 45}, {349, 289, 2},  {351, 291, 45}, {416, 336, 5},  {433, 344, 12}, {445, 365, 1},
    {446, 366, 41}, {507, 407, 21}, {528, 428, 41}, {589, 469, 80},
};

const Span kV4TanpRow[] = {{0, 0, 47}, {67, 47, 62}, {149, 109, 84}, {283, 243, 1}};

// A comment runs unbroken through bytes 6-105. The row tables would tear it, since they move
// source byte 47 to 67.
const Span kComment[] = {{0, 0, 106}};

uint16_t Kind(const uint8_t* row) { return (uint16_t)(row[0] | row[1] << 8); }

void SetKind(uint8_t* row, uint16_t kind) {
  row[0] = (uint8_t)kind;
  row[1] = (uint8_t)(kind >> 8);
}

// The table copies overwrite the flags, so this has to follow them.
void SetTaxable(uint8_t* row) { row[2] |= (uint8_t)kRowTax; }

}  // namespace

// The search is bounded by len because a stem may fill its field without a closing zero.
std::string FieldStem(const char* field, size_t len) {
  const void* zero = std::memchr(field, 0, len);
  return std::string(field, zero ? static_cast<const char*>(zero) - field : len);
}

void ConvertV3Sheet(SheetBlock& out, const V3SheetBlock& in) {
  std::memset(&out, 0, sizeof out);
  uint8_t* header = reinterpret_cast<uint8_t*>(&out.header);
  std::memcpy(header, in.header, 27);
  header[18] = header[19] = 0;  // the old price-column bytes mean something else now
  for (int i = 0; i < kSheetRows; ++i) {
    const uint8_t* from = reinterpret_cast<const uint8_t*>(&in.rows[i]);
    uint8_t* to = reinterpret_cast<uint8_t*>(&out.rows[i]);
    const uint16_t kind = in.rows[i].kind;
    if (kind == 0) continue;
    if (kind == 16) {
      CopySpans(to, from, kComment, 1);
      SetTaxable(to);
      continue;
    }
    CopySpans(to, from, kV3Row, std::size(kV3Row));
    // For these kinds the rate goes to byte 281 as well as to 283, where the table has put it.
    if (kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 14) to[281] = in.rows[i].rate;
    SetMarkups(to, in.rows[i].markup);
    SetTaxable(to);
    // Overwrites the first four bytes of the group name that the table has just copied to 288, so
    // it must come after CopySpans.
    if (kind == 6) PutInt32(to + 288, in.rows[i].option);
  }
}

void ConvertV4Sheet(const V4SheetBlock& in, SheetBlock& out, int version, int* badKind6) {
  std::memset(&out, 0, sizeof out);
  std::memcpy(&out.header, in.header, 27);
  for (int i = 0; i < kSheetRows; ++i) {
    const uint8_t* from = reinterpret_cast<const uint8_t*>(&in.rows[i]);
    uint8_t* to = reinterpret_cast<uint8_t*>(&out.rows[i]);
    const uint16_t kind = in.rows[i].kind;
    if (kind == 0) continue;
    if (kind == 16) {
      CopySpans(to, from, kComment, 1);
    } else {
      CopySpans(to, from, kV4Row, std::size(kV4Row));
      SetMarkups(to, in.rows[i].markup);
      if (kind == 6) {
        const int b = in.rows[i].option;
        // At b = 96 the int32 takes bytes 664-667; at 97 it would start on the row's last byte,
        // 668, and run into the next row.
        if (b <= 96)
          PutInt32(to + 280 + 4 * b, b);
        else if (badKind6)
          ++*badKind6;
      }
    }
    // Tests the kind read from the old row, so a row moves only once: 53 becomes 54 and is not
    // raised again.
    if (version == 5 && kind >= 53 && kind <= 56) SetKind(to, (uint16_t)(kind + 1));
    SetTaxable(to);
  }
}

void ConvertV4TanpSheet(const V4SheetBlock& in, SheetBlock& out, int version) {
  std::memset(&out, 0, sizeof out);
  std::memcpy(&out.header, in.header, 27);
  for (int i = 0; i < 150; ++i) {
    const uint8_t* from = reinterpret_cast<const uint8_t*>(&in.rows[i]);
    uint8_t* to = reinterpret_cast<uint8_t*>(&out.rows[i]);
    const uint16_t kind = Kind(from);
    if (kind == 0) continue;
    if (kind == 16 && version == 5) {
      CopySpans(to, from, kComment, 1);
      continue;
    }
    CopySpans(to, from, kV4TanpRow, std::size(kV4TanpRow));
    // The table has just filled these two int32s from source bytes 109 and 113, so the clearing
    // must follow it.
    if (kind == 25) {
      PutInt32(to + 149, 0);
      PutInt32(to + 153, 0);
    }
  }
}

void ConvertV3Atr(const V3SheetAtr& in, SheetAtr& out) {
  std::memset(&out, 0, sizeof out);
  static const Field kFields[] = {
      {0, 0, 8, 8, false}, {8, 8, 30, 30, true}, {38, 38, 30, 30, true}, {68, 68, 30, 30, false},
  };
  const uint8_t* from = reinterpret_cast<const uint8_t*>(&in);
  uint8_t* to = reinterpret_cast<uint8_t*>(&out);
  CopyFields(to, from, kFields, std::size(kFields));
  // The texts follow each other from byte 98; the last, i = 27, covers 1448-1497, the end of the
  // old record.
  for (int i = 0; i < 28; ++i) {
    const Field text = {98 + 50 * i, 98 + 50 * i, 50, 50, true};
    CopyFields(to, from, &text, 1);
  }
}

bool ConvertV3HikRecord(const V3HikRecord& in, uint8_t* out) {
  static const Field kFields[] = {
      {0, 0, 1, 1, false},       {1, 1, 20, 20, true},      {21, 21, 1, 1, false},    {23, 23, 2, 2, false},
      {25, 25, 50, 100, true},   {125, 75, 50, 100, true},  {225, 125, 11, 11, true}, {236, 136, 24, 24, false},
      {260, 160, 50, 50, true},  {360, 210, 10, 10, true},  {370, 220, 10, 10, true}, {380, 230, 20, 20, true},
      {400, 250, 20, 40, true},  {440, 270, 20, 20, true},  {510, 290, 20, 20, true}, {530, 310, 20, 20, true},
      {558, 330, 10, 2, true},   {560, 340, 2, 2, false},   {562, 342, 10, 10, true},
  };
  // Byte 22 and bytes 310-359, 460-509 and 550-557 have no entry in the table and are zero only
  // through this.
  std::memset(out, 0, 572);
  CopyFields(out, reinterpret_cast<const uint8_t*>(&in), kFields, std::size(kFields));
  if (RedateField(out, 562, 10)) return true;
  std::memset(out, 0, 572);
  return false;
}

bool CopyGrpRecord(const uint8_t* in, uint8_t* out, bool redate) {
  // The four fields cover all 63 bytes, so out needs no clearing first. Dropping an entry would
  // leave stale bytes there.
  static const Field kFields[] = {{0, 0, 1, 1, false}, {1, 1, 50, 50, true}, {51, 51, 2, 2, false}, {53, 53, 10, 10, true}};
  CopyFields(out, in, kFields, std::size(kFields));
  if (!redate || RedateField(out, 53, 10)) return true;
  std::memset(out, 0, 63);
  return false;
}

bool CopyTanRecord(const uint8_t* in, uint8_t* out, bool redate) {
  static const Field kFields[] = {
      {0, 0, 1, 1, false},     {1, 1, 50, 50, true},     {51, 51, 50, 50, true},   {101, 101, 10, 10, true},
      {111, 111, 10, 10, true}, {121, 121, 20, 20, true}, {141, 141, 40, 40, true}, {181, 181, 20, 20, true},
      {201, 201, 50, 50, true}, {251, 251, 2, 2, false},  {253, 253, 8, 8, true},   {261, 261, 20, 20, true},
      {281, 281, 20, 20, true}, {301, 301, 6, 6, false},  {307, 307, 10, 10, true},
  };
  CopyFields(out, in, kFields, std::size(kFields));
  if (!redate || RedateField(out, 307, 10)) return true;
  std::memset(out, 0, 317);
  return false;
}

bool CopyHikRecord(const uint8_t* in, uint8_t* out, bool redate) {
  // The entry with srcLen 0 only clears target bytes 550-557; the next one takes the first two
  // bytes of the text at source 550 to 558.
  static const Field kFields[] = {
      {0, 0, 1, 1, false},       {1, 1, 20, 20, true},      {21, 21, 4, 4, false},     {25, 25, 100, 100, true},
      {125, 125, 100, 100, true}, {225, 225, 11, 11, true}, {236, 236, 24, 24, false}, {260, 260, 50, 50, true},
      {310, 310, 50, 50, true},  {360, 360, 10, 10, true},  {370, 370, 10, 10, true},  {380, 380, 20, 20, true},
      {400, 400, 40, 40, true},  {440, 440, 20, 20, true},  {460, 460, 50, 50, true},  {510, 510, 20, 20, true},
      {530, 530, 20, 20, true},  {550, 550, 0, 8, false},   {558, 550, 10, 2, true},   {560, 560, 2, 2, false},
      {562, 562, 10, 10, true},
  };
  CopyFields(out, in, kFields, std::size(kFields));
  if (!redate || RedateField(out, 562, 10)) return true;
  std::memset(out, 0, 572);
  return false;
}

OldRead ReadOldFile(ConvRun& run, const std::string& path, void* out, size_t size, size_t offset, size_t* got) {
  std::memset(out, 0, size);
  if (got) *got = 0;
  FILE* f = run.OpenSource(path);
  // errno must be read before any other call can change it; it alone separates an absent file from
  // one that would not open.
  if (!f) return errno == ENOENT || errno == ENOTDIR ? OldRead::Missing : OldRead::Unreadable;
  bool ok = std::fseek(f, (long)offset, SEEK_SET) == 0;
  size_t n = 0;
  if (ok) {
    n = std::fread(out, 1, size, f);
    // A short read at the end of the file still counts as Done. An offset past the end gives 0
    // bytes, an all-zero out and Done.
    ok = n == size || !std::ferror(f);
  }
  std::fclose(f);
  if (ok) {
    if (got) *got = n;
    return OldRead::Done;
  }
  std::memset(out, 0, size);  // nothing of a file that failed half-way
  return OldRead::Unreadable;
}

OldRead CountUnreadable(ConvRun& run, const std::string& path, OldRead how) {
  if (how == OldRead::Unreadable) run.SkipUnreadable(path);
  return how;
}

OldRead ReadOldBlock(ConvRun& run, const std::string& path, void* out, size_t blockSize, int n) {
  if (n < 0 || n > 99) {
    std::memset(out, 0, blockSize);
    return OldRead::Missing;
  }
  // Block 99 of a version-4 file starts at 99 * 164727 = 16307973, which fits the long used for
  // seeking.
  return ReadOldFile(run, path, out, blockSize, (size_t)n * blockSize);
}
