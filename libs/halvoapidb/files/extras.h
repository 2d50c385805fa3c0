// Inside the drawing-file part of the library: what RZU and VOD element records carry
// behind their fixed part (tags, a tag text, 256 bytes of user data, a text's string).
#pragma once
#include <cstdint>

#include "halvoapidb/qorvdb.h"
#include "plat/riff.h"

namespace qorv {

struct ElementExtras {
  uint32_t tags[3][2];  // type, value of the tags 8, 210, 212 that are set
  int tagCount = 0;
  char text[257] = {};
  uint8_t user[256];
  bool hasText = false, hasUser = false;
};

void CollectExtras(QorvElemNode* n, ElementExtras& x);
// The string of a text record: u16 length, then at most 255 bytes and a zero.
bool WriteRecordText(plat::RiffFile* f, QorvDbHandle* h, const QorvElement& e);
// The tags (8 bytes each), then the tag text (type 36) and the user data (type 37), each
// after a type and length pair.
bool WriteExtras(plat::RiffFile* f, const ElementExtras& x);

}  // namespace qorv
