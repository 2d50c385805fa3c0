/*
 * Turns customer and estimate records into the texts of a printed address and into comma-separated
 * lists. For printing, a pick-list position is mapped back to a record slot, and that record's
 * fields fill the text slots. For the lists, a selection of group and customer positions drives a
 * walk over the groups: the reader functions of an AdressListSource load each shelf and drawer,
 * the used records become rows of text, and the page functions format one page of the rows. Pages
 * count from 0, and a record with flag 0 is unused and passed over throughout.
 */
#include "adresslists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cabinetops.h"
#include "plat/crt.h"
#include "tirnel3/eradate.h"
#include "tirnel3/format.h"

using addressprint::AdressSlotTexts;
using cabinet::FieldText;

namespace {

// Leading blanks are skipped and a part without digits gives 0, so " 5" is 5 and an empty month is
// 0.
int Number(const std::string& s) { return std::atoi(s.c_str()); }

// Two stored characters of a date from position from (blanks included), "" past its end.
std::string DatePart(const std::string& date, size_t from, size_t n) {
  // The test also keeps substr from throwing when the stored date is shorter than the position
  // asked for.
  return from < date.size() ? date.substr(from, n) : std::string();
}

}  // namespace

std::string AdressDateText(const char* stored, int dateStyle, const char* eraName) {
  const std::string date = FieldText(stored, 11);
  // The parts are taken by position, and the separators at 4 and 7 are not looked at: 2019/04/30
  // gives 2019, 04 and 30.
  const std::string y = DatePart(date, 0, 4), m = DatePart(date, 5, 2), d = DatePart(date, 8, 2);
  const int year = Number(y), month = Number(m);
  if (dateStyle == 1) {
    // From the first day of the current era on, its own name and year; 平成 before.
    const bool current = year > 2019 || (year == 2019 && month >= 5);
    if (current)
      return crt_format("%s%02d年%2s月%2s日", eraName ? eraName : "", EraYearOf(year, month), m.c_str(), d.c_str());
    // 平成1年 is 1989, hence 1988: 2019/04/30 becomes 平成31年04月30日, while the day after it takes the
    // branch above. Month and day are printed as stored, and a single character is padded to two.
    return crt_format("平成%02d年%2s月%2s日", year - 1988, m.c_str(), d.c_str());
  }
  const std::string western = crt_format("%04d", year);
  return crt_format("%4s年%2s月%2s日", western.c_str(), m.c_str(), d.c_str());
}

namespace {

// A template because a customer record and the customer part of an estimate are different sources
// with the same field names.
template <class Rec>
void PutAddress(AdressSlotTexts* s, const Rec& r, const char* suffix) {
  using namespace addressprint;
  // The town field is wider than the printed text: its first 20 bytes.
  SetSlotText(s, kTextPost, FieldText(r.yubin).c_str());
  SetSlotText(s, kTextKen, FieldText(r.ken).c_str());
  SetSlotText(s, kTextCity, FieldText(r.shi).c_str());
  SetSlotText(s, kTextTown, FieldText(r.chou).c_str());
  SetSlotText(s, kTextBanchi, FieldText(r.banchi).c_str());
  SetSlotText(s, kTextApart, FieldText(r.apart).c_str());
  SetSlotText(s, kTextName, FieldText(r.name).c_str(), suffix ? suffix : "");
  SetSlotText(s, kTextBusho, FieldText(r.busho).c_str());
  SetSlotText(s, kTextTel, FieldText(r.tel).c_str());
  SetSlotText(s, kTextFax, FieldText(r.fax).c_str());
}

}  // namespace

AdressSlotTexts SlotTextsOfTan(const cabinet::TanRecord& r, const char* suffix) {
  AdressSlotTexts s;
  PutAddress(&s, r, suffix);
  return s;
}

AdressSlotTexts SlotTextsOfHik(const cabinet::HikRecord& r, const char* suffix, int dateStyle, const char* eraName) {
  using namespace addressprint;
  AdressSlotTexts s;
  // The address comes from the customer data kept in the estimate itself; the shelf's record is
  // not consulted.
  PutAddress(&s, r.cust, suffix);
  s.text[kTextNo] = FieldText(r.mituNo);
  // An amount of 0 leaves the slot's text untouched, so no zero price is put there.
  if (r.kingaku != 0) s.text[kTextKingaku] = crt_format("\\%s-", KanmaFormat_1(r.kingaku, 0));
  s.text[kTextDate] = AdressDateText(r.date, dateStyle, eraName);
  s.text[kTextKoujimei] = FieldText(r.kouji);
  s.text[kTextKenmei] = FieldText(r.kenmei);
  return s;
}

namespace {

// The records the pick list shows, in list order after "印刷取消".
std::vector<int> PickRecords(int source, const cabinet::TanBlock& tan, const cabinet::HikBlock& hik) {
  std::vector<int> out;
  if (source == 1) {
    for (int i = 0; i < cabinet::kTanSlots; ++i)
      if (tan.rec[i].flag != 0) out.push_back(i);
    return out;
  }
  // An estimate drawer can name one customer many times, so only the first record of each name is
  // listed. Used slots 0, 1 and 2 with names A, B and A give 0 and 1. Names must match exactly to
  // count as the same.
  std::vector<std::string> seen;
  for (int i = 0; i < cabinet::kHikSlots; ++i) {
    if (hik.rec[i].flag == 0) continue;
    const std::string name = FieldText(hik.rec[i].cust.name);
    bool known = false;
    for (const std::string& n : seen) known = known || n == name;
    if (known) continue;
    seen.push_back(name);
    out.push_back(i);
  }
  return out;
}

}  // namespace

std::vector<std::string> AdressPickNames(int source, const cabinet::TanBlock& tan, const cabinet::HikBlock& hik) {
  std::vector<std::string> names;
  // Built from the same PickRecords result as ListPosToRecord uses, so entry k here is list
  // position k + 1 there.
  for (int i : PickRecords(source, tan, hik))
    names.push_back(source == 1 ? FieldText(tan.rec[i].name) : FieldText(hik.rec[i].cust.name));
  return names;
}

int ListPosToRecord(int source, int pos, const cabinet::TanBlock& tan, const cabinet::HikBlock& hik) {
  const std::vector<int> recs = PickRecords(source, tan, hik);
  const int count = source == 1 ? cabinet::kTanSlots : cabinet::kHikSlots;
  // Position 0 is the cancel entry. It and any position past the end give the slot count, one more
  // than the last valid slot, so a caller must test for it before indexing. With records 0 and 3
  // listed, position 2 gives 3.
  if (pos < 1 || pos > (int)recs.size()) return count;
  return recs[(size_t)pos - 1];
}

// ---- Selection --------------------------------------------------------------------------------
int AdressListSelection::Get(int g, int c) const {
  if (g < 0 || g >= kGroups || c < 0 || c >= kCustomers) return 0;
  return flags_[g][c];
}

void AdressListSelection::Set(int g, int c, int value) {
  if (g < 0 || g >= kGroups || c < 0 || c >= kCustomers) return;
  // Stored strictly as 0 or 1, because Count adds the flags up.
  flags_[g][c] = value ? 1 : 0;
}

int AdressListSelection::Toggle(int g, int c) {
  Set(g, c, Get(g, c) ? 0 : 1);
  // Read back rather than assumed: outside the table Set does nothing and the answer is 0.
  return Get(g, c);
}

// Source 1 marks every group, any other source only the current one. All kCustomers positions of a
// group are set whether or not a customer stands there, so Count can then exceed the number of
// customers.
void AdressListSelection::AllOn(int source, int currentGroup) {
  AllOff();
  for (int g = 0; g < kGroups; ++g)
    if (source == 1 || g == currentGroup)
      for (int c = 0; c < kCustomers; ++c) flags_[g][c] = 1;
}

void AdressListSelection::AllOff() { std::memset(flags_, 0, sizeof flags_); }

int AdressListSelection::Count() const {
  int n = 0;
  for (const auto& g : flags_)
    for (int f : g) n += f;
  return n;
}

// ---- Rows --------------------------------------------------------------------------------------
std::string ListDateText(int year, int month, int day) {
  // One missing part makes the whole date a dash. Otherwise short parts are padded with blanks:
  // 2024, 12, 5 gives "2024/12/ 5".
  if (year == 0 || month == 0 || day == 0) return "-";
  return crt_format("%2d/%2d/%2d", year, month, day);
}

// The row holds its own copies of the texts, so it outlives the block, which ForChosen refills for
// the next group.
TorihikiListRow TorihikiRowOf(const cabinet::TanRecord& r) {
  TorihikiListRow row;
  row.name = FieldText(r.name);
  row.busho = FieldText(r.busho);
  row.tel = FieldText(r.tel);
  row.fax = FieldText(r.fax);
  row.bukake1 = r.bukake1;
  row.bukake2 = r.bukake2;
  row.yubin = FieldText(r.yubin);
  row.ken = FieldText(r.ken);
  row.shi = FieldText(r.shi);
  row.chou = FieldText(r.chou);
  row.banchi = FieldText(r.banchi);
  row.apart = FieldText(r.apart);
  return row;
}

MituListRow MituRowOf(const cabinet::HikRecord& r) {
  MituListRow row;
  row.mituNo = FieldText(r.mituNo);
  row.name = FieldText(r.cust.name);
  row.kouji = FieldText(r.kouji);
  row.kenmei = FieldText(r.kenmei);
  row.date = FieldText(r.date);
  row.printed = r.printed;
  row.roumu1 = r.roumu1;
  row.roumu2 = r.roumu2;
  row.kingaku = r.kingaku;
  row.prnDate = ListDateText(r.prnYear, r.prnMonth, r.prnDay);
  row.payDate = ListDateText(r.payYear, r.payMonth, r.payDay);
  return row;
}

AdressListSource CabinetListSource() { return AdressListSource{ReadTanFileOf, ReadHikFile}; }

namespace {

// Each chosen customer of the used groups, in group record and slot order.
template <class Fn>
void ForChosen(const AdressListSource& src, const cabinet::GrpBlock& grp, const AdressListSelection& sel, Fn fn) {
  cabinet::TanBlock tan;
  for (int g = 0; g < cabinet::kGrpSlots; ++g) {
    if (grp.rec[g].flag == 0) continue;
    // Looks for a mark first, so that the shelf of a group without one is not read.
    bool any = false;
    for (int c = 0; c < AdressListSelection::kCustomers && !any; ++c) any = sel.Get(g, c) != 0;
    if (!any) continue;
    src.readTan(g, grp, &tan);
    int used = 0;
    for (int i = 0; i < cabinet::kTanSlots; ++i) {
      if (tan.rec[i].flag == 0) continue;
      // The selection counts used customers, not slots: with slots 0, 2 and 5 used, position 1 is
      // slot 2. The counter therefore has to advance for every used record, chosen or not.
      if (sel.Get(g, used++)) fn(tan.rec[i]);
    }
  }
}

}  // namespace

void CollectTorihikiRows(const AdressListSource& src, const cabinet::GrpBlock& grp, const AdressListSelection& sel,
                         std::vector<TorihikiListRow>* rows) {
  rows->clear();
  ForChosen(src, grp, sel, [&](const cabinet::TanRecord& r) { rows->push_back(TorihikiRowOf(r)); });
}

void CollectMituRows(const AdressListSource& src, const cabinet::GrpBlock& grp, const AdressListSelection& sel,
                     std::vector<MituListRow>* rows) {
  rows->clear();
  // One drawer block is reused for all customers, so its records are turned into rows before the
  // next read.
  cabinet::HikBlock* hik = new cabinet::HikBlock;
  ForChosen(src, grp, sel, [&](const cabinet::TanRecord& r) {
    src.readHik(FieldText(r.hikStem).c_str(), hik);
    for (const cabinet::HikRecord& h : hik->rec)
      if (h.flag != 0) rows->push_back(MituRowOf(h));
  });
  delete hik;
}

// ---- Text ----------------------------------------------------------------------------------------
int ListLastPage(int count, int perPage) {
  if (perPage <= 0 || count <= 0) return 0;
  // Zero-based: with 20 rows a page, 40 rows end on page 1 and 41 on page 2. An empty list still
  // has page 0.
  return (count - 1) / perPage;
}

std::string MituListPageText(const std::vector<MituListRow>& rows, int page, int dataKind, int year) {
  const bool seikyuu = dataKind == 2;
  std::string out;
  // The title stands on page 0 only, but the column heading on every page, even one without rows.
  if (page == 0) out += crt_format(seikyuu ? "%04d年 請求先一覧\n" : "%04d年 見積先一覧\n", year);
  out += seikyuu ? "請求No" : "見積No";
  out += ",取引先名,工事名,件名,作成日,印刷日,入金日,労務費1,労務費2,";
  out += seikyuu ? "請求金額\n" : "見積金額\n";
  const size_t from = (size_t)page * kMituRowsPerPage;
  for (size_t i = from; i < rows.size() && i < from + kMituRowsPerPage; ++i) {
    const MituListRow& r = rows[i];
    // The values must keep the order of the heading above: created, printed and paid dates, then
    // the labour costs and the amount.
    out += crt_format("%s,%s,%s,%s,%s,%s,%s,%.0lf,%.0lf,%.0lf\n", r.mituNo.c_str(), r.name.c_str(), r.kouji.c_str(),
                      r.kenmei.c_str(), r.date.c_str(), r.prnDate.c_str(), r.payDate.c_str(), r.roumu1, r.roumu2,
                      r.kingaku);
  }
  return out;
}

std::string TorihikiListPageText(const std::vector<TorihikiListRow>& rows, int page, int year) {
  std::string out;
  // Title and heading come once, so later pages are bare rows that continue the table of page 0.
  if (page == 0) {
    out += crt_format("%04d年 取引先一覧\n", year);
    out += "取引先名,部署名,電話,FAX,歩掛1,歩掛2,〒,都道府県,市町村,町域名,番地,アパート名\n";
  }
  const size_t from = (size_t)page * kTorihikiRowsPerPage;
  for (size_t i = from; i < rows.size() && i < from + kTorihikiRowsPerPage; ++i) {
    const TorihikiListRow& r = rows[i];
    out += crt_format("%s,%s,%s,%s,%d,%d,%s,%s,%s,%s,%s,%s\n", r.name.c_str(), r.busho.c_str(), r.tel.c_str(),
                      r.fax.c_str(), (int)r.bukake1, (int)r.bukake2, r.yubin.c_str(), r.ken.c_str(), r.shi.c_str(),
                      r.chou.c_str(), r.banchi.c_str(), r.apart.c_str());
  }
  return out;
}

std::string KoujiListFileText(const cabinet::HikBlock& hik) {
  std::string out;
  for (const cabinet::HikRecord& r : hik.rec) {
    if (r.flag == 0) continue;
    // A record with flag 2 gets a '*' before the customer's name. Both formats take the same nine
    // values, so a new column has to go into each.
    out += crt_format(r.flag == 2 ? "%s,*%s,%s,%s,%s,%s,%.0lf,%.0lf,%.0lf\n" : "%s,%s,%s,%s,%s,%s,%.0lf,%.0lf,%.0lf\n",
                      FieldText(r.mituNo).c_str(), FieldText(r.cust.name).c_str(), FieldText(r.kouji).c_str(),
                      FieldText(r.kenmei).c_str(), FieldText(r.date).c_str(), r.printed ? "済" : "未", r.roumu1,
                      r.roumu2, r.kingaku);
  }
  return out;
}
