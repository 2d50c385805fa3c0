/*
 * Edits a caller-owned array of frames whose used entries are the first count ones, and moves it
 * to and from files. Array order is drawing order, so adding, removing and raising all work by
 * position. Saving and loading go through a local array, which keeps the caller's table untouched
 * by the text conversion or a failed read.
 */
#include "freeframes.h"

#include <cstdio>
#include <cstring>

#include "plat/files.h"

int CountTextLines(const char* text) {
  int n = 1;
  // The step of 2 passes the pair just found: "a\r\nb" gives 2. A null text gives 1.
  for (const char* p = text; p && (p = std::strstr(p, "\r\n")) != nullptr; p += 2) ++n;
  return n;
}

int AppendFreeFrame(LytContent* table, int* count, double x, double y, double width, double height, int mincho,
                    int vertical) {
  if (*count >= kFreeFrameMax) return 0;
  LytContent f;
  f.key = "F_TEXT";
  f.x = x;
  f.y = y;
  f.width = width;
  f.height = height;
  f.lineAttr = 1;
  f.colour = 0;
  f.fontName = mincho ? "ＭＳ 明朝" : "ＭＳ ゴシック";
  f.fontSize = 100;
  f.format = 0;
  f.weight = 400;
  f.lineCount = 1;
  f.vertical = vertical ? 1 : 0;
  table[(*count)++] = f;
  return 1;
}

void RemoveFreeFrame(LytContent* table, int* count, int index) {
  if (index < 0 || index >= *count) return;
  for (int i = index; i + 1 < *count; ++i) table[i] = table[i + 1];
  // The vacated last place is reset while *count still includes it.
  table[*count - 1] = LytContent();
  --*count;
}

int RaiseFreeFrame(LytContent* table, int count, int index) {
  if (index < 0 || index >= count) return index;
  // A swap, not a shift: raising frame 0 of A, B, C gives C, B, A.
  LytContent t = table[index];
  table[index] = table[count - 1];
  table[count - 1] = t;
  return count - 1;
}

int SaveFreeFrameFile(const char* path, const LytContent* table, int count) {
  LytContent copy[kFreeFrameMax];
  // Checked before the file is opened, since mode "w" would empty an existing one.
  if (count < 0 || count > kFreeFrameMax) return 0;
  for (int i = 0; i < count; ++i) {
    copy[i] = table[i];
    copy[i].text.Replace("\r\n", "<CE>");
  }
  FILE* f = plat::fopen(path, "w");
  if (!f) return 0;
  int ok = WriteLayoutFileContents(f, count, copy);
  // Buffered data may reach the disk only at fclose, so its result counts too.
  if (std::fclose(f) != 0) ok = 0;
  return ok ? 1 : 0;
}

int LoadFreeFrameFile(const char* path, LytContent* table, int* count) {
  FILE* f = plat::fopen(path, "r");
  if (!f) return 0;
  LytContent read[kFreeFrameMax];
  int n = 0;
  int r = ReadLayoutFileContents(f, &n, read, kFreeFrameMax);
  std::fclose(f);
  if (r != 1) return r < 0 ? -1 : 0;
  for (int i = 0; i < n; ++i) {
    read[i].text.Replace("<CE>", "\r\n");
    table[i] = read[i];
  }
  for (int i = n; i < kFreeFrameMax; ++i) table[i] = LytContent();
  *count = n;
  return 1;
}
