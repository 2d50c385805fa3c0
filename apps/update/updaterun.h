// The update run: recognising the installation and its product kind, staging every
// archive and file of the update inside the destination, swapping them in together, and
// then the settings and the material-master fix-ups.
#pragma once
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "updateinfo.h"

struct UpdateRun {
  HWND owner = nullptr;
  std::string source;       // the updater's source folder ("X:\DIR\" or "A:")
  std::string destination;  // the chosen destination; may gain '\' or ":\" on the way
  UpdateInfo* info = nullptr;
  std::string iniName;      // the product settings file found (replaces line 19)
  int productKind = -1;
};

// 1: the updater ends (done, or stopped with a message); 0: the user chooses another
// destination.
int RunUpdate(UpdateRun& run);

// Step 1: the settings file in the destination. False when none of the names is there.
bool FindProductIni(UpdateRun& run);
// Step 2: the markers of an installation the update fits.
bool CheckUpdateTarget(const std::string& destination, const std::string& iniName);
// Step 3: 0 or 99 for numbrel1.ini installations, 1..15 by the title keywords, -1 else.
int GetProductKind(const UpdateRun& run);

// Every occurrence of `from` replaced by `to`; the search goes on after the inserted text.
std::string ReplaceAllText(const std::string& text, const std::string& from, const std::string& to);

// The names (no folder) of the files "zai???-3.mst" of folder (ending with '\'), at most max.
std::vector<std::string> ListZaiMstFiles(const std::string& folder, size_t max = 1000);
// The two fix-ups of the material-name masters of the folders [DIR] MASTER + "1\" and
// + "21\" of the settings file ini. True when every file was treated.
bool ConvertZaiSize(const std::string& ini);
bool ConvertZaiType(const std::string& ini);
// The line rules of the fix-ups (line without its end).
std::string ZaiSizeLine(const std::string& line);
std::string ZaiTypeLine(const std::string& line);
