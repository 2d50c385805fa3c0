#include "startbackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>
#include <system_error>
#include <unordered_set>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/library.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/poweroff.h"
#include "plat/process.h"
#include "plat/profile.h"
#include "startsettings.h"
#include "tirnel3/calc.h"
#include "tirnel3/datalock.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/format.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

namespace fs = std::filesystem;

namespace {

// The trades of the master archives, in the order of mst1 .. mst4.
const char* const kTrades[4] = {"電気", "水道", "設備", "建築"};

time_t MidnightOf(int ymd) {
  std::tm t{};
  t.tm_year = ymd / 10000 - 1900;
  t.tm_mon = ymd / 100 % 100 - 1;
  t.tm_mday = ymd % 100;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

BackupInfo ReadBackupInfo() {
  BackupInfo info;
  char drive[32] = {};
  GetBackupInfoIni(drive, &info.year, &info.masters, &info.interval, &info.systemFolder);
  info.drive = drive;
  return info;
}

std::string BackupDestination(const BackupInfo& info) {
  if (info.drive.size() < 3) return "";
  return crt_format("%c:\\", info.drive[2]);
}

int TodayYmd() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool IsBackupDue(const BackupInfo& info, int bktime, int today) {
  if (info.interval == 0) return false;
  if (bktime == 0) return true;
  const time_t last = MidnightOf(bktime), now = MidnightOf(today);
  if (last == (time_t)-1 || now == (time_t)-1) return true;
  const long days = (long)((now - last) / 86400);
  return days >= info.interval;
}

BackupArchiver::BackupArchiver() {
  lib_ = LoadLibrary("UNLHA32");
  if (!lib_) return;
  command_ = reinterpret_cast<int (*)(HWND, const char*, char*, DWORD)>(GetProcAddress(lib_, "ArcCommand"));
  modeA_ = reinterpret_cast<int (*)(int)>(GetProcAddress(lib_, "ArcModeSwitchA"));
  modeB_ = reinterpret_cast<int (*)(int)>(GetProcAddress(lib_, "ArcModeSwitchB"));
  written_ = reinterpret_cast<int (*)(unsigned long long*, unsigned long long*)>(GetProcAddress(lib_, "ArcWrittenArchive"));
  listed_ = reinterpret_cast<unlha::ArcAddListedFn>(GetProcAddress(lib_, "ArcAddListed"));
  // Without knowing the file it wrote, no archive it wrote into a shared folder can be trusted;
  // without taking the backup's list, it would walk the data a second time.
  if (!modeA_ || !modeB_ || !written_ || !listed_) command_ = nullptr;
  setProgress_ = reinterpret_cast<decltype(setProgress_)>(GetProcAddress(lib_, "ArcSetProgress"));
}

BackupArchiver::~BackupArchiver() {
  Watch(nullptr, "");
  // What a failed archive left and nobody took goes now.
  plat::WritingsRemover left;
  LetGoLeftBehind(left);
  left.Wait();
  if (lib_) FreeLibrary(lib_);
}

void BackupArchiver::LetGoLeftBehind(plat::WritingsRemover& remover) {
  if (!leftBehind_.empty()) remover.Start(leftBehind_, true);
  leftBehind_.clear();
}

void BackupArchiver::Watch(WorkProgress* progress, const char* what) {
  if (!setProgress_) return;
  watch_.work = progress;
  watch_.what = what;
  if (progress)
    setProgress_(&ArchiveProgress::Watch, &watch_);
  else
    setProgress_(nullptr, nullptr);
}

bool BackupArchiver::Listing() { return watch_.work && ArchiveProgress::Watch(&watch_, "", 0, 0, 0, 0) != 0; }

void BackupArchiver::SwitchModes() {
  if (!ok()) return;
  modeA_(0);
  modeB_(1);
}

namespace {

std::string ReplacedText(const std::string& archive) {
  return crt_format("%sは、作成中に別のファイルに置き換えられました。\n"
                    "バックアップ先のフォルダは、他のユーザーもバックアップを置き換えられます。"
                    "バックアップ先を自分だけが書き込めるフォルダにしてください。",
                    archive.c_str());
}

}  // namespace

int BackupArchiver::MakeArchive(HWND owner, const std::string& commandLine, const std::string& archive,
                                size_t outputSize, std::string& message, const std::vector<unlha::ArchiveFile>* members) {
  message.clear();
  if (!ok()) {
    message = "UNLHA32を読み込めません。";
    return -1;
  }
  // The command names the archive; the archiver is given the temporary name in its place.
  const std::string temp = ArchiveTempName(archive);
  std::string line = commandLine;
  const size_t at = line.find(archive);
  if (at == std::string::npos) {
    message = "書庫名が正しくありません。";
    return -1;
  }
  line.replace(at, archive.size(), temp);
  // The archive is made anew: whatever another user of a shared backup folder put at the
  // temporary's name (a link to an archive of the user's they cannot read) is never read.
  const size_t command = line.find(' ');
  if (command == std::string::npos) {
    message = "書庫名が正しくありません。";
    return -1;
  }
  line.insert(command, " -f -k");
  // What the archiver leaves when it stops or fails, the temporary too, goes once the caller
  // has let the data locks go (LetGoLeftBehind): a big file is not removed under them.
  leftBehind_ = temp;
  // A name the archive cannot hold fails the backup before anything is written.
  // The check is shown as it goes (a data folder of a hundred thousand files takes seconds)
  // and stopped by 中止.
  if (members) {
    bool stopped = false;
    message = unlha::ArchiveNamesProblem(*members, {}, [this] { return Listing(); }, &stopped);
    if (stopped) message = "処理を中止しました。";
    if (!message.empty()) return -1;
  }
  std::string out(outputSize, '\0');
  // The members are the walk's list: the archiver reads them from it and walks nothing again.
  const int result = members ? unlha::ArchiveListed(listed_, owner, line, *members, out.data(), (DWORD)outputSize)
                             : command_(owner, line.c_str(), out.data(), (DWORD)outputSize);
  if (result != 0) {
    message = out.c_str();
    return result;
  }
  // What the archiver wrote, known by the file itself as the archiver tells it: in a folder
  // others may write (a shared backup folder without the sticky bit) they can rename another
  // archive over the temporary, the user's previous backup among them, and a move by name
  // alone would put theirs in place as the backup. The file is held open until it stands at
  // the archive's name, so that its number is not given to a file of theirs meanwhile.
  unsigned long long madeDevice = 0, madeInode = 0;
  const bool made = written_(&madeDevice, &madeInode) != 0;
  const std::string tempHost = plat::HostPath(temp), archiveHost = plat::HostPath(archive);
  struct Held {
    int fd = -1;
    ~Held() {
      if (fd >= 0) close(fd);
    }
  } held;
  struct stat written {};
  if (!tempHost.empty()) held.fd = open(tempHost.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (!made || held.fd < 0 || archiveHost.empty() || fstat(held.fd, &written) != 0 || !S_ISREG(written.st_mode) ||
      (unsigned long long)written.st_dev != madeDevice || (unsigned long long)written.st_ino != madeInode) {
    // What stands at the name is not the archiver's: it stays.
    leftBehind_.clear();
    message = ReplacedText(archive);
    return -1;
  }
  auto isWritten = [&](const std::string& host) {
    struct stat st;
    return lstat(host.c_str(), &st) == 0 && st.st_dev == written.st_dev && st.st_ino == written.st_ino;
  };
  // An archive that left out a file it was asked for, or holds it under another name, is
  // no backup.
  // Shown as it goes and stopped by 中止, as the check of the names before.
  if (members) {
    bool stopped = false;
    message = unlha::CheckArchiveHolds(command_, owner, temp, *members, [this] { return Listing(); }, &stopped);
    if (stopped) message = "処理を中止しました。";
    if (!message.empty()) return -1;
  }
  // The last moment the backup can still stop with the last one as it was: a click on 中止
  // while the archiver finished and its archive was checked is taken here.
  if (watch_.work && watch_.work->StoppedNow()) {
    message = "処理を中止しました。";
    return -1;
  }
  if (!isWritten(tempHost)) {
    leftBehind_.clear();
    message = ReplacedText(archive);
    return -1;
  }
  if (!MoveFileEx(temp.c_str(), archive.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    message = crt_format("%sを置き換えられません。", archive.c_str());
    return -1;
  }
  leftBehind_.clear();
  if (!isWritten(archiveHost)) {
    message = ReplacedText(archive);
    return -1;
  }
  return 0;
}

std::string ArchiveTempName(const std::string& archive) {
  const long pid = plat::CurrentProcessId();
  return crt_format("%s.%ld-%llu.tmp", archive.c_str(), pid, plat::ProcessStartTime(pid));
}

int RemoveDeadBackupTemps(const std::string& folder) {
  // "<archive>.<pid>-<start>.tmp", and the archiver's own temporary of it.
  static const std::regex kTemp(R"(^(data1|data[0-9]{12}-1|mst[1-4])\.lzh\.([0-9]{1,10})-([0-9]{1,20})\.tmp$)");
  // Earlier launchers made every archive under the one name "<archive>.tmp"; none makes
  // it any more, so what is found under it was left by a backup that was killed.
  static const std::regex kOldTemp(R"(^(data1|data[0-9]{12}-1|mst[1-4])\.lzh\.tmp$)");
  const std::string host = plat::HostPath(folder);
  if (host.empty()) return 0;
  std::error_code ec;
  std::vector<fs::path> dead;
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string written = plat::AtomicTempTarget(name);
    const std::string& temp = written.empty() ? name : written;
    std::smatch m;
    std::error_code sec;
    if (std::regex_match(temp, m, kOldTemp)) {
      if (fs::is_regular_file(it->symlink_status(sec)) && !sec) dead.push_back(it->path());
      continue;
    }
    if (!std::regex_match(temp, m, kTemp)) continue;
    if (!fs::is_regular_file(it->symlink_status(sec)) || sec) continue;
    const long pid = std::strtol(m[2].str().c_str(), nullptr, 10);
    const unsigned long long start = std::strtoull(m[3].str().c_str(), nullptr, 10);
    // A launcher of that id and start still running is backing up into it.
    if (start != 0 && plat::ProcessStartTime(pid) == start) continue;
    dead.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& p : dead)
    if (fs::remove(p, ec)) ++removed;
  return removed;
}

void RemoveDeadBackupTempsAtStart() {
  const std::string system = GetSysDrv().c_str();
  if (!system.empty()) RemoveDeadBackupTemps(system);
  const std::string destination = BackupDestination(ReadBackupInfo());
  if (!destination.empty() && plat::HostPath(destination) != plat::HostPath(system))
    RemoveDeadBackupTemps(destination);
}

std::vector<unlha::ArchiveFile> DataArchiveMembers(const BackupInfo& info, const std::function<bool()>& tick,
                                                   bool* stopped) {
  const std::string mask = info.year == 0 ? std::string("*.*") : crt_format("%02d*.*", GetFileHeaderYear(info.year));
  if (stopped) *stopped = false;
  // The whole tree, or the year's files of the folders that hold year files. False when the
  // tick stopped the walk.
  auto collect = [&](const std::string& folder, std::vector<unlha::ArchiveFile>& out) {
    if (info.year == 0) return unlha::CollectArchiveFiles(folder, "data\\", mask, true, out, "", DataLockNames(), tick);
    // Reached from the data folder by name, as the archiver reaches them.
    for (const std::string& sub : YearDataFolders())
      if (!unlha::CollectArchiveFiles(folder, "data\\", mask, false, out, sub, DataLockNames(), tick)) return false;
    return true;
  };
  auto stop = [&] {
    if (stopped) *stopped = true;
    return std::vector<unlha::ArchiveFile>();
  };
  const std::string data = std::string(GetSysDrv().c_str()) + "data\\";
  std::vector<unlha::ArchiveFile> members;
  if (!collect(data, members)) return stop();
  // The estimates' folder is data\ under another spelling; where the disk holds both
  // spellings, its files are what a backup must not lose.
  const std::string estimates = GetDataDrv(0).c_str();
  if (plat::HostPath(estimates) != plat::HostPath(data)) {
    std::vector<unlha::ArchiveFile> more;
    if (!collect(estimates, more)) return stop();
    std::unordered_set<std::string> known;
    for (const unlha::ArchiveFile& m : members) known.insert(plat::SjisFoldAscii(m.stored));
    for (unlha::ArchiveFile& m : more)
      if (known.insert(plat::SjisFoldAscii(m.stored)).second) members.push_back(std::move(m));
  }
  return members;
}

std::vector<unlha::ArchiveFile> MasterArchiveMembers(int n) {
  const std::string stored = crt_format("master\\%s\\1\\", kTrades[n - 1]);
  std::vector<unlha::ArchiveFile> members;
  unlha::CollectArchiveFiles(std::string(GetSysDrv().c_str()) + stored, stored, "*.*", false, members);
  return members;
}

std::string DataArchiveName(const BackupInfo& info, int today) {
  if (info.year == 0) return "data1.lzh";
  return crt_format("data%04d%04d%02d%02d-1.lzh", info.year, today / 10000, today / 100 % 100, today % 100);
}

std::string DataArchiveCommand(const BackupInfo& info, int today, const std::string& target) {
  return "a " + target + DataArchiveName(info, today);
}

std::string MasterArchiveName(int n) { return crt_format("mst%d.lzh", n); }

std::string MasterArchiveCommand(int n, const std::string& target) { return "a " + target + MasterArchiveName(n); }

int BackupData(BackupArchiver& arc, HWND owner, const BackupInfo& info, std::string& message) {
  char y[8] = {}, m[8] = {}, d[8] = {};
  GetDate(y, m, d);
  const int today = crt_atoi(y) * 10000 + crt_atoi(m) * 100 + crt_atoi(d);
  _chdir(GetSysDrv().c_str());
  const std::string target = info.systemFolder != 0 ? std::string(GetSysDrv().c_str()) : BackupDestination(info);
  // The box hears of the walk as it goes, and of the check of the names after it.
  bool stopped = false;
  const std::vector<unlha::ArchiveFile> members = DataArchiveMembers(info, [&arc] { return arc.Listing(); }, &stopped);
  if (stopped || (!members.empty() && arc.Listing())) {
    message = "処理を中止しました。";
    return -1;
  }
  // A data folder without files (a new installation) has nothing to lose: no archive.
  if (members.empty()) return 0;
  return arc.MakeArchive(owner, DataArchiveCommand(info, today, target), target + DataArchiveName(info, today), 256,
                         message, &members);
}

int BackupMasters(BackupArchiver& arc, HWND owner, const BackupInfo& info, std::string& message) {
  const std::string target = BackupDestination(info);
  for (int n = 1; n <= 4; ++n) {
    const std::vector<unlha::ArchiveFile> members = MasterArchiveMembers(n);
    const int result = arc.MakeArchive(owner, MasterArchiveCommand(n, target), target + MasterArchiveName(n), 1024,
                                       message, &members);
    if (result != 0) return result;
  }
  return 0;
}

int PeriodicBackup(HWND owner, const BeginWork& beginWork) {
  const BackupInfo info = ReadBackupInfo();
  if (!IsBackupDue(info, GetBackupDateIni(), TodayYmd())) return 0;
  if (MessageBox(owner, "定期バックアップを行いますか？\n（データが多いと数十分かかる場合もあります。）", "確認",
                 MB_YESNO) != IDYES)
    return 0;
  // A system save or restore at work swaps or reads the data for minutes: the backup is not
  // made behind it (it is offered again the next time), and while it runs none starts.
  plat::FileLock restoring(SaveRestoreWorkLockFile());
  if (!restoring.TryLock() && restoring.Busy()) {
    MessageBox(owner,
               "ほかのプログラムでｼｽﾃﾑ保管またはｼｽﾃﾑ復元が実行中のため、定期バックアップを行えませんでした。\n"
               "終わってから、もう一度実行してください。",
               "定期バックアップ", MB_OK);
    return -1;
  }
  char cwd[1024] = {};
  const bool haveCwd = _getcwd(cwd, sizeof cwd) != nullptr;
  const char* const what = "定期バックアップ中";
  std::unique_ptr<WorkProgress> progress;
  std::string message, unsettled;
  int result = 0;
  for (;;) {
    // The data is archived under its locks: no customer moved or copied half-way goes in.
    // Nothing is said while they are held; 中止 clicked meanwhile stops at once and is asked
    // once they are let go (taken back, the data is archived again).
    // What a stopped or failed archive left goes once the locks are let go, on a thread of its
    // own beside the question; waited for before the backup goes on or ends.
    plat::WritingsRemover left;
    // The box is up before the locks are asked for: a wait for another program shows in it.
    if (!progress && beginWork) progress = beginWork(what);
    AllDataLocks data(owner, progress.get());
    if (!data && data.Stopped()) break;
    if (!data) return -1;
    // A data folder a restore left half swapped would go over the whole copy of the last backup.
    unsettled = UnsettledDataRestore(owner);
    if (!unsettled.empty()) break;
    BackupArchiver arc;
    arc.SwitchModes();
    arc.Watch(progress.get(), "データを保管しています。");
    result = BackupData(arc, owner, info, message);
    data.Release();
    arc.LetGoLeftBehind(left);
    if (progress && progress->Stopped() && !progress->ConfirmStop()) continue;
    arc.Watch(progress.get(), "マスタを保管しています。");
    if (result == 0 && info.masters == 1) result = BackupMasters(arc, owner, info, message);
    arc.Watch(nullptr, "");
    break;
  }
  if (!unsettled.empty()) {
    MessageBox(owner, ("定期バックアップに失敗しました。\n" + UnsettledRestoreText(unsettled, "バックアップ")).c_str(),
               "定期バックアップ", MB_OK);
    return -1;
  }
  restoring.Unlock();
  const bool stopped = progress && progress->Stopped();
  progress.reset();
  if (stopped) {
    if (haveCwd) _chdir(cwd);
    MessageBox(owner, "定期バックアップを中止しました。", "定期バックアップ", MB_OK);
    return 0;
  }
  if (result == 0) {
    char y[8] = {}, m[8] = {}, d[8] = {};
    GetDate(y, m, d);
    SetBackupDateIni(crt_atoi(y) * 10000 + crt_atoi(m) * 100 + crt_atoi(d));
  }
  if (haveCwd) _chdir(cwd);
  if (result != 0) {
    MessageBox(owner, ("定期バックアップに失敗しました。\n" + message).c_str(), "定期バックアップ", MB_OK);
    return -1;
  }
  return 1;
}

int GetShutdownIni() { return (int)GetPrivateProfileInt("HISTORY", "SHUTDOWN", 0, StartIniPath().c_str()); }

void SetShutdownIni(int value) {
  WritePrivateProfileString("HISTORY", "SHUTDOWN", crt_format("%d", value).c_str(), StartIniPath().c_str());
}

bool ChoosePowerOff(int powerOffFlag, LeaveDialogs& dialogs) {
  if (powerOffFlag != 1) return false;
  if (dialogs.AskPowerOff() != IDOK) return false;
  if (GetShutdownIni() != 0) return true;
  int agreed = 0;
  if (dialogs.PowerOffNotice(&agreed) != IDOK || agreed == 0) return false;
  SetShutdownIni(1);
  return true;
}

void PowerOffComputer(HWND owner) {
  if (!plat::RequestPowerOff()) MessageBox(owner, "電源を切断できませんでした。", "確認", MB_OK);
}
