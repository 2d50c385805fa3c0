/*
 * Keeps the program's settings as text in quenz.ini, with each getter and setter going through the
 * profile functions and nothing cached between calls. InitQuenzIniPath has to run first, since the
 * path is put together from the folder it records; before that it is a bare file name. Numbers are
 * written in decimal and read back with atoi, so a stored text that is no number gives 0 and not
 * the default. Values with several fields are joined with commas and taken apart again by Split.
 */
#include "quenzini.h"

#include <cstdlib>
#include <cstring>

#include "plat/paths.h"
#include "plat/profile.h"

namespace {

std::string g_folder;   // the start folder with its backslash

// Section and key texts are part of the file's format: with a changed spelling the values already
// stored are no longer found and the defaults return.
constexpr const char* kHistory = "HISTORY";
constexpr const char* kAuxDisp = "補助入力表示";
constexpr const char* kAux = "補助入力";

std::string Read(const char* section, const char* key, const char* def, int size) {
  // The size counts the terminating zero, so a size of 12 returns at most 11 bytes of the value.
  std::string buf((size_t)size, '\0');
  GetPrivateProfileString(section, key, def, buf.data(), (DWORD)size, QuenzIniPath().c_str());
  // The buffer was filled with zeros to its full size; this cuts the string to the text really
  // read, so that empty() and comparisons work on it.
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

void Write(const char* section, const char* key, const std::string& value) {
  WritePrivateProfileString(section, key, value.c_str(), QuenzIniPath().c_str());
}

// The parts of text between commas, at most n; missing parts are empty.
void Split(const std::string& text, std::string* parts, int n) {
  size_t from = 0;
  for (int i = 0; i < n; ++i) {
    if (from == std::string::npos) {
      parts[i].clear();
      continue;
    }
    // The last part is not searched for a comma and takes the whole rest: "a,b,c" split in two
    // gives "a" and "b,c".
    const size_t comma = i + 1 < n ? text.find(',', from) : std::string::npos;
    parts[i] = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    // After a trailing comma this equals the text's length, which substr accepts, giving an empty
    // part. npos marks that the text has run out.
    from = comma == std::string::npos ? std::string::npos : comma + 1;
  }
}

const char* PaletteKey(int palette) {
  switch (palette) {
    case 2: return "単位";
    case 3: return "備考";
    case 4: return "ｶｳﾝﾀ";
    default: return "電卓";
  }
}

}  // namespace

void InitQuenzIniPath() {
  char buf[1024] = {};
  _getcwd(buf, sizeof buf);
  g_folder = buf;
  if (g_folder.empty() || g_folder.back() != '\\') g_folder += '\\';
}

std::string QuenzIniPath() { return g_folder + "quenz.ini"; }

char* GetQuenzIniFile(char* buf, int size) {
  const std::string path = QuenzIniPath();
  if (!buf || size <= 0) return buf;
  // The terminating zero needs room too: a path of 20 bytes fits a buffer of 21 and not one of 20.
  if ((int)path.size() >= size) {
    buf[0] = '\0';
  } else {
    std::memcpy(buf, path.c_str(), path.size() + 1);
  }
  return buf;
}

int GetNamePrnPaperIni() { return std::atoi(Read(kHistory, "印刷名称用紙ｻｲｽﾞ", "1", 32).c_str()); }
void SetNamePrnPaperIni(int paper) { Write(kHistory, "印刷名称用紙ｻｲｽﾞ", std::to_string(paper)); }

char* GetLogoEditIni(char* buf) {
  GetPrivateProfileString(kHistory, "LOGOEDIT", "Pbrush.exe", buf, 100, QuenzIniPath().c_str());
  return buf;
}
// A null program is stored as an empty text, because a std::string cannot be built from a null
// pointer.
void SetLogoEditIni(const char* program) { Write(kHistory, "LOGOEDIT", program ? program : ""); }

int GetKoujiShubetuIni() { return std::atoi(Read(kHistory, "工事種別", "1", 32).c_str()); }
void SetKoujiShubetuIni(int trade) { Write(kHistory, "工事種別", std::to_string(trade)); }

// Each array needs room for PRNINFO_SLOTS entries, as every key may be filled.
int GetPrnInfoIni(char names[][PRNINFO_NAME], int* a, int* b, int* c, int* d) {
  int count = 0;
  for (int k = 1; k <= PRNINFO_SLOTS; ++k) {
    const std::string key = "ﾌﾟﾘﾝﾀ情報" + std::to_string(k);
    const std::string text = Read(kHistory, key.c_str(), "", PRNINFO_NAME);
    // Empty keys are skipped without using up a slot: with only keys 1 and 3 filled, their entries
    // land in slots 0 and 1. A slot's index therefore does not tell the key's number.
    if (text.empty()) continue;
    std::string parts[5];
    Split(text, parts, 5);
    std::strncpy(names[count], parts[0].c_str(), PRNINFO_NAME - 1);
    // strncpy writes no terminating zero when the text fills the space it is given.
    names[count][PRNINFO_NAME - 1] = '\0';
    a[count] = std::atoi(parts[1].c_str());
    b[count] = std::atoi(parts[2].c_str());
    c[count] = std::atoi(parts[3].c_str());
    d[count] = std::atoi(parts[4].c_str());
    ++count;
  }
  return count;
}

void SetPrnInfoIni(const char names[][PRNINFO_NAME], const int* a, const int* b, const int* c, const int* d) {
  for (int i = 0; i < PRNINFO_SLOTS; ++i) {
    const std::string key = "ﾌﾟﾘﾝﾀ情報" + std::to_string(i + 1);
    std::string value;
    if (names[i][0]) {
      // strnlen keeps the read inside the slot even when a name fills it without a terminating
      // zero.
      value = std::string(names[i], strnlen(names[i], PRNINFO_NAME)) + "," + std::to_string(a[i]) + "," +
              std::to_string(b[i]) + "," + std::to_string(c[i]) + "," + std::to_string(d[i]);
    }
    Write(kHistory, key.c_str(), value);
  }
}

void GetAuxDispIni(int editor, int* calc, int* unit, int* category) {
  std::string parts[3];
  // The default stands in for a missing key only, not for missing fields: a stored "1,0" leaves
  // the third part empty and category becomes 0.
  Split(Read(kAuxDisp, editor == 1 ? "種類" : "名称", "1,1,1", 12), parts, 3);
  *calc = std::atoi(parts[0].c_str());
  *unit = std::atoi(parts[1].c_str());
  *category = std::atoi(parts[2].c_str());
}

void SetAuxDispIni(int editor, int calc, int unit, int category) {
  Write(kAuxDisp, editor == 1 ? "種類" : "名称",
        std::to_string(calc) + "," + std::to_string(unit) + "," + std::to_string(category));
}

int GetDentakuZeroIni(int palette) {
  return std::atoi(Read(kAux, palette == 4 ? "ｶｳﾝﾀ0ｵﾌﾟｼｮﾝ" : "電卓0ｵﾌﾟｼｮﾝ", "1", 12).c_str());
}
void SetDentakuZeroIni(int palette, int value) {
  Write(kAux, palette == 4 ? "ｶｳﾝﾀ0ｵﾌﾟｼｮﾝ" : "電卓0ｵﾌﾟｼｮﾝ", std::to_string(value));
}

void GetAuxPosIni(int palette, int* x, int* y) {
  std::string parts[2];
  Split(Read(kAux, PaletteKey(palette), "0,0", 32), parts, 2);
  *x = std::atoi(parts[0].c_str());
  *y = std::atoi(parts[1].c_str());
}
void SetAuxPosIni(int palette, int x, int y) {
  // Negative coordinates survive the round trip, since to_string writes the sign and atoi reads
  // it.
  Write(kAux, PaletteKey(palette), std::to_string(x) + "," + std::to_string(y));
}
