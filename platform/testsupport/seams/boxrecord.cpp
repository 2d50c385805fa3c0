// The message boxes of a program a test starts, as the user sees them: put before the core
// library (LD_PRELOAD, by plat::test::ProgramOwner when the test names a file in
// $ULDRA_BOX_RECORD), it wraps the box shower the window layer installs in one that appends
// each box's caption and text (Shift-JIS, as shown) to that file before the box shows.
// A record is the caption, 0x1F, the text and 0x1E (plat::test::RecordedBoxes reads them).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "plat/msgbox.h"

namespace plat {

namespace {

void Record(const MessageBoxRecord& box) {
  const char* file = std::getenv("ULDRA_BOX_RECORD");
  if (!file || !*file) return;
  const std::string line = box.caption + '\x1f' + box.text + '\x1e';
  const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // One write: boxes of several programs never mix.
  (void)!::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace

void SetMessageBoxShower(MessageBoxShower shower) {
  using Next = void (*)(MessageBoxShower);
  static const Next next = [] {
    // The core library's own function of this name: the one this one stands before.
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&SetMessageBoxShower), &self) || !self.dli_sname) return Next{};
    return reinterpret_cast<Next>(dlsym(RTLD_NEXT, self.dli_sname));
  }();
  if (!next) return;
  if (!shower) return next(shower);
  next([shower](const MessageBoxRecord& box) {
    Record(box);
    return shower(box);
  });
}

}  // namespace plat
