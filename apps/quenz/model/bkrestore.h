// The restore of the launcher's periodic backups: the whole data tree ("data1.lzh"), one
// fiscal year's data as of a backup day ("data<fy><yyyy><mm><dd>-1.lzh") or the user
// masters of a trade ("mst1.lzh" .. "mst4.lzh"), extracted with the system folder as the
// base of their paths. Model functions without windows.
#pragma once
#include <string>
#include <vector>

#include "sysarchive.h"

// Where the launcher puts the archives: the data archives in the system folder when
// 動作ﾊﾟｽへ保存 is set, else in the root of the backup drive; the master archives always in
// the root of the backup drive. A drive text shorter than three characters names no
// drive: then everything lies in the system folder. Both end with a backslash.
struct BackupPlace {
  std::string data;
  std::string masters;
};
BackupPlace SysBackupPlace();

// The list entries of the dated data archives in a folder, sorted: "2005年度-2006年03月31日複写".
// Only names whose characters 4-15 are twelve digits are listed.
std::vector<std::string> SysBackupEntries(const std::string& folder);
// The entry of an archive name ("" when it is no dated data archive) and the archive name
// rebuilt from an entry's four numbers ("" when the entry is malformed).
std::string SysBackupEntryOf(const std::string& name);
std::string SysBackupArchiveOfEntry(const std::string& entry);

// archive: "data1.lzh" or a name rebuilt from an entry. 1 when restored.
int SysRestoreBackupData(const SysContext& c, const BackupPlace& place, const std::string& archive);
int SysRestoreBackupMaterials(const SysContext& c, const BackupPlace& place, int trade);
