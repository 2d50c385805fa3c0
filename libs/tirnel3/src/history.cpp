// The history file histry.mst: reading a list and replacing one.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "plat/files.h"
#include "tirnel3/history.h"
#include "tirnel3/startup.h"

namespace {

constexpr size_t kHeader = HIST_LISTS;                      // one count byte per list
constexpr size_t kListBytes = HIST_ENTRIES * HIST_SLOT;     // 3,000

std::string HistFile() {
  char folder[256] = {};
  GetPathIni(folder);
  return std::string(folder) + "histry.mst";
}

size_t ListOffset(int list) { return kHeader + (size_t)list * kListBytes; }

bool ValidList(int list) { return list >= 0 && list < HIST_LISTS; }

// Writes count slots of list into the file image, growing it with zeros as needed.
void PutList(std::string& image, int list, int count, const char* slots) {
  if (image.size() < kHeader) image.resize(kHeader, '\0');
  image[(size_t)list] = (char)(signed char)count;
  const size_t at = ListOffset(list);
  const size_t end = at + (size_t)count * HIST_SLOT;
  if (image.size() < end) image.resize(end, '\0');
  image.replace(at, (size_t)count * HIST_SLOT, slots, (size_t)count * HIST_SLOT);
}

bool Replace(const std::string& path, const std::string& image) {
  plat::AtomicFile out(path);
  return out.Write(image.data(), image.size()) && out.Commit();
}

// The entries of list in a file image.
int ListFromImage(const std::string& image, int list, char slots[][HIST_SLOT]) {
  if (image.size() <= (size_t)list) return 0;
  const int count = std::clamp((int)(signed char)image[(size_t)list], 0, (int)HIST_ENTRIES);
  const size_t at = ListOffset(list);
  for (int i = 0; i < count; ++i) {
    const size_t from = at + (size_t)i * HIST_SLOT;
    if (from + HIST_SLOT > image.size()) return i;  // a short entry ends the list
    // The text ends at byte 99 or its first NUL, without trailing blanks: both the
    // blank-padded and the terminated form read the same.
    std::string text(image.data() + from, strnlen(image.data() + from, HIST_SLOT - 1));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::memcpy(slots[i], text.c_str(), text.size() + 1);
  }
  return count;
}

}  // namespace

int ReadHist(int list, char slots[][HIST_SLOT]) {
  std::memset(slots[0], 0, HIST_ENTRIES);
  if (!ValidList(list)) return 0;
  std::string image;
  if (!plat::ReadWholeFile(HistFile(), image)) return 0;
  return ListFromImage(image, list, slots);
}

int UpdateHist(int list, const char* text) {
  if (!ValidList(list)) return 0;
  // The file is read once: the list that is rewritten is the one the image holds, so a
  // read that fails never turns into a shorter list saved back.
  const std::string path = HistFile();
  std::string image;
  if (!plat::ReadWholeFile(path, image)) {
    if (plat::FileExists(path)) return 0;  // there but unreadable: leave it alone
    image.assign(kHeader, '\0');
  }
  char old[HIST_ENTRIES][HIST_SLOT];
  const int oldCount = ListFromImage(image, list, old);

  // At most 99 bytes, never half a double-byte character.
  const std::string entry(text, plat::SjisCutLength(text, HIST_SLOT - 1));
  std::vector<std::string> entries{entry};
  for (int i = 0; i < oldCount && entries.size() < HIST_ENTRIES; ++i)
    if (entry != old[i]) entries.push_back(old[i]);

  std::string slots;
  for (const std::string& e : entries) {
    std::string padded = e;
    padded.resize(HIST_SLOT, ' ');  // stored blank-padded, without terminator
    slots += padded;
  }
  PutList(image, list, (int)entries.size(), slots.data());
  return Replace(path, image) ? 1 : 0;
}

int WriteHist(int list, int count, const char slots[][HIST_SLOT]) {
  if (!ValidList(list)) return 0;
  count = std::clamp(count, 0, (int)HIST_ENTRIES);
  const std::string path = HistFile();
  std::string image;
  if (!plat::ReadWholeFile(path, image)) return 0;
  PutList(image, list, count, count ? slots[0] : "");
  return Replace(path, image) ? 1 : 0;
}
