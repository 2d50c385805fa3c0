/*
 * Holds the width file in memory between a full read and a write of the changed records alone.
 * Select finds or appends an entry, StoreCurrent alters that one, and Save locates an old entry's
 * record by its index, so entries must keep their order after Load. The free functions do not use
 * the table: they turn a caller's percentages into pixel edges and a drag back into percentages.
 */
#include "zaiwidths.h"

#include <cstdio>
#include <cstring>

#include "plat/files.h"

namespace {
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Clamping keeps each value within its digits and the record at 20 characters: group 12, kind 3
// and the default widths give 00012000033527141410.
void Format(const ZaiWidthEntry& e, char out[21]) {
  std::snprintf(out, 21, "%05d%05d%02d%02d%02d%02d%02d", Clamp(e.group, 0, 99999), Clamp(e.kind, 0, 99999),
                Clamp(e.w[0], 0, 99), Clamp(e.w[1], 0, 99), Clamp(e.w[2], 0, 99), Clamp(e.w[3], 0, 99),
                Clamp(e.w[4], 0, 99));
}

// The fields have no separators, so the digits are copied into a zeroed buffer that ends the text
// for atoi; n must stay below 8.
int Num(const char* p, int n) {
  char buf[8] = {};
  std::memcpy(buf, p, n);
  return std::atoi(buf);
}
}  // namespace

std::string ZaiWidthTable::FileName(const std::string& folder, int trade, int kind) {
  char name[40];
  std::snprintf(name, sizeof name, "meishoulistsize%01d%01d.idx", trade, kind);
  std::string f = folder;
  if (!f.empty() && f.back() != '\\') f += '\\';
  return f + name;
}

bool ZaiWidthTable::Load(const std::string& folder, int trade, int kind) {
  folder_ = folder;
  trade_ = trade;
  kind_ = kind;
  current_ = -1;
  entries_.clear();
  std::string path = FileName(folder, trade, kind);
  // "r+b" comes first because "w+b" would empty a file that is already there.
  FILE* f = plat::fopen(path.c_str(), "r+b");
  if (!f) f = plat::fopen(path.c_str(), "w+b");
  if (!f) return false;
  char rec[20];
  while (std::fread(rec, 1, 20, f) == 20) {
    ZaiWidthEntry e;
    // A new entry starts with isNew = 1; clearing it makes Save overwrite the record in place, not
    // append a second one.
    e.isNew = 0;
    e.changed = 0;
    e.group = Num(rec, 5);
    e.kind = Num(rec + 5, 5);
    for (int i = 0; i < 5; ++i) e.w[i] = Num(rec + 10 + 2 * i, 2);
    entries_.push_back(e);
  }
  std::fclose(f);
  return true;
}

bool ZaiWidthTable::Save() {
  if (trade_ < 0) return false;
  bool any = false;
  for (const auto& e : entries_) any = any || e.changed;
  if (!any) return true;
  FILE* f = plat::fopen(FileName(folder_, trade_, kind_).c_str(), "r+b");
  if (!f) return false;
  bool ok = true;
  char rec[21];
  for (size_t i = 0; i < entries_.size(); ++i) {
    const auto& e = entries_[i];
    if (e.isNew || !e.changed) continue;
    Format(e, rec);
    ok = ok && std::fseek(f, (long)(i * 20), SEEK_SET) == 0 && std::fwrite(rec, 1, 20, f) == 20;
  }
  for (const auto& e : entries_) {
    if (!e.isNew || !e.changed) continue;
    Format(e, rec);
    ok = ok && std::fseek(f, 0, SEEK_END) == 0 && std::fwrite(rec, 1, 20, f) == 20;
  }
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

void ZaiWidthTable::Select(int group, int kind, int widths[5]) {
  current_ = -1;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].group == group && entries_[i].kind == kind) {
      current_ = (int)i;
      break;
    }
  // The appended entry is not marked changed, so merely selecting a group and kind adds nothing to
  // the file.
  if (current_ < 0) {
    ZaiWidthEntry e;
    e.group = group;
    e.kind = kind;
    entries_.push_back(e);
    current_ = (int)entries_.size() - 1;
  }
  std::memcpy(widths, entries_[current_].w, sizeof(int) * 5);
}

void ZaiWidthTable::StoreCurrent(const int widths[5]) {
  if (current_ < 0 || current_ >= (int)entries_.size()) return;
  auto& e = entries_[current_];
  for (int i = 0; i < 5; ++i) e.w[i] = Clamp(widths[i], 0, 99);
  e.changed = 1;
}

int ZaiColumnEdge(int left, int right, const int widths[5], int n) {
  if (n < 0) return left;
  if (n >= 5) return right;
  int w = right - left, s = left;
  // Each column is cut to whole pixels by itself, as in ZaiHitColumnEdge, so that both find the
  // same edges: 210 pixels with 35 and 27 percent give 73 + 56 = 129, not 130.
  for (int k = 0; k <= n; ++k) s += w * widths[k] / 100;
  return s;
}

int ZaiHitColumnEdge(int left, int right, const int widths[5], int x) {
  int w = right - left, s = left;
  for (int k = 0; k < 4; ++k) {
    int d = w * widths[k] / 100;
    // Both comparisons are strict: an edge at 105 is hit by x from 104 to 106.
    if (s + d - 2 < x && x < s + d + 2) return k;
    s += d;
  }
  return -1;
}

bool ZaiDragInRange(int left, int right, const int widths[5], int c, int x) {
  return ZaiColumnEdge(left, right, widths, c - 1) + 10 < x && x < ZaiColumnEdge(left, right, widths, c + 1) - 10;
}

void ZaiDragWidths(int left, int right, int widths[5], int c, int x) {
  if (c < 0 || c > 3) return;
  int w = right - left;
  if (w <= 0) return;
  int e = ZaiColumnEdge(left, right, widths, c);
  int delta = x - e;
  int sum = widths[c] + widths[c + 1];
  // Of 300 pixels with widths 35 and 27, boundary 0 lies at 105; dragged to 120 it gives (105 +
  // 15) * 100 / 300 = 40, leaving 22 for the neighbour.
  int a = (w * widths[c] / 100 + delta) * 100 / w;
  a = Clamp(a, 0, sum < 99 ? sum : 99);
  int b = sum - a;
  // A sum above 99 can push the neighbour past two digits: with a sum of 110 and a = 5, b would be
  // 105, so b becomes 99 and a 11.
  if (b > 99) { b = 99; a = sum - b; }
  widths[c] = a;
  widths[c + 1] = b;
}
