// The profit setting (利益計算) as the calculation reads it: the value of the settings
// file is kept with the file's stamp and read again once the file is another or changed.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "calcint.h"
#include "plat/filestamp.h"
#include "plat/profile.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/startup.h"

namespace gavrin {
namespace {

struct Kept {
  std::string path;  // the settings file, as a suite path
  plat::FileStamp stamp;
  int value = 0;
};
std::mutex g_mutex;
std::vector<Kept> g_kept;  // one per settings file read (a process seldom reads more than one)
constexpr size_t kMaxKept = 8;

}  // namespace

int ProfitSetting() {
  const std::string path = IniFilePath();
  plat::FileStamp stamp;
  // A settings batch or read cache of this thread may hold what the file does not show.
  const bool present = !plat::ProfileScopeActive() && plat::StampOfFile(path, &stamp);
  if (present) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const Kept& k : g_kept)
      if (k.stamp == stamp && k.path == path) return k.value;
  }
  // Read after the stamp was taken: a change in between gives the file new times, so the
  // value kept here never stands for the changed file.
  const int value = GetRiekiIni();
  if (present && plat::StampSettled(stamp)) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = std::find_if(g_kept.begin(), g_kept.end(), [&](const Kept& k) { return k.path == path; });
    if (it != g_kept.end()) {
      *it = Kept{path, stamp, value};
    } else {
      if (g_kept.size() >= kMaxKept) g_kept.clear();
      g_kept.push_back(Kept{path, stamp, value});
    }
  }
  return value;
}

}  // namespace gavrin
