// Copies, deletions and counts of attached documents, and the word-processor start.
#include "brandel3/brandel3.h"

#include <string>

#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "tirnel3/settings_io.h"

namespace {
bool IsFile(const std::string& p) { return plat::FileExists(p) && !plat::IsDirectory(p); }
}  // namespace

int DocCopyFile(const char* sourceBase, const char* targetBase, const char* ext) {
  if (!sourceBase || !targetBase || !ext) return 0;
  std::string from = std::string(sourceBase) + ext;
  if (!IsFile(from)) return 0;
  return CopyFile(from.c_str(), (std::string(targetBase) + ext).c_str(), FALSE) ? 1 : -1;
}

int DocDelFile(const char* base, const char* ext) {
  if (!base || !ext) return 0;
  std::string p = std::string(base) + ext;
  if (!IsFile(p)) return 0;
  return DeleteFile(p.c_str()) ? 1 : -1;
}

int DocGetFileCnt(const char* base, const char* ext) {
  if (!base || !ext) return 0;
  return IsFile(std::string(base) + ext) ? 1 : 0;
}

namespace {
// Starts file (the document itself or a program) with the shell's "open".
int Open(const char* file, const char* params, void** process) {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = process ? SEE_MASK_NOCLOSEPROCESS : 0;
  info.lpVerb = "open";
  info.lpFile = file;
  info.lpParameters = params;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info) || (intptr_t)info.hInstApp <= 32) return 0;
  if (process) *process = info.hProcess;
  return 1;
}
}  // namespace

int ExeWord(const char* document, int mode) { return ExeWordProcess(document, mode, nullptr); }

int ExeWordProcess(const char* document, int mode, void** process) {
  if (process) *process = nullptr;
  if (!document || !*document) return 0;
  if (mode == 1) {
    // The opener needs the file: it chooses the program by what is there.
    if (!IsFile(document)) return 0;
    return Open(document, nullptr, process);
  }
  if (mode != 2) return 0;
  // The word processor also starts a new document: the file need not exist yet, only the
  // folder it is to be made in.
  if (plat::IsDirectory(document)) return 0;
  if (!IsFile(document)) {
    const std::string doc = document;
    const size_t cut = plat::SjisFindLast(doc, '\\');
    if (cut == std::string::npos || !plat::IsDirectory(doc.substr(0, cut + 1))) return 0;
  }
  namespace ini = tirnel3::ini;
  std::string folder = ini::ReadText(ini::SuiteFile(), "SYSTEM", "DOCPATH", "", 256);
  std::string name = ini::ReadText(ini::SuiteFile(), "brandel3", "WORDPROC", "wordproc", 256);
  // The program name is one plain name inside the configured folder.
  if (folder.empty() || name.empty() || name.find_first_of("\\/:\"*?<>|") != std::string::npos ||
      name == "." || name == "..")
    return 0;
  std::string program = plat::JoinSuitePath(folder, name);
  // The word processor is a program of the host: it gets the document's host path (the
  // start turns the argument back into UTF-8).
  std::string arg = plat::Utf8ToSjis(plat::HostPath(document));
  return Open(program.c_str(), plat::QuoteArgument(arg).c_str(), process);
}
