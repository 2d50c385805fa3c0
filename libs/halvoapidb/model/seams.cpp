#include "model/seams.h"

#include <cstring>

#include "model/library.h"
#include "model/text.h"
#include "plat/atoms.h"
#include "plat/cp932.h"
#include "plat/gdi.h"
#include "plat/module.h"
#include "plat/paint.h"
#include "plat/process.h"
#include "plat/window.h"

namespace qorv {

namespace {
int g_anchor;  // an address inside this copy of the library

// The window layer and the font database need the program's window system. A library
// linked to a program loads before the program's main has made it: then the viewer is
// looked for at the next look-up, and the font list is made when it is first asked for.
bool WindowSystemRunning() { return plat::IsWindowThread(); }
}  // namespace

void* ModuleHandle() { return const_cast<void*>(plat::ModuleBaseOf(&g_anchor)); }

std::string ModuleFileName() { return plat::ModuleFileOf(&g_anchor); }

unsigned RegisterLogMessage() { return RegisterWindowMessage("RzVoLogMsg"); }

HWND FindLogViewerWindow() {
  if (!WindowSystemRunning()) return nullptr;
  return FindWindow(nullptr, "QORV_LOGVIEWER");
}

bool IsLogViewerAlive(HWND w) { return w && IsWindow(w); }

int PostLogLine(HWND w, unsigned message, const char* line) {
  // An atom holds at most 255 bytes: a longer line (a deep library path) arrives cut.
  ATOM atom = GlobalAddAtom(plat::SjisCut(line ? line : "", 255).c_str());
  if (!atom) return 0;
  if (PostMessage(w, message, 0, (LPARAM)atom)) return 1;
  Sleep(50);
  if (PostMessage(w, message, 0, (LPARAM)atom)) return 1;
  GlobalDeleteAtom(atom);
  return 0;
}

void DeleteBitmapObject(void* bitmap) {
  if (bitmap) DeleteObject((HGDIOBJ)bitmap);
}

// ---- Windows font list -------------------------------------------------------------------

namespace {
struct FontPass {
  const Library* L;
  int pass;           // 0: horizontal faces; 1: the vertical ones when TATEFONT asks for them
  bool counting;
  size_t count;
  size_t capacity;    // what the counting passes found room for
  std::vector<WinFontEntry>* out;
};

bool SameFace(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = (unsigned char)*a, y = (unsigned char)*b;
    if (x >= 'A' && x <= 'Z') x = (unsigned char)(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = (unsigned char)(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}

int TakeFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM data) {
  FontPass& p = *reinterpret_cast<FontPass*>(data);
  if (!(type & TRUETYPE_FONTTYPE)) return 1;
  if (p.L->profFont != 1 && (lf->lfPitchAndFamily & 3) != FIXED_PITCH) return 1;
  bool vertical = lf->lfFaceName[0] == '@';
  if (p.pass == 0 || p.L->tateFont == 0) {
    if (vertical) return 1;
  } else if (!vertical) {
    return 1;
  }
  if (p.counting) {
    ++p.count;
    return 1;
  }
  for (const WinFontEntry& e : *p.out)
    if (SameFace(e.Face(), lf->lfFaceName)) return 1;
  if (p.out->size() >= p.capacity) return 1;
  WinFontEntry e{};
  std::memcpy(e.bytes, lf, sizeof(ENUMLOGFONTA));
  e.bytes[28 + LF_FACESIZE - 1] = 0;
  e.bytes[60 + LF_FULLFACESIZE - 1] = 0;
  p.out->push_back(e);
  return 1;
}

void EnumerateNow(Library& L) {
  L.winFonts.clear();
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  FontPass p{&L, 0, true, 0, 0, &L.winFonts};
  for (int pass = 0; pass < 2; ++pass) {
    p.pass = pass;
    EnumFontFamilies(dc, nullptr, TakeFace, (LPARAM)&p);
  }
  p.counting = false;
  p.capacity = p.count;
  try {
    L.winFonts.reserve(p.capacity);
    for (int pass = 0; pass < 2; ++pass) {
      p.pass = pass;
      EnumFontFamilies(dc, nullptr, TakeFace, (LPARAM)&p);
    }
  } catch (...) {
    L.winFonts.clear();
  }
  ReleaseDC(nullptr, dc);
}
}  // namespace

void EnumerateWinFonts(Library& L) {
  L.winFonts.clear();
  // Made when first asked for: a copy loaded by name only to read or write one drawing
  // file never needs the list. The start-up lines of the log list it, so with a log
  // viewer it is made now.
  L.winFontsPending = !(WindowSystemRunning() && L.logWindow);
  if (!L.winFontsPending) EnumerateNow(L);
}

const std::vector<WinFontEntry>& WinFonts() {
  Library& L = Lib();
  if (L.winFontsPending) {
    L.winFontsPending = false;
    EnumerateNow(L);
  }
  return L.winFonts;
}

int WinFontListed(const char* face) {
  if (!face) return 0;
  if (*face == '@') ++face;
  if (!*face) return 0;
  for (const WinFontEntry& e : WinFonts())
    if (std::strcmp(e.Face(), face) == 0 || std::strcmp(e.FullName(), face) == 0) return 1;
  return 0;
}

size_t LastBackslash(const std::string& s) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsDBCSLeadByte((unsigned char)s[i]) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (s[i] == '\\') last = i;
  }
  return last;
}

}  // namespace qorv
