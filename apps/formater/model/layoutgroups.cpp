/*
 * Lists, copies, deletes, saves and restores the layout files of a group. Copying, deleting and
 * both restores first list the files concerned and then hand them to ReplaceByCopies, which stages
 * the copies, marks leftover old files for clearing, syncs and commits; saving follows the same
 * order with a whole folder tree. That order matters, because up to the commit only the staging is
 * written and a failure can still be dropped through Failed. ReplaceByCopies returns a result of
 * its own, so its callers carry truncated and skipped over from their listings.
 */
#include "layoutgroups.h"

#include <cstring>
#include <set>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/stagedreplace.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Compares the last bytes with ASCII case folded, so "A.LYT3" ends with ".lyt3". "A.lyt10" does
// not end with ".lyt1", which keeps group 10 out of a listing of group 1.
bool EndsWithNoCase(const std::string& name, const std::string& ext) {
  if (name.size() < ext.size()) return false;
  for (size_t i = 0; i < ext.size(); ++i)
    if (Lower(name[name.size() - ext.size() + i]) != Lower(ext[i])) return false;
  return true;
}

// Plain files of a pattern whose names end with ext exactly, at most the listing limit.
std::vector<std::string> ListEndingWith(const std::string& pattern, const std::string& ext, bool* truncated) {
  std::vector<std::string> out;
  for (const plat::FileInfo& f : plat::ListFiles(pattern)) {
    if (f.isDir || !EndsWithNoCase(f.name, ext)) continue;
    // Tested before adding: exactly 1,000 matches leave the flag alone, and the next one sets it.
    // The flag is never reset here, so several listings can share one.
    if (out.size() == GROUP_LIST_LIMIT) {
      if (truncated) *truncated = true;
      break;
    }
    out.push_back(f.name);
  }
  return out;
}

std::string GroupExt(int group) { return crt_format(".lyt%d", group); }

// A step that failed before the swap: the staging goes, nothing of the targets changed.
GroupResult Failed(plat::StagedReplace& sr, const std::string& path, GroupResult r = GroupResult()) {
  sr.Abandon();
  r.ok = false;
  r.failed = path;
  return r;
}

// The stems of a file list, each once, in upper case: names resolve without regard to
// case, so "A.lyt" and "a.LYT" are one target.
std::string CaseKey(const std::string& s) {
  std::string k = s;
  for (size_t i = 0; i < k.size(); ++i) {
    // The trail byte of a double-byte character can have the value of a lower-case letter. Both
    // bytes are stepped over, as changing one would turn the key into another name.
    if (plat::SjisIsLeadAt(k.c_str(), i)) {
      ++i;
      continue;
    }
    if (k[i] >= 'a' && k[i] <= 'z') k[i] = (char)(k[i] - 'a' + 'A');
  }
  return k;
}

// Stages copies of the files of fromFolder into the layout folder under stem + ext, and
// clears the targets of `clear` that no copy replaces; then swaps. Copies that fail stop
// everything before any target is touched.
GroupResult ReplaceByCopies(const std::string& layoutFolder, const std::string& fromFolder,
                            const std::vector<std::string>& files, const std::string& toFolder,
                            const std::string& ext, const std::vector<std::string>& clear,
                            const std::string& staging) {
  GroupResult r;
  plat::StagedReplace sr(staging);
  if (!sr.Begin()) return Failed(sr, staging);
  std::set<std::string> written;
  for (const std::string& name : files) {
    // Only the last extension is exchanged: "ABC.lyt3" copied with ext ".lyt5" is staged for
    // "ABC.lyt5".
    const std::string target = toFolder + StemOf(name) + ext;
    const std::string staged = sr.Stage(target);
    if (staged.empty() || !plat::CopyScratchFile(fromFolder + name, staged)) return Failed(sr, name);
    // Kept without the folder, because the names in clear come bare from a listing and are
    // compared with these.
    written.insert(CaseKey(StemOf(name) + ext));
  }
  for (const std::string& name : clear)
    if (!written.count(CaseKey(name))) sr.Clear(layoutFolder + name);
  // The copies reach the disk together, once, before any target changes.
  if (!files.empty() && !plat::SyncFileSystemOf(staging)) return Failed(sr, staging);
  if (!sr.Commit()) {
    r.ok = false;
    r.failed = sr.FailedPath();
  }
  return r;
}

}  // namespace

std::string GroupStagingFolder(const std::string& layoutFolder) { return plat::StagingFolderFor(layoutFolder); }

// Cuts at the last dot, so "A.B.lyt3" gives "A.B", and a name without a dot comes back whole. A
// plain byte search is enough, since no trail byte of CP932 has the value of a dot.
std::string StemOf(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // 表 is 0x95 0x5C in CP932; without this step its second byte would be taken for a backslash
    // and the name refused.
    if (plat::SjisIsLeadAt(name.c_str(), i)) {
      ++i;
      continue;
    }
    const char c = name[i];
    if (c == '\\' || c == '/' || c == ':') return false;
  }
  return true;
}

std::string CutToBytes(const std::string& text, size_t maxBytes) {
  size_t i = 0;
  while (i < text.size()) {
    // A lead byte that ends the text counts as one byte, so i never passes the end. Two
    // double-byte characters cut to 3 bytes leave 2, because the second would reach 4.
    const size_t step = plat::SjisIsLeadAt(text.c_str(), i) && i + 1 < text.size() ? 2 : 1;
    if (i + step > maxBytes) break;
    i += step;
  }
  return text.substr(0, i);
}

std::vector<std::string> ListGroupFiles(const std::string& layoutFolder, int group, bool* truncated) {
  const std::string ext = GroupExt(group);
  return ListEndingWith(layoutFolder + "*" + ext, ext, truncated);
}

std::vector<std::string> ListCommonFiles(const std::string& layoutFolder, bool* truncated) {
  static const char* const kBeginnings[] = {"表", "項目明細", "内訳明細", "封筒", "住所"};
  std::vector<std::string> out;
  for (const char* b : kBeginnings) {
    // "*.lyt" may also list a group file on some systems; only ".lyt" itself is common.
    for (const std::string& n : ListEndingWith(layoutFolder + b + "*.lyt", ".lyt", truncated)) {
      // ListEndingWith limits each beginning on its own; this check limits the sum over the
      // beginnings.
      if (out.size() == GROUP_LIST_LIMIT) {
        if (truncated) *truncated = true;
        return out;
      }
      out.push_back(n);
    }
  }
  return out;
}

GroupResult CopyGroupFiles(const std::string& layoutFolder, int src, int dst) {
  GroupResult r;
  const std::vector<std::string> from = ListGroupFiles(layoutFolder, src, &r.truncated);
  // The old files of dst go in as the clear list. With A.lyt1 in group 1, and A.lyt2 and B.lyt2 in
  // group 2, copying 1 to 2 replaces A.lyt2 and clears B.lyt2. An empty source group therefore
  // empties dst.
  const std::vector<std::string> old = ListGroupFiles(layoutFolder, dst, &r.truncated);
  GroupResult c = ReplaceByCopies(layoutFolder, layoutFolder, from, layoutFolder, GroupExt(dst), old,
                                  GroupStagingFolder(layoutFolder));
  c.truncated = r.truncated;
  return c;
}

GroupResult DeleteGroupFiles(const std::string& layoutFolder, int group) {
  GroupResult r;
  const std::vector<std::string> old = ListGroupFiles(layoutFolder, group, &r.truncated);
  // A group without files is already deleted: this succeeds without opening a staging.
  if (old.empty()) return r;
  // With nothing to copy, no old name counts as written, so each listed file is cleared in the one
  // commit.
  GroupResult c = ReplaceByCopies(layoutFolder, layoutFolder, {}, layoutFolder, GroupExt(group), old,
                                  GroupStagingFolder(layoutFolder));
  c.truncated = r.truncated;
  return c;
}

std::string SaveFolderOf(char drive, int group) { return crt_format("%c:\\layout%d", drive, group); }

bool ReadSaveName(const std::string& saveFolder, std::string* name) {
  FILE* f = plat::fopen((saveFolder + "\\group.txt").c_str(), "r");
  if (!f) return false;
  char line[256] = "";
  // An empty group.txt still counts as readable and gives an empty name; only a file that cannot
  // be opened returns false.
  if (!fgets(line, sizeof line, f)) line[0] = 0;
  fclose(f);
  std::string s = line;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  *name = CutToBytes(s, GROUP_NAME_BYTES);
  return true;
}

GroupResult SaveGroupToDrive(const std::string& layoutFolder, int group, const std::string& name, char drive) {
  GroupResult r;
  const std::string target = SaveFolderOf(drive, group);
  plat::StagedReplace sr(plat::StagingFolderFor(target));
  if (!sr.Begin()) return Failed(sr, sr.StagingFolder());
  const std::string tree = sr.StageTree(target);
  if (tree.empty() || !plat::MakeDirs(tree + "\\common")) return Failed(sr, target);
  {
    plat::AtomicFile txt(tree + "\\group.txt", true);
    if (!txt.ok() || !txt.Puts(name.c_str()) || !txt.Commit()) return Failed(sr, "group.txt");
  }
  std::string failed;
  // Each file is saved as its stem with ".lyt", so "A.lyt3" becomes "A.lyt". Dropping the group
  // number lets RestoreGroupFiles put the save into any group. It is also why the common layouts
  // need a folder of their own: "表.lyt3" and "表.lyt" would otherwise get the same name.
  auto copyAll = [&](const std::vector<std::string>& files, const std::string& to) {
    for (const std::string& n : files)
      if (!plat::CopyScratchFile(layoutFolder + n, to + StemOf(n) + ".lyt")) {
        failed = n;
        return false;
      }
    return true;
  };
  // The common files are tried only after the group's own have been copied, so failed holds the
  // first name that went wrong. Passing r on to Failed keeps the truncated flag.
  if (!copyAll(ListGroupFiles(layoutFolder, group, &r.truncated), tree + "\\") ||
      !copyAll(ListCommonFiles(layoutFolder, &r.truncated), tree + "\\common\\"))
    return Failed(sr, failed, r);
  if (!plat::SyncFileSystemOf(tree)) return Failed(sr, target, r);
  if (!sr.Commit()) {
    r.ok = false;
    r.failed = sr.FailedPath();
  }
  return r;
}

std::vector<SavedGroup> ListSavedGroups(char drive, bool* truncated) {
  std::vector<SavedGroup> out;
  const std::string root = crt_format("%c:\\", drive);
  for (const plat::FileInfo& f : plat::ListFiles(root + "layout*")) {
    if (!f.isDir || !IsPlainFileName(f.name)) continue;
    SavedGroup g;
    g.folder = root + f.name;
    if (!ReadSaveName(g.folder, &g.name)) continue;
    // Counted after the name was read, so folders without a readable group.txt use up none of the
    // limit.
    if (out.size() == GROUP_SAVES_LIMIT) {
      if (truncated) *truncated = true;
      break;
    }
    out.push_back(g);
  }
  return out;
}

namespace {

// The plain-named ".lyt" files of a save folder; the others go to skipped.
std::vector<std::string> SavedFiles(const std::string& folder, GroupResult* r) {
  std::vector<std::string> files;
  for (const std::string& n : ListEndingWith(folder + "*.lyt", ".lyt", &r->truncated)) {
    // The stem of the name becomes part of a target path in the layout folder. A name that fails
    // the test is reported, and the restore goes on with the others.
    if (IsPlainFileName(n))
      files.push_back(n);
    else
      r->skipped.push_back(n);
  }
  return files;
}

}  // namespace

GroupResult RestoreGroupFiles(const std::string& saveFolder, const std::string& layoutFolder, int dst) {
  GroupResult r;
  // The backslash is added here because ReplaceByCopies joins folder and name as they are, while
  // save folders are named without one.
  const std::string from = saveFolder + "\\";
  const std::vector<std::string> files = SavedFiles(from, &r);
  const std::vector<std::string> old = ListGroupFiles(layoutFolder, dst, &r.truncated);
  GroupResult c =
      ReplaceByCopies(layoutFolder, from, files, layoutFolder, GroupExt(dst), old, GroupStagingFolder(layoutFolder));
  c.skipped = r.skipped;
  c.truncated = r.truncated;
  return c;
}

GroupResult RestoreCommonFiles(const std::string& saveFolder, const std::string& layoutFolder) {
  GroupResult r;
  const std::string from = saveFolder + "\\common\\";
  const std::vector<std::string> files = SavedFiles(from, &r);
  // The clear list is empty: common layouts that the save lacks stay in the layout folder, unlike
  // the group files in RestoreGroupFiles.
  GroupResult c = ReplaceByCopies(layoutFolder, from, files, layoutFolder, ".lyt", {}, GroupStagingFolder(layoutFolder));
  c.skipped = r.skipped;
  c.truncated = r.truncated;
  return c;
}
