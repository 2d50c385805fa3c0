// The index of save sets on a disk.
#pragma once
#include <string>
#include <vector>

namespace nolvik {

struct SetEntry {
  int program = 0;
  int level = 0;
  std::string name, date, comment, stem;
  int volumes = 1;
  std::string info;  // 203 bytes
};

constexpr const char kIndexName[] = "FDSAVE.IDX";
constexpr const char kIndexVersion[] = "Ver6.0";

std::string IndexPath(const std::string& drive);
std::string WithSeparator(std::string drive);

// Reads the index: false when there is none or it cannot be read; `version` gets its
// first line. Lines that do not parse are passed over.
bool ReadIndex(const std::string& drive, std::string& version, std::vector<SetEntry>& sets);
// Writes it whole through a temporary file on the disk.
bool WriteIndex(const std::string& drive, const std::vector<SetEntry>& sets);

// Text cut to `bytes` on a character boundary, with tabs and line breaks made blanks.
std::string FieldText(const std::string& text, size_t bytes);

}  // namespace nolvik
