#include "convver345.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "convoldmst.h"
#include "convoldrec.h"
#include "convrecalc.h"
#include "convsteps.h"
#include "convver2.h"
#include "convver6.h"
#include "gavrin3/sheetrec.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/datalock.h"

namespace {

enum : int {
  kGrpFileSize = 6300,
  kTanFileSize = 6657,
  kHikFileSize = 85800,
  kLedgerSize = 31950,
  kEntryFileSize = 37500,
};

// One run of versions 3 to 5 with the buffers its sheets go through.
struct OldRun {
  OldRun(ConvRun& run, int version) : run(run), version(version) {}
  ConvRun& run;
  int version;
  // The sheet buffers, each made (zeroed) when the first sheet needs it: a cabinet or a
  // ledger without sheets, the common case of a year's walk, costs none of them.
  V4SheetBlock& V4() { return Made(v4_); }
  V3SheetBlock& V3() { return Made(v3_); }
  SheetBlock& Sheet() { return Made(sheet_); }

  // The folded names of the source's estimate and invoice holders, listed once: a table
  // file that a sheet set lacks is passed over without a look-up of its own (a missing
  // name costs a listing of the holder, and a holder has thousands of files).
  std::unordered_set<std::string> listed[2];
  bool haveListing[2] = {};
  bool InSource(int kind, const std::string& name) {
    if (!haveListing[kind]) {
      for (const plat::FileInfo& f : plat::ListFiles(run.f.srcData + (kind == 0 ? kHolderMitu : kHolderSeikyu) + "*.loc*"))
        if (!f.isDir) listed[kind].insert(plat::SjisFoldAscii(f.name));
      haveListing[kind] = true;
    }
    return listed[kind].count(plat::SjisFoldAscii(name)) != 0;
  }

  bool redates() const { return version <= 4; }
  std::string Target(const std::string& stem) const { return redates() && !stem.empty() ? RedateStem(stem) : stem; }
  // A source file that exists and could not be read is counted, once, and passed over
  // like a missing one.
  OldRead Counted(const std::string& path, OldRead how) { return CountUnreadable(run, path, how); }

 private:
  template <typename T>
  static T& Made(std::unique_ptr<T>& buffer) {
    if (!buffer) buffer = std::make_unique<T>();
    return *buffer;
  }
  std::unique_ptr<V4SheetBlock> v4_;
  std::unique_ptr<V3SheetBlock> v3_;
  std::unique_ptr<SheetBlock> sheet_;
};

// A source file read whole into a zeroed buffer of size bytes (opened for reading only).
OldRead ReadSource(ConvRun& run, const std::string& path, std::vector<uint8_t>& buf, size_t size) {
  buf.assign(size, 0);
  return ReadOldFile(run, path, buf.data(), size);
}

// A stem from a record that can name files of the target.
bool UsableStem(ConvRun& run, const std::string& where, const std::string& stem, const std::string& target) {
  if (!IsPlainName(stem) || !IsPlainName(target)) {
    run.Skip(where + " " + stem + " (名前が使えません)");
    return false;
  }
  if (!StemFitsRecord(target)) {
    run.Skip(where + " " + stem + " (年の付いた名前が長すぎます)");
    return false;
  }
  return true;
}

// Block n of an old sheet file (name below the source data folder) into the run's buffer
// of the version's sheets; Done when the file opened. One that exists and cannot be read
// is counted once and passed over like a missing one.
OldRead ReadV3SheetBlock(OldRun& r, const std::string& name, int n) {
  const std::string path = r.run.f.srcData + name;
  return r.version == 3 ? r.Counted(path, ReadOldBlock(r.run, path, &r.V3(), sizeof(V3SheetBlock), n))
                        : r.Counted(path, ReadOldBlock(r.run, path, &r.V4(), sizeof(V4SheetBlock), n));
}

// Block n of an old sheet file converted into block n of the target's sheet file.
bool ConvertSheetBlock(OldRun& r, const std::string& from, const std::string& to, int n) {
  if (ReadV3SheetBlock(r, from, n) != OldRead::Done) return true;
  if (r.version == 3) {
    ConvertV3Sheet(r.Sheet(), r.V3());
    return WriteSheetBlock(r.run, to, r.Sheet(), n);
  }
  int bad = 0;
  ConvertV4Sheet(r.V4(), r.Sheet(), r.version, &bad);
  if (bad) r.run.Skip(r.run.f.srcData + from + " (経費番号が範囲外の行 " + std::to_string(bad) + "行)");
  return WriteSheetBlock(r.run, to, r.Sheet(), n);
}

bool ConvertAtr(OldRun& r, const std::string& from, const std::string& to) {
  std::vector<uint8_t> buf;
  if (ReadSource(r.run, r.run.f.srcData + from, buf, kV3SheetAtrSize) != OldRead::Done) {
    AfterDataLocks([] { MessageBox(nullptr, "attr", "ERR", MB_OK); });
    r.run.Skip(r.run.f.srcData + from + " (属性ファイルを読めません)");
    return true;
  }
  V3SheetAtr old;
  std::memcpy(&old, buf.data(), sizeof old);
  auto atr = std::make_unique<SheetAtr>();
  ConvertV3Atr(old, *atr);
  return WriteTarget(r.run, r.run.f.dstData + to, atr.get(), sizeof *atr);
}

// The sheets of one level of an estimate: the .dt1 (level 1), or the slot table with the
// .dt2 (level 2) or the .dt3 (level 3) and every block the table marks.
bool ConvertV3Sheets(OldRun& r, int kind, const std::string& src, const std::string& dst, int level) {
  const std::string holder = kind == 0 ? kHolderMitu : kHolderSeikyu;
  if (level == 1) return ConvertSheetBlock(r, holder + src + ".dt1", holder + dst + ".dt1", 0);
  const std::string loc = ".loc" + std::to_string(level - 1), dt = ".dt" + std::to_string(level);
  std::vector<uint8_t> slots;
  if (!r.InSource(kind, src + loc)) return true;
  const std::string from = r.run.f.srcData + holder + src + loc;
  if (r.Counted(from, ReadSource(r.run, from, slots, kLocTableSize)) != OldRead::Done) return true;
  if (!WriteTarget(r.run, r.run.f.dstData + holder + dst + loc, slots.data(), slots.size())) return false;
  for (int i = 0; i < kLocTableSize; ++i)
    if (slots[i] && !ConvertSheetBlock(r, holder + src + dt, holder + dst + dt, i)) return false;
  return true;
}

// One estimate's or invoice's file set; versions 4 and 5 take the same steps with their
// own sheets.
bool ConvertV3Estimate(OldRun& r, int kind, const std::string& src, const std::string& dst) {
  const std::string holder = kind == 0 ? kHolderMitu : kHolderSeikyu;
  if (!MakeEmptyMituFiles(r.run, kind, dst) || !ConvertAtr(r, holder + src + ".atr", holder + dst + ".atr"))
    return false;
  for (int level = 1; level <= 3; ++level)
    if (!ConvertV3Sheets(r, kind, src, dst, level)) return false;
  return true;
}

// A customer's estimate and invoice drawers: 150 records of 352 bytes (version 3) or of
// the current 572, each estimate converted, the drawer written in the current form.
bool ConvertHikFiles(OldRun& r, const std::string& src, const std::string& dst, const std::string& customer) {
  const int size = r.version == 3 ? kV3HikRecordSize : 572, stemAt = r.version == 3 ? 342 : 562;
  for (int kind = 0; kind <= 1; ++kind) {
    const std::string holder = kind == 0 ? kHolderMitu : kHolderSeikyu;
    std::vector<uint8_t> in, out(kHikFileSize, 0);
    const std::string from = r.run.f.srcData + holder + src + ".hik";
    if (r.Counted(from, ReadSource(r.run, from, in, (size_t)size * 150)) != OldRead::Done) continue;
    for (int i = 0; i < 150; ++i) {
      const uint8_t* rec = in.data() + size * i;
      if (!rec[0]) continue;
      const std::string stem = FieldStem(reinterpret_cast<const char*>(rec + stemAt), 10);
      if (stem.empty()) {
        // A used record without a stem names no estimate: said, and not carried as one.
        r.run.SkipUnnamedRecord(from, customer, i + 1, FieldStem(reinterpret_cast<const char*>(rec + 1), 20),
                                kind == 1);
        continue;
      }
      if (!UsableStem(r.run, from, stem, r.Target(stem))) continue;
      V3HikRecord v3;
      if (r.version == 3) std::memcpy(&v3, rec, sizeof v3);
      if (!(r.version == 3 ? ConvertV3HikRecord(v3, out.data() + 572 * i)
                           : CopyHikRecord(rec, out.data() + 572 * i, r.redates())))
        continue;
      if (!ConvertV3Estimate(r, kind, stem, r.Target(stem))) return false;
      // The drawer shows the totals the converted sheets give, as the editor would store them.
      ConvertedTotals totals;
      if (!RecalcConvertedEstimate(r.run, kind, r.Target(stem), &totals)) return false;
      if (totals.done) PutConvertedTotals(totals, out.data() + 572 * i);
    }
    if (!WriteTarget(r.run, r.run.f.dstData + holder + dst + ".hik", out.data(), out.size())) return false;
  }
  return true;
}

bool ConvertTanFile(OldRun& r, const std::string& src, const std::string& dst) {
  std::vector<uint8_t> in, out(kTanFileSize, 0);
  const std::string from = r.run.f.srcData + src + ".tan";
  if (ReadSource(r.run, from, in, kTanFileSize) != OldRead::Done) return r.run.Stop("[" + from + "]を読めません。");
  for (int i = 0; i < 21; ++i) {
    const uint8_t* rec = in.data() + 317 * i;
    if (!rec[0]) continue;
    const std::string stem = FieldStem(reinterpret_cast<const char*>(rec + 307), 10);
    if (!stem.empty() && !UsableStem(r.run, from, stem, r.Target(stem))) continue;
    if (!CopyTanRecord(rec, out.data() + 317 * i, r.redates())) continue;
    if (!stem.empty() && !ConvertHikFiles(r, stem, r.Target(stem), FieldStem(reinterpret_cast<const char*>(rec + 1), 50)))
      return false;
  }
  return WriteTarget(r.run, r.run.f.dstData + dst + ".tan", out.data(), out.size());
}

bool ConvertGrpFile(OldRun& r, const std::string& name) {
  const std::string from = r.run.f.srcData + name;
  std::vector<uint8_t> in, out(kGrpFileSize, 0);
  if (ReadSource(r.run, from, in, kGrpFileSize) != OldRead::Done) {
    r.run.SkipUnreadable(from);
    return true;
  }
  for (int i = 0; i < 100; ++i) {
    const uint8_t* rec = in.data() + 63 * i;
    if (!rec[0]) continue;
    const std::string stem = FieldStem(reinterpret_cast<const char*>(rec + 53), 10);
    if (!UsableStem(r.run, from, stem, r.Target(stem))) continue;
    if (!CopyGrpRecord(rec, out.data() + 63 * i, r.redates())) continue;
    if (!ConvertTanFile(r, stem, r.Target(stem))) return false;
  }
  return WriteTarget(r.run, r.run.f.dstData + r.Target(name), out.data(), out.size());
}

// One single sheet of a ledger entry.
bool ConvertTanpSheet(OldRun& r, const std::string& stem) {
  const std::string holder = kHolderTanpyou;
  const std::string from = r.run.f.srcData + holder + stem + ".dt1";
  r.Counted(from, ReadOldBlock(r.run, from, &r.V4(), sizeof(V4SheetBlock), 0));  // a missing one reads as all zero
  ConvertV4TanpSheet(r.V4(), r.Sheet(), r.version);
  return WriteSheetBlock(r.run, holder + stem + ".dt1", r.Sheet(), 0);
}

bool ConvertEntryFile(OldRun& r, const std::string& name) {
  const std::string src = r.run.f.srcData + kHolderTanpyou, dst = r.run.f.dstData + kHolderTanpyou;
  std::vector<uint8_t> in, out(kEntryFileSize, 0);
  // A missing entry file reads as all zero.
  r.Counted(src + name, ReadSource(r.run, src + name, in, kEntryFileSize));
  for (int i = 0; i < 100; ++i) {
    const uint8_t* rec = in.data() + 375 * i;
    if (!rec[0]) continue;
    const std::string stem = FieldStem(reinterpret_cast<const char*>(rec + 365), 10);
    if (!IsPlainName(stem)) {
      r.run.Skip(src + name + " " + stem + " (名前が使えません)");
      continue;
    }
    uint8_t* to = out.data() + 375 * i;
    std::memcpy(to, rec, 212);
    std::memcpy(to + 225, rec + 225, 68);
    std::memcpy(to + 313, rec + 313, 62);
    if (!MakeEmptyMituFiles(r.run, 3, stem) || !ConvertTanpSheet(r, stem)) return false;
  }
  return WriteTarget(r.run, dst + name, out.data(), out.size()) && r.run.Copy(src + name + ".no", dst + name + ".no");
}

bool ConvertTanpLedger(OldRun& r) {
  const std::string src = r.run.f.srcData + kHolderTanpyou, dst = r.run.f.dstData + kHolderTanpyou;
  std::vector<uint8_t> in, out(kLedgerSize, 0);
  // A missing ledger reads as all zero.
  r.Counted(src + "daichou.tnp", ReadSource(r.run, src + "daichou.tnp", in, kLedgerSize));
  for (int i = 0; i < 150; ++i) {
    const uint8_t* rec = in.data() + 213 * i;
    if (!rec[0]) continue;
    const std::string name = FieldStem(reinterpret_cast<const char*>(rec + 203), 10);
    if (!IsPlainName(name)) {
      r.run.Skip(src + "daichou.tnp " + name + " (名前が使えません)");
      continue;
    }
    uint8_t* to = out.data() + 213 * i;
    std::memcpy(to, rec, 101);
    std::memcpy(to + 201, rec + 201, 12);
    if (!ConvertEntryFile(r, name)) return false;
  }
  return WriteTarget(r.run, dst + "daichou.tnp", out.data(), out.size());
}

bool CopyNamed(ConvRun& run, const std::string& holder, const char* pattern, bool redate, bool conditions) {
  const std::string src = run.f.srcData + holder, dst = run.f.dstData + holder;
  ConvRun::Copies copies(run);
  for (const std::string& from : run.ListSource(src + pattern)) {
    std::string name = redate ? RedateStem(from) : from;
    if (!IsPlainName(name)) {
      run.Skip(src + from + " (名前が使えません)");
      continue;
    }
    if (conditions) {
      std::string head;
      FILE* in = run.OpenSource(src + from);
      if (!in) {
        if (errno != ENOENT) run.SkipUnreadable(src + from);  // once: a refusal named it already
        continue;
      }
      char buf[11];
      head.assign(buf, std::fread(buf, 1, sizeof buf, in));
      std::fclose(in);
      if (IsConditionsDocument(head))
        for (size_t at = name.find(".DOC"); at != std::string::npos; at = name.find(".DOC", at))
          name.replace(at, 4, ".wvz");
    }
    if (!run.Copy(src + from, dst + name)) return false;
  }
  return copies.End();
}

bool ConvertDocFiles4(ConvRun& run) {
  for (const char* h : {kHolderMitu, kHolderSeikyu, kHolderTanpyou})
    if (!CopyNamed(run, h, "*.doc", true, true)) return false;
  return true;
}

bool ConvertDrawings4(ConvRun& run) {
  for (const char* h : {kHolderMitu, kHolderSeikyu})
    for (const char* p : {"*.rzf", "*.rzx"})
      if (!CopyNamed(run, h, p, true, false)) return false;
  for (const char* p : {"*.rzf", "*.rzx"})
    if (!CopyNamed(run, kHolderTanpyou, p, false, false)) return false;
  return true;
}

// ---- version 3: shelves of version-2 customers, drawers of 352-byte records ----

bool ConvertV3Shelf(OldRun& r, const std::string& src, const std::string& dst) {
  std::vector<uint8_t> in, out(kTanFileSize, 0);
  const std::string from = r.run.f.srcData + src + ".tan";
  // A group whose shelf is gone (or cannot be read) is passed over and listed; the rest of
  // the cabinet is converted.
  const OldRead read = r.Counted(from, ReadSource(r.run, from, in, 21 * 197));
  if (read == OldRead::Missing) r.run.Skip(from + " (ファイルがありません)");
  if (read != OldRead::Done) return true;
  for (int i = 0; i < 21; ++i) {
    const uint8_t* rec = in.data() + 197 * i;
    if (!rec[0]) continue;
    const std::string stem = FieldStem(reinterpret_cast<const char*>(rec + 187), 10);
    if (!stem.empty() && !UsableStem(r.run, from, stem, r.Target(stem))) continue;
    // Like the drawer stems of version 3's records, the stem is kept in lower case.
    V2TanRecord customer;
    std::memcpy(&customer, rec, sizeof customer);
    std::string lowered = FieldStem(customer.stem, sizeof customer.stem);
    StemCharToYear(lowered);
    std::memcpy(customer.stem, lowered.data(), lowered.size());
    if (!MapV2Customer(customer, out.data() + 317 * i)) continue;
    if (!stem.empty() && !ConvertHikFiles(r, stem, r.Target(stem), FieldStem(reinterpret_cast<const char*>(rec + 1), 50)))
      return false;
  }
  return WriteTarget(r.run, r.run.f.dstData + dst + ".tan", out.data(), out.size());
}

bool ConvertV3Year(OldRun& r, int year, const std::string& name) {
  const std::string from = r.run.f.srcData + name;
  std::vector<uint8_t> in, out(kGrpFileSize, 0);
  if (ReadSource(r.run, from, in, kGrpFileSize) != OldRead::Done) {
    r.run.SkipUnreadable(from);
    return true;
  }
  for (int i = 0; i < 100; ++i) {
    const uint8_t* rec = in.data() + 63 * i;
    if (!rec[0]) continue;
    r.run.Status(std::to_string(year) + "年のグループ" + FieldStem(reinterpret_cast<const char*>(rec + 1), 50) +
                 "を変換中...");
    const std::string stem = FieldStem(reinterpret_cast<const char*>(rec + 53), 10);
    if (!UsableStem(r.run, from, stem, r.Target(stem))) continue;
    if (!CopyGrpRecord(rec, out.data() + 63 * i, true)) continue;
    if (!ConvertV3Shelf(r, stem, r.Target(stem))) return false;
  }
  return WriteTarget(r.run, r.run.f.dstData + RedateStem(name), out.data(), out.size());
}

bool ConvertV3Layouts(ConvRun& run) {
  if (!run.Copy(run.f.srcLayout + "layout.ini", run.f.dstLayout + "layout.ini") ||
      !run.Copy(run.f.srcLayout + "logo.bmp", run.f.dstLayout + "logo.bmp"))
    return false;
  for (const char* prefix : {"A*", "B*", "項目*", "内訳*", "表*", "工*"})
    if (!CopyLayoutPrefix(run, prefix, true)) return false;
  if (!CopyFuutouLayouts(run)) return false;
  for (const char* h : {kHolderMitu, kHolderSeikyu})
    if (!CopyNamed(run, h, "*.rzf", true, false)) return false;
  return true;
}

// The run of version 3, 4 or 5: the holders emptied, the cabinet, documents, ledger,
// layouts and drawings, the masters through the version's reader, the company information.
int ConvertOld(int version, HWND owner, const ConvStatus& status, const std::string& target,
               const std::string& source, ConvReport* report) {
  ConvRun run(owner, status, target, source, report);
  if (!run.Open(version == 5 ? "変換元もpirsel1.iniファイルがありません。" : "変換元のpirsel1.iniファイルがありません。"))
    return 0;
  OldMstLibrary reader(version == 3 ? OldMstReader::V400 : OldMstReader::V500);
  if (!LoadOldReader(run, reader)) return 0;
  bool ok = EmptyTargetHolders(run) && ConvertOldYears(run, version);
  if (ok && version >= 4) {
    ok = version == 5 ? CopyDocFiles(run) : ConvertDocFiles4(run);
    if (ok) {
      run.Status("単票ファイルの変換中...");
      ok = ConvertOldLedger(run, version);
    }
  }
  if (ok) {
    run.Status("レイアウトファイルの変換中...");
    if (version == 3)
      ok = ConvertV3Layouts(run);
    else
      ok = CopyLayoutFiles(run) && (version == 5 ? CopyRzxFiles(run) : ConvertDrawings4(run));
  }
  if (ok) {
    run.Status("材料ファイルの変換中...");
    ok = ConvertTradeMasters(run, [&](ConvRun& rr, const std::string& t, const std::string& s) {
      return ConvOldMasters(rr, reader, t, s);
    });
  }
  if (ok) {
    run.Status("住所情報の変換中...");
    ok = StageJishaInfo(run);
  }
  if (ok) run.Commit();
  return run.Finish();
}

}  // namespace

bool IsConditionsDocument(const std::string& head) { return head.compare(0, 10, "PRASKOVELD") == 0 && head.size() >= 10; }

int ConvertVer3(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report) {
  return ConvertOld(3, owner, status, target, source, report);
}

int ConvertVer4(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report) {
  return ConvertOld(4, owner, status, target, source, report);
}

int ConvertVer5(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report) {
  return ConvertOld(5, owner, status, target, source, report);
}

bool ConvertOldYears(ConvRun& run, int version) {
  OldRun r(run, version);
  // The data folder is listed once: a year without a group file (most of the hundred a
  // version-5 walk asks for) is passed over without a look-up of its own.
  // A link at a group file's name (one that leads nowhere or to itself too) is handed on, to be
  // named where it is opened; only a folder is no group file.
  std::unordered_set<std::string> groups;
  for (const plat::ListedName& f : plat::ListNames(run.f.srcData + "*.grp"))
    if (!f.isDir || f.isLink) groups.insert(plat::SjisFoldAscii(f.name));
  char name[16];
  const int last = version == 5 ? 2096 : version == 4 ? 2022 : 2016;
  for (int y = 1997; y <= last; ++y) {
    if (version == 5)
      std::snprintf(name, sizeof name, "%02d.grp", (y - 1900) % 100);
    else
      std::snprintf(name, sizeof name, "%c.grp", (char)(y - 1900));
    if (!groups.count(plat::SjisFoldAscii(name))) continue;
    run.Status(std::to_string(y) + "年ファイルの変換中...");
    if (!(version == 3 ? ConvertV3Year(r, y, name) : ConvertGrpFile(r, name))) return false;
  }
  return true;
}

bool ConvertOldLedger(ConvRun& run, int version) {
  OldRun r(run, version);
  return ConvertTanpLedger(r);
}
