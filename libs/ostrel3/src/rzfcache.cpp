#include "rzfcache.h"

#include <deque>
#include <string>

#include "halvoapidb/qorvdb.h"
#include "rzfload_internal.h"
#include "plat/cp932.h"

namespace ostrel3 {
namespace {
constexpr size_t kCacheSize = 500;

struct Entry {
  std::string key;
  QorvDbHandle h;
  RzfExtent extent;
};
std::deque<Entry>& Cache() {
  static std::deque<Entry> cache;
  return cache;
}

// The whole path with ASCII letters folded to upper case (trail bytes of double-byte
// characters kept): two drawings of one name in two folders are two entries.
std::string CacheKey(const char* path) {
  std::string key = path;
  for (size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (IsDBCSLeadByte(c)) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      key[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return key;
}
}  // namespace

int RzfCacheLoad(const char* path, QorvDbHandle* h, RzfExtent** extent) {
  const std::string key = CacheKey(path);
  auto& cache = Cache();
  // A hit keeps its place: the entries stay in the order they were loaded.
  for (Entry& e : cache) {
    if (e.key == key) {
      *h = e.h;
      if (extent) *extent = &e.extent;
      return 1;
    }
  }
  QorvDbHandle loaded{};
  int32_t status = 1;
  const int result = QorvLoadFileOfZELVO(path, &loaded, &status);
  if (result != 1) {
    QorvDeleteDB(&loaded);
    return result;
  }
  if (cache.size() >= kCacheSize) {
    QorvDeleteDB(&cache.back().h);
    cache.pop_back();
  }
  cache.push_front(Entry{key, loaded, RzfExtent{}});
  *h = loaded;
  if (extent) *extent = &cache.front().extent;
  return 1;
}

void RzfCacheClear() {
  for (Entry& e : Cache()) QorvDeleteDB(&e.h);
  Cache().clear();
}

int RzfCacheCount() { return static_cast<int>(Cache().size()); }
}  // namespace ostrel3
