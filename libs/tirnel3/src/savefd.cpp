// Brings a backup set from removable disks into the work folder as one LZH archive.
#include <algorithm>
#include <cstring>
#include <string>

#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

namespace {

constexpr size_t kStampSize = 14;  // the set's stamp at the start of every volume

// Asks with the restore caption; true when the user answered OK.
bool AskOk(HWND owner, const char* fmt, int volume) {
  const std::string text = crt_format(fmt, volume);
  return MessageBox(owner, text.c_str(), "復元", MB_OKCANCEL) == IDOK;
}

}  // namespace

int SaveFdToWork(HWND owner, int n, const char* source, const char* name, int count) {
  const std::string work = (const char*)GetWorkDrv();
  const std::string output = crt_format("%s%s-%d.lzh", work.c_str(), name, n);

  if (count == 1) {
    // One disk: the archive is copied whole, through a temporary file beside the target.
    std::string bytes;
    if (!plat::ReadWholeFile(crt_format("%s%s-%d.lzh", source, name, n), bytes)) return 0;
    plat::AtomicFile out(output);
    return out.Write(bytes.data(), bytes.size()) && out.Commit() ? 1 : 0;
  }

  // The output replaces an older archive only when every volume has been joined.
  plat::AtomicFile out(output);
  if (!out.ok()) return 0;
  char stamp[kStampSize] = {};
  for (int k = 1; k <= count; ++k) {
    if (k >= 2 && !AskOk(owner, "該当する取引先の[%d]目のFDをｾｯﾄしてください。", k)) return 0;
    for (;;) {
      const std::string volume = crt_format("%s%s-%d.lz%d", source, name, n, k);
      std::string bytes;
      bool right = plat::ReadWholeFile(volume, bytes);
      if (right && k == 1) {
        std::memcpy(stamp, bytes.data(), std::min(bytes.size(), kStampSize));
      } else if (right) {
        char other[kStampSize] = {};
        std::memcpy(other, bytes.data(), std::min(bytes.size(), kStampSize));
        right = bytes.size() >= kStampSize && std::strncmp(stamp, other, kStampSize) == 0;
      }
      if (right) {
        // The archive bytes follow the stamp on every volume, the first one included.
        if (bytes.size() > kStampSize && !out.Write(bytes.data() + kStampSize, bytes.size() - kStampSize))
          return 0;
        break;
      }
      if (!AskOk(owner, "該当する取引先の[%d]目のFDではありません。\n正しいFDをｾｯﾄしてください。", k))
        return 0;
    }
  }
  return out.Commit() ? 1 : 0;
}
