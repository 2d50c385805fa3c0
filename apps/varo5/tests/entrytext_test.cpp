// An entry's total amount is drawn whole inside the entry, for the largest amounts and
// on the entry sizes of common screens.
#include "plat/gdi.h"
#include "plat/dc.h"
#include "varo5winfixture.h"

CVaro5App theApp;

namespace {

class EntryTextTest : public Varo5WindowTest {};

TEST_F(EntryTextTest, TheTotalEndsInsideTheEntry) {
  std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
  l[0] = Ledger(1, 2, "本社");
  WriteLedgers(l);
  std::vector<TanpEntryRecord> e(TANP_ENTRIES);
  e[0] = Entry(1, 1, 2, "空調設備工事", false);
  e[0].total = 1234567890;
  WriteEntryFile(1, e);
  SetDaichouV5(0);
  Open();
  // Entries of 1024 x 768, 1280 x 1024 and 1920 x 1080 screens, and a narrow one.
  for (const SIZE size : {SIZE{556, 150}, SIZE{695, 180}, SIZE{1043, 190}, SIZE{400, 120}}) {
    HDC dc = plat::CreateRecordingDC((int)size.cx, (int)size.cy);
    const RECT r{0, 0, size.cx, size.cy};
    screen_->m_entries[0].Draw(dc, r);
    bool seen = false;
    for (const plat::GdiCall& c : plat::RecordedCalls(dc)) {
      if (c.text.find("合計金額") != 0 || c.args.size() < 2) continue;
      seen = true;
      EXPECT_NE(c.text.find("1,234,567,890"), std::string::npos) << c.text;
      EXPECT_LE(c.args[0] + plat::RecordedTextWidth(dc, c), size.cx) << c.ToString() << " on an entry " << size.cx << " wide";
    }
    EXPECT_TRUE(seen) << size.cx;
    DeleteDC(dc);
  }
}

// A ledger's name stays inside the white label of its book (12..98 x 86..131 of the
// pictures' 110 x 150 pixels), whatever the book's size.
TEST_F(EntryTextTest, TheLedgerNameFitsTheBooksLabel) {
  std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
  l[0] = Ledger(1, 2, "東邦空調設備工業");   // the whole 16 bytes
  WriteLedgers(l);
  SetDaichouV5(-1);
  Open();
  for (const SIZE size : {SIZE{110, 150}, SIZE{176, 240}, SIZE{80, 110}}) {
    HDC dc = plat::CreateRecordingDC((int)size.cx, (int)size.cy);
    const RECT r{0, 0, size.cx, size.cy};
    screen_->m_books[0].Draw(dc, r);
    const long left = 12 * size.cx / 110, right = 98 * size.cx / 110 + 1;
    const long top = 86 * size.cy / 150, bottom = 131 * size.cy / 150 + 1;
    bool seen = false;
    for (const plat::GdiCall& c : plat::RecordedCalls(dc)) {
      if (c.text.find("東邦") != 0 || c.args.size() < 2) continue;
      seen = true;
      HFONT f = CreateFontIndirect(&c.font);
      HGDIOBJ old = SelectObject(dc, f);
      SIZE ext{};
      const std::string shown = c.text.substr(0, c.text.find_last_not_of(' ') + 1);
      GetTextExtentPoint32(dc, shown.c_str(), (int)shown.size(), &ext);
      SelectObject(dc, old);
      DeleteObject(f);
      EXPECT_GE(c.args[0], left) << c.ToString();
      EXPECT_LE(c.args[0] + ext.cx, right) << c.ToString() << " on a book " << size.cx << " wide";
      EXPECT_GE(c.args[1], top) << c.ToString();
      EXPECT_LE(c.args[1] + ext.cy, bottom) << c.ToString() << " on a book " << size.cy << " high";
    }
    EXPECT_TRUE(seen) << size.cx;
    DeleteDC(dc);
  }
}

}  // namespace
