// VOD element records: an element (by way of its RZU record) as the 224-byte record of the
// "VOD " and "FDAF" files and back, the compact bodies of lines, circles and arcs, and the
// angle of a stored cosine and sine.
#include <cmath>
#include <cstring>

#include "files/files.h"
#include "files/vod.h"
#include "model/boundary.h"

namespace qorv {

namespace {

// Moves drawing elements between packed layouts by copying fields at fixed byte offsets, with the
// element kind choosing which offsets apply. RzuToVod fills a record from an RZU body, and
// VodToElement then makes the in-memory element from such a record. Angles are held in the record
// as a cosine and sine pair, so they are split on the way in and rebuilt by DirectionAngle on the
// way out. The compact forms copy those pairs as they are. No state is kept between calls, and the
// exported functions at the end only check pointers before calling these conversions.
uint8_t* Bytes(VodElementRecord& v) { return reinterpret_cast<uint8_t*>(&v); }
const uint8_t* Bytes(const VodElementRecord& v) { return reinterpret_cast<const uint8_t*>(&v); }

// One angle of 8 bytes becomes 16 bytes here, cosine first, so the fields after it lie further on
// in the VOD record than in the RZU body.
void CosSin(uint8_t* p, double angle) {
  WrF(p, std::cos(angle));
  WrF(p + 8, std::sin(angle));
}
double AngleAt(const uint8_t* p) { return DirectionAngle(RdF(p), RdF(p + 8)); }

// The common head from the RZU record body (kind, word 2, layer, colour, codes).
void HeadFromRzu(const uint8_t* b, uint8_t* v) {
  Wr16(v + 16, Rd16(b));
  Wr16(v + 18, Rd16(b + 2));
  Wr16(v + 22, Rd16(b + 4));
  Wr16(v + 26, Rd16(b + 6));
  std::memcpy(v + 28, b + 8, 4);
}

// The kind is left out because VodToElement has already written it, and may have changed it.
void HeadToElement(const uint8_t* v, uint8_t* e) {
  Wr16(e + 2, Rd16(v + 18));
  Wr16(e + 4, Rd16(v + 22));
  Wr16(e + 11, Rd16(v + 26));
  std::memcpy(e + 13, v + 28, 4);
}

}  // namespace

// Gives radians from -pi to pi, so an angle stored through CosSin comes back reduced: 3*pi/2 is
// kept as about (0, -1) and returns as -pi/2, and 2*pi returns as 0.
double DirectionAngle(double c, double s) {
  constexpr double kTol = 1e-8;
  // The axis cases come first so that rounding residue, such as a cosine of 1.8e-16, still gives
  // the exact quarter or half turn. The tolerance is absolute, and a pair of two zeros ends here
  // as -pi/2.
  if (std::fabs(c) < kTol) return s > 0 ? M_PI / 2 : -M_PI / 2;
  if (std::fabs(s) < kTol) return c < 0 ? M_PI : 0.0;
  double a = std::atan2(s, c);
  // A result that ValidCoordinate refuses becomes 0, which a caller can't tell from a true angle
  // of 0.
  return ValidCoordinate(a) ? a : 0.0;
}

void RzuToVod(const RzuElementRecord& r, VodElementRecord& out) {
  // Clearing first makes the gaps between fields, and the whole body of an unlisted kind, zero. It
  // also happens before r is read, so the two must not share storage.
  std::memset(&out, 0, sizeof out);
  const uint8_t* b = r.body;
  uint8_t* v = Bytes(out);
  uint16_t kind = Rd16(b);
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 22:
    case 26:
    case 32:
    case 50:
    case 51: HeadFromRzu(b, v); break;
    // Kinds 5, 21, 31 and 40 come this way too: their heads are laid out differently and are
    // written in the second switch.
    default: Wr16(v + 16, kind); break;
  }
  switch (kind) {
    case 1:
      WrF(v + 32, RdF(b + 12));
      WrF(v + 40, RdF(b + 20));
      // The 8 bytes at b + 28 are passed over, as the record has no room for them: the first pair
      // ends at 48 and the next field starts at 50.
      WrF(v + 50, RdF(b + 36));
      WrF(v + 58, RdF(b + 44));
      break;
    case 2:
      WrF(v + 32, RdF(b + 12));
      WrF(v + 40, RdF(b + 20));
      break;
    case 3:
    case 4:
      WrF(v + 32, RdF(b + 12));
      WrF(v + 40, RdF(b + 20));
      WrF(v + 50, RdF(b + 36));
      if (kind == 4) {
        // The first pair fills 58 to 73 and the second 74 to 89, which puts the direction word at
        // 90.
        CosSin(v + 58, RdF(b + 44));
        CosSin(v + 74, RdF(b + 52));
        Wr16(v + 90, Rd16(b + 60));
      }
      break;
    case 6:
    case 7:
      WrF(v + 32, RdF(b + 12));
      WrF(v + 40, RdF(b + 20));
      WrF(v + 50, RdF(b + 36));
      WrF(v + 58, RdF(b + 44));
      WrF(v + 68, RdF(b + 60));
      if (kind == 7) {
        CosSin(v + 76, RdF(b + 68));
        CosSin(v + 92, RdF(b + 76));
        Wr16(v + 108, Rd16(b + 84));
      }
      break;
    case 5:
      Wr16(v + 18, Rd16(b + 2));
      Wr16(v + 22, Rd16(b + 4));
      Wr16(v + 26, Rd16(b + 6));
      // Just one code byte is taken for this kind, so the next value starts at 9 in the body and
      // 30 in the record.
      v[28] = b[8];
      WrF(v + 30, RdF(b + 9));
      WrF(v + 38, RdF(b + 17));
      CosSin(v + 46, RdF(b + 25));
      CosSin(v + 62, RdF(b + 33));
      WrF(v + 78, RdF(b + 41));
      WrF(v + 86, RdF(b + 49));
      WrF(v + 94, RdF(b + 57));
      std::memcpy(v + 102, b + 65, 32);
      // Only the low six bits are kept, so 0x0145 is stored as 5.
      Wr16(v + 134, Rd16(b + 97) & 0x3F);
      WrF(v + 152, RdF(b + 99));
      WrF(v + 160, RdF(b + 107));
      // These are the last four bytes of the 224-byte record.
      Wr32(v + 220, Rd32(b + 123));
      break;
    case 21:
      Wr16(v + 18, Rd16(b + 2));
      Wr16(v + 22, Rd16(b + 4));
      break;
    case 22: std::memcpy(v + 32, b + 12, 22); break;
    case 31:
      Wr16(v + 18, Rd16(b + 2));
      Wr16(v + 22, Rd16(b + 4));
      WrF(v + 24, RdF(b + 6));
      WrF(v + 32, RdF(b + 14));
      std::memcpy(v + 42, b + 30, 32);
      break;
    case 32:
      WrF(v + 32, RdF(b + 12));
      CosSin(v + 40, RdF(b + 20));
      WrF(v + 56, RdF(b + 28));
      WrF(v + 64, RdF(b + 36));
      break;
    case 40:
      // The word from b + 4 goes to 18 here, not to 22 as in the other kinds. VodToElement reads
      // it from 18 for this kind.
      Wr16(v + 18, Rd16(b + 4));
      WrF(v + 20, RdF(b + 12));
      WrF(v + 28, RdF(b + 20));
      break;
    case 50:
      WrF(v + 32, RdF(b + 12));
      WrF(v + 40, RdF(b + 20));
      // Kinds 50 and 51 have no two-byte gap after the first pair, so this is 48 where kind 1 has
      // 50.
      WrF(v + 48, RdF(b + 36));
      WrF(v + 56, RdF(b + 44));
      std::memcpy(v + 64, b + 60, 32);
      break;
    case 51:
      WrF(v + 32, RdF(b + 12));
      WrF(v + 40, RdF(b + 20));
      WrF(v + 48, RdF(b + 36));
      WrF(v + 56, RdF(b + 44));
      std::memcpy(v + 64, b + 60, 94);
      break;
    default: break;
  }
}

void VodToElement(const VodElementRecord& rec, QorvElement& el) {
  std::memset(&el, 0, sizeof el);
  const uint8_t* v = Bytes(rec);
  uint8_t* e = el.b;
  uint16_t kind = rec.kind;
  // Kind 22 becomes an element of kind 21 and gets only the two head words below; its 22 body
  // bytes are not carried over.
  Wr16(e, kind == 22 ? 21 : kind);
  switch (kind) {
    case 1:
      HeadToElement(v, e);
      WrF(e + 33, RdF(v + 32));
      WrF(e + 41, RdF(v + 40));
      // The element has an 8-byte slot at 49 that the record can't supply; it stays zero from the
      // clearing above.
      WrF(e + 57, RdF(v + 50));
      WrF(e + 65, RdF(v + 58));
      break;
    case 2:
      HeadToElement(v, e);
      WrF(e + 33, RdF(v + 32));
      WrF(e + 41, RdF(v + 40));
      break;
    case 3:
    case 4:
      HeadToElement(v, e);
      WrF(e + 33, RdF(v + 32));
      WrF(e + 41, RdF(v + 40));
      WrF(e + 57, RdF(v + 50));
      if (kind == 3) {
        // The record holds no value for this field, and the clearing would leave it 0, so 1.0 is
        // set here.
        WrF(e + 81, 1.0);
      } else {
        WrF(e + 65, AngleAt(v + 58));
        WrF(e + 73, AngleAt(v + 74));
        Wr16(e + 81, Rd16(v + 90));
        // Two angles and the direction word take 18 bytes, which moves this field from 81 to 99.
        // Kinds 6 and 7 differ in the same way, 105 against 123.
        WrF(e + 99, 1.0);
      }
      break;
    case 6:
    case 7:
      HeadToElement(v, e);
      WrF(e + 33, RdF(v + 32));
      WrF(e + 41, RdF(v + 40));
      WrF(e + 57, RdF(v + 50));
      WrF(e + 65, RdF(v + 58));
      WrF(e + 81, RdF(v + 68));
      if (kind == 6) {
        WrF(e + 105, 1.0);
      } else {
        WrF(e + 89, AngleAt(v + 76));
        WrF(e + 97, AngleAt(v + 92));
        Wr16(e + 105, Rd16(v + 108));
        WrF(e + 123, 1.0);
      }
      break;
    case 5:
      Wr16(e + 2, Rd16(v + 18));
      Wr16(e + 4, Rd16(v + 22));
      Wr16(e + 11, Rd16(v + 26));
      e[13] = v[28];
      WrF(e + 14, RdF(v + 30));
      WrF(e + 22, RdF(v + 38));
      WrF(e + 30, AngleAt(v + 46));
      WrF(e + 38, AngleAt(v + 62));
      WrF(e + 46, RdF(v + 78));
      WrF(e + 54, RdF(v + 86));
      WrF(e + 62, RdF(v + 94));
      std::memcpy(e + 70, v + 102, 32);
      // Masked again because a record need not have come from RzuToVod.
      Wr16(e + 102, Rd16(v + 134) & 0x3F);
      WrF(e + 112, RdF(v + 152));
      WrF(e + 120, RdF(v + 160));
      Wr32(e + 136, Rd32(v + 220));
      WrF(e + 156, 1.0);
      break;
    case 21:
    case 22:
      Wr16(e + 2, Rd16(v + 18));
      Wr16(e + 4, Rd16(v + 22));
      break;
    case 26:
    // Only the head reaches the element for these two kinds.
    case 51: HeadToElement(v, e); break;
    case 31:
      Wr16(e + 2, Rd16(v + 18));
      Wr16(e + 4, Rd16(v + 22));
      WrF(e + 11, RdF(v + 24));
      WrF(e + 19, RdF(v + 32));
      std::memcpy(e + 35, v + 42, 32);
      break;
    case 32:
      HeadToElement(v, e);
      WrF(e + 33, RdF(v + 32));
      WrF(e + 41, RdF(v + 32));
      WrF(e + 49, AngleAt(v + 40));
      WrF(e + 57, RdF(v + 56));
      WrF(e + 65, RdF(v + 64));
      break;
    case 40:
      Wr16(e + 4, Rd16(v + 18));
      WrF(e + 33, RdF(v + 20));
      WrF(e + 41, RdF(v + 28));
      break;
    case 50:
      HeadToElement(v, e);
      WrF(e + 33, RdF(v + 32));
      WrF(e + 41, RdF(v + 40));
      WrF(e + 57, RdF(v + 48));
      WrF(e + 65, RdF(v + 56));
      std::memcpy(e + 81, v + 64, 32);
      break;
    default: break;
  }
}

// rec.kind is not looked at in these three overloads: the type of c decides how the bytes are
// read, so the caller must pick the one that fits the record.
void VodToCompact(const VodElementRecord& rec, VodCompactLine& c) {
  const uint8_t* v = Bytes(rec);
  std::memset(&c, 0, sizeof c);
  c.kind = 1;
  c.word18 = rec.word18;
  c.layer = rec.layer;
  c.colour = rec.colour;
  std::memcpy(c.codes, v + 28, 4);
  c.x1 = RdF(v + 32);
  c.y1 = RdF(v + 40);
  c.x2 = RdF(v + 50);
  c.y2 = RdF(v + 58);
}
void VodToCompact(const VodElementRecord& rec, VodCompactCircle& c) {
  const uint8_t* v = Bytes(rec);
  std::memset(&c, 0, sizeof c);
  c.kind = 3;
  c.word18 = rec.word18;
  c.layer = rec.layer;
  c.colour = rec.colour;
  c.lineType = v[28];
  c.widthCode = v[29];
  c.x = RdF(v + 32);
  c.y = RdF(v + 40);
  c.radius = RdF(v + 50);
}
void VodToCompact(const VodElementRecord& rec, VodCompactArc& c) {
  const uint8_t* v = Bytes(rec);
  std::memset(&c, 0, sizeof c);
  c.kind = 4;
  c.word18 = rec.word18;
  c.layer = rec.layer;
  c.colour = rec.colour;
  std::memcpy(c.codes, v + 28, 4);
  c.x = RdF(v + 32);
  c.y = RdF(v + 40);
  c.radius = RdF(v + 50);
  // The pairs are copied without going through an angle, so an arc taken to the compact form and
  // back keeps its exact bits.
  c.startCos = RdF(v + 58);
  c.startSin = RdF(v + 66);
  c.endCos = RdF(v + 74);
  c.endSin = RdF(v + 82);
  c.direction = (int16_t)Rd16(v + 90);
}

void CompactToVod(const VodCompactLine& c, VodElementRecord& rec) {
  uint8_t* v = Bytes(rec);
  rec.word18 = c.word18;
  rec.layer = c.layer;
  rec.colour = c.colour;
  std::memcpy(v + 28, c.codes, 4);
  WrF(v + 32, c.x1);
  WrF(v + 40, c.y1);
  WrF(v + 50, c.x2);
  WrF(v + 58, c.y2);
}
// Bytes not written here keep what rec held before, the gap at 48 among them, so the caller
// decides whether to start from a cleared record.
void CompactToVod(const VodCompactCircle& c, VodElementRecord& rec) {
  uint8_t* v = Bytes(rec);
  rec.kind = 3;
  rec.word18 = c.word18;
  rec.layer = c.layer;
  rec.colour = c.colour;
  v[28] = c.lineType;
  v[29] = c.widthCode;
  WrF(v + 32, c.x);
  WrF(v + 40, c.y);
  WrF(v + 50, c.radius);
}
void CompactToVod(const VodCompactArc& c, VodElementRecord& rec) {
  uint8_t* v = Bytes(rec);
  rec.kind = 4;
  rec.word18 = c.word18;
  rec.layer = c.layer;
  rec.colour = c.colour;
  std::memcpy(v + 28, c.codes, 4);
  WrF(v + 32, c.x);
  WrF(v + 40, c.y);
  WrF(v + 50, c.radius);
  WrF(v + 58, c.startCos);
  WrF(v + 66, c.startSin);
  WrF(v + 74, c.endCos);
  WrF(v + 82, c.endSin);
  // The cast keeps the 16 bits as they are, so a negative direction survives the round trip.
  Wr16(v + 90, (uint16_t)c.direction);
}

}  // namespace qorv

using namespace qorv;

extern "C" int Hv_RzuRecordToVodRecord(VodElementRecord* dst, const RzuElementRecord* src) try {
  // A null pointer gives 0 and leaves the other record untouched. The destination comes first in
  // the exports, while the functions they call take the source first.
  if (!dst || !src) return 0;
  RzuToVod(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_VodRecordToElement(QorvElement* dst, const VodElementRecord* src) try {
  if (!dst || !src) return 0;
  VodToElement(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_VodToCompactLine(VodCompactLine* dst, const VodElementRecord* src) try {
  if (!dst || !src) return 0;
  VodToCompact(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_VodToCompactCircle(VodCompactCircle* dst, const VodElementRecord* src) try {
  if (!dst || !src) return 0;
  VodToCompact(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_VodToCompactArc(VodCompactArc* dst, const VodElementRecord* src) try {
  if (!dst || !src) return 0;
  VodToCompact(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_CompactLineToVod(VodElementRecord* dst, const VodCompactLine* src) try {
  if (!dst || !src) return 0;
  // Unlike the conversions above, this one and the two after it update the destination in place
  // without clearing it.
  CompactToVod(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_CompactCircleToVod(VodElementRecord* dst, const VodCompactCircle* src) try {
  if (!dst || !src) return 0;
  CompactToVod(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_CompactArcToVod(VodElementRecord* dst, const VodCompactArc* src) try {
  if (!dst || !src) return 0;
  CompactToVod(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" double Hv_DirectionAngle(double c, double s) try { return DirectionAngle(c, s); } QORV_EXPORT_FAILS
