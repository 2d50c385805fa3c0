/*
 * Ties each history list's display text to its list number, and deletes single entries or the
 * whole file. Deleting an entry rereads the list, edits the slots in memory and writes them back,
 * so no entries are cached between calls.
 */
#include "histlists.h"

#include <cstring>

#include "plat/files.h"
#include "tirnel3/history.h"
#include "tirnel3/startup.h"

const std::vector<HistListItem>& HistListItems() {
  static const std::vector<HistListItem> items = [] {
    std::vector<HistListItem> v = {{"取引先", 61},   {"台帳ﾀｲﾄﾙ名", 60}, {"部署", 65},
                                   {"件名", 62},     {"工事名", 64},     {"値引き名称", 0},
                                   {"支持材名称", 30}, {"検索", 72},       {"材料検索", 1}};
    static const char* const kKinds[] = {"見積", "請求", "納品"};
    // Each kind takes 14 consecutive numbers; 納品 starts at 31 because 30 belongs to 支持材名称. For 請求,
    // remark 3, name 2 the number is 16 + 4 + 1 = 21.
    static const int kFirst[] = {2, 16, 31};
    for (int kind = 0; kind < 3; ++kind)
      for (int k = 1; k <= 7; ++k)
        for (int j = 1; j <= 2; ++j)
          v.push_back({std::string(kKinds[kind]) + "･備考" + std::to_string(k) + "-名称" + std::to_string(j),
                       kFirst[kind] + 2 * (k - 1) + (j - 1)});
    return v;
  }();
  return items;
}

int HistListNumber(const std::string& text) {
  for (const HistListItem& item : HistListItems())
    if (item.text == text) return item.list;
  return -1;
}

int DeleteHistEntry(int list, int index) {
  char slots[HIST_ENTRIES][HIST_SLOT] = {};
  const int count = ReadHist(list, slots);
  if (index < 0 || index >= count) return -1;
  for (int i = index; i + 1 < count; ++i) std::memcpy(slots[i], slots[i + 1], HIST_SLOT);
  // After the shift the last slot still holds a stale copy, or the removed entry itself when index
  // was the last one.
  std::memset(slots[count - 1], 0, HIST_SLOT);
  if (!WriteHist(list, count - 1, slots)) return -1;
  return count - 1;
}

int DeleteAllHist() {
  char folder[100] = {};
  GetPathIni(folder);
  const std::string path = std::string(folder) + "histry.mst";
  if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) return 1;
  return DeleteFile(path.c_str()) ? 1 : 0;
}
