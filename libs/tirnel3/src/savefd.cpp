// Brings a backup set from removable disks into the work folder as one LZH archive.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// Appends the bytes of `in` from where it stands to its end onto out, a block at a time:
// a volume is never held whole in memory. False when a read or write failed.
bool AppendRest(FILE* in, plat::AtomicFile& out) {
  std::vector<char> buf(1 << 16);
  for (;;) {
    const size_t got = fread(buf.data(), 1, buf.size(), in);
    if (got > 0 && !out.Write(buf.data(), got)) return false;
    if (got < buf.size()) return !ferror(in);
  }
}

}  // namespace

int SaveFdToWork(HWND owner, int n, const char* source, const char* name, int count) {
  const std::string work = (const char*)GetWorkDrv();
  const std::string output = crt_format("%s%s-%d.lzh", work.c_str(), name, n);

  if (count == 1) {
    // One disk: the archive is copied whole, through a temporary file beside the target.
    FILE* in = plat::fopen(crt_format("%s%s-%d.lzh", source, name, n).c_str(), "rb");
    if (!in) return 0;
    plat::AtomicFile out(output);
    const bool copied = out.ok() && AppendRest(in, out);
    fclose(in);
    return copied && out.Commit() ? 1 : 0;
  }

  // The output replaces an older archive only when every volume has been joined.
  plat::AtomicFile out(output);
  if (!out.ok()) return 0;
  char stamp[kStampSize] = {};
  for (int k = 1; k <= count; ++k) {
    if (k >= 2 && !AskOk(owner, "該当する取引先の[%d]目のFDをｾｯﾄしてください。", k)) return 0;
    for (;;) {
      const std::string volume = crt_format("%s%s-%d.lz%d", source, name, n, k);
      FILE* in = plat::fopen(volume.c_str(), "rb");
      char head[kStampSize] = {};
      const size_t got = in ? fread(head, 1, kStampSize, in) : 0;
      bool right = in != nullptr && !ferror(in);
      if (right && k == 1)
        std::memcpy(stamp, head, kStampSize);
      else if (right)
        right = got == kStampSize && std::memcmp(stamp, head, kStampSize) == 0;
      if (right) {
        // The archive bytes follow the stamp on every volume, the first one included.
        const bool appended = AppendRest(in, out);
        fclose(in);
        if (!appended) return 0;
        break;
      }
      if (in) fclose(in);
      if (!AskOk(owner, "該当する取引先の[%d]目のFDではありません。\n正しいFDをｾｯﾄしてください。", k))
        return 0;
    }
  }
  return out.Commit() ? 1 : 0;
}
