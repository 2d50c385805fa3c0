// The empty hook tables (plat/hooks.h): only the test support fills them.
#include "plat/hooks.h"

namespace plat::hook {
std::atomic<const FileHooks*> g_file{nullptr};
std::atomic<const StagedHooks*> g_staged{nullptr};
std::atomic<const ProcessHooks*> g_process{nullptr};
std::atomic<const WindowHooks*> g_windows{nullptr};
std::atomic<const PrintHooks*> g_print{nullptr};
std::atomic<const PrinterHooks*> g_printers{nullptr};
std::atomic<const DialogHooks*> g_dialogs{nullptr};
}  // namespace plat::hook
