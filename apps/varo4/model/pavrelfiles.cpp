// The panel files' texts.
#include "pavrelfiles.h"

#include <cstdio>
#include <cstring>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/master.h"

namespace {

// Lines of a text without their CR LF.
struct LineReader {
  const char* p;
  const char* end;
  // Blank lines come back as empty strings, so callers that count header lines stay in step. A
  // text ending in LF gives no extra line, and a last line without LF is still returned.
  bool Next(std::string& line) {
    if (p >= end) return false;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    line.assign(p, stop);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    p = nl ? nl + 1 : end;
    return true;
  }
};

// src into dst of size bytes, cut on a character boundary.
void CopyCut(char* dst, size_t size, const std::string& src) {
  size_t n = 0;
  while (n < src.size()) {
    // A lead byte counts together with its trail byte. With size 15 and 13 bytes taken, a two-byte
    // character would make 15 > 14, so the copy ends at 13. size must be at least 1, or size - 1
    // wraps round.
    size_t step = IsDBCSLeadByte(static_cast<unsigned char>(src[n])) && n + 1 < src.size() ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  std::memcpy(dst, src.data(), n);
  dst[n] = 0;
}

// The eleven fields of a cell line; fields that are not there stay empty.
int SplitCellLine(const std::string& line, std::string f[11]) {
  size_t i = 0;
  int got = 0;
  // Takes the text up to stop and steps over it. Without a stop it takes the rest of the line and
  // answers false.
  auto upTo = [&](char stop, std::string& out) {
    size_t e = line.find(stop, i);
    if (e == std::string::npos) {
      out = line.substr(i);
      i = line.size();
      return false;
    }
    out = line.substr(i, e - i);
    i = e + 1;
    return true;
  };
  // Six plain fields, two in quotes, three plain: 7,100,200,50,30,A1,"x,y","z",1,2,3 gives all
  // eleven, and the comma inside the quotes stays in its text.
  for (int k = 0; k < 6; ++k) {
    bool more = upTo(',', f[got]);
    ++got;
    if (!more) return got;
  }
  for (int k = 0; k < 2; ++k) {
    if (i >= line.size() || line[i] != '"') return got;
    ++i;
    if (!upTo('"', f[got])) return got;
    ++got;
    if (i >= line.size() || line[i] != ',') return got;
    ++i;
  }
  for (int k = 0; k < 3; ++k) {
    // The last field looks for no stop: it takes the rest of the line, further commas included.
    bool more = k < 2 ? upTo(',', f[got]) : (f[got] = line.substr(i), i = line.size(), true);
    ++got;
    if (!more) return got;
  }
  return got;
}

// A panel coordinate or size: 0 to the tablet's extent (0.1 units).
bool OnPanel(long long v, int extent) { return v >= 0 && v <= extent; }

}  // namespace

// table must have room for kPavrelCellMax cells. The pause pointers may be null, count may not.
int DegiParseSheet(const char* text, size_t size, int sheet, int extentX, int extentY, PavrelCell* table, int* count,
                   int* pauseTens, int* pausePage) {
  LineReader r{text, text + size};
  std::string line;
  if (sheet == 0) {
    if (r.Next(line) && pauseTens) *pauseTens = crt_atoi(line.c_str());
    if (r.Next(line) && pausePage) *pausePage = crt_atoi(line.c_str());
    // Passes over the ten labels and 18 colour lines (10 + 18 = 28) that DegiParseSheetLook reads;
    // otherwise one of them could be taken for the origin.
    for (int i = 0; i < 28 && r.Next(line); ++i) {
    }
  }
  *count = 0;
  bool origin = false;
  int ox = 0, oy = 0;
  while (r.Next(line)) {
    if (line.empty() || line[0] == ':') continue;
    // The first line that is neither blank nor starts with a colon is the origin, added to the
    // corner of each cell after it.
    if (!origin) {
      size_t comma = line.find(',');
      ox = crt_atoi(line.substr(0, comma).c_str());
      oy = comma == std::string::npos ? 0 : crt_atoi(line.substr(comma + 1).c_str());
      origin = true;
      continue;
    }
    std::string f[11];
    // Code, corner and size are the five fields a cell must have; its texts and numbers may be
    // missing.
    if (SplitCellLine(line, f) < 5) continue;
    if (*count >= kPavrelCellMax) continue;   // the table is full: the rest is not kept
    // A cell lies on the panel: its corner within the tablet's extent and its size no
    // larger than the tablet. Anything else is refused, so that no later sum overflows.
    const long long px = (long long)crt_atoi(f[1].c_str()) + ox, py = (long long)crt_atoi(f[2].c_str()) + oy;
    const int width = crt_atoi(f[3].c_str()), height = crt_atoi(f[4].c_str());
    if (!OnPanel(px, extentX) || !OnPanel(py, extentY) || !OnPanel(width, extentX) || !OnPanel(height, extentY))
      continue;
    PavrelCell c;
    c.code = crt_atoi(f[0].c_str());
    // Turned to count from the far edge: with extent 3000, origin 100 and corner 200, px is 300
    // and x is 2700.
    c.x = (int)(extentX - px);
    c.y = (int)(extentY - py);
    c.width = width;
    c.height = height;
    CopyCut(c.text3, sizeof c.text3, f[5]);
    CopyCut(c.text1, sizeof c.text1, f[6]);
    CopyCut(c.text2, sizeof c.text2, f[7]);
    c.number1 = crt_atoi(f[8].c_str());
    c.number2 = crt_atoi(f[9].c_str());
    c.number3 = crt_atoi(f[10].c_str());
    table[(*count)++] = c;
  }
  return origin ? 1 : 0;
}

int DegiParseList(const char* text, size_t size, PavrelListEntry* list, int max) {
  LineReader r{text, text + size};
  std::string line;
  int n = 0;
  while (r.Next(line)) {
    if (line.empty()) continue;
    if (n >= max) break;   // past the list's room nothing is kept
    PavrelListEntry e;
    // Fixed columns in bytes: 12 code, 3 master, 5 line. AB12 padded to 12 and followed by
    // 00200015 gives AB12, 2 and 15. At most 12 bytes go into the 13 of e.code, whose zeroed last
    // byte closes the string.
    std::string code = line.substr(0, 12);
    while (!code.empty() && code.back() == ' ') code.pop_back();
    std::memcpy(e.code, code.data(), code.size());
    e.master = line.size() > 12 ? crt_atoi(line.substr(12, 3).c_str()) : 0;
    e.line = line.size() > 15 ? crt_atoi(line.substr(15, 5).c_str()) : 0;
    list[n++] = e;
  }
  return n;
}

int DegiParseSheetLook(const char* text, size_t size, DegiSheetLook* look) {
  for (int i = 0; i < 18; ++i) {
    look->text[i] = RGB(0, 0, 0);
    look->back[i] = RGB(255, 255, 255);
  }
  LineReader r{text, text + size};
  std::string line;
  // The two pause lines, which DegiParseSheet reads.
  for (int i = 0; i < 2 && r.Next(line); ++i) {
  }
  for (int i = 0; i < 10 && r.Next(line); ++i) look->labels[i] = line;
  for (int i = 0; i < 18 && r.Next(line); ++i) {
    // sscanf leaves alone what it does not reach, so a line with only 10,20,30 keeps a white
    // background.
    int v[6] = {0, 0, 0, 255, 255, 255};
    std::sscanf(line.c_str(), "%d,%d,%d|%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    look->text[i] = RGB(v[0] & 0xFF, v[1] & 0xFF, v[2] & 0xFF);
    look->back[i] = RGB(v[3] & 0xFF, v[4] & 0xFF, v[5] & 0xFF);
  }
  return 1;
}


bool DegiReadPanelFile(const std::string& path, std::string* text) {
  FILE* f = plat::fopen(path.c_str(), "rb");
  if (!f) return false;
  text->clear();
  char buf[8192];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before the append, so text never grows past 8,388,608 bytes; a file of exactly that
    // size passes.
    if (text->size() + n > (8u << 20)) {
      ok = false;
      break;
    }
    text->append(buf, n);
  }
  // fread gives 0 at the end of the file and on an error alike; ferror tells them apart.
  ok = ok && !std::ferror(f);
  std::fclose(f);
  if (!ok) text->clear();
  return ok;
}

void DegiParseZaiLine(const char* line, ZaiItemRec* item, int* groupCode, int* kindCode) {
  std::memset(item, 0, sizeof *item);
  ExtractToMst3(line, item);
  // The group and work-kind codes as the master's own line splitter reads them.
  char f[17][128] = {};
  char labour[4][30] = {};
  SetMst3Data(line, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14],
              f[15], labour, f[16]);
  *groupCode = crt_atoi(f[3]);
  *kindCode = crt_atoi(f[4]);
}

bool DegiReadCopyLine(FILE* copy, int line, ZaiItemRec* item, int* groupCode, int* kindCode) {
  char text[253] = {};
  if (!copy || line < 0 || std::fseek(copy, static_cast<long>(line) * 253, SEEK_SET) != 0) return false;
  // 251 bytes are enough, so a last record two bytes short of the spacing is still read. The last
  // byte of text stays 0 and closes it.
  if (std::fread(text, 1, 252, copy) < 251) return false;
  DegiParseZaiLine(text, item, groupCode, kindCode);
  return true;
}
