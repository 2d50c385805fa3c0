/*
 * Searches the cabinet's estimates and finds a hit again later, when its files may have changed.
 * The search walks from year through group and customer to drawer, writes each listed match as a
 * fixed-width text line and can also hand back the hits with their records. Reading the list file
 * back gives the slots and texts alone. Before a hit is opened, its group, customer and estimate
 * are looked up again in the files under the stem lock, because the slots noted by the search may
 * hold something else by then.
 */
#include "cabinetsearch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "ledgerops.h"
#include "leftovers.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/format.h"

using cabinet::FieldText;

namespace {

constexpr size_t kColumn = 50;

// The cut text must not exceed kColumn, since the padding count is unsigned. A text of 12 bytes
// gets 38 blanks.
std::string Column(const std::string& text) {
  std::string c = CutSjis(text, kColumn);
  c.append(kColumn - c.size(), ' ');
  return c;
}

// Zero padding with the year first makes plain string comparison follow date order: "20050109"
// sorts before "20051201".
std::string DateKey(int y, int m, int d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

// Modes 1 to 4 look for the text anywhere in one field, and an empty text matches every record.
// Other modes compare dates, with both end dates included.
bool Matches(const KensakuCriteria& c, const cabinet::HikRecord& r, const std::string& from, const std::string& to) {
  switch (c.mode) {
    case 1: return FieldText(r.mituNo).find(c.text) != std::string::npos;
    case 2: return FieldText(r.cust.name).find(c.text) != std::string::npos;
    case 3: return FieldText(r.kouji).find(c.text) != std::string::npos;
    case 4: return FieldText(r.kenmei).find(c.text) != std::string::npos;
    default: {
      int y = 0, m = 0, d = 0;
      SplitDate(FieldText(r.date).c_str(), &y, &m, &d);
      const std::string key = DateKey(y, m, d);
      return key >= from && key <= to;
    }
  }
}

}  // namespace

// The numbers take 4, 3, 3, 3 and 3 characters and may touch: no 12, year 8, group 0, customer 3,
// slot 140 gives "  12  8  0  3140". They can be split only by position, so a width changed here
// must change in ParseKensakuLine too.
std::string FormatKensakuLine(const KensakuHit& h) {
  char head[32];
  std::snprintf(head, sizeof head, "%4d%3d%3d%3d%3d", h.no, h.year, h.grp, h.tan, h.hik);
  std::string line = head;
  for (const std::string& t : h.texts) line += Column(t);
  return line + "\n";
}

KensakuHit ParseKensakuLine(const std::string& line) {
  KensakuHit h;
  auto num = [&](size_t at, size_t n) { return line.size() > at ? std::atoi(line.substr(at, n).c_str()) : 0; };
  h.no = num(0, 4);
  h.year = num(4, 3);
  h.grp = num(7, 3);
  h.tan = num(10, 3);
  h.hik = num(13, 3);
  for (int i = 0; i < 7; ++i) {
    // The five numbers fill the first 16 bytes, so text 2 starts at byte 116.
    const size_t at = 16 + (size_t)i * kColumn;
    if (line.size() <= at) break;
    std::string t = line.substr(at, kColumn);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\n' || t.back() == '\r')) t.pop_back();
    h.texts[i] = t;
  }
  return h;
}

// Returns the number of hits listed, 0 for none and -1 when the list cannot be written. found
// receives all matches, so a value above the result tells that the list was cut.
int RunCabinetSearch(const KensakuCriteria& c, const std::string& path, int* found, std::vector<KensakuHit>* hits) {
  if (hits) hits->clear();
  auto grp = std::make_unique<cabinet::GrpBlock>();
  auto tan = std::make_unique<cabinet::TanBlock>();
  auto hik = std::make_unique<cabinet::HikBlock>();
  const std::string from = DateKey(c.from[0], c.from[1], c.from[2]);
  const std::string to = DateKey(c.to[0], c.to[1], c.to[2]);
  std::string out;
  int count = 0, matches = 0;
  // The newest years first: a list cut at its limit leaves out the oldest. The scan goes on
  // past the limit to count what was left out.
  for (int y = 99; y >= 0; --y) {
    if (cabinet::ReadGrpBlock(GrpFilePath(y).c_str(), grp.get()) != cabinet::kRead) continue;
    for (int g = 0; g < cabinet::kGrpSlots; ++g) {
      const cabinet::GrpRecord& gr = grp->rec[g];
      if (gr.flag == 0 || !cabinet::IsPlainStemField(gr.tanStem, sizeof gr.tanStem)) continue;
      // Shelves and drawers that cannot be read are passed over without a message, and the search
      // goes on.
      if (cabinet::ReadTanBlock(TanFilePathOfStem(FieldText(gr.tanStem)).c_str(), tan.get()) != cabinet::kRead) continue;
      for (int t = 0; t < cabinet::kTanSlots; ++t) {
        const cabinet::TanRecord& tr = tan->rec[t];
        if (tr.flag == 0) continue;
        char stem[32];
        MakeHikName(stem, y, gr.grpNo, tr.tanNo, 0);
        if (cabinet::ReadHikBlock(HikFilePathOfStem(stem, c.dataKind).c_str(), hik.get()) != cabinet::kRead) continue;
        for (int e = 0; e < cabinet::kHikSlots; ++e) {
          const cabinet::HikRecord& r = hik->rec[e];
          if (r.flag == 0 || !Matches(c, r, from, to)) continue;
          if (++matches > kMaxKensakuHits) continue;
          KensakuHit h;
          // Numbered from 0 in list order, as count is raised only after the line is written.
          h.no = count;
          h.year = y;
          h.grp = g;
          h.tan = t;
          h.hik = e;
          h.texts[0] = FieldText(gr.name);
          h.texts[1] = FieldText(tr.name);
          h.texts[2] = FieldText(r.date);
          h.texts[3] = FieldText(r.mituNo);
          h.texts[4] = FieldText(r.cust.name);
          h.texts[5] = FieldText(r.kouji);
          h.texts[6] = FieldText(r.kenmei);
          out += FormatKensakuLine(h);
          ++count;
          if (hits) {
            // The records are kept only in hits; the text line does not carry them.
            h.known = true;
            h.group = gr;
            h.customer = tr;
            h.estimate = r;
            hits->push_back(std::move(h));
          }
        }
      }
    }
  }
  if (found) *found = matches;
  if (count == 0) {
    if (hits) hits->clear();
    // Removes the list of an earlier search, which would otherwise be read as the result of this
    // one.
    DeleteFile(path.c_str());
    return 0;
  }
  if (!plat::WriteWholeFile(path, out)) {
    if (found) *found = 0;
    if (hits) hits->clear();
    return -1;
  }
  return count;
}

std::vector<KensakuHit> ReadKensakuFile(const std::string& path) {
  std::vector<KensakuHit> hits;
  std::string data;
  if (!plat::ReadWholeFile(path, data)) return hits;
  size_t at = 0;
  while (at < data.size() && hits.size() < (size_t)kMaxKensakuHits) {
    size_t end = data.find('\n', at);
    // The last line may lack its line end; it is then taken up to the end of the data.
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) hits.push_back(ParseKensakuLine(line));
    at = end + 1;
  }
  return hits;
}

namespace {
// The records of a hit read back from the file alone: its texts where its slots are now.
bool KnownAtSlots(const KensakuHit& h, const cabinet::GrpBlock& grp, KensakuHit* out) {
  // The slots come from text and must be checked before they index the tables.
  if (h.grp < 0 || h.grp >= cabinet::kGrpSlots || h.tan < 0 || h.tan >= cabinet::kTanSlots || h.hik < 0 ||
      h.hik >= cabinet::kHikSlots)
    return false;
  const cabinet::GrpRecord& g = grp.rec[h.grp];
  // The name has to match as well, since the slot may have been given to another group since the
  // search.
  if (g.flag == 0 || FieldText(g.name) != h.texts[0]) return false;
  auto tan = std::make_unique<cabinet::TanBlock>();
  if (cabinet::ReadTanBlock(TanFilePathOfStem(FieldText(g.tanStem)).c_str(), tan.get()) != cabinet::kRead) return false;
  const cabinet::TanRecord& t = tan->rec[h.tan];
  if (t.flag == 0 || FieldText(t.name) != h.texts[1]) return false;
  out->group = g;
  out->customer = t;
  return true;
}
}  // namespace

// Returns 1 with the present slots in where, or 0 after the user was told. On failure where still
// holds the slots of the hit as passed in. Each level is found from the one above: the group gives
// the shelf file, the customer the drawer file.
int FindKensakuHitNow(const KensakuHit& hit, KensakuHit* where) {
  *where = hit;
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  auto grp = std::make_unique<cabinet::GrpBlock>();
  std::string why;
  int read = ReportRead(cabinet::ReadGrpBlock(GrpFilePath(hit.year).c_str(), grp.get(), &why), why);
  // ReportRead has already shown the reason, so no second message follows; a missing file is
  // explained below instead.
  if (read == cabinet::kRefused) return 0;
  if (read != cabinet::kRead) {
    const std::string text = std::to_string(hit.year + 1997) + "年のデータは他で削除されています。";
    CabinetMessage(text.c_str(), "確認", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  KensakuHit known = hit;
  // A hit from the list file has no records, so its group and customer are first taken from the
  // old slots, provided the names still agree.
  if (!hit.known && !KnownAtSlots(hit, *grp, &known)) {
    const std::string text = "「" + (hit.texts[5].empty() ? hit.texts[3] : hit.texts[5]) + "」は他で変更、移動または削除されています。";
    CabinetMessage(text.c_str(), "確認", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  const int g = FindGrpRecord(*grp, known.group);
  if (g < 0) {
    ReportGrpGone(known.group, "");
    return 0;
  }
  auto tan = std::make_unique<cabinet::TanBlock>();
  read = ReportRead(cabinet::ReadTanBlock(TanFilePathOfStem(FieldText(grp->rec[g].tanStem)).c_str(), tan.get(), &why), why);
  if (read == cabinet::kRefused) return 0;
  // A missing shelf file counts as a customer that is gone.
  const int t = read == cabinet::kRead ? FindCustomerIn(*tan, known.customer) : -1;
  if (t < 0) {
    ReportCustomerGone(known.customer);
    return 0;
  }
  auto hik = std::make_unique<cabinet::HikBlock>();
  const std::string drawer = HikFilePathOfStem(FieldText(tan->rec[t].hikStem), Cabinet().dataKind);
  read = ReportRead(cabinet::ReadHikBlock(drawer.c_str(), hik.get(), &why), why);
  if (read == cabinet::kRefused) return 0;
  int e = -1;
  if (read == cabinet::kRead && hit.known) {
    e = FindShownEstimate(*hik, known.estimate);
  } else if (read == cabinet::kRead && hit.hik >= 0 && hit.hik < cabinet::kHikSlots) {
    // By its texts where the list had it.
    const cabinet::HikRecord& r = hik->rec[hit.hik];
    // All five texts must agree at the old slot; the rest of the drawer is not searched, so an
    // estimate that moved is reported as gone.
    const bool same = r.flag != 0 && FieldText(r.date) == hit.texts[2] && FieldText(r.mituNo) == hit.texts[3] &&
                      FieldText(r.cust.name) == hit.texts[4] && FieldText(r.kouji) == hit.texts[5] &&
                      FieldText(r.kenmei) == hit.texts[6];
    e = same ? hit.hik : -1;
  }
  // Without a record from the search, the two texts are put into an empty one so that the message
  // has something to name the estimate by.
  if (e < 0 && !hit.known) {
    known.estimate = cabinet::HikRecord{};
    cabinet::PutText(known.estimate.kouji, hit.texts[5]);
    cabinet::PutText(known.estimate.mituNo, hit.texts[3]);
  }
  if (e < 0) {
    ReportEstimateGone(known.estimate, "開いていません。");
    return 0;
  }
  where->grp = g;
  where->tan = t;
  where->hik = e;
  return 1;
}
