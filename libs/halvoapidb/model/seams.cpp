#include "model/seams.h"

#include <dlfcn.h>

#include "model/library.h"
#include "model/text.h"
#include "plat/paths.h"

namespace qorv {

namespace {
int g_anchor;  // an address inside this copy of the library
}

void* ModuleHandle() {
  Dl_info info{};
  if (dladdr(&g_anchor, &info)) return info.dli_fbase;
  return nullptr;
}

std::string ModuleFileName() {
  // The loader knows which file this copy came from; the suite names it by its drive path.
  Dl_info info{};
  if (!dladdr(&g_anchor, &info) || !info.dli_fname) return std::string();
  std::string host = info.dli_fname;
  if (host.empty() || host[0] != '/') return std::string();
  return plat::SuitePath(host);
}

unsigned RegisterLogMessage() { return 0; }
HWND FindLogViewerWindow() { return nullptr; }
bool IsLogViewerAlive(HWND w) { return w != nullptr; }
int PostLogLine(HWND, unsigned, const char*) { return 0; }

// Bitmaps are objects of the drawing layer; the drawing layer deletes them once it exists.
void DeleteBitmapObject(void*) {}

// The Windows font list comes from the drawing layer's font enumeration. Until it exists
// the list is empty (QorvGetFontNum (0) gives 0, texts in Windows faces still measure).
void EnumerateWinFonts(Library& L) { L.winFonts.clear(); }

void ReleaseRasterBuffers(Store*, QorvElemNode*) {}

size_t LastBackslash(const std::string& s) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsLeadByte((unsigned char)s[i]) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (s[i] == '\\') last = i;
  }
  return last;
}

}  // namespace qorv
