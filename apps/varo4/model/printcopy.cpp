/*
 * Makes and removes the scratch copy an estimate is printed from. A batch enters through
 * PrepareRecordSheetForPrint, which finds the drawer record under the data lock and then calls
 * PrepareSheetForPrint; that copies the files and, in tax mode 1, rewrites the copied level-1
 * sheet with a tax row. The copy stem kept in PrintCopy is what RestoreSheetAfterPrint later
 * deletes by, so it must be kept until printing is over.
 */
#include "printcopy.h"

#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "gavrin3/gavrin3.h"
#include "plat/files.h"
#include "startparam.h"
#include "tirnel3/datalock.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"

namespace {
const char* const kExts[6] = {".dt1", ".dt2", ".dt3", ".loc1", ".loc2", ".atr"};
}

SheetRow MakeTaxRow(const TaxBlockRec& tax) {
  SheetRow r{};
  r.kind = 25;
  r.flags = kRowVertical;
  // Copies the whole field, so tax.name must not be longer than the row's name.
  std::memcpy(r.name, tax.name, sizeof tax.name);
  r.name[sizeof r.name - 1] = 0;
  r.taxRate = (uint8_t)tax.rate;
  return r;
}

std::string PrintCopyFolder() {
  std::string folder = std::string((const char*)GetWorkDrv()) + "PRNCOPY\\";
  mymkdir(folder.c_str());
  return folder;
}

bool PrepareSheetForPrint(HWND owner, const std::string& dataFolder, const std::string& stem,
                          const TaxBlockRec& tax, PrintCopy* out) {
  out->stem = stem;
  out->copyStem = PrintCopyFolder() + stem;
  bool ok = IsPlainStem(stem.c_str()) != 0;
  for (const char* ext : kExts) {
    if (!ok) break;
    const std::string from = dataFolder + stem + ext;
    // A two-level estimate has no files of the lower levels: only the first three must be there.
    if (GetFileAttributes(from.c_str()) == INVALID_FILE_ATTRIBUTES && std::string(ext) != ".dt1" &&
        std::string(ext) != ".atr")
      continue;
    // A scratch copy, removed after printing: not flushed to the disk.
    ok = plat::CopyScratchFile(from, out->copyStem + ext);
  }
  if (ok && tax.kindMode == 1) {
    auto sheet = std::make_unique<SheetBlock>();
    ok = ReadSheet1(owner, out->copyStem.c_str(), sheet.get()) == 1;
    if (ok) {
      CVaro4Doc scratch;
      const int r = scratch.MakeTaxRowPlace(sheet.get());
      // A sheet without a place for the tax row is no failure: its copy stays as it was copied.
      if (r != -1) {
        sheet->rows[r] = MakeTaxRow(tax);
        SheetAtr atr{};
        ReadSheetAtr(owner, out->copyStem.c_str(), &atr);
        int hasuu[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) hasuu[i] = Varo4Values.keihiHasuu[i];
        // CalkAll gets copies of the tax block and the roundings, so the caller's settings stay as
        // they are.
        TaxBlockRec t = tax;
        CalkAll(sheet.get(), &atr, &t, hasuu, 1);
        ok = WriteSheet1(owner, out->copyStem.c_str(), sheet.get()) == 1;
      }
    }
  }
  if (!ok) RestoreSheetAfterPrint(*out);
  return ok;
}

int PrepareRecordSheetForPrint(HWND owner, const std::string& dataFolder, const std::string& drawerFile,
                               const std::string& stem, const std::function<bool(const cabinet::HikRecord&)>& isListed,
                               const TaxBlockRec& tax, PrintCopy* out) {
  // Held until the return, so the record found and the files copied belong to the same state of
  // the data.
  StemDataLock lock(owner);
  if (!lock) return 0;
  auto drawer = std::make_unique<cabinet::HikBlock>();
  if (cabinet::ReadHikBlock(drawerFile.c_str(), drawer.get(), nullptr) != cabinet::kRead) return 0;
  for (const cabinet::HikRecord& r : drawer->rec) {
    if (r.flag == 0 || cabinet::FieldText(r.stem) != stem) continue;
    // The search ends at the first live record with this stem, even when it is not the listed
    // estimate.
    if (!isListed(r)) return -1;
    if (!PrepareSheetForPrint(owner, dataFolder, stem, tax, out)) return 0;
    out->hasRecord = true;
    out->record = r;
    return 1;
  }
  return -1;
}

void RestoreSheetAfterPrint(const PrintCopy& copy) {
  // Without a stem the loop would delete files named by the bare extensions in the current folder.
  if (copy.copyStem.empty()) return;
  for (const char* ext : kExts) DeleteFile((copy.copyStem + ext).c_str());
}
