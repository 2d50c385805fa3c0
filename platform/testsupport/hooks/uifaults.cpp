// The window list's kills and the PDF printer's drop points for tests (plat/windowkills.h,
// plat/pdfdropseam.h), through their hooks (plat/hooks.h): registered by the first a test
// asks for.
#include <signal.h>

#include <atomic>
#include <mutex>

#include "plat/pdfdropseam.h"
#include "plat/windowkills.h"

namespace {

std::atomic<int> g_walkKillAt{0};
std::atomic<int> g_walkRemovals{0};

void LookupRemoved() {
  const int at = g_walkKillAt.load();
  if (at > 0 && ++g_walkRemovals == at) raise(SIGKILL);
}

const plat::hook::WindowHooks kWindowHooks{LookupRemoved};

std::mutex g_dropMutex;
std::function<void(plat::hook::PdfDropPoint, const std::string&)> g_dropHook;

void DropPoint(plat::hook::PdfDropPoint point, const std::string& path) {
  std::function<void(plat::hook::PdfDropPoint, const std::string&)> hook;
  {
    std::lock_guard<std::mutex> l(g_dropMutex);
    hook = g_dropHook;
  }
  if (hook) hook(point, path);
}

const plat::hook::PrintHooks kPrintHooks{DropPoint};

}  // namespace

namespace plat::test {

void KillWindowLookupAt(int removal) {
  plat::hook::g_windows.store(&kWindowHooks);
  g_walkRemovals.store(0);
  g_walkKillAt.store(removal);
}

void SetPdfDropHook(std::function<void(PdfDropPoint, const std::string&)> hook) {
  plat::hook::g_print.store(&kPrintHooks);
  std::lock_guard<std::mutex> l(g_dropMutex);
  g_dropHook = std::move(hook);
}

}  // namespace plat::test
