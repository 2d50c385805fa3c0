/*
 * Reads the version names from morvel.ini, each key with its own default, and builds the dialog's
 * texts from them; the source folder's path is worked out separately.
 */
#include "morvelini.h"

#include "convrun.h"
#include "plat/profile.h"

MorvelNames ReadMorvelIni(const std::string& folder) {
  static const char* const kKeys[6] = {"TO1", "TO2", "TO3", "TO4", "TO5", "TO6"};
  static const char* const kDefaults[6] = {"積算V2", "積算V3", "積算V4", "積算V5", "積算V6", "積算V7"};
  const std::string ini = folder + "morvel.ini";
  MorvelNames names;
  // Shared by all the reads, so each value is copied out before the next; longer ones are cut to
  // 63 bytes.
  char buf[64];
  GetPrivateProfileString("SYSTEM", "FROM", "積算V8", buf, sizeof buf, ini.c_str());
  names.from = buf;
  for (int i = 0; i < 6; ++i) {
    // Key and default share the index: a missing TO6 puts 積算V7 in to[5].
    GetPrivateProfileString("SYSTEM", kKeys[i], kDefaults[i], buf, sizeof buf, ini.c_str());
    names.to[i] = buf;
  }
  return names;
}

std::string MorvelOpeningText(const MorvelNames& names) {
  return names.from + "へデータを変換します。\n変換元のインストール先を指定して下さい。" + "\n尚、現在の" +
         names.from + "のデータは無くなります。";
}

std::string MorvelTitle(const MorvelNames& names) { return names.from + "データコンバート"; }

std::string ChosenSourceFolder(const std::string& current, const std::string& edit) {
  // "C:\" with "OLD" gives "C:\OLD\"; ".." adds nothing, so "D:\" stays "D:\".
  return JoinFolder(current, edit == ".." ? "" : edit + "\\");
}
