/*
 * Holds the control ids and file names in which the two programs differ, and reads and writes two
 * of their settings. A function pointer in the record takes precedence; without one, the value
 * goes to an ini file in the folder of the suite settings. A copied record can therefore redirect
 * storage.
 */
#include "addressprint/variant.h"

#include <string>

#include "tirnel3/settings_io.h"

namespace addressprint {

namespace {

// The values are matched to the fields of AdressVariant by position, so a new field there has to
// be added at the same place in both tables.
const AdressVariant kVaro3 = {
    "varo3",
    5234, 5236, 1114, 1082, 277, 275,
    1114, 1118, 110, 1015, 1014, 1017, 1016,
    208, 176, 110,
    0, 15, 0,
    "addprn.ini", nullptr, nullptr, nullptr, nullptr,
    "varo3.ini", nullptr,
};

const AdressVariant kVaro5 = {
    "VARO5",
    1012, 1013, 3019, 182, 1272, 173,
    3019, 3023, 179, 150, 147, 1017, 151,
    164, 3432, 179,
    1, 10, 1,
    "varo5.ini", nullptr, nullptr, nullptr, nullptr,
    "varo5.ini", nullptr,
};

// A file of the program beside the suite settings in the start folder.
std::string StartFolderFile(const char* name) {
  std::string suite = tirnel3::ini::SuiteFile();
  const size_t cut = suite.find_last_of('\\');
  // The cut keeps the backslash; a path without one leaves the bare file name.
  return (cut == std::string::npos ? std::string() : suite.substr(0, cut + 1)) + name;
}
std::string SettingsFile(const AdressVariant& v) { return StartFolderFile(v.settingsFile); }

}  // namespace

const AdressVariant& Varo3Variant() { return kVaro3; }
const AdressVariant& Varo5Variant() { return kVaro5; }

int VariantYoushiSounyuu(const AdressVariant& v) {
  // Getter and setter are checked separately, so a record should supply both or neither, or reads
  // and writes go to different places.
  if (v.getYoushiSounyuu) return v.getYoushiSounyuu();
  return tirnel3::ini::ReadInt(SettingsFile(v), "印刷", "用紙挿入", "0", 100);
}

void VariantSetYoushiSounyuu(const AdressVariant& v, int value) {
  if (v.setYoushiSounyuu) {
    v.setYoushiSounyuu(value);
    return;
  }
  tirnel3::ini::WriteInt(SettingsFile(v), "印刷", "用紙挿入", value);
}

int VariantFuutouChuui(const AdressVariant& v) {
  if (v.getFuutouChuui) return v.getFuutouChuui();
  return tirnel3::ini::ReadInt(SettingsFile(v), "封筒", "注意", "0", 100);
}

void VariantSetFuutouChuui(const AdressVariant& v, int value) {
  if (v.setFuutouChuui) {
    v.setFuutouChuui(value);
    return;
  }
  tirnel3::ini::WriteInt(SettingsFile(v), "封筒", "注意", value);
}

std::string VariantHistoryFile(const AdressVariant& v) {
  return v.historyPath ? v.historyPath() : StartFolderFile(v.historyFile);
}

}  // namespace addressprint
