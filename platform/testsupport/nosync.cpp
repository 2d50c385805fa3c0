// Linked into the test programs whose file steps are failed or killed by the thousand (see
// suite_tests_without_syncs): the syncs of files, folders and file systems return at once.
// Their tests end processes, never the machine, so what a sync makes durable is never
// looked at; on a busy disk each sync waits for everything else written to it, and the
// sweeps took minutes. The file layer still counts each sync as a step and fails it where
// a test asks (plat/faultinject.h): that happens before it gets here.
#include <fcntl.h>
#include <unistd.h>

namespace {
// A descriptor that is not open is refused as the system refuses it.
int Known(int fd) { return fcntl(fd, F_GETFD) == -1 ? -1 : 0; }
}  // namespace

extern "C" {
int fsync(int fd) { return Known(fd); }
int fdatasync(int fd) { return Known(fd); }
int syncfs(int fd) { return Known(fd); }
int sync_file_range(int fd, off_t, off_t, unsigned int) { return Known(fd); }
void sync() {}
}
