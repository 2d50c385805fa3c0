/*
 * Converts a version-2 installation into the current data folders, under one ConvRun that carries
 * the paths, the list of skipped items and the staged output. ConvertVer2 checks both settings
 * files and loads the master reader first, then walks from the year files down through shelves and
 * drawers to estimates. A level converts what lies below it before its own file is written,
 * because the estimates put recalculated totals into the drawer records. The Map functions and
 * FillRow only move bytes between packed records by offset. In the Convert functions that take the
 * run, false stops the whole run, while an unusable item is skipped or noted and gives true.
 */
#include "convver2.h"

#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "convoldmst.h"
#include "convoldrec.h"
#include "convrecalc.h"
#include "convsteps.h"
#include "convver2tanp.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/profile.h"
#include "tirnel3/datalock.h"

namespace {

// A text field of the old record into a field of the new one: up to its first zero and
// at most the smaller of the two lengths; the rest of the new field stays zero.
void Text(uint8_t* out, size_t outLen, const char* in, size_t inLen) {
  // The smaller length guards both sides: text10 has ten bytes but goes into a two-byte field, so
  // at most two are copied. A text that fills its new field ends without a zero, so the field must
  // be read by its length.
  const size_t n = std::min(outLen, inLen);
  for (size_t i = 0; i < n && in[i]; ++i) out[i] = (uint8_t)in[i];
}

// Reads a fixed-width field that may lack a terminator: a stem of ten non-zero bytes gives ten
// characters, and the read never runs into the next field.
std::string FieldText(const char* in, size_t len) {
  size_t n = 0;
  while (n < len && in[n]) ++n;
  return std::string(in, n);
}

// The re-dated stem of an old stem field; empty stays empty. fits is false when the new
// stem does not fit the ten-byte field of the current records.
std::string NewStem(const char* field, bool* fits) {
  const std::string old = FieldText(field, 10);
  if (old.empty()) {
    *fits = true;
    return old;
  }
  // The year letter becomes two digits, so a stem grows by one byte. One of nine characters
  // becomes ten, which leaves no room for the terminator in the ten-byte field.
  const std::string stem = RedateStem(old);
  *fits = StemFitsRecord(stem);
  return stem;
}

// The numbers sit at odd offsets of packed records (185 in the drawer record, for one), so they
// are moved with memcpy and not through a cast pointer.
double F64At(const uint8_t* p) {
  double v;
  std::memcpy(&v, p, 8);
  return v;
}
void PutF32(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
void PutF64(uint8_t* p, double v) { std::memcpy(p, &v, 8); }

// The whole of a source file into a zeroed buffer. One that exists and cannot be opened or
// read goes on the run's list (once) and is passed over like a missing one.
OldRead ReadSource(ConvRun& run, const std::string& path, void* buf, size_t size, size_t* got = nullptr) {
  return CountUnreadable(run, path, ReadOldFile(run, path, buf, size, 0, got));
}

const char* Holder(int kind) { return kind == 0 ? kHolderMitu : kHolderSeikyu; }

}  // namespace

// Casting a finite double beyond the float range is undefined in C++, so 1e39 is held at FLT_MAX
// and -1e39 at -FLT_MAX before the cast. Infinities and NaN fail the isfinite test and go through
// the cast as they are.
float ToF32(double v) {
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return v < 0 ? -FLT_MAX : FLT_MAX;
  return (float)v;
}

// ---- cabinet records ----------------------------------------------------------------

bool MapV2Customer(const V2TanRecord& in, uint8_t out[kTanRecordSize]) {
  // The record is cleared first and the stem tested before a byte is written, so a refused
  // customer leaves an all-zero record in the caller's array.
  std::memset(out, 0, kTanRecordSize);
  bool fits;
  const std::string stem = NewStem(in.stem, &fits);
  if (!fits) return false;
  out[0] = in.used;
  // The new record has wider fields: the name starts at 1 and the next field at 101, so 50 old
  // bytes fill half of it and the rest stays zero. Town and banchi widen in the same way.
  Text(out + 1, 50, in.name, 50);
  Text(out + 101, 10, in.post, 10);
  Text(out + 111, 10, in.pref, 10);
  Text(out + 121, 20, in.city, 20);
  Text(out + 141, 20, in.town, 20);
  Text(out + 181, 20, in.banchi, 20);
  out[251] = in.flag;
  Text(out + 253, 8, in.text9, 8);
  Text(out + 261, 20, in.tel, 20);
  Text(out + 281, 20, in.fax, 20);
  // These are binary values and are copied whole; Text would stop at a zero byte inside them.
  std::memcpy(out + 301, in.n1, 2);
  std::memcpy(out + 303, in.n2, 2);
  std::memcpy(out + 305, in.number, 2);
  // A stem that fits has at most nine bytes, so the cleared tenth byte, the last of the 317,
  // remains as its terminator.
  std::memcpy(out + 307, stem.data(), stem.size());
  return true;
}

// Works like MapV2Customer: an all-zero record when the stem does not fit, otherwise texts up to
// their first zero and numbers byte for byte.
bool MapV2Drawer(const V2HikRecord& in, uint8_t out[kHikRecordSize]) {
  std::memset(out, 0, kHikRecordSize);
  bool fits;
  const std::string stem = NewStem(in.stem, &fits);
  if (!fits) return false;
  out[0] = in.used;
  Text(out + 1, 20, in.number, 20);
  // The second of the four bytes is not carried; its place at 22 stays zero.
  out[21] = in.four[0];
  out[23] = in.four[2];
  out[24] = in.four[3];
  Text(out + 25, 50, in.kouji, 50);
  Text(out + 125, 50, in.kenmei, 50);
  Text(out + 225, 11, in.text11, 11);
  std::memcpy(out + 236, in.amount, 8);
  std::memcpy(out + 244, in.twoF64, 16);
  Text(out + 260, 50, in.name, 50);
  Text(out + 360, 10, in.post, 10);
  Text(out + 370, 10, in.pref, 10);
  Text(out + 380, 20, in.city, 20);
  Text(out + 400, 20, in.town, 20);
  Text(out + 440, 20, in.banchi, 20);
  Text(out + 510, 20, in.tel, 20);
  Text(out + 530, 20, in.fax, 20);
  // Only the first two bytes of the ten-byte text have room here.
  Text(out + 558, 2, in.text10, 10);
  std::memcpy(out + 560, in.n1, 2);
  std::memcpy(out + 562, stem.data(), stem.size());
  return true;
}

// Overwrites part of the drawer record with the copy at the head of the attribute file. Both have
// the same layout, so the same offsets serve for reading and writing. Names, addresses and the
// stem stay as the drawer file has them, so the stem still leads to the same estimate files.
void RefreshDrawerFromAtr(V2HikRecord& rec, const uint8_t* atr) {
  const uint8_t* r = atr;
  uint8_t* w = reinterpret_cast<uint8_t*>(&rec);
  // Offset 25 is four[2], the byte that MapV2Drawer puts at 23.
  w[25] = r[25];
  std::memcpy(w + 138, r + 138, 9);  // amount and the byte after it
  // The terminator is copied before the loop ends. Bytes after it keep their old content, which
  // does not matter because Text stops at the first zero.
  for (size_t i = 147; i < 177; ++i) {
    w[i] = r[i];
    if (!r[i]) break;
  }
  // The 24 bytes are the two doubles at 177 and 185 and the eight bytes after them, up to the name
  // at 201.
  std::memcpy(w + 177, r + 177, 24);
}

void MapV2Atr(const V2HikRecord& rec, const char (*texts)[50], uint8_t out[3698]) {
  std::memset(out, 0, 3698);
  const uint8_t* r = reinterpret_cast<const uint8_t*>(&rec);
  std::memcpy(out, r + 138, 8);
  Text(out + 8, 30, rec.text30, 30);
  // The second of the two doubles is narrowed to a float, while the first goes to 82 below with
  // all its eight bytes.
  PutF32(out + 72, ToF32(F64At(r + 185)));
  std::memcpy(out + 82, r + 177, 8);
  if (!texts) return;
  // The fourteen texts are seven pairs, and each text is stored twice, 700 bytes apart. For k = 2,
  // text 4 goes to 198 and 898, text 5 to 548 and 1248. A text whose first byte is 1 is left empty
  // in both places.
  for (int k = 0; k < 7; ++k) {
    const char* even = texts[2 * k];
    const char* odd = texts[2 * k + 1];
    if (even[0] != 1) {
      Text(out + 98 + 50 * k, 50, even, 50);
      Text(out + 798 + 50 * k, 50, even, 50);
    }
    if (odd[0] != 1) {
      Text(out + 448 + 50 * k, 50, odd, 50);
      Text(out + 1148 + 50 * k, 50, odd, 50);
    }
  }
}

namespace {

bool ConvertV2Atr(ConvRun& run, int kind, const V2HikRecord& rec, const std::string& newStem) {
  const std::string oldStem = FieldText(rec.stem, 10);
  auto file = std::make_unique<V2AtrFile>();
  size_t got = 0;
  const OldRead read = ReadSource(run, run.f.srcData + Holder(kind) + oldStem + ".atr", file.get(), sizeof(V2AtrFile), &got);
  if (read == OldRead::Unreadable) return true;  // the estimate keeps its empty attribute file
  uint8_t out[3698];
  // The texts count only when the file was read to its full 1,093 bytes. For a missing or shorter
  // one MapV2Atr gets null and fills just the part that comes from the drawer record.
  MapV2Atr(rec, read == OldRead::Done && got == sizeof(V2AtrFile) ? file->texts : nullptr, out);
  return WriteTarget(run, run.f.dstData + Holder(kind) + newStem + ".atr", out, sizeof out);
}

// One estimate's files; drawer (its record in the current form) then shows the totals the
// converted sheets give, as the editor would store them.
bool ConvertV2Estimate(ConvRun& run, int kind, const V2HikRecord& rec, V2SheetBuffers& buffers, uint8_t* drawer) {
  bool fits;
  const std::string newStem = NewStem(rec.stem, &fits);
  // The length result is not looked at here, because the caller runs MapV2Drawer first and passes
  // over a stem that does not fit.
  if (!IsPlainName(newStem)) {
    run.Skip(FieldText(rec.stem, 10) + " (名前が使えません)");
    return true;
  }
  // The empty set must come first: the attribute and sheet steps write over parts of it, and
  // whatever they pass over keeps its empty file.
  if (!MakeEmptyMituFiles(run, kind, newStem) || !ConvertV2Atr(run, kind, rec, newStem) ||
      !ConvertV2EstimateSheets(run, kind, rec, buffers))
    return false;
  ConvertedTotals totals;
  // The totals are worked out from the converted files, so this has to follow the sheets. When
  // they are not done, the drawer record keeps the amounts MapV2Drawer gave it.
  if (!RecalcConvertedEstimate(run, kind, newStem, &totals)) return false;
  if (totals.done) PutConvertedTotals(totals, drawer);
  return true;
}

bool ConvertV2Drawers(ConvRun& run, const V2TanRecord& customer, V2SheetBuffers& buffers) {
  const std::string oldStem = FieldText(customer.stem, 10);
  if (!IsPlainName(oldStem)) {
    if (!oldStem.empty()) run.Skip(oldStem + " (名前が使えません)");
    return true;
  }
  // No length test is needed: the shelf calls this only for a customer whose stem MapV2Customer
  // has accepted.
  const std::string newStem = RedateStem(oldStem);
  for (int kind = 0; kind <= 1; ++kind) {
    const std::string from = run.f.srcData + Holder(kind) + oldStem + ".hik";
    std::vector<V2HikRecord> recs(kV2HikCount);
    // A customer without a readable drawer file of this kind gets none in the target, and the
    // other kind is still tried.
    if (ReadSource(run, from, recs.data(), recs.size() * sizeof(V2HikRecord)) != OldRead::Done) continue;
    // The refresh has to come before the mapping below, which takes amounts and dates from these
    // records. It also covers records not marked as used, since they are mapped too.
    for (V2HikRecord& rec : recs) {
      const std::string stem = FieldText(rec.stem, 10);
      if (stem.empty() || !IsPlainName(stem)) continue;
      V2AtrFile atr;
      size_t got = 0;
      if (ReadSource(run, run.f.srcData + Holder(kind) + stem + ".atr", &atr, sizeof atr, &got) == OldRead::Done &&
          got >= sizeof(V2HikRecord))
        RefreshDrawerFromAtr(rec, reinterpret_cast<const uint8_t*>(&atr));
    }
    std::vector<uint8_t> out(kV2HikCount * kHikRecordSize);
    for (size_t i = 0; i < kV2HikCount; ++i) {
      if (recs[i].used && FieldText(recs[i].stem, 10).empty()) {
        // A used record without a stem names no estimate: said, and not carried as one.
        run.SkipUnnamedRecord(from, FieldText(customer.name, sizeof customer.name), (int)i + 1,
                              FieldText(recs[i].number, sizeof recs[i].number), kind == 1);
        continue;
      }
      // A refused record stays all zero in its own slot, so the records after it keep their
      // positions.
      if (!MapV2Drawer(recs[i], &out[i * kHikRecordSize])) {
        run.Skip(from + " : " + FieldText(recs[i].stem, 10) + " (名前が長すぎます)");
        continue;
      }
      // An unused record is carried over, but its files are not converted. The pointer leads into
      // out, so the recalculated totals are in place before the drawer file is written below.
      if (recs[i].used && !ConvertV2Estimate(run, kind, recs[i], buffers, &out[i * kHikRecordSize])) return false;
    }
    if (!WriteTarget(run, run.f.dstData + Holder(kind) + newStem + ".hik", out.data(), out.size())) return false;
  }
  return true;
}

bool ConvertV2Shelf(ConvRun& run, const uint8_t* group, V2SheetBuffers& buffers) {
  const std::string stem = FieldText(reinterpret_cast<const char*>(group + 53), 10);
  if (stem.empty()) return true;
  if (!IsPlainName(stem)) {
    run.Skip(stem + " (名前が使えません)");
    return true;
  }
  std::vector<V2TanRecord> recs(kV2TanCount);
  const std::string from = run.f.srcData + stem + ".tan";
  // A shelf that is missing or cannot be read does not stop the run; its entry in the group file
  // is still carried.
  if (ReadSource(run, from, recs.data(), recs.size() * sizeof(V2TanRecord)) != OldRead::Done) return true;
  std::vector<uint8_t> out(kV2TanCount * kTanRecordSize);
  for (size_t i = 0; i < kV2TanCount; ++i) {
    if (!MapV2Customer(recs[i], &out[i * kTanRecordSize])) {
      run.Skip(from + " : " + FieldText(recs[i].stem, 10) + " (名前が長すぎます)");
      continue;
    }
    // The drawers are converted only after the customer has been mapped, which is where a stem
    // that is too long drops out.
    if (recs[i].used && !ConvertV2Drawers(run, recs[i], buffers)) return false;
  }
  return WriteTarget(run, run.f.dstData + RedateStem(stem) + ".tan", out.data(), out.size());
}

}  // namespace

bool ConvertV2GroupFile(ConvRun& run, const std::string& name, V2SheetBuffers& buffers) {
  std::vector<uint8_t> in(kV2GroupFileSize), out(kV2GroupFileSize);
  if (ReadSource(run, run.f.srcData + name, in.data(), in.size()) != OldRead::Done) return true;
  // The file is 100 records of 63 bytes, 6,300 in all: the used byte, a 50-byte name, two single
  // bytes and the shelf stem at 53. A record whose stem does not fit is left zero and its shelf is
  // not converted.
  for (size_t i = 0; i < 100; ++i) {
    const uint8_t* g = &in[i * kGrpRecordSize];
    uint8_t* o = &out[i * kGrpRecordSize];
    bool fits;
    const std::string stem = NewStem(reinterpret_cast<const char*>(g + 53), &fits);
    if (!fits) {
      run.Skip(run.f.srcData + name + " : " + FieldText(reinterpret_cast<const char*>(g + 53), 10) + " (名前が長すぎます)");
      continue;
    }
    if (g[0] && !ConvertV2Shelf(run, g, buffers)) return false;
    o[0] = g[0];
    Text(o + 1, 50, reinterpret_cast<const char*>(g + 1), 50);
    o[51] = g[51];
    o[52] = g[52];
    std::memcpy(o + 53, stem.data(), stem.size());
  }
  return WriteTarget(run, run.f.dstData + RedateStem(name), out.data(), out.size());
}

bool ConvertV2Years(ConvRun& run) {
  V2SheetBuffers buffers;
  for (int y = 1997; y <= 2016; ++y) {
    // The file name is the year letter itself: 1997 gives character 97, "a.grp", and 2016 gives
    // 116, "t.grp". RedateStem turns these into "97.grp" and "16.grp" when they are written.
    const std::string name = std::string(1, (char)(y - 1900)) + ".grp";
    if (plat::FileExists(run.f.srcData + name) && !ConvertV2GroupFile(run, name, buffers)) return false;
  }
  return true;
}

// ---- estimate sheets ----------------------------------------------------------------

void SetRowAttrs(SheetRow* row, int symbol, int vertical, int horizontal, int expense, int tax) {
  SetSymbolAttr2(row, symbol);
  SetTateCalkAttr2(row, vertical);
  SetYokoCalkAttr2(row, horizontal);
  SetKeihiAttr2(row, expense);
  SetTaxAttr2(row, tax);
}

int FirstFreeSlot(const uint8_t slots[100]) {
  for (int i = 0; i < 100; ++i)
    if (!slots[i]) return i;
  return -1;
}

bool ReadV2SheetFile(ConvRun& run, const std::string& path, V2SheetFile& file) {
  return ReadSource(run, path, &file, sizeof file) != OldRead::Unreadable;
}

namespace {

// Moves one old detail (d) into a new row (w). Some doubles become floats through ToF32, others
// keep their eight bytes. The row must be zero beforehand, as the bytes between the fields are not
// touched.
void FillRow(uint8_t* w, const uint8_t* d) {
  std::memcpy(w + 6, d + 4, 41);
  std::memcpy(w + 67, d + 45, 21);
  std::memcpy(w + 88, d + 66, 41);
  PutF32(w + 149, ToF32(F64At(d + 107)));
  PutF32(w + 153, ToF32(F64At(d + 115)));
  std::memcpy(w + 157, d + 123, 8);
  std::memcpy(w + 166, d + 131, 16);  // unit price and amount
  std::memcpy(w + 182, d + 147, 51);
  std::memcpy(w + 233, d + 198, 24);  // cost unit price, cost amount, profit
  PutF32(w + 257, ToF32(F64At(d + 222)));
  PutF32(w + 261, ToF32(F64At(d + 230)));
  PutF32(w + 265, ToF32(F64At(d + 238)));
  // A two-byte integer in the old detail is a float in the new row.
  int16_t i16;
  std::memcpy(&i16, d + 254, 2);
  PutF32(w + 273, (float)i16);
  std::memcpy(w + 284, d + 312, 4);
  std::memcpy(w + 288, d + 316, 41);
  std::memcpy(w + 349, d + 378, 2);
  std::memcpy(w + 351, d + 380, 4);
  std::memcpy(w + 355, d + 384, 41);
  w[278] = d[446];
  w[416] = d[446];
  std::memcpy(w + 417, d + 447, 4);
  // The three rates are signed bytes widened to 32 bits; the int8_t cast keeps the sign, so 0xFF
  // becomes -1 and not 255.
  for (int k = 0; k < 3; ++k) {
    const int32_t rate = (int8_t)d[451 + k];
    std::memcpy(w + 421 + 4 * k, &rate, 4);
  }
  std::memcpy(w + 433, d + 456, 12);
  std::memcpy(w + 446, d + 468, 41);
  std::memcpy(w + 507, d + 509, 21);
  std::memcpy(w + 528, d + 530, 41);
  std::memcpy(w + 598, d + 571, 3);
  std::memcpy(w + 601, d + 575, 24);
  // The new row has several places for what was a single value: this double is repeated three
  // times, and the one at 623 four times as a float.
  for (int k = 0; k < 3; ++k) std::memcpy(w + 625 + 8 * k, d + 615, 8);
  const float labour = ToF32(F64At(d + 623));
  for (int k = 0; k < 4; ++k) PutF32(w + 649 + 4 * k, labour);
}

void SetKind(uint8_t* w, int kind) {
  const uint16_t k = (uint16_t)kind;
  std::memcpy(w, &k, 2);
}

}  // namespace

void ConvertV2Sheet(ConvRun* run, V2SheetState& state, SheetBlock& sheet, const V2SheetFile& file,
                    const std::string& where) {
  std::memset(&sheet, 0, sizeof sheet);
  uint8_t* h = reinterpret_cast<uint8_t*>(&sheet.header);
  // Nothing is taken from the old file's header. These three bytes are set even for a blank sheet.
  h[21] = 100;
  h[24] = 1;
  h[25] = 1;
  auto log = [&](int i, const char* why) {
    if (run) run->Skip(where + " " + std::to_string(i + 1) + "行目 (" + why + ")");
  };
  bool rest = false;  // the limit was met in this sheet: the rows after it stay empty
  for (int i = 0; i < 150; ++i) {
    const V2SheetRow& r = file.rows[i];
    if (!r.kind) continue;
    if (rest) {
      log(i, "子シートの数が100を超えています");
      continue;
    }
    // The index is stored low byte first: bytes 5 and 0 give 5, bytes 44 and 1 give 300, which is
    // refused because there are 150 details.
    const uint16_t index = (uint16_t)(r.detail[0] | r.detail[1] << 8);
    if (index >= 150) {
      log(i, "明細の番号が範囲外です");
      continue;
    }
    const uint8_t* d = file.details[index].b;
    SheetRow* row = &sheet.rows[i];
    uint8_t* w = reinterpret_cast<uint8_t*>(row);
    int32_t child;
    std::memcpy(&child, r.child, 4);
    // With 99 children taken, the next item row with a child trips the limit. The remaining rows
    // of that sheet are then dropped through rest. In the estimate's later sheets only item rows
    // with a child are dropped, and other rows are still converted.
    if (r.kind == 21 && child >= 1 && (state.limitHit || state.count == 99)) {
      if (!state.limitHit) {
        state.limitHit = true;
        rest = true;
        // Told once the run has let the data locks go: nobody waits on the user reading it.
        HWND owner = run ? run->f.owner : nullptr;
        // The window handle is captured by value, so the delayed message does not depend on run
        // still existing.
        AfterDataLocks([owner] {
          MessageBox(owner, "項目数が最大数100を超えています。100以降は移管されません。", "確認", MB_OK);
        });
      }
      log(i, "子シートの数が100を超えています");
      continue;
    }
    // The general fields come first, because several cases below overwrite some of them.
    FillRow(w, d);
    SetKind(w, r.kind);
    // The switch tests the old kind, so a renumbered row is not caught twice: 53 becomes 54, 54
    // becomes 55, 55 becomes 56 and 56 becomes 57. Kinds 4 to 9 all become 8, and kinds not listed
    // keep their number.
    switch (r.kind) {
      case 4: case 5: case 6: case 7: case 8: case 9:
        SetKind(w, 8);
        SetRowAttrs(row, 1, 1, 1, 1, 1);
        break;
      case 14:
      case 53:
        SetKind(w, r.kind == 53 ? 54 : 14);
        SetRowAttrs(row, 0, 1, 0, 0, 1);
        w[281] = d[309];
        break;
      case 54:
        SetKind(w, 55);
        SetRowAttrs(row, 1, 1, 1, 1, 1);
        break;
      case 55:
      case 56:
        SetKind(w, r.kind + 1);
        break;
      case 21:
        // The row itself stays with its data, but gets no child sheet and no slot.
        if (child >= 100) log(i, "子シートの番号が範囲外です");
        // Slots are never freed, so slot and position in children agree. If the third child met
        // has number 7, children[2] is 7, the row stores slot 2, and file ".07" is later written
        // to block 2. The limit test above keeps count below 99 here, so a free slot exists.
        if (child >= 1 && child <= 99) {
          const int s = FirstFreeSlot(state.slots);
          state.children[state.count++] = child;
          state.slots[s] = 1;
          SetRowAttrs(row, 1, 1, 1, 1, 1);
          w[277] = (uint8_t)s;
          PutF32(w + 149, ToF32(F64At(d + 115)));
        }
        break;
      case 25:
        SetRowAttrs(row, 0, 1, 0, 0, 0);
        w[283] = d[309];
        break;
      case 28:
        SetRowAttrs(row, 0, 1, 0, 0, 0);
        // For this kind the byte at 309 replaces the unit price FillRow put at 166, and the byte
        // at 310 replaces the float at 149.
        PutF64(w + 166, (double)d[309]);
        PutF32(w + 149, (float)d[310]);
        break;
      default:
        SetRowAttrs(row, 1, 1, 1, 1, 1);
        break;
    }
  }
}

// Defined here and not in the header, because unique_ptr needs the complete SheetBlock to delete
// it and the header only declares that type.
V2SheetBuffers::V2SheetBuffers() = default;
V2SheetBuffers::~V2SheetBuffers() = default;

bool ConvertV2EstimateSheets(ConvRun& run, int kind, const V2HikRecord& rec, V2SheetBuffers& buffers) {
  const std::string oldStem = FieldText(rec.stem, 10);
  const std::string newStem = RedateStem(oldStem);
  const std::string holder = Holder(kind);
  V2SheetState state;
  if (!buffers.file) buffers.file = std::make_unique<V2SheetFile>();
  if (!buffers.sheet) buffers.sheet = std::make_unique<SheetBlock>();
  V2SheetFile* file = buffers.file.get();
  SheetBlock* sheet = buffers.sheet.get();
  // Without its level-1 sheet the estimate's child list is unknown: its sheets are passed
  // over and keep the empty files made for them.
  if (!ReadV2SheetFile(run, run.f.srcData + holder + oldStem + ".00", *file)) return true;
  // A missing level-1 file also arrives here, as an all-zero sheet: it gives a blank block and no
  // children.
  ConvertV2Sheet(&run, state, *sheet, *file, holder + oldStem + ".00");
  if (!WriteSheetBlock(run, holder + newStem + ".dt1", *sheet, 0)) return false;
  // The count can grow while the loop runs, since a child sheet may hold children of its own. With
  // children 1 and 2 from level 1 and a child 3 inside sheet 1, the order is 1, 2, 3. The limit of
  // 99 ends the loop even if sheets name each other in a circle.
  for (int g = 0; g < state.count; ++g) {
    char ext[8];
    std::snprintf(ext, sizeof ext, ".%02d", state.children[g]);
    // An unreadable child sheet is counted and written empty, as a missing one: the blocks
    // stay consecutive.
    ReadV2SheetFile(run, run.f.srcData + holder + oldStem + ext, *file);
    ConvertV2Sheet(&run, state, *sheet, *file, holder + oldStem + ext);
    if (!WriteSheetBlock(run, holder + newStem + ".dt2", *sheet, g)) return false;
  }
  // The slot table is complete only after the last child sheet, so it is written at the end.
  return WriteTarget(run, run.f.dstData + holder + newStem + ".loc1", state.slots, sizeof state.slots);
}

// ---- layouts, drawings, masters -----------------------------------------------------

bool CopyV2Layouts(ConvRun& run) {
  if (!run.Copy(run.f.srcLayout + "layout.ini", run.f.dstLayout + "layout.ini") ||
      !run.Copy(run.f.srcLayout + "logo.bmp", run.f.dstLayout + "logo.bmp"))
    return false;
  static const std::string kKou = "工", kNou = "納";
  ConvRun::Copies copies(run);
  for (const char* prefix : {"A*", "B*", "項目*", "内訳*", "表*", "工*", "単*"}) {
    for (const std::string& name : run.ListSource(run.f.srcLayout + prefix + ".*")) {
      std::string to = name;
      // This runs before the test for "納", so the byte positions there count in the shortened
      // name. A name that is nothing but "工" keeps it.
      if (to.compare(0, kKou.size(), kKou) == 0 && to.size() > kKou.size()) to.erase(0, kKou.size());
      // "納" at bytes 5-6 drops the first two bytes, only where they are whole characters.
      if (to.size() > 7 && to.compare(5, kNou.size(), kNou) == 0 && plat::SjisIsLeadAt(to.c_str(), 5) &&
          !plat::SjisIsLeadAt(to.c_str(), 1))
        to.erase(0, 2);
      if (!IsPlainName(to)) {
        run.Skip(run.f.srcLayout + name + " (名前が使えません)");
        continue;
      }
      if (!run.Copy(run.f.srcLayout + name, run.f.dstLayout + to)) return false;
    }
  }
  return copies.End() && CopyFuutouLayouts(run);
}

bool CopyV2Drawings(ConvRun& run) {
  ConvRun::Copies copies(run);
  for (const char* holder : {kHolderMitu, kHolderSeikyu, kHolderTanpyou}) {
    const bool tanpyou = std::string(holder) == kHolderTanpyou;
    for (const std::string& name : run.ListSource(run.f.srcData + holder + "*.rzf")) {
      // Estimate and invoice drawings must follow the re-dated stems of their files; single-sheet
      // drawings keep their names.
      const std::string to = tanpyou ? name : RedateStem(name);
      if (!run.Copy(run.f.srcData + holder + name, run.f.dstData + holder + to)) return false;
    }
  }
  return copies.End();
}

std::string ConvertV2KeihiLine(const std::string& line) {
  const size_t c1 = line.find(',');
  // Both commas are required, with something before, between and after them. A line that lacks one
  // of these gives the empty string, which the caller logs.
  if (c1 == std::string::npos || c1 == 0) return "";
  const size_t c2 = line.find(',', c1 + 1);
  if (c2 == std::string::npos || c2 == c1 + 1 || c2 + 1 >= line.size()) return "";
  std::string c = line.substr(c2 + 1);
  if (!c.empty() && c.back() == '\r') c.pop_back();
  // "3,abc,1200" becomes "4,abc,1200,1,0,0,0,0,0": the code goes up by one, the text stays as it
  // is, and the third value keeps only its leading whole number. strtol returns LONG_MAX for
  // larger numbers too, so the test below covers these and also keeps a + 1 from overflowing.
  const long a = std::strtol(line.c_str(), nullptr, 10);
  if (a == LONG_MAX) return "";  // a number past the range has no next code
  const long n = std::strtol(c.c_str(), nullptr, 10);
  char head[48];
  std::snprintf(head, sizeof head, "%ld,", a + 1);
  char tail[48];
  std::snprintf(tail, sizeof tail, ",%ld,1,0,0,0,0,0\n", n);
  return head + line.substr(c1 + 1, c2 - c1 - 1) + tail;
}

namespace {

bool ConvertV2Keihi(ConvRun& run, const std::string& target, const std::string& source) {
  std::string text;
  // A source that is refused leaves the target file unwritten and lets the run go on.
  if (run.ReadSourceText(source, text) == ConvRun::SourceRead::Refused) return true;
  std::string out;
  for (const std::string& line : SplitOldLines(text, 0)) {
    if (line.empty() || line == "\r") continue;
    const std::string converted = ConvertV2KeihiLine(line);
    if (converted.empty()) {
      run.Skip(source + " : " + line + " (変換できません)");
      continue;
    }
    // CR LF, as every other master is written.
    out.append(converted, 0, converted.size() - 1);
    out += "\r\n";
  }
  return WriteTarget(run, target, out.data(), out.size());
}

}  // namespace

bool ConvertV2Masters(ConvRun& run, const OldMstLibrary& reader) {
  // Each trade has four source folders, and the offsets put them in the order of the target's
  // sub-folders 1 to 4. Trade 2 reads 2, 22, 12 and 32. Its plain masters come from folder 2 as
  // well and go to sub-folder 0.
  static const int kFolderOffset[] = {0, 20, 10, 30};
  for (int t = 1; t <= 4; ++t) {
    for (int j = 1; j <= 4; ++j) {
      const std::string source = JoinFolder(run.f.srcMaster, std::to_string(t + kFolderOffset[j - 1]) + "\\");
      if (!ConvOldMasters(run, reader, TargetTradeFolder(run, t, j), source)) return false;
    }
    const std::string source = JoinFolder(run.f.srcMaster, std::to_string(t) + "\\");
    const std::string target = TargetTradeFolder(run, t, 0);
    static const char* const kTradeMasters[] = {"kouji.mst", "keihi.mst", "bikou.mst", "tanni.mst"};
    if (KeepTargetMasters(run, target, source, kTradeMasters)) continue;
    // The one old kouji.mst fills both kouji1.mst and kouji2.mst.
    if (!run.Copy(source + "kouji.mst", target + "kouji1.mst") || !run.Copy(source + "kouji.mst", target + "kouji2.mst") ||
        !ConvertV2Keihi(run, target + "keihi.mst", source + "keihi.mst") ||
        !run.Copy(source + "bikou.mst", target + "bikou.mst") || !run.Copy(source + "tanni.mst", target + "tanni.mst"))
      return false;
  }
  return true;
}

// ---- the run ------------------------------------------------------------------------

namespace {
// A missing key gives "1", the same default the source folders use.
std::string ReadDir(const char* key, const std::string& ini) {
  std::vector<char> buf(4096);
  GetPrivateProfileString("DIR", key, "1", buf.data(), (DWORD)buf.size(), ini.c_str());
  return buf.data();
}
}  // namespace

int ConvertVer2(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report) {
  // Until the reader is loaded nothing has been converted, so the early returns give 0 without
  // going through Finish. From then on ok carries the result: after the first failure the
  // remaining steps are passed over.
  ConvRun run(owner, status, target, source, report);
  const std::string srcIni = source + "ombrik1.ini", dstIni = target + "pirsel1.ini";
  // The old settings are read once, from their folder; their folders come from that text.
  std::string srcText;
  if (!SourceSettingsUsable(owner, srcIni, "ombrik1.iniファイルがありません。", &srcText)) return 0;
  run.f.srcData = plat::ProfileStringIn(srcText, "DIR", "DATA", "1");
  run.f.srcLayout = plat::ProfileStringIn(srcText, "DIR", "LAYOUT", "1");
  run.f.srcMaster = plat::ProfileStringIn(srcText, "DIR", "MASTER", "1");
  if (!SettingsUsable(owner, dstIni, "変換先のpirsel1.iniファイルがありません。")) return 0;
  run.f.dstData = ReadDir("DATA", dstIni);
  run.f.dstLayout = ReadDir("LAYOUT", dstIni);
  run.f.dstSystem = ReadDir("PIRSEL", dstIni);
  const std::string dstMaster = ReadDir("MASTER", dstIni);
  const int taxRate = ReadV2TaxRate(run, dstIni);
  // The reader is there before anything is converted: a run that could not end is never begun.
  OldMstLibrary reader(OldMstReader::V300);
  if (!LoadOldReader(run, reader)) return 0;
  MessageBox(owner, "全ての経費は金額経費となります。", "確認", MB_OK);
  bool ok = EmptyTargetHolders(run);
  if (ok)
    for (const plat::FileInfo& f : plat::ListFiles(dstMaster + "*.*"))
      if (!f.isDir) run.Remove(dstMaster + f.name);
  ok = ok && ConvertV2Years(run);
  if (ok) {
    run.Status("単票ファイルの変換中...");
    ok = ConvertV2Ledger(run, taxRate);
  }
  if (ok) {
    run.Status("レイアウトファイルの変換中...");
    ok = CopyV2Layouts(run) && CopyV2Drawings(run);
  }
  if (ok) {
    run.Status("材料ファイルの変換中...");
    ok = ConvertV2Masters(run, reader);
  }
  if (ok) {
    run.Status("住所情報の変換中...");
    // Copying the settings file onto itself gives the run a staged copy. The company lines go into
    // that copy, and the rest of the target's settings stays as it was.
    ok = run.Copy(dstIni, dstIni);
    const std::string staged = ok ? run.Out(dstIni) : std::string();
    // The old settings are read from a private copy: the reader takes a path.
    const std::string oldIni = ok ? run.PrivateCopyOf(srcIni) : std::string();
    if (ok && oldIni.empty()) ok = run.Stop("[" + srcIni + "]を読めません。");
    // A settings file that could not be copied is never replaced by the company lines alone.
    if (ok && (staged.empty() || !plat::FileExists(staged) || !CopyJishaInfo(staged, oldIni)))
      ok = run.Stop("[" + dstIni + "]を書けません。");
  }
  // Commit is reached only when all steps succeeded, whereas Finish runs either way and supplies
  // the return value.
  if (ok) run.Commit();
  return run.Finish();
}
