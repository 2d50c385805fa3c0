// The consumption-tax row of the print copy's level-1 sheet, placed before a statement is
// built: turned on or off, at the end of the data or at the foot of the page where the
// data end. Only the print copy is rewritten.
#include <cstring>
#include <memory>

#include "gavrin3/gavrin3.h"
#include "plat/cp932.h"
#include "prndata.h"
#include "startparam.h"
#include "varo4doc.h"

namespace {
// Edits the tax row of the level-1 sheet in the print copy, where kind 25 is a tax row turned on
// and kind 96 one turned off. The two prepare methods choose between adding, moving and turning
// off the row, and the finders give the place for it. They share one sheet buffer, which each
// finder fills again from the file, so a change has to be written back before the next finder runs
// or it is lost. Each write back recalculates the sheet first.
bool InUse(const SheetRow& r) { return r.kind != 0; }
int FindKind(const SheetBlock* s, int kind) {
  for (int i = 0; i < kSheetRows; ++i)
    if (s->rows[i].kind == kind) return i;
  return -1;
}
void ClearRow(SheetRow* r) { std::memset(static_cast<void*>(r), 0, sizeof *r); }
// The existing tax row (on or turned off) or the place for a new one after the data; -1
// when the last row is in use.
int TaxRowPlace(const SheetBlock* s) {
  for (int i = 0; i < kSheetRows; ++i)
    if (s->rows[i].kind == 25 || s->rows[i].kind == 96) return i;
  if (InUse(s->rows[kSheetRows - 1])) return -1;
  return WhatIsEndOfData(s);
}
}  // namespace

// The text buffers must be no smaller than the matching SheetRow fields, because MoveTaxRow copies
// the full size of the row field out of them.
struct CMituPrnData::TaxTexts {
  char name[61] = "", spec[61] = "", remark[51] = "";
  int rate = 0;
};

// The block is allocated once and reused, so pointers to it stay good, but each call overwrites
// its rows with those in the file.
SheetBlock* CMituPrnData::TaxSheet(const char* stem) {
  if (!m_TaxSheet) m_TaxSheet = std::make_unique<SheetBlock>();
  ReadSheet1(m_DataOwner, StemPath(stem).c_str(), m_TaxSheet.get());
  return m_TaxSheet.get();
}

void CMituPrnData::WriteBackSheet1(const char* stem) {
  const std::string base = StemPath(stem);
  SheetAtr atr{};
  ReadSheetAtr(m_DataOwner, base.c_str(), &atr);
  // CalkAll works on copies of the tax block and the hasuu values, so the document's own are not
  // touched.
  TaxBlockRec tax = Doc()->TaxBlock;
  int hasuu[4];
  for (int i = 0; i < 4; ++i) hasuu[i] = Varo4Values.keihiHasuu[i];
  CalkAll(m_TaxSheet.get(), &atr, &tax, hasuu, 1);
  WriteSheet1(m_DataOwner, base.c_str(), m_TaxSheet.get());
}

// Turned-off tax rows do not count as data here, but a kind 25 row does. With data in rows 0 to 4
// and kind 96 in row 5 the result is 5; with kind 25 there it is 6.
int CMituPrnData::FindTaxRowAfterLast(const char* stem) {
  const SheetBlock* s = TaxSheet(stem);
  if (InUse(s->rows[kSheetRows - 1])) return -1;
  for (int i = kSheetRows - 1; i >= 0; --i)
    if (s->rows[i].kind != 0 && s->rows[i].kind != 96) return i + 1;
  return 0;
}

int CMituPrnData::FindTaxRow(const char* stem) {
  const SheetBlock* s = TaxSheet(stem);
  for (int i = 0; i < kSheetRows; ++i)
    if (s->rows[i].kind == 25 || s->rows[i].kind == 96) return i;
  return FindTaxRowAfterLast(stem);
}

// The mirror case of FindTaxRowAfterLast: kind 25 is skipped and kind 96 counts as data. With data
// in rows 0 to 4 and the tax row at 9 the result is 5.
int CMituPrnData::FindRowAfterLastNonTax(const char* stem) {
  const SheetBlock* s = TaxSheet(stem);
  if (InUse(s->rows[kSheetRows - 1])) return -1;
  for (int i = kSheetRows - 1; i >= 0; --i)
    if (s->rows[i].kind != 0 && s->rows[i].kind != 25) return i + 1;
  return 0;
}

// Starts at the last row of the first page and goes on by whole later pages until the row is not
// before the end of the data. With 20 rows on the first page, 30 on later ones and
// m_RenzokuNoBlank off, data in rows 0 to 24 give 19, then 49.
int CMituPrnData::FindTaxRowByLayout(const char* stem) {
  if (m_RowsKagami == 0 && m_RowsKoumoku == 0) return -1;
  int r = (m_FormIsA ? m_RowsKoumoku : m_RowsKagami) - 1;
  if (m_RenzokuNoBlank) --r;
  const SheetBlock* s = TaxSheet(stem);
  if (InUse(s->rows[kSheetRows - 1])) return -1;
  int end = 0;   // an empty sheet ends at 0
  for (int i = kSheetRows - 1; i >= 0; --i) {
    const int k = s->rows[i].kind;
    if (k == 0) continue;
    // A tax row at the end is not counted as data. Otherwise one already at row 19, the foot of a
    // 20-row page, would make the end 20 and be sent on to the next page.
    end = (k == 25 || k == 96) ? i : i + 1;
    break;
  }
  while (r < end) {
    // Adding 0 would also keep this loop from ending.
    if (m_RowsKoumoku <= 0) return -1;   // no later pages to go to: the row goes after the data
    r += m_RowsKoumoku;
  }
  return r < kSheetRows ? r : -1;
}

// The foot of the page where the data end; when the layout has no later pages to go to,
// the row goes after the data.
int CMituPrnData::FindTaxRowByLayoutOrAfter(const char* stem) {
  const int r = FindTaxRowByLayout(stem);
  return r != -1 ? r : FindTaxRowAfterLast(stem);
}

// Moves row t to the place a finder gives: its texts are kept, the row cleared and the
// sheet written back, and the texts go into the found row. Returns the found row.
int CMituPrnData::MoveTaxRow(const char* stem, int t, int (CMituPrnData::*finder)(const char*), TaxTexts* kept) {
  // Works on the buffer as it stands, so the sheet must already be loaded. A row out of range is
  // handed back and kept is left alone.
  if (t < 0 || t >= kSheetRows) return t;
  SheetRow* r = &m_TaxSheet->rows[t];
  plat::SjisCopyCut(kept->name, r->name, sizeof kept->name);
  plat::SjisCopyCut(kept->spec, r->spec, sizeof kept->spec);
  plat::SjisCopyCut(kept->remark, r->remark, sizeof kept->remark);
  kept->rate = r->taxRate;
  m_TaxRate = kept->rate;
  ClearRow(r);
  // The finder reads the file again and would still see the old tax row if the cleared one were
  // not saved first.
  WriteBackSheet1(stem);
  t = (this->*finder)(stem);
  if (t >= 0) {
    SheetRow* to = &m_TaxSheet->rows[t];
    // This fills only the buffer and sets no kind; the caller has to put the complete row in and
    // write it back.
    std::memcpy(to->name, kept->name, sizeof to->name);
    std::memcpy(to->spec, kept->spec, sizeof to->spec);
    std::memcpy(to->remark, kept->remark, sizeof to->remark);
    to->taxRate = (uint8_t)kept->rate;
  }
  return t;
}

namespace {
SheetRow NewTaxRow(const char* name, const char* spec, const char* remark, int rate) {
  SheetRow r;
  // Zeroing the whole row gives the fields not set below a defined value before it goes to the
  // file.
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.kind = 25;
  SetSymbolAttr2(&r, 0);
  SetTateCalkAttr2(&r, 1);
  SetYokoCalkAttr2(&r, 0);
  SetKeihiAttr2(&r, 0);
  plat::SjisCopyCut(r.name, name, sizeof r.name);
  plat::SjisCopyCut(r.spec, spec, sizeof r.spec);
  plat::SjisCopyCut(r.remark, remark, sizeof r.remark);
  r.taxRate = (uint8_t)rate;
  return r;
}
}  // namespace

// Keeps the texts of an existing tax row where it can, unlike PrepareTaxRowMode1. C is set for
// print types 4 and 5, where the foot place is not used even with m_TaxGedan on.
void CMituPrnData::PrepareTaxRow(const char* stem) {
  CVaro4Doc* doc = Doc();
  const TaxBlockRec& tax = doc->TaxBlock;
  const int G = m_TaxGedan, C = (m_PrnType[0] == 4 || m_PrnType[0] == 5) ? 1 : 0;
  SheetBlock* s = TaxSheet(stem);
  if (m_SheetHasTax == 1 && FindKind(s, 25) < 0) {
    int i = TaxRowPlace(s);
    // j remembers the old turned-off row, since i may now become the foot of the page.
    const int j = TaxRowPlace(s);
    if (G == 1 && !C) i = FindTaxRowByLayoutOrAfter(stem);
    s = m_TaxSheet.get();
    if (i != -1) {
      SheetRow row;
      // A row turned off below has been cleared, so it has no name and comes back with the name
      // and rate of the tax block.
      if (j < 0 || s->rows[j].name[0] == 0) {
        char name[31];
        plat::SjisCopyCut(name, tax.name, sizeof name);
        row = NewTaxRow(name, "", "", tax.rate);
        m_TaxRate = tax.rate;
      } else {
        row = NewTaxRow(s->rows[j].name, s->rows[j].spec, "", 0);
      }
      doc->PutRowIn(s, i, &row);
      WriteBackSheet1(stem);
    }
  } else if (m_SheetHasTax == 1) {
    int t = TaxRowPlace(s);
    TaxTexts kept;
    bool keptByMove = false;
    if (G == 1 && C) {
      t = MoveTaxRow(stem, t, &CMituPrnData::FindTaxRow, &kept);
      keptByMove = true;
    } else if (G == 1) {
      t = MoveTaxRow(stem, t, &CMituPrnData::FindTaxRowByLayoutOrAfter, &kept);
    }
    if (G == 0 || C) {
      t = TaxRowPlace(m_TaxSheet.get());
      const int e = FindRowAfterLastNonTax(stem);
      const int p = FindTaxRowByLayout(stem);
      // Pulls the row up behind the data only if it stands at or past the foot place. With data in
      // rows 0 to 4 and the foot at 19, a tax row at 19 moves to 5 but one at 10 stays.
      if (t > e && t >= p) {
        TaxTexts moved;
        t = MoveTaxRow(stem, t, &CMituPrnData::FindRowAfterLastNonTax, &moved);
        // The first move has already cleared the tax row, so the texts it collected must not be
        // replaced by those of this second move.
        if (!keptByMove) kept = moved;
      } else if (!keptByMove && t >= 0) {
        const SheetRow& r = m_TaxSheet->rows[t];
        plat::SjisCopyCut(kept.name, r.name, sizeof kept.name);
        plat::SjisCopyCut(kept.spec, r.spec, sizeof kept.spec);
        plat::SjisCopyCut(kept.remark, r.remark, sizeof kept.remark);
        kept.rate = r.taxRate;
      }
      if (G == 1 && C) t = FindTaxRow(stem);
    }
    if (t >= 0 && t < kSheetRows) {
      const SheetRow row = NewTaxRow(kept.name, kept.spec, kept.remark, kept.rate);
      doc->PutRowIn(m_TaxSheet.get(), t, &row);
      WriteBackSheet1(stem);
    }
  } else if (FindKind(s, 25) >= 0) {
    const int t = TaxRowPlace(s);
    if (t >= 0) {
      ClearRow(&s->rows[t]);
      // Kind 96 marks the place, so that TaxRowPlace finds it again when the tax is turned on.
      s->rows[t].kind = 96;
      WriteBackSheet1(stem);
    }
  }
  s = m_TaxSheet.get();
  // Runs after all the cases above, so it also turns off a row they have just put in.
  if (m_KagamiTax == 1 && FindKind(s, 25) >= 0) {
    const int t = TaxRowPlace(s);
    if (t >= 0) {
      ClearRow(&s->rows[t]);
      s->rows[t].kind = 96;
      s->rows[t].taxRate = (uint8_t)tax.rate;
      WriteBackSheet1(stem);
    }
  }
}

// Builds the row from the tax block each time, so texts in an existing tax row are not carried
// over.
void CMituPrnData::PrepareTaxRowMode1(const char* stem) {
  CVaro4Doc* doc = Doc();
  const TaxBlockRec& tax = doc->TaxBlock;
  char taxName[31];
  plat::SjisCopyCut(taxName, tax.name, sizeof taxName);
  const int G = m_TaxGedan, C = (m_PrnType[0] == 4 || m_PrnType[0] == 5) ? 1 : 0;
  SheetBlock* s = TaxSheet(stem);
  // An index out of range, such as the -1 of a finder, leaves the sheet as it is.
  auto putNew = [&](int i) {
    if (i < 0 || i >= kSheetRows) return;
    const SheetRow row = NewTaxRow(taxName, "", "", tax.rate);
    doc->PutRowIn(m_TaxSheet.get(), i, &row);
    WriteBackSheet1(stem);
  };
  if (m_SheetHasTax == 1 && FindKind(s, 25) < 0) {
    putNew(G == 1 && !C ? FindTaxRowByLayoutOrAfter(stem) : FindTaxRowAfterLast(stem));
  } else if (m_SheetHasTax == 1) {
    int i = FindTaxRow(stem);
    if (i != -1) {
      ClearRow(&m_TaxSheet->rows[i]);
      // Saved before the finder below reads the file again. With data in rows 0 to 4, a lone tax
      // row at 9 and m_TaxGedan off, the new row then goes to 5.
      WriteBackSheet1(stem);
    }
    putNew(G == 1 && !C ? FindTaxRowByLayoutOrAfter(stem) : FindTaxRow(stem));
  } else if (FindKind(s, 25) >= 0) {
    const int i = FindTaxRow(stem);
    if (i >= 0) {
      ClearRow(&m_TaxSheet->rows[i]);
      m_TaxSheet->rows[i].kind = 96;
      WriteBackSheet1(stem);
    }
  }
  if (m_KagamiTax == 1 && FindKind(m_TaxSheet.get(), 25) >= 0) {
    const int i = FindTaxRow(stem);
    if (i >= 0) {
      ClearRow(&m_TaxSheet->rows[i]);
      m_TaxSheet->rows[i].kind = 96;
      WriteBackSheet1(stem);
    }
  }
}
