// A saved entry file as a set brings it (any bytes, cut or padded to the 100 records):
// searched by every field for a text, checked for the names that may become paths, and
// made room in at the top as a restore does.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "entrysearch.h"
#include "ledgerfd.h"
#include "tanprecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t textSize = data[0] % 16;
  const int n = data[1] % 101;
  data += 2;
  size -= 2;
  const std::string text(reinterpret_cast<const char*>(data), std::min(size, textSize));
  data += text.size();
  size -= text.size();
  std::vector<TanpEntryRecord> entries(TANP_ENTRIES);
  std::memcpy(entries.data(), data, std::min(size, sizeof(TanpEntryRecord) * TANP_ENTRIES));
  for (int field = kSearchNumber; field <= kSearchKenmei; ++field) {
    EntrySearch s;
    int r = s.First(entries.data(), field, text);
    for (int k = 0; r == kSearchHit && k < TANP_ENTRIES + 1; ++k) r = s.Next(entries.data());
    s.Back(entries.data());
  }
  for (const TanpEntryRecord& e : entries) IsEntryStemName(FieldText(e.stem));
  MakeRoomAtTop(entries, n);
  return 0;
}
