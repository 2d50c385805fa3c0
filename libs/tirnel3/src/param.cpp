// The parameter hand-off file "param.txt" and program start.
#include "tirnel3/param.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "tirnel3/startup.h"

namespace {

// Bytes of a line a slot keeps: the slot less its terminator.
constexpr size_t kLineMax = PARAM_SLOT - 1;

// The longest length <= max that does not split a double-byte character of the first len
// bytes of s; a lead byte counts with the byte after it even when that one was not read.
size_t CutLength(const char* s, size_t len, size_t max) {
  size_t i = 0;
  while (i < len) {
    size_t step = IsDBCSLeadByte((unsigned char)s[i]) ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  return i < len ? i : len;
}

std::string ParamFilePath() { return std::string(GetWorkDrv().c_str()) + "param.txt"; }

[[noreturn]] void ThrowFileException(const std::string& path, int err) {
  int cause;
  switch (err) {
    case ENOENT: case ENOTDIR: cause = CFileException::badPath; break;
    case EACCES: case EPERM: case EROFS: cause = CFileException::accessDenied; break;
    case EMFILE: case ENFILE: cause = CFileException::tooManyOpenFiles; break;
    case ENOSPC: case EDQUOT: cause = CFileException::diskFull; break;
    default: cause = CFileException::genericException; break;
  }
  throw CFileException(cause, err, path.c_str());
}

// Reads one line into slot: at most kLineMax bytes, the line feed dropped. A longer line
// is cut at a character boundary and the rest of it is skipped, so that the next read
// starts at the next line: reading the rest as a line of its own would shift every later
// line down by one and corrupt the hand-off. Returns false at the end of the file.
bool ReadLine(CStdioFile& file, char* slot) {
  char buf[PARAM_SLOT];
  if (!file.ReadString(buf, PARAM_SLOT)) return false;
  size_t n = strlen(buf);
  if (n > 0 && buf[n - 1] == '\n') {
    buf[n - 1] = 0;
  } else if (n >= kLineMax) {
    // The slot is full and the line goes on: skip through its line feed.
    char rest[PARAM_SLOT];
    while (file.ReadString(rest, PARAM_SLOT)) {
      size_t r = strlen(rest);
      if (r > 0 && rest[r - 1] == '\n') break;
    }
    buf[CutLength(buf, n, kLineMax)] = 0;
  }
  memcpy(slot, buf, strlen(buf) + 1);
  return true;
}

}  // namespace

void ParamFileRead(void* block) {
  char* slots = static_cast<char*>(block);
  for (int i = 0; i < PARAM_LINES; ++i) slots[i * PARAM_SLOT] = 0;
  const std::string path = ParamFilePath();
  if (!plat::FileExists(path)) {
    // Created empty (create, read and write, text mode), as the started program expects.
    CStdioFile create(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeText);
    create.Close();
  }
  CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
  for (int i = 0; i < PARAM_LINES; ++i)
    if (!ReadLine(file, slots + i * PARAM_SLOT)) break;
  file.Close();
}

void ParamFileRead(char block[][PARAM_SLOT]) { ParamFileRead(static_cast<void*>(block)); }

void ParamFileWrite(const void* block) {
  const char* slots = static_cast<const char*>(block);
  const std::string path = ParamFilePath();
  // Replaced only when complete: a program that reads it never sees half a hand-off.
  errno = 0;
  plat::AtomicFile file(path, /*text=*/true);
  if (!file.ok()) ThrowFileException(path, errno);
  for (int i = 0; i < PARAM_LINES; ++i) {
    const char* slot = slots + i * PARAM_SLOT;
    // A slot filled to its end without a terminator is never read past.
    std::string line(slot, CutLength(slot, strnlen(slot, PARAM_SLOT), kLineMax));
    line += '\n';
    if (!file.Puts(line.c_str())) ThrowFileException(path, errno);
  }
  // A hand-over the next program reads at its start: replaced whole, without waiting for the
  // disk, which on a busy machine would hold the next program's window for seconds (after a
  // crash a hand-off is gone either way; its reader refuses what it cannot read).
  if (!file.Close() || !file.Publish()) ThrowFileException(path, errno);
}

void ParamFileWrite(const char block[][PARAM_SLOT]) { ParamFileWrite(static_cast<const void*>(block)); }

char* GetExecType() {
  static char type[30];
  memset(type, 0, sizeof type);
  const std::string path = ParamFilePath();
  if (!plat::FileExists(path)) return type;
  if (FILE* f = plat::fopen(path.c_str(), "r")) {
    if (fgets(type, sizeof type, f)) {
      size_t n = strlen(type);
      if (n > 0 && type[n - 1] == '\n')
        type[n - 1] = 0;
      else if (n == sizeof type - 1)
        type[CutLength(type, n, n)] = 0;  // the line goes on: never half a character
    } else {
      type[0] = 0;
    }
    fclose(f);
  }
  return type;
}

void SetExecType(int type) {
  char block[PARAM_LINES][PARAM_SLOT];
  ParamFileRead(block);
  crt_snprintf(block[0], PARAM_SLOT, "%d", type);
  ParamFileWrite(block);
}

int MyWinExec(const char* folder, const char* command) {
  const std::string cmd = command ? command : "";
  UINT code = WinExec(cmd.c_str(), SW_SHOW);
  if (code == 2) {
    // The second try runs the program under the sibling folder with the command's
    // arguments: folder "..\start 1" with command "start 1" starts "..\start\start" with
    // "1" (joining the two texts would name "..\start 1\start 1").
    std::string args;
    const std::string program = plat::SplitProgram(cmd, &args);
    std::string dir = folder ? folder : "";
    if (!args.empty() && dir.size() > args.size() &&
        dir.compare(dir.size() - args.size(), args.size(), args) == 0 &&
        (dir[dir.size() - args.size() - 1] == ' ' || dir[dir.size() - args.size() - 1] == '\t')) {
      dir.resize(dir.size() - args.size());
      while (!dir.empty() && (dir.back() == ' ' || dir.back() == '\t')) dir.pop_back();
    }
    std::string path = dir + "\\" + program;
    // The program token takes quotes as they are and backslashes literally.
    std::string second = path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
    if (!args.empty()) second += " " + args;
    code = WinExec(second.c_str(), SW_SHOW);
  }
  const char* message = nullptr;
  switch (code) {
    case 0: message = "システム メモリが足りない"; break;
    case 2: case 3: message = "ファイルが見つかりませんでした。"; break;
    case 4: message = "オープンしたファイルが多すぎました。"; break;
    case 8: message = "メモリ不足のためアプリケーションを起動できませんでした。"; break;
    case 10: message = "Windowsのバージョンが正しくありません。"; break;
    case 11: message = "実行可能ファイルが無効でした。"; break;
    default: return 1;
  }
  MessageBox(nullptr, message, "エラー", MB_OK);
  return 0;
}
