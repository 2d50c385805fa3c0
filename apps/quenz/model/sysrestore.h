// The system restore: one kind of what the system save wrote brought back from the disk,
// with a safety copy of what it replaces ("bk_" + archive in the work folder) for the
// undo. The new files come out of the archive into a staging folder and are swapped in
// whole; a failure leaves the old ones. Model functions without windows.
#pragma once
#include <string>
#include <vector>

#include "sysarchive.h"

// 1 when the kind's files were restored, 0 otherwise.
int SysRestoreData(const SysContext& c);
// The year's files only, with the safety copy of the whole data for 復元取消.
int SysRestoreDataByYear(const SysContext& c, int year);
// The archive chosen in dialog 139 restored into the radio's own folder.
int SysRestoreMaterials(const SysContext& c, int radio, const std::string& chosen);
int SysRestoreOtherMasters(const SysContext& c, int radio, const std::string& chosen);
int SysRestoreSymbols(const SysContext& c);
int SysRestoreLayouts(const SysContext& c);
int SysRestoreJishaInfo(const SysContext& c);
// The safety copy of the radio's kind extracted over its folder (restored: the radio's
// flag). 1 when extracted.
int SysUndoRestore(const SysContext& c, int radio, bool restored);
// The safety copies of the radios' kinds leave the work folder: 復元取消 is offered only
// while the restore dialog is open, so it calls this when it closes with the kinds it
// restored in its run.
void SysDropSafetyCopies(const std::vector<int>& radios);
// How the data archive came from the medium: the message to show when it did not, and
// the medium's file that ends it ("data1.lzh", or the last volume and its disk number).
struct SysJoinOutcome {
  std::string message;
  std::string lastFile;
  int lastDisk = 0;  // 0 for a whole archive
  std::string note;  // said with the restore's end: files on the medium the join left alone
};
// The save of the stem on the disk into the work folder: "<stem>.lzh", or its volumes
// joined. A disk holding both, or volumes of two saves, is refused; later volumes of an
// older save that the first volume's save left behind are named in the note and not used.
// A later disk that holds no volume of this save is asked for again, a volume cut short or
// too long stops the join. 1 when done; the work copy is replaced only then.
int SysCopyFdToWork(const SysContext& c, const std::string& stem, SysWork* work = nullptr,
                    SysJoinOutcome* outcome = nullptr);
// 1 when the volume carries a header whose bytes 2-15 are `ident`.
int SysIsSameFdVolume(const std::string& drive, const std::string& volume, const std::string& ident);
int SysShowRestoreResult(const SysContext& c, int result);
// An archive as the archiver writes it: its members' headers run on to the end mark, which
// is its last byte. A volume cut short or a missing piece breaks either.
bool SysArchiveEndsWhole(const SysContext& c, const std::string& archive);
// A safety copy of the radio's kind is in the work folder for 復元取消.
bool SysHasSafetyCopy(int radio);

// Dialog 139: the labels of the archives of a kind (1 materials, 2 other masters) on the
// disk, in the order of the listing; the label of an archive name and back ("" when none).
std::vector<std::string> SysRestoreSources(const std::string& drive, int kind);
std::string SysLabelOfArchive(const std::string& archive);
std::string SysArchiveOfLabel(const std::string& label);
// Dialog 156 in mode 2: "<first four characters>年" of each "????_data1.*" on the disk.
std::vector<std::string> SysYearsOnDisk(const std::string& drive);
