// What the address printing dialog collects from the cabinet: the texts of one address
// from a customer or an estimate record, the names its pick list shows, the customers
// chosen for the two lists and the rows of those lists, and the lists and the
// construction-item list as text files. No window code: the pages that draw the rows
// live with the dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "addressprint/slottexts.h"
#include "cabinet/records.h"

// ---- Addresses ------------------------------------------------------------------------------
// The printed date of an estimate's stored "yyyy/mm/dd": style 1 in the Japanese era (平成
// before 2019-05-01, the era named eraName from then on), else the Western year.
std::string AdressDateText(const char* stored, int dateStyle, const char* eraName);
// The fifteen texts of an address, each cut to its field width; suffix is the honorific.
addressprint::AdressSlotTexts SlotTextsOfTan(const cabinet::TanRecord& r, const char* suffix);
addressprint::AdressSlotTexts SlotTextsOfHik(const cabinet::HikRecord& r, const char* suffix, int dateStyle,
                                             const char* eraName);

// The names of the pick list after its "印刷取消" line: source 1 the used customers of the
// shelf in slot order, source 2 the customer name of every used estimate of the drawer,
// each name once at its first record.
std::vector<std::string> AdressPickNames(int source, const cabinet::TanBlock& tan, const cabinet::HikBlock& hik);
// The record shown at a line of the pick list (line 0 is "印刷取消"); a line past the
// last listed record gives the record count (21 or 150).
int ListPosToRecord(int source, int pos, const cabinet::TanBlock& tan, const cabinet::HikBlock& hik);

// ---- The customers chosen for the lists --------------------------------------------------------
// One flag per group slot and customer, the customer counted among the used customers of
// the group's shelf in slot order.
class AdressListSelection {
 public:
  enum { kGroups = 100, kCustomers = 21 };
  int Get(int group, int customer) const;
  void Set(int group, int customer, int value);
  // Flips a flag; the new value (0 for a place outside the table).
  int Toggle(int group, int customer);
  // 全ON: source 1 every customer of the year; source 2 only those of the current group.
  void AllOn(int source, int currentGroup);
  void AllOff();
  int Count() const;
 private:
  int flags_[kGroups][kCustomers] = {};
};

struct TorihikiListRow {
  std::string name, busho, tel, fax;
  uint16_t bukake1 = 0, bukake2 = 0;
  std::string yubin, ken, shi, chou, banchi, apart;
};

struct MituListRow {
  std::string mituNo, name, kouji, kenmei, date;
  uint8_t printed = 0;
  double roumu1 = 0, roumu2 = 0, kingaku = 0;
  std::string prnDate, payDate;
};

TorihikiListRow TorihikiRowOf(const cabinet::TanRecord& r);
MituListRow MituRowOf(const cabinet::HikRecord& r);
// "%2d/%2d/%2d" of a record's date, "-" when any part is 0.
std::string ListDateText(int year, int month, int day);

// Where the rows come from: the used groups of the year's group file in record order,
// their shelves and the chosen customers' drawers. The readers are the cabinet's; tests
// and the bench may hand others.
struct AdressListSource {
  int (*readTan)(int grpSlot, const cabinet::GrpBlock& grp, cabinet::TanBlock* out);
  int (*readHik)(const char* stem, cabinet::HikBlock* out);
};
AdressListSource CabinetListSource();
void CollectTorihikiRows(const AdressListSource& src, const cabinet::GrpBlock& grp, const AdressListSelection& sel,
                         std::vector<TorihikiListRow>* rows);
void CollectMituRows(const AdressListSource& src, const cabinet::GrpBlock& grp, const AdressListSelection& sel,
                     std::vector<MituListRow>* rows);

// ---- Pages and text files -------------------------------------------------------------------
enum { kMituRowsPerPage = 27, kTorihikiRowsPerPage = 14 };
// Index of the last page; an empty list has one page.
int ListLastPage(int count, int perPage);
// The part of the list file that page `page` gives (lines end with "\n"): the title on the
// first page, the header, the page's rows. dataKind 2 names invoices; year is the Western
// year shown.
std::string MituListPageText(const std::vector<MituListRow>& rows, int page, int dataKind, int year);
std::string TorihikiListPageText(const std::vector<TorihikiListRow>& rows, int page, int year);

// The construction-item list file of a drawer: one line per used record, "*" before the
// customer name of a combined estimate (flag 2).
std::string KoujiListFileText(const cabinet::HikBlock& hik);
