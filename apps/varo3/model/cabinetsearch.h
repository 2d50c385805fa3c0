// The search over every drawer of every year (検索 of the shelf screen): the hits as lines
// of the work file temp.txt, read back for the result list.
#pragma once
#include <string>
#include <vector>

#include "cabinet/records.h"

constexpr int kMaxKensakuHits = 5000;

struct KensakuCriteria {
  int mode = 1;                 // 1 number, 2 customer, 3 工事名, 4 件名, 5 date
  std::string text;             // modes 1-4: a byte-wise substring
  int from[3] = {0, 0, 0};      // mode 5: year, month, day, both ends included
  int to[3] = {0, 0, 0};
  int dataKind = 1;             // the data folder searched
};

struct KensakuHit {
  int no = 0, year = 0, grp = 0, tan = 0, hik = 0;
  // group name, shelf customer, date, number, record customer, 工事名, 件名
  std::string texts[7];
  // What the hit is, beyond the slots where the search found it (kept by the search, not in
  // the file): the group, the customer and the estimate as their files held them.
  bool known = false;
  cabinet::GrpRecord group{};
  cabinet::TanRecord customer{};
  cabinet::HikRecord estimate{};
};

// One line of temp.txt: "%4d" and four "%3d", then seven columns of exactly 50 bytes
// (cut on a character boundary, padded with blanks) and a line feed.
std::string FormatKensakuLine(const KensakuHit& hit);
// A line cut back at its columns, numbers read as atoi does, texts without trailing blanks.
KensakuHit ParseKensakuLine(const std::string& line);

// Scans the cabinet without creating anything (a missing or unreadable file reads as
// empty), the newest year first, and writes the hits, at most 5000, to path; with no hit
// nothing is left there. Returns the hits written, -1 when they could not be written;
// found, when given, gets every match of the cabinet, more than the hits written when the
// list was cut at its limit.
// hits, when given, gets the hits written with what they are.
int RunCabinetSearch(const KensakuCriteria& criteria, const std::string& path, int* found = nullptr,
                     std::vector<KensakuHit>* hits = nullptr);
// The estimate of a hit found again in the files as they are now, under the stem lock: the
// group by number and name, the customer by drawer stem and name and the estimate as the
// cabinet finds an estimate it showed, wherever they lie now. 1 found, with their slots
// now in *where (year, grp, tan, hik); 0 when one of them moved or went or a file cannot
// be read (said in a message naming it). A hit read back from the file alone, with no
// record of what it is, is found by its texts at its slots.
int FindKensakuHitNow(const KensakuHit& hit, KensakuHit* where);
// The hits of the file, at most 5000.
std::vector<KensakuHit> ReadKensakuFile(const std::string& path);
