// Material-row sums, the accessory row and the orders of the row sort.
#include "zaisort.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "doc_util.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/rowattr.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/startup.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/master.h"
#include "varo4doc.h"

using varo4doc::ClearRow;
using varo4doc::TextRound;

namespace {

// kSheetRows itself is let through because the result also serves as an exclusive end. It is no
// proof of a valid row index.
int ClampRow(int r) { return r < 0 ? 0 : (r > kSheetRows ? kSheetRows : r); }

// Copies the rows as raw bytes, so SheetRow must stay free of members that own memory or need a
// copy constructor.
void SwapRows(SheetRow* a, SheetRow* b) {
  SheetRow t;
  std::memcpy(&t, a, sizeof t);
  std::memcpy(a, b, sizeof t);
  std::memcpy(b, &t, sizeof t);
}

// Material rows that the master order moves (typed-in rows of kind 3 stay).
bool IsMasterSortKind(int k) { return k != 3 && IsZairyou(k); }

}  // namespace

// The range is first up to but not including end, clamped to the sheet, so a reversed or outside
// range sums to 0. The return value is the same as *amount; both pointers may be null.
double SumZaiKingaku(const SheetBlock* sheet, int first, int end, double* amount, double* cost) {
  double a = 0, b = 0;
  for (int i = ClampRow(first); i < ClampRow(end); ++i) {
    const SheetRow& r = sheet->rows[i];
    if (!IsZairyou(r.kind)) continue;
    a += r.amount;
    b += r.costAmount;
  }
  if (amount) *amount = a;
  if (cost) *cost = b;
  return a;
}

// Same range and same choice of rows as SumZaiKingaku.
double SumZaiSuuryou(const SheetBlock* sheet, int first, int end) {
  double q = 0;
  for (int i = ClampRow(first); i < ClampRow(end); ++i)
    if (IsZairyou(sheet->rows[i].kind)) q += sheet->rows[i].estimateQty;
  return q;
}

// A number outside the sheet counts as not empty, so 0 does not prove that the row exists.
int IsEmptyRow(const SheetBlock* sheet, int n) {
  if (n < 0 || n >= kSheetRows) return 0;
  return sheet->rows[n].kind == 0 ? 1 : 0;
}

// Form 1 makes a percent row of kind 28, any other form a yen row of kind 48. Here a and b are the
// amount and cost sums of the rows covered, q their quantity and c their number.
void MakeFuzokuhinRow(SheetRow* row, const char* name, int c, const FuzokuhinSetting& s,
                      double a, double b, double q) {
  ClearRow(row);
  const bool percent = s.form == 1;
  row->kind = percent ? 28 : 48;
  // Fixed fields take the text cut on a character boundary.
  plat::SjisCopyCut(row->name, name ? name : "", sizeof row->name);
  // With c = 3 and 5 percent the text is (上3項目-5%); the doubled %% prints one percent sign.
  char spec[80];
  crt_sprintf(spec, percent ? "(上%d項目-%d%%)" : "(上%d項目-%d円)", c, percent ? s.percent : s.yen);
  plat::SjisCopyCut(row->spec, spec, sizeof row->spec);
  plat::SjisCopyCut(row->unit, "式", sizeof row->unit);
  row->roundingDigits = (uint8_t)s.rounding;
  row->takeoffQty = (float)c;
  row->estimateQty = 1.0f;
  row->unitPrice = percent ? s.percent : s.yen;
  if (percent) {
    // The added 0.4 lifts most fractions to the next whole number: 5% of 2004 is 100.2, and 100.6
    // rounds to 101, while 100.05 from 2001 stays 100. Only the amount then goes through
    // AdjustByHasuu; the cost does not.
    row->amount = AdjustByHasuu(TextRound(s.percent * a / 100.0 + 0.4, "%.0lf"), row->roundingDigits);
    row->costAmount = TextRound(s.percent * b / 100.0 + 0.4, "%.0lf");
  } else {
    // Quantity times yen, so 12 pieces at 30 give 360. The cost keeps this figure from before
    // AdjustByHasuu.
    double x = TextRound(q * s.yen, "%.0lf");
    row->amount = AdjustByHasuu(x, row->roundingDigits);
    row->costAmount = x;
  }
  SetTateCalkAttr2(row, 1);
  SetKeihiAttr2(row, 1);
  SetTaxAttr2(row, 1);
}

// lo and hi are both included and may come in either order. The new row goes below hi; the result
// is 1 on success and 0 when nothing was added.
int InsertFuzokuhinRow(CVaro4Doc* doc, int lo, int hi, const char* name,
                       const FuzokuhinSetting& s) {
  if (lo > hi) std::swap(lo, hi);
  SheetBlock* sheet = doc->m_cur;
  lo = ClampRow(lo);
  int at = hi + 1;
  // The last sheet row has no row below it, so hi = kSheetRows - 1 is refused like a negative hi.
  if (at >= kSheetRows || hi < 0) {
    doc->ShowMessage("操作できません。", "確認");
    return 0;
  }
  double a = 0, b = 0;
  // Summed before the insertion, which moves rows; hi + 1 turns the included end into the excluded
  // one.
  SumZaiKingaku(sheet, lo, hi + 1, &a, &b);
  const double q = TextRound(SumZaiSuuryou(sheet, lo, hi + 1), "%.0lf");
  // The row opening may move the place to the start of a discount block.
  const int place = BlockStart(sheet, at);
  if (!doc->InsertBlankRows(sheet, at, 1, 1)) return 0;
  // Counts every row from lo to hi, material or not: rows 2 to 4 give 3.
  MakeFuzokuhinRow(&sheet->rows[place], name, hi - lo + 1, s, a, b, q);
  return 1;
}

// Sorts rows 0 to end - 1 by the part of the cell text that mbsplit cuts off at n. Only material
// rows trade places among themselves; the others keep their positions. Rows with equal texts may
// change their order, since a swap can carry one past another.
void SortZaiRowsByText(const CVaro4Doc* doc, SheetBlock* sheet, int end, int col, int n) {
  if (n < 0) n = 0;
  end = ClampRow(end);
  // Cut texts of every row, kept up to date as rows trade places.
  std::vector<std::string> key(end);
  auto make = [&](int r) {
    char text[256], head[256], rest[256];
    doc->GetCellTextOf(sheet, 0, col, r, text);
    mbsplit(text, head, rest, n);
    key[r] = head;
  };
  for (int r = 0; r < end; ++r)
    if (IsZairyou(sheet->rows[r].kind)) make(r);
  for (int i = 0; i + 1 < end; ++i) {
    if (!IsZairyou(sheet->rows[i].kind)) continue;
    for (int j = i + 1; j < end; ++j) {
      if (!IsZairyou(sheet->rows[j].kind)) continue;
      // Compares bytes, not numbers or readings, so "10" comes before "9".
      if (std::strcmp(key[i].c_str(), key[j].c_str()) > 0) {
        SwapRows(&sheet->rows[i], &sheet->rows[j]);
        // The text must move with its row, or later comparisons would use the key of another row.
        std::swap(key[i], key[j]);
      }
    }
  }
}

// Puts lower kinds first within the places that such rows already hold. A count of 0 or 1 does
// nothing.
void GroupZaiRowsByKind(SheetRow* rows, int count) {
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (IsMasterSortKind(rows[i].kind) && IsMasterSortKind(rows[j].kind) &&
          rows[j].kind < rows[i].kind)
        SwapRows(&rows[i], &rows[j]);
}

// Trade counts from 1 and set from 0: trade 2, set 1 gives 35. Values outside give 0, which
// SortZaiMasterPass takes as nothing to sort.
int ZaiKindOfMaster(int trade, int set) {
  static const int kKinds[4][4] = {
      {1, 2, 24, 26}, {34, 35, 36, 37}, {38, 39, 40, 41}, {42, 43, 44, 45}};
  if (trade < 1 || trade > 4 || set < 0 || set > 3) return 0;
  return kKinds[trade - 1][set];
}

namespace {

// The master lists of one pass. Work kinds and items are read once per group and per
// group and kind: the keys are the positions in the lists as the readers give them.
class MasterKeys {
 public:
  // The list starts with 500 places for GetZaiMst1 to fill and is then cut to the number read; a
  // negative count leaves it empty.
  MasterKeys(int trade, int set) : trade_(trade), set_(set), groups_(500) {
    int n = GetZaiMst1(groups_.data(), trade, set);
    groups_.resize(n > 0 ? (n > 500 ? 500 : n) : 0);
  }
  // Position of the group among master 1; 500 when absent.
  int Key1(int groupCode) const {
    for (size_t k = 0; k < groups_.size(); ++k)
      if (groups_[k].groupCode == groupCode) return (int)k;
    // Real positions end at 499, so an unknown group sorts behind all known ones. Key2 and Key3 do
    // the same with 150 and 300.
    return 500;
  }
  // The work-kind file is read once for the whole pass: each group's kinds in file
  // order, at most 150, as the group's own reader gives them.
  const std::vector<ZaiKindRec>& Kinds(int groupCode) {
    if (!kindsRead_) ReadKinds();
    static const std::vector<ZaiKindRec> kNone;
    auto it = kinds_.find(groupCode);
    // References into a std::map stay valid when entries are added, so the sort can hold on to
    // this list while others are loaded.
    return it != kinds_.end() ? it->second : kNone;
  }
  // The item numbers of a group and work kind in file order (at most 300). Each group's
  // item file is read once for the pass.
  const std::vector<int>& Items(int key1, int groupCode, int kindCode) {
    static const std::vector<int> kNone;
    // A group missing from master 1 has no file number; its empty list gives every item the key
    // 300.
    if (key1 >= (int)groups_.size()) return kNone;
    const int fileNo = groups_[key1].fileNo;
    auto f = files_.find(fileNo);
    // A file that cannot be read is kept as an empty list and not tried again during the pass.
    if (f == files_.end()) f = files_.emplace(fileNo, ReadItemFile(fileNo)).first;
    auto k = std::make_pair(groupCode, kindCode);
    auto it = items_.find(k);
    if (it != items_.end()) return it->second;
    std::vector<int> v;
    for (const ItemLine& l : f->second)
      if (l.group == groupCode && l.kind == kindCode && v.size() < 300) v.push_back(l.no);
    return items_.emplace(k, std::move(v)).first->second;
  }
  static int Key2(const std::vector<ZaiKindRec>& kinds, int kindCode) {
    for (size_t k = 0; k < kinds.size(); ++k)
      if (kinds[k].kindCode == kindCode) return (int)k;
    return 150;
  }
  static int Key3(const std::vector<int>& items, int itemNo) {
    for (size_t k = 0; k < items.size(); ++k)
      if (items[k] == itemNo) return (int)k;
    return 300;
  }

 private:
  struct ItemLine {
    int group, kind, no;
  };
  // Group, work kind and item number of every line of an item file ("zai%03d-3.mst").
  std::vector<ItemLine> ReadItemFile(int fileNo) const {
    std::vector<ItemLine> out;
    std::string text;
    // The number is padded to three digits: file 7 is zai007-3.mst.
    const std::string path =
        std::string((const char*)GetMstDrv(trade_, set_)) + crt_format("zai%03d-3.mst", fileNo);
    if (!plat::ReadWholeFile(path, text)) return out;
    size_t at = 0;
    while (at < text.size()) {
      size_t nl = text.find('\n', at);
      // Lets a last line without a newline be read as well.
      if (nl == std::string::npos) nl = text.size();
      const std::string line = text.substr(at, nl - at);
      at = nl + 1;
      // Each field is four characters wide, from columns 15, 19 and 23 counted from 0. A line too
      // short for a field gives 0 there.
      auto field = [&](size_t from) { return line.size() > from ? std::atoi(line.substr(from, 4).c_str()) : 0; };
      out.push_back(ItemLine{field(15), field(19), field(23)});
    }
    return out;
  }

  void ReadKinds() {
    // Set before the read, so a missing file is not opened again for each row.
    kindsRead_ = true;
    std::string text;
    const std::string path = std::string((const char*)GetMstDrv(trade_, set_)) + "zairyou2.mst";
    if (!plat::ReadWholeFile(path, text)) return;
    size_t at = 0;
    while (at < text.size()) {
      size_t nl = text.find('\n', at);
      if (nl == std::string::npos) nl = text.size();
      std::string line = text.substr(at, nl - at);
      at = nl + 1;
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      if (line.empty()) continue;
      ZaiKindRec rec{};
      ExtractToMst2(line.c_str(), &rec);
      // The group code stands in the line's first four columns.
      const int group = std::atoi(line.substr(0, 4).c_str());
      std::vector<ZaiKindRec>& v = kinds_[group];
      // Further kinds are dropped, which keeps real positions below the 150 that means absent.
      if (v.size() < 150) v.push_back(rec);
    }
  }

  int trade_, set_;
  bool kindsRead_ = false;
  std::vector<ZaiGroupRec> groups_;
  std::map<int, std::vector<ZaiKindRec>> kinds_;
  std::map<int, std::vector<ItemLine>> files_;
  std::map<std::pair<int, int>, std::vector<int>> items_;
};

}  // namespace

// Orders the rows of one master's kind by group, work kind and item position in the master files.
// Returns 1 when done or when there was nothing to do, and 0 when progress asked to stop; swaps
// made until then remain.
int SortZaiMasterPass(SheetBlock* sheet, int first, int end, int trade, int set,
                      SortProgressFn progress, void* ctx) {
  const int kind = ZaiKindOfMaster(trade, set);
  first = ClampRow(first);
  end = ClampRow(end);
  if (kind == 0 || end - first < 2) return 1;
  MasterKeys m(trade, set);
  bool stopped = false;
  for (int i = first; i + 1 < end; ++i) {
    SheetRow* ri = &sheet->rows[i];
    if (ri->kind != kind) continue;
    // The last i is end - 2, so it reports 100: with first 0 and end 11 the span is 9. Two rows
    // give span 0 and report -1 instead of dividing by it.
    const int span = end - first - 2;
    if (progress && progress(ctx, span != 0 ? (i - first) * 100 / span : -1) != 0) stopped = true;
    // After a stop the loop runs on without sorting, and progress is still called for the
    // remaining rows of this kind.
    if (stopped) continue;
    int k1 = 0, k2 = 0, k3 = 0;
    const std::vector<ZaiKindRec>* kinds = nullptr;
    const std::vector<int>* items = nullptr;
    // ri points to a place, not to a certain row, so after a swap these keys must be taken again
    // from the row now there.
    auto keysOfI = [&]() {
      k1 = m.Key1(ri->group.groupCode);
      kinds = &m.Kinds(ri->group.groupCode);
      k2 = MasterKeys::Key2(*kinds, ri->workKind.kindCode);
      items = &m.Items(k1, ri->group.groupCode, ri->workKind.kindCode);
      k3 = MasterKeys::Key3(*items, ri->item.itemNo);
    };
    keysOfI();
    for (int j = i + 1; j < end; ++j) {
      SheetRow* rj = &sheet->rows[j];
      if (rj->kind != kind) continue;
      const int j1 = m.Key1(rj->group.groupCode);
      if (j1 < k1) {
        SwapRows(ri, rj);
        // The group changed, so all three keys and both lists are renewed.
        keysOfI();
      } else if (j1 == k1) {
        const int j2 = MasterKeys::Key2(*kinds, rj->workKind.kindCode);
        if (j2 < k2) {
          SwapRows(ri, rj);
          // The group position is the same, so k1 and kinds stay; the items depend on the work
          // kind and must be fetched again.
          k2 = j2;
          items = &m.Items(k1, ri->group.groupCode, ri->workKind.kindCode);
          k3 = MasterKeys::Key3(*items, ri->item.itemNo);
        } else if (j2 == k2) {
          const int j3 = MasterKeys::Key3(*items, rj->item.itemNo);
          if (j3 < k3) {
            SwapRows(ri, rj);
            // Only the item differs, so both lists still fit.
            k3 = j3;
          }
        }
      }
    }
  }
  return stopped ? 0 : 1;
}
