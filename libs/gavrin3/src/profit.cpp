// The profit setting (利益計算) as the calculation reads it. The value of a settings file is
// kept while the kernel's change notices say the file is as it was read (one system call
// a question); where the file cannot be watched, it is kept with the file's stamp. Either
// way it is read again once the file is another or changed.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "calcint.h"
#include "plat/filestamp.h"
#include "plat/filewatch.h"
#include "plat/profile.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/startup.h"

namespace gavrin {
namespace {

struct Kept {
  std::string path;  // the settings file, as a suite path
  int value = 0;
  // Watched: the watch was set before the value was read, and the value stands while the
  // watch says the file is unchanged.
  std::unique_ptr<plat::FileWatch> watch = std::make_unique<plat::FileWatch>();
  bool watched = false;
  // Otherwise the value stands for the file with this stamp (when byStamp).
  plat::FileStamp stamp;
  bool byStamp = false;
  // A file that could not be watched is tried again once its stamp changes.
  plat::FileStamp unwatchable;
  bool failed = false;
};
std::mutex g_mutex;
std::vector<Kept>* g_kept = new std::vector<Kept>;  // never destroyed: calculations may come from exit handlers
constexpr size_t kMaxKept = 8;  // a process seldom reads more than one settings file

Kept& KeptFor(const std::string& path) {
  auto it = std::find_if(g_kept->begin(), g_kept->end(), [&](const Kept& k) { return k.path == path; });
  if (it != g_kept->end()) return *it;
  if (g_kept->size() >= kMaxKept) g_kept->clear();
  g_kept->emplace_back();
  g_kept->back().path = path;
  return g_kept->back();
}

}  // namespace

int ProfitSetting() {
  const std::string path = IniFilePath();
  // A settings batch or read cache of this thread may hold what the file does not show.
  if (plat::ProfileScopeActive()) return GetRiekiIni();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (Kept& k : *g_kept)
      if (k.path == path && k.watched) {
        if (k.watch->Unchanged()) return k.value;
        k.watched = false;
      }
  }
  plat::FileStamp stamp;
  if (!plat::StampOfFile(path, &stamp)) return GetRiekiIni();
  std::lock_guard<std::mutex> lock(g_mutex);
  Kept& k = KeptFor(path);
  if (!(k.failed && k.unwatchable == stamp)) {
    // Watched first, then read: a change after the reading is noticed.
    if (k.watch->Watch(path)) {
      k.watched = true;
      k.failed = k.byStamp = false;
      k.value = GetRiekiIni();
      return k.value;
    }
    k.failed = true;
    k.unwatchable = stamp;
  }
  if (k.byStamp && k.stamp == stamp) return k.value;
  // Read after the stamp was taken: a change in between gives the file new times, so the
  // value kept here never stands for the changed file.
  k.value = GetRiekiIni();
  k.stamp = stamp;
  k.byStamp = plat::StampSettled(stamp);
  return k.value;
}

}  // namespace gavrin
