// RZU element records: an element cut to the compact record of RZU files and back.
#include <cstring>

#include "files/files.h"
#include "files/rzu.h"
#include "model/boundary.h"

namespace qorv {

// Converts between the library's element image and the shorter record body of RZU files, by
// copying fields between fixed byte offsets for each kind. ElementToRzu narrows values to what the
// format allows, and RzuToElement expands them into a cleared element, so a round trip can lose
// detail. The sizes given here have to agree with the offsets both conversions use, because the
// reader and writer of the records take exactly that many bytes. References to text and pictures
// cannot be carried by a copy and are left for the caller to set.
int RzuBodySize(uint16_t kind) {
  switch (kind) {
    case 1: return 60;
    case 2: return 36;
    case 3: return 68;
    case 4: return 86;
    case 5: return 151;
    case 6: return 92;
    case 7: return 110;
    case 21: return 6;
    case 22: return 34;
    case 26: return 149;
    case 31: return 62;
    case 32: return 52;
    case 50: return 124;
    default: return -1;
  }
}

namespace {

// Copies count doubles as bytes, since most of the offsets are not aligned for a double: a count
// of 6 moves 48 bytes.
void CopyF(uint8_t* body, int at, const uint8_t* e, int from, int count) { std::memcpy(body + at, e + from, 8 * count); }

// Values outside the format's range are replaced: layer 300 becomes 255, colour 20 becomes 7, and
// the four single bytes fall back to 0. ReadCommonHead applies no limits on the way back.
void CommonHead(const uint8_t* e, uint8_t* b) {
  uint16_t layer = Rd16(e + 4), colour = Rd16(e + 11);
  Wr16(b + 4, layer > 255 ? 255 : layer);
  Wr16(b + 6, colour > 15 ? 7 : colour);
  b[8] = e[13] > 8 ? 0 : e[13];
  b[9] = e[14] > 2 ? 0 : e[14];
  b[10] = e[15] > 2 ? 0 : e[15];
  b[11] = e[16] > 2 ? 0 : e[16];
}

void ReadCommonHead(const uint8_t* b, uint8_t* e) {
  Wr16(e + 2, Rd16(b + 2));
  Wr16(e + 4, Rd16(b + 4));
  Wr16(e + 11, Rd16(b + 6));
  e[13] = b[8];
  e[14] = b[9];
  e[15] = b[10];
  e[16] = b[11];
}

}  // namespace

void ElementToRzu(const QorvElement& el, RzuElementRecord& r) {
  std::memset(&r, 0, sizeof r);
  const uint8_t* e = el.b;
  uint8_t* b = r.body;
  uint16_t kind = Rd16(e);
  Wr16(b, kind == 22 ? 21 : kind);
  switch (kind) {
    case 1: CommonHead(e, b); CopyF(b, 12, e, 33, 6); break;
    case 2: CommonHead(e, b); CopyF(b, 12, e, 33, 3); break;
    case 3:
      CommonHead(e, b);
      CopyF(b, 12, e, 33, 4);
      // Kinds 3 to 7 end in a double that is always written as 1.0. RzuToElement does not read it
      // and sets its own 1.0 in the element.
      WrF(b + 60, 1.0);
      break;
    case 4:
      CommonHead(e, b);
      CopyF(b, 12, e, 33, 6);
      Wr16(b + 60, Rd16(e + 81));
      WrF(b + 78, 1.0);
      break;
    case 6:
      CommonHead(e, b);
      CopyF(b, 12, e, 33, 7);
      WrF(b + 84, 1.0);
      break;
    case 7:
      CommonHead(e, b);
      CopyF(b, 12, e, 33, 7);
      CopyF(b, 68, e, 89, 2);
      Wr16(b + 84, Rd16(e + 105));
      WrF(b + 102, 1.0);
      break;
    case 5: {
      uint16_t layer = Rd16(e + 4), colour = Rd16(e + 11);
      Wr16(b + 4, layer > 255 ? 255 : layer);
      Wr16(b + 6, colour > 15 ? 7 : colour);
      b[8] = e[13];
      CopyF(b, 9, e, 14, 7);
      // The copy above fills offsets 9 to 64, and its fourth double, at 33, is then cleared. The
      // order of the two matters.
      WrF(b + 33, 0.0);
      std::memcpy(b + 65, e + 70, 32);
      // Drops the high byte and bit 0x40, so 0x01FF is written as 0x00BF. Reading masks only the
      // high byte.
      Wr16(b + 97, Rd16(e + 102) & 0x00BF);
      CopyF(b, 99, e, 112, 3);
      Wr32(b + 123, Rd32(e + 136));
      WrF(b + 143, 1.0);
      break;
    }
    case 21:
    case 22:
      Wr16(b + 2, Rd16(e + 2));
      Wr16(b + 4, Rd16(e + 4));
      break;
    case 31:
      Wr16(b + 2, Rd16(e + 2));
      Wr16(b + 4, Rd16(e + 4));
      CopyF(b, 6, e, 11, 3);
      std::memcpy(b + 30, e + 35, 32);
      break;
    case 32:
      CommonHead(e, b);
      // The record has room for one of the two values at 33 and 41. Reading puts it in both, so an
      // element with 2 and 3 comes back with 2 and 2.
      WrF(b + 12, RdF(e + 33));
      CopyF(b, 20, e, 49, 4);
      break;
    case 50:
      CommonHead(e, b);
      CopyF(b, 12, e, 33, 6);
      std::memcpy(b + 60, e + 81, 64);
      break;
    default: break;  // 26 and the rest: the kind word only
  }
}

void RzuToElement(const RzuElementRecord& r, QorvElement& el) {
  // Fields the record does not carry, such as the text reference, come out as zero.
  std::memset(&el, 0, sizeof el);
  uint8_t* e = el.b;
  const uint8_t* b = r.body;
  uint16_t kind = Rd16(b);
  if (kind == 22) kind = 21;
  Wr16(e, kind);
  switch (kind) {
    case 1: ReadCommonHead(b, e); CopyF(e, 33, b, 12, 6); break;
    case 2: ReadCommonHead(b, e); CopyF(e, 33, b, 12, 3); break;
    case 3:
      ReadCommonHead(b, e);
      CopyF(e, 33, b, 12, 4);
      WrF(e + 81, 1.0);
      break;
    case 4:
      ReadCommonHead(b, e);
      CopyF(e, 33, b, 12, 6);
      Wr16(e + 81, Rd16(b + 60));
      WrF(e + 99, 1.0);
      break;
    case 6:
      ReadCommonHead(b, e);
      CopyF(e, 33, b, 12, 7);
      WrF(e + 105, 1.0);
      break;
    case 7:
      ReadCommonHead(b, e);
      CopyF(e, 33, b, 12, 7);
      CopyF(e, 89, b, 68, 2);
      Wr16(e + 105, Rd16(b + 84));
      WrF(e + 123, 1.0);
      break;
    case 5:
      Wr16(e + 2, Rd16(b + 2));
      Wr16(e + 4, Rd16(b + 4));
      Wr16(e + 11, Rd16(b + 6));
      e[13] = b[8];
      CopyF(e, 14, b, 9, 7);
      std::memcpy(e + 70, b + 65, 32);
      Wr16(e + 102, Rd16(b + 97) & 0x00FF);
      CopyF(e, 112, b, 99, 3);
      Wr32(e + 136, Rd32(b + 123));
      WrF(e + 156, 1.0);
      break;
    case 21:
      Wr16(e + 2, Rd16(b + 2));
      Wr16(e + 4, Rd16(b + 4));
      break;
    case 31:
      Wr16(e + 2, Rd16(b + 2));
      Wr16(e + 4, Rd16(b + 4));
      CopyF(e, 11, b, 6, 3);
      std::memcpy(e + 35, b + 30, 32);
      break;
    case 32:
      ReadCommonHead(b, e);
      WrF(e + 33, RdF(b + 12));
      WrF(e + 41, RdF(b + 12));
      CopyF(e, 49, b, 20, 4);
      break;
    case 50:
      ReadCommonHead(b, e);
      CopyF(e, 33, b, 12, 6);
      // These 64 bytes cover the element's offsets 81 to 144, among them the picture handle at 113
      // and the length at 125. The handle belonged to the session that saved the file, so Create
      // must overwrite both before the element is used.
      std::memcpy(e + 81, b + 60, 64);
      break;
    default: break;
  }
}

}  // namespace qorv

extern "C" int Hv_ElementToRzuRecord(const QorvElement* e, RzuElementRecord* r) try {
  if (!e || !r) return 0;
  qorv::ElementToRzu(*e, *r);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_RzuRecordToElement(const RzuElementRecord* r, QorvElement* e) try {
  if (!e || !r) return 0;
  qorv::RzuToElement(*r, *e);
  return 1;
} QORV_EXPORT_FAILS
