// Folders that are the user's alone: who owns a folder, who may write it by its mode bits
// and by an ACL, and the suite's private folders made so.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fsutil.h"

namespace plat::detail {

namespace {

// The tags of an access ACL as the kernel stores it: a version, then (tag, perm, id)
// entries. Those of the owner, the group and others only mirror the mode bits.
constexpr uint16_t kAclUserObj = 0x01, kAclGroupObj = 0x04, kAclOther = 0x20;
constexpr size_t kAclHead = 4, kAclEntry = 8;

bool AclIsTrivial(const unsigned char* p, size_t n) {
  if (n < kAclHead || (n - kAclHead) % kAclEntry != 0) return false;  // unknown: not trivial
  for (size_t at = kAclHead; at < n; at += kAclEntry) {
    const uint16_t tag = (uint16_t)(p[at] | (p[at + 1] << 8));
    if (tag != kAclUserObj && tag != kAclGroupObj && tag != kAclOther) return false;
  }
  return true;
}

bool Why(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool HasExtendedAcl(int fd) {
  unsigned char buf[4096];
  const ssize_t n = fgetxattr(fd, "system.posix_acl_access", buf, sizeof buf);
  if (n < 0) return !(errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP);
  return !AclIsTrivial(buf, (size_t)n);
}

bool UsersOwnGroup(gid_t gid) {
  std::vector<char> buf(16384);
  struct passwd pw, *p = nullptr;
  struct group gr, *g = nullptr;
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size() / 2, &p) != 0 || !p) return false;
  if (getgrgid_r(gid, &gr, buf.data() + buf.size() / 2, buf.size() / 2, &g) != 0 || !g) return false;
  if (strcmp(g->gr_name, p->pw_name) != 0 || p->pw_gid != gid) return false;
  for (char** m = g->gr_mem; m && *m; ++m)
    if (strcmp(*m, p->pw_name) != 0) return false;
  // A user whose primary group it is belongs to it without being listed.
  const uid_t me = p->pw_uid;
  std::vector<char> entry(16384);
  struct passwd other, *o = nullptr;
  bool alone = true;
  setpwent();
  while (getpwent_r(&other, entry.data(), entry.size(), &o) == 0 && o)
    if (o->pw_gid == gid && o->pw_uid != me) {
      alone = false;
      break;
    }
  endpwent();
  return alone;
}

bool FdFolderIsUsersAlone(int fd, bool groupOfOwn, std::string* why) {
  struct stat st;
  if (fstat(fd, &st) != 0) return Why(why, "it cannot be looked at");
  if (!S_ISDIR(st.st_mode)) return Why(why, "it is not a folder");
  if (st.st_uid != geteuid()) return Why(why, "it belongs to another user");
  if (st.st_mode & S_IWOTH) return Why(why, "all users may write it");
  if ((st.st_mode & S_IWGRP) && !(groupOfOwn && UsersOwnGroup(st.st_gid))) return Why(why, "its group may write it");
  if (HasExtendedAcl(fd)) return Why(why, "an ACL lets other users in");
  return true;
}

bool FolderIsUsersAlone(const std::string& host, bool groupOfOwn, std::string* why) {
  const int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Why(why, errno == ELOOP || errno == ENOTDIR ? "it is a link or not a folder" : "it cannot be opened");
  const bool alone = FdFolderIsUsersAlone(fd, groupOfOwn, why);
  close(fd);
  return alone;
}

namespace {

// The folders that hold a private folder, each of them up to the root: whoever may write one
// of them may put a folder of theirs in the private folder's place after any check. Each is
// the user's or the system's, and no one else may write it but under the sticky bit (which
// keeps their hands off the user's entries). They are looked at as they are, links resolved,
// and never changed: a folder the user shares is the user's to share.
bool ParentsKeepItInPlace(const std::string& host, std::string* why) {
  const size_t cut = host.rfind('/');
  const std::string parent = cut == 0 ? "/" : host.substr(0, cut);
  char real[PATH_MAX];
  if (!realpath(parent.c_str(), real)) return Why(why, "the folder that holds it cannot be opened");
  for (std::string at = real; !at.empty();) {
    const int fd = open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Why(why, "the folder that holds it cannot be opened");
    struct stat st {};
    const bool statted = fstat(fd, &st) == 0;
    close(fd);
    if (!statted) return Why(why, "the folder that holds it cannot be looked at");
    if (st.st_uid != geteuid() && st.st_uid != 0) return Why(why, "the folder that holds it belongs to another user");
    const bool loose = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !UsersOwnGroup(st.st_gid));
    if (loose && !(st.st_mode & S_ISVTX)) return Why(why, "other users may write the folder that holds it");
    if (at == "/") break;
    const size_t up = at.rfind('/');
    at = up == 0 ? "/" : at.substr(0, up);
  }
  return true;
}

}  // namespace

bool MakePrivateHostFolder(const std::string& host, bool tighten, std::string* why) {
  if (host.empty() || host[0] != '/') return Why(why, "it has no place");
  for (size_t at = 1; at <= host.size(); ++at) {
    if (at != host.size() && host[at] != '/') continue;
    const std::string cur = host.substr(0, at);
    if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return Why(why, "it cannot be made");
  }
  if (!ParentsKeepItInPlace(host, why)) return false;
  if (FolderIsUsersAlone(host, false, why)) return true;
  const int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = false;
  if (tighten && fstat(fd, &st) == 0 && st.st_uid == geteuid()) {
    ok = fchmod(fd, 0700) == 0;
    if (ok && fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP)
      ok = false;
    if (ok && fremovexattr(fd, "system.posix_acl_default") != 0 && errno != ENODATA && errno != ENOTSUP)
      ok = false;
    ok = ok && FdFolderIsUsersAlone(fd, false, why);
  }
  close(fd);
  return ok;
}

}  // namespace plat::detail
