// Library start-up and unload, the drawing settings of cfg\style.ini, the style tables
// and the log line protocol.
#include "model/library.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "geom/kernel.h"
#include "model/seams.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/profile.h"
#include "model/boundary.h"

namespace qorv {

Library& Lib() {
  // Built on first use, because OnLoad needs it while the library is still being loaded and other
  // static objects may not be constructed yet.
  static Library lib;
  return lib;
}

// ---- log -----------------------------------------------------------------------------------

void FindLogViewer() {
  Library& L = Lib();
  // Searches just while no window is known. QorvLog clears the field when the viewer has gone, so
  // a later call can pick up a newly started one.
  if (!L.logWindow) L.logWindow = FindLogViewerWindow();
}

void Log(const char* kind, const char* text, int32_t value) { QorvLog(kind, text, value); }

// ---- styles --------------------------------------------------------------------------------

namespace {
// Up to ten lengths are given here, of which the first count are copied by BuiltInStyles.
struct BuiltInStyle {
  const char* name;
  int count;
  double dash[10];
};
// A row's position is its style number, so rows must not be reordered. The count has to match the
// lengths listed.
const BuiltInStyle kStyles[17] = {
    {"実線", 0, {}},
    {"破線(2)", 2, {2.0, 1.0}},
    {"破線(3)", 2, {3.0, 2.0}},
    {"破線", 2, {6.0, 1.5}},
    {"跳び破線", 2, {6.0, 6.0}},
    {"一点長鎖線", 4, {12.0, 1.5, 0.25, 1.5}},
    {"一点鎖線", 4, {12.0, 1.5, 3.5, 1.5}},
    {"二点長鎖線", 6, {12.0, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {"二点鎖線", 6, {12.0, 1.5, 3.5, 1.5, 3.5, 1.5}},
    {"点線", 2, {0.25, 1.5}},
    {"一点短鎖線", 4, {6.0, 1.5, 0.25, 1.5}},
    {"一点二短鎖線", 6, {6.0, 1.5, 6.0, 1.5, 0.25, 1.5}},
    {"二点短鎖線", 6, {6.0, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {"二点二短鎖線", 8, {6.0, 1.5, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {"三点長鎖線", 8, {12.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {"三点短鎖線", 8, {6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {"三点二短鎖線", 10, {6.0, 1.5, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
};
const double kWidths[16] = {0.13, 1.0, 2.0, 0.18, 0.25, 0.35, 0.5, 0.7, 1.4,
                            0.13, 0.13, 0.13, 0.13, 0.13, 0.13, 0.13};

// An empty ini path stands for a settings file that is not there: every value is its
// default, without looking for the file again for each of its several hundred keys.
std::string Read(const char* section, const char* key, const char* def, const std::string& ini) {
  if (ini.empty()) return def;
  // A value longer than 49 bytes is cut to fit, which applies to colour and style names as well.
  char buf[50];
  GetPrivateProfileString(section, key, def, buf, sizeof buf, ini.c_str());
  return buf;
}
int ReadInt(const char* section, const char* key, int def, const std::string& ini) {
  if (ini.empty()) return def;
  return (int)GetPrivateProfileInt(section, key, def, ini.c_str());
}
}  // namespace

// Has to run before ReadStyleSettings, which leaves widths and styles the settings do not mention
// as they are. Styles from number 17 on start out empty with a count of 0.
void BuiltInStyles(Library& L) {
  std::memset(L.colors, 0, sizeof L.colors);
  std::memset(L.styles, 0, sizeof L.styles);
  std::memcpy(L.widths, kWidths, sizeof L.widths);
  for (int i = 0; i < 17; ++i) {
    std::strncpy(L.styles[i].name, kStyles[i].name, 256);
    L.styles[i].count = kStyles[i].count;
    for (int k = 0; k < kStyles[i].count; ++k) L.styles[i].dash[k] = kStyles[i].dash[k];
  }
  // A colour the settings lack is white with no name.
  for (QorvColorEntry& c : L.colors) c.red = c.green = c.blue = 255;
}

void ReadStyleSettings(Library& L, const std::string& iniPath) {
  const std::string ini = plat::FileExists(iniPath) ? iniPath : std::string();
  char key[32];
  for (int n = 0; n <= 256; ++n) {
    std::snprintf(key, sizeof key, "COLOR%03d", n);
    std::string v = Read("COLOR", key, "FFFFFF", ini);
    // Pads a short value with zeros and cuts a long one, so the six characters read below exist.
    // "FF8000" gives red 255, green 128 and blue 0.
    v.resize(6, '\0');
    L.colors[n].red = HexPairToByte(v[0], v[1]);
    L.colors[n].green = HexPairToByte(v[2], v[3]);
    L.colors[n].blue = HexPairToByte(v[4], v[5]);
    std::snprintf(key, sizeof key, "NAME%03d", n);
    std::string name = Read("COLOR", key, "", ini);
    std::memset(L.colors[n].name, 0, sizeof L.colors[n].name);
    std::memcpy(L.colors[n].name, name.data(), std::min<size_t>(name.size(), 256));
  }
  for (int n = 0; n < 16; ++n) {
    std::snprintf(key, sizeof key, "WIDTH%02d", n);
    std::string v = Read("WIDTH", key, "", ini);
    if (!v.empty()) {
      double w = crt_atof(v.c_str());
      // A width of 0 is accepted; a negative one leaves the earlier value in place.
      if (w >= 0) L.widths[n] = w;
    }
  }
  for (int n = 0; n < 32; ++n) {
    std::snprintf(key, sizeof key, "STYLE%02d", n);
    std::string v = Read("STYLE", key, "", ini);
    // The numbering must have no gaps: if STYLE05 is missing, STYLE06 and those after it are not
    // read and keep their earlier contents. A count outside 0 to 16 ends the reading in the same
    // way.
    if (v.empty()) break;
    int count = crt_atoi(v.c_str());
    if (count < 0 || count > 16) break;
    QorvLineStyle& st = L.styles[n];
    st.count = count;
    // The name key has no leading zero here, unlike the style keys around it: style 3 uses NAME3
    // together with STYLE03.
    std::snprintf(key, sizeof key, "NAME%d", n);
    std::string name = Read("STYLE", key, "", ini);
    std::memset(st.name, 0, sizeof st.name);
    std::memcpy(st.name, name.data(), std::min<size_t>(name.size(), 256));
    for (int k = 0; k < count; ++k) {
      std::snprintf(key, sizeof key, "STYLE%02d_%02d", n, k);
      std::string d = Read("STYLE", key, "", ini);
      double len = d.empty() ? -1 : crt_atof(d.c_str());
      // A missing or negative length becomes 0, so the dash keeps its place and the count stays
      // right.
      st.dash[k] = len >= 0 ? len : 0.0;
    }
  }
  for (int i = 0; i < 3; ++i) {
    std::snprintf(key, sizeof key, "VIEWWIDTH%d", i);
    std::string v = Read("STYLE", key, "", ini);
    if (!v.empty()) {
      double w = crt_atof(v.c_str());
      // Unlike the pen widths above, a view width of 0 is refused.
      if (w > 0) L.viewWidth[i] = w;
    }
  }
  L.penType = ReadInt("DRAW", "PENTYPE", 1, ini);
  L.penTermType = ReadInt("DRAW", "PENTERMTYPE", 1, ini);
  L.paintType = ReadInt("DRAW", "PAINTTYPE", 0, ini);
  L.marginLtyp = ReadInt("DRAW", "MARGINLTYP", 0, ini);
  L.paintHigh = ReadInt("DRAW", "PAINTHIGH", 0, ini);
  L.rastrDspMd = ReadInt("DRAW", "RASTRDSPMD", 5, ini);
  L.lockLayerColor = ReadInt("DRAW", "LOCK_LAYER_COLOR", 8, ini);
  L.tateFont = ReadInt("FONT", "TATEFONT", 1, ini);
  L.profFont = ReadInt("FONT", "PROFFONT", 0, ini);
  L.tyutenMd = ReadInt("DET", "TYUTENMD", 1, ini);
  // Refreshes a font list that was already built. At start-up the list is empty here, and
  // LibraryStart builds it afterwards.
  if (!L.winFonts.empty()) EnumerateWinFonts(L);
}

// ---- stroke-font files ---------------------------------------------------------------------

namespace {
// cfg\vect_sN.vdf, or the older name .edf when no .vdf is there.
void StrokeFontFilesLoad(Library& L) {
  // The slots count from 0 and the file names from 1, so slot 0 reads vect_s1.
  for (int i = 0; i < 3; ++i) {
    if (!L.strokeFont[i].empty()) continue;   // set already
    std::string stem = L.folder + "cfg\\vect_s" + std::to_string(i + 1);
    FILE* f = plat::fopen((stem + ".vdf").c_str(), "rb");
    if (!f) f = plat::fopen((stem + ".edf").c_str(), "rb");
    if (!f) continue;
    std::vector<uint8_t> buf;
    uint8_t chunk[65536];
    size_t n;
    try {
      while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) buf.insert(buf.end(), chunk, chunk + n);
      // Stored only if the whole file was read without an error; a partly read font is discarded.
      // Running out of memory also leaves the slot empty, and the file is closed in either case.
      if (!std::ferror(f)) L.strokeFont[i] = std::move(buf);
    } catch (...) {
    }
    std::fclose(f);
  }
}

// Set at start-up, cleared once the text data were read (or freed at the stop).
std::atomic<bool> g_textDataDue{false};
// Makes the first reading and the stop take turns, so the data are not freed halfway through being
// loaded.
std::mutex g_textDataMu;

void StrokeFontFilesFree(Library& L) {
  // Swapping with an empty vector gives the memory back, which clear alone need not do.
  for (auto& b : L.strokeFont) std::vector<uint8_t>().swap(b);
}

void LogStartLines(Library& L) {
  if (!L.logWindow) return;
  Log("", "--------------------------", 0);
  for (size_t j = 0; j < L.winFonts.size(); ++j) {
    Log("WINFONT-S", L.winFonts[j].Face(), (int32_t)j);
    Log("WINFONT-L", L.winFonts[j].FullName(), (int32_t)j);
  }
  Log("", "--------------------------", 0);
  for (const Dictionary& d : L.dicts)
    if (d.kind == 0) Log("VFONT1", d.name, 0);
  Log("", "--------------------------", 0);
  for (const Dictionary& d : L.dicts)
    if (d.kind == 1) Log("VFONT2", d.name, 0);
}
}  // namespace

namespace {
// Both the exit handler and the unload code call LibraryStop; this flag makes the second call do
// nothing.
bool g_stopped = false;
void LibraryStopAtExit();
}  // namespace

// The order matters: the log window is looked up before the first line is logged, the folder is
// known before the settings are read from it, and the built-in styles are in place before the
// settings override them. Stroke fonts and dictionaries are merely marked as due and are read at
// the first EnsureTextData.
void LibraryStart() {
  Library& L = Lib();
  g_stopped = false;
  L.winFonts.clear();
  L.module = ModuleHandle();
  L.logMessage = RegisterLogMessage();
  FindLogViewer();
  if (L.logWindow) {
    Log("INIT", "qorvex.dll  version 1.0001.006", 0);
    Log("INIT", "---インスタンス---", (int32_t)(intptr_t)L.module);
    Log("INIT", "size 1 ", 238);
    Log("INIT", "size 2 ", 397);
  }
  std::string file = ModuleFileName();
  size_t cut = LastBackslash(file);
  // The trailing backslash stays in the folder, so names such as cfg\style.ini can be appended
  // directly. Without any backslash the folder is empty and the paths become relative.
  L.folder = cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
  Log("INIT", file.c_str(), 0);
  BuiltInStyles(L);
  ReadStyleSettings(L, L.folder + "cfg\\style.ini");
  for (auto& b : L.strokeFont) b.clear();
  FreeDictionaries(L);
  // Set after the old text data were dropped, so that the next EnsureTextData reads them afresh.
  g_textDataDue = true;
  // With the log viewer watching, the start lines name the dictionaries: read them now.
  if (L.logWindow) EnsureTextData();
  EnumerateWinFonts(L);
  LogStartLines(L);
  // Runs at process exit ahead of the unload code, while the library's state and the
  // window layer still stand; when the library is unloaded earlier it runs after it.
  std::atexit(LibraryStopAtExit);
}

// Has to be called before stroke fonts or dictionaries are used. Once the data are loaded, a call
// costs a single atomic read and takes no lock.
void EnsureTextData() {
  if (!g_textDataDue.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(g_textDataMu);
  // Another thread may have finished the loading while this one waited for the lock.
  if (!g_textDataDue.load(std::memory_order_relaxed)) return;
  Library& L = Lib();
  StrokeFontFilesLoad(L);
  if (L.dicts.empty() && !L.offsets) LoadDictionaries(L);
  // Cleared last, so a thread that sees false without locking also sees the loaded data. If
  // loading throws, the flag stays set and the next call tries again.
  g_textDataDue.store(false, std::memory_order_release);
}

void LibraryStop() {
  if (g_stopped) return;
  g_stopped = true;
  Library& L = Lib();
  {
    // Waits for a reading in progress to finish; clearing the flag then keeps later EnsureTextData
    // calls from loading data again after they are freed below.
    std::lock_guard<std::mutex> lock(g_textDataMu);
    g_textDataDue = false;
  }
  StrokeFontFilesFree(L);
  FreeDictionaries(L);
  L.winFonts.clear();
  L.winFontsPending = false;
  Log("DEL", "---インスタンス---", (int32_t)(intptr_t)L.module);
  ReleaseHomeRegistry();
}

namespace {
// At process exit the window layer and the toolkit under it are already going: the
// unload line is not posted then.
void LibraryStopAtExit() {
  // With no window known, QorvLog returns before it touches the window layer.
  Lib().logWindow = nullptr;
  LibraryStop();
}
}  // namespace

}  // namespace qorv

namespace {
// Runs while the library is being loaded, so the style tables are filled before a program can call
// into it.
__attribute__((constructor)) void OnLoad() { qorv::LibraryStart(); }
__attribute__((destructor)) void OnUnload() { qorv::LibraryStop(); }
}  // namespace

using namespace qorv;

extern "C" int QorvLog(const char* kind, const char* text, int32_t value) try {
  Library& L = Lib();
  if (!L.logWindow) return 0;
  // The viewer can be closed at any time, so it is checked for each line and forgotten once it is
  // gone.
  if (!IsLogViewerAlive(L.logWindow)) {
    L.logWindow = nullptr;
    return 0;
  }
  // The value appears in hex and in decimal: 257 is written as 0x101( 257 ). Kind and text are
  // padded to 10 and 15 characters but not cut when longer.
  std::string line = crt_format("%-10s%-15s 0x%x( %ld )", kind ? kind : "", text ? text : "",
                                (unsigned)value, (long)value);
  return PostLogLine(L.logWindow, L.logMessage, line.c_str());
} QORV_EXPORT_FAILS

extern "C" int QorvStyleInit(const QorvColorEntry* colors, const QorvLineStyle* styles, const double* widths) try {
  Library& L = Lib();
  // A null argument leaves its table unchanged. A given one must point to a full table, since the
  // whole size is copied. Drawings created earlier keep the copies InitHeader gave them.
  if (colors) std::memcpy(L.colors, colors, sizeof L.colors);
  if (styles) std::memcpy(L.styles, styles, sizeof L.styles);
  if (widths) std::memcpy(L.widths, widths, sizeof L.widths);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvStyleGet(QorvColorEntry* colors, QorvLineStyle* styles, double* widths) try {
  Library& L = Lib();
  // The mirror of QorvStyleInit: the caller's arrays must have room for the full tables, and null
  // skips one.
  if (colors) std::memcpy(colors, L.colors, sizeof L.colors);
  if (styles) std::memcpy(styles, L.styles, sizeof L.styles);
  if (widths) std::memcpy(widths, L.widths, sizeof L.widths);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvFastAccessOn() try {
  Lib().fastAccess = 1;
  return 1;
} QORV_EXPORT_FAILS
extern "C" int QorvFastAccessOff() try {
  Lib().fastAccess = 0;
  return 1;
} QORV_EXPORT_FAILS

QORV_HV(QorvLog)
QORV_HV(QorvStyleInit)
QORV_HV(QorvStyleGet)
QORV_HV(QorvFastAccessOn)
QORV_HV(QorvFastAccessOff)
