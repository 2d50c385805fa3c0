// The CAD program's note of the drawing it left a backup of, as the cabinet reads it after
// a drawing session: any file gives two lines of a path's length at most, or is refused;
// the tail of a long line never reads as the backup's name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cadbackup.h"
#include "fuzzsupport.h"

namespace {
void Seeds(const std::string& folder) {
  uldra::fuzz::SaveSeed(folder, "note", "C:\\ULDRA\\DATA\\見積\\9801010011-1.rzf\r\nC:\\CAD\\temp\\bk.tcf\r\n");
  uldra::fuzz::SaveSeed(folder, "no-line-end", "9801010011-1.rzf\nC:\\CAD\\temp\\bk.tcf");
  uldra::fuzz::SaveSeed(folder, "one-line", "9801010011-1.rzf\n");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = uldra::fuzz::InputFile(data, size, "C:\\CAD\\temp\\backupfile.inf");
  CadBackupNote note;
  if (!ReadCadBackupNote(path, &note)) return 0;
  for (const std::string* line : {&note.drawing, &note.backup}) {
    if (line->size() > 399 || line->find('\n') != std::string::npos || line->find('\0') != std::string::npos)
      __builtin_trap();
    // What the second line was made of came from the input, in order, after the first.
    if (!line->empty() && std::string(reinterpret_cast<const char*>(data), size).find(*line) == std::string::npos)
      __builtin_trap();
  }
  if (IsCadBackupName(note.backup) && (note.backup.size() < 4 || note.backup[1] != ':')) __builtin_trap();
  CadDrawingStem(note.drawing);
  return 0;
}
