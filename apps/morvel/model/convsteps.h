// The steps every converter shares: emptying the target holders, the empty file set of an
// estimate, one sheet block, the company information, the year letters of old stems, the
// print layouts and the walk over the trades' master folders.
#pragma once
#include <functional>
#include <string>

#include "convrun.h"

struct SheetBlock;

// The data folder's holders.
inline constexpr const char* kHolderMitu = "見積\\";
inline constexpr const char* kHolderSeikyu = "請求\\";
inline constexpr const char* kHolderTanpyou = "単票\\";

// The target's holders and layout folder start empty: the files of the data folder itself
// are cleared, the holders and the layout folder are staged as empty trees.
bool EmptyTargetHolders(ConvRun& run);
// The empty file set of an estimate (kind 0), an invoice (1) or a single sheet (3) in the
// holder of its kind (any other kind: the data folder itself).
bool MakeEmptyMituFiles(ConvRun& run, int kind, const std::string& stem);
// A whole target file written (through the staging); a failed write stops the run.
bool WriteTarget(ConvRun& run, const std::string& target, const void* data, size_t size);
// One sheet into block n of a target sheet file (name relative to the data folder); the
// file is made when missing and keeps its other blocks.
bool WriteSheetBlock(ConvRun& run, const std::string& name, const SheetBlock& sheet, int n);
// The company information (attributes and lines 0 to 7 of sets 1 and 2, the footer
// attribute) of source into target, both settings file paths. False when the target does
// not hold them afterwards (a failed write).
bool CopyJishaInfo(const std::string& targetIni, const std::string& sourceIni);
// The two-digit year of a stem's year letter (a 97, b 98, c 99, d 0 ... z 22); the stem is
// lower-cased in the process.
int StemCharToYear(std::string& stem);
// The stem with its year letter replaced by the two-digit year; the rest keeps its case.
std::string RedateStem(const std::string& stem);
// A re-dated stem that fits the stem field of the cabinet records (ten bytes with the
// terminator).
bool StemFitsRecord(const std::string& stem);

// Layouts: layout.ini and logo.bmp, the files of each prefix, the envelope layouts.
// dropKou: a copied name beginning with "工" loses it (the older versions).
bool CopyLayoutFiles(ConvRun& run, bool dropKou = false);
bool CopyLayoutPrefix(ConvRun& run, const std::string& prefix, bool dropKou = false);
bool CopyFuutouLayouts(ConvRun& run);
// Whether one of the ten group lines of a layout.ini text (after its section line) names
// a group.
bool LayoutGroupNamed(const std::string& text);

// The version's material-master step for one pair of target and source sub-folders.
using MasterStep = std::function<bool(ConvRun&, const std::string& target, const std::string& source)>;
// Every trade's four master sub-folders through step, then its plain master files.
bool ConvertTradeMasters(ConvRun& run, const MasterStep& step);
bool CopyTradeMasters(ConvRun& run, const std::string& target, const std::string& source);
// The material masters of a sub-folder: zairyou1.mst, zairyou2.mst and the zai???-3.mst.
inline constexpr const char* kMaterialMasters[] = {"zairyou1.mst", "zairyou2.mst", "zai??" "?-3.mst"};
// True when the source master folder holds none of the master files (patterns): the
// target folder is then kept as it is, and the run notes it for morvel.log. An older
// installation without masters never costs the user the prices of the current one.
template <size_t N>
bool KeepTargetMasters(ConvRun& run, const std::string& target, const std::string& source,
                       const char* const (&patterns)[N]) {
  return KeepTargetMasters(run, target, source, patterns, N);
}
bool KeepTargetMasters(ConvRun& run, const std::string& target, const std::string& source,
                       const char* const* patterns, size_t count);
// The trade folders (1 電気 .. 4 建築): below the source master folder, below the target's
// system folder.
std::string SourceTradeFolder(const ConvRun& run, int trade, int sub);
std::string TargetTradeFolder(const ConvRun& run, int trade, int sub);
