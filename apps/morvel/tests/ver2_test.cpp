// The conversion from version 2: the record maps as byte tables, the sheet conversion's
// kinds, children and limits, and whole runs over generated version-2 installations.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "cabinet/records.h"
#include "convver2.h"
#include "gavrin3/calk.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "morvelfixture.h"
#include "plat/faultinject.h"
#include "plat/profile.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"

using morveltest::MorvelTest;

namespace {

// Every byte of a record a distinct non-zero pattern, then the stem set.
template <class R>
R Patterned(const char* stem, size_t stemAt) {
  // The pattern runs from 0x20 to 0x79 and starts over after 90 bytes, so no byte is zero and a
  // field taken from a neighbouring offset does not match. Text fields therefore have no
  // terminator of their own and fill their whole width.
  R r;
  uint8_t* b = reinterpret_cast<uint8_t*>(&r);
  for (size_t i = 0; i < sizeof r; ++i) b[i] = (uint8_t)(0x20 + i % 90);
  // Ten bytes are cleared before the stem is copied without its terminator, so a stem may have at
  // most nine characters to remain a terminated text.
  std::memset(b + stemAt, 0, 10);
  std::memcpy(b + stemAt, stem, std::strlen(stem));
  return r;
}

// One field's move: len bytes at offset from of the old record are expected at offset to of the
// new one.
struct Span {
  size_t to, from, len;
};

// Starts from zeros and copies just the listed spans. Because the tests compare the whole record,
// they also check that the gaps between the new fields are zero and that no unlisted old byte
// comes through.
std::vector<uint8_t> Expected(const void* src, size_t size, std::initializer_list<Span> spans) {
  std::vector<uint8_t> out(size);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  for (const Span& sp : spans) std::memcpy(&out[sp.to], s + sp.from, sp.len);
  return out;
}

TEST(Ver2Records, CustomerAndDrawerMapsByteByByte) {
  const V2TanRecord tan = Patterned<V2TanRecord>("a0101", 187);
  std::vector<uint8_t> want = Expected(&tan, kTanRecordSize,
                                       {{0, 0, 1}, {1, 1, 50}, {101, 51, 10}, {111, 61, 10}, {121, 71, 20},
                                        {141, 91, 20}, {181, 111, 20}, {251, 131, 1}, {253, 132, 8},
                                        {261, 141, 20}, {281, 161, 20}, {301, 181, 6}});
  // The stem is left out of the spans because it is rewritten, not moved: the letter gives way to
  // two digits, a to 97 here and c to 99 below, so "a0101" becomes "970101", one character longer.
  std::memcpy(&want[307], "970101", 6);
  std::vector<uint8_t> got(kTanRecordSize);
  ASSERT_TRUE(MapV2Customer(tan, got.data()));
  EXPECT_EQ(got, want);

  const V2HikRecord hik = Patterned<V2HikRecord>("c0101001", 383);
  // Some old bytes appear in no span, such as 1 and 2, 24, and 193 to 200. They hold the non-zero
  // pattern, so a mapping that copied them into the new record would fail the comparison.
  want = Expected(&hik, kHikRecordSize,
                  {{0, 0, 1}, {1, 3, 20}, {21, 23, 1}, {23, 25, 2}, {25, 27, 50}, {125, 77, 50}, {225, 127, 11},
                   {236, 138, 8}, {244, 177, 16}, {260, 201, 50}, {360, 251, 10}, {370, 261, 10},
                   {380, 271, 20}, {400, 291, 20}, {440, 311, 20}, {510, 331, 20}, {530, 351, 20},
                   {558, 371, 2}, {560, 381, 2}});
  std::memcpy(&want[562], "990101001", 9);
  got.assign(kHikRecordSize, 0);
  ASSERT_TRUE(MapV2Drawer(hik, got.data()));
  EXPECT_EQ(got, want);

  // Texts stop at their first zero; a stem that no longer fits leaves the record empty.
  V2HikRecord short_ = hik;
  // got still holds the record mapped above, with a pattern byte at 28, so the zero expected there
  // has to be written by this call. kouji goes to offset 25, which puts its byte 3 at 28.
  short_.kouji[3] = 0;
  ASSERT_TRUE(MapV2Drawer(short_, got.data()));
  EXPECT_EQ(got[28], 0);
  EXPECT_EQ(got[25 + 2], (uint8_t)hik.kouji[2]);
  // Nine characters become ten once re-dated ("9712345678"), which leaves no room for the
  // terminator in the ten bytes from 562 to the record's end at 572.
  V2HikRecord long_ = Patterned<V2HikRecord>("a12345678", 383);
  EXPECT_FALSE(MapV2Drawer(long_, got.data()));
  // The previous mapping left got full of data, so the refusal has to clear the whole record and
  // not merely return false.
  EXPECT_EQ(got, std::vector<uint8_t>(kHikRecordSize));
}

TEST(Ver2Records, AttributeFileGivesAmountAndTexts) {
  V2HikRecord rec{};
  const double drawerAmount = 1000, atrAmount = 2500, second = 1.25;
  std::memcpy(rec.amount, &drawerAmount, 8);
  V2AtrFile atr{};
  std::memcpy(atr.rec.amount, &atrAmount, 8);
  // The second of the two doubles comes back below as labour1Price, which is a float. 1.25 is
  // exact in both types, so the values can be compared for equality.
  std::memcpy(atr.rec.twoF64 + 8, &second, 8);
  std::strcpy(atr.rec.text30, "AB");
  std::strcpy(rec.text30, "XYZW");
  RefreshDrawerFromAtr(rec, reinterpret_cast<const uint8_t*>(&atr));
  double got;
  std::memcpy(&got, rec.amount, 8);
  EXPECT_EQ(got, 2500);
  EXPECT_STREQ(rec.text30, "AB");  // with its terminator: "XYZW" does not show through
  // Byte 3 lies behind the copied "AB" and its terminator. It keeps the W of "XYZW", which shows
  // that the copy ends at the terminator; a copy of the whole field would have put a zero here.
  EXPECT_EQ(rec.text30[3], 'W');

  // Old texts 0, 1 and 13 are read back at 0, 7 and 13, and the whole-installation test finds old
  // text 2 at 1. This fits seven old pairs split into two runs of seven: text 13 is the second of
  // pair 6, and 7 + 6 = 13.
  std::strcpy(atr.texts[0], "見積条件");
  atr.texts[1][0] = 1;
  std::strcpy(atr.texts[1] + 1, "hidden");
  std::strcpy(atr.texts[13], "最後");
  // The buffer is not initialised, so each byte checked below, the zeros at the end included, has
  // to be written by MapV2Atr.
  uint8_t out[3698];
  MapV2Atr(rec, atr.texts, out);
  const SheetAtr* a = reinterpret_cast<const SheetAtr*>(out);
  std::memcpy(&got, out, 8);
  EXPECT_EQ(got, 2500);
  EXPECT_STREQ(a->labour1Caption, "AB");
  EXPECT_EQ(a->labour1Price, 1.25f);
  EXPECT_STREQ(a->estimateTexts[0], "見積条件");
  EXPECT_STREQ(a->deliveryTexts[0], "見積条件");
  EXPECT_STREQ(a->estimateTexts[7], "");  // begins with byte 1: empty
  EXPECT_STREQ(a->estimateTexts[13], "最後");
  EXPECT_STREQ(a->deliveryTexts[13], "最後");
  for (int i : {68, 69, 70, 71, 80, 81}) EXPECT_EQ(out[i], 0) << i;
}

// A sheet file with rows (kind, child, detail) over the given details.
struct RowSpec {
  // detail is an index into the sheet's detail table and not the data itself, so several rows may
  // name the same detail. child is the number of the sheet below an item row, 0 for none.
  int kind, child, detail;
};
// Rows past the list stay zero, while all 150 details are filled whether a row uses them or not.
// The detail index is stored as two bytes, low byte first: 150 is 0x96, 0x00.
std::unique_ptr<V2SheetFile> Sheet(std::initializer_list<RowSpec> rows) {
  auto f = std::make_unique<V2SheetFile>();
  std::memset(f.get(), 0, sizeof *f);
  int i = 0;
  for (const RowSpec& r : rows) {
    V2SheetRow& row = f->rows[i++];
    row.kind = (uint8_t)r.kind;
    std::memcpy(row.child, &r.child, 4);
    row.detail[0] = (uint8_t)(r.detail & 0xff);
    row.detail[1] = (uint8_t)(r.detail >> 8);
  }
  // The name and the quantities depend on d, so a converted row tells which detail it was read
  // from: detail 5 has quantity 7 and estimate quantity 70, detail 0 has 2 and 20.
  for (int d = 0; d < 150; ++d) {
    uint8_t* b = f->details[d].b;
    std::snprintf(reinterpret_cast<char*>(b + 4), 41, "明細%d", d);
    const double qty = 2 + d, price = 1000, priceB = 300, labour = 1.5;
    std::memcpy(b + 107, &qty, 8);
    const double est = qty * 10;
    std::memcpy(b + 115, &est, 8);
    std::memcpy(b + 131, &price, 8);
    std::memcpy(b + 615, &priceB, 8);
    std::memcpy(b + 623, &labour, 8);
    // This byte comes back as a cost rate, a tax rate or a unit price, depending on the kind of
    // the row. The 3 after it becomes the takeoff quantity of a row of kind 28.
    b[309] = 8;
    b[310] = 3;
    b[451] = 0xFE;  // a mark-up rate of -2
  }
  return f;
}

// Packs five flags into one decimal number, one digit each, in the order symbol, tate, yoko,
// keihi, tax. 11111 has them all set, 1001 just tate and tax, 1000 just tate.
int Flags(const SheetRow& r) {
  return GetSymbolAttr2(&r) * 10000 + GetTateCalkAttr2(&r) * 1000 + GetYokoCalkAttr2(&r) * 100 +
         GetKeihiAttr2(&r) * 10 + GetTaxAttr2(&r);
}

class Ver2SheetTest : public MorvelTest {};

TEST_F(Ver2SheetTest, KindsFlagsAndMovedFields) {
  // The checks after the loop address rows by their position in this table (3 is old kind 53, 10
  // is kind 1), so a new case belongs at the end. Old kinds 56 and 57 both arrive as 57 but with
  // flags 0 and 11111: the flags follow from the old kind, so they cannot be worked out from the
  // new one.
  struct Case {
    int oldKind, newKind, flags;
  } cases[] = {{6, 8, 11111}, {4, 8, 11111},  {9, 8, 11111},  {53, 54, 1001}, {54, 55, 11111},
               {55, 56, 0},   {56, 57, 0},    {14, 14, 1001}, {25, 25, 1000}, {28, 28, 1000},
               {1, 1, 11111}, {57, 57, 11111}, {21, 21, 0}};
  std::vector<RowSpec> rows;
  for (const Case& c : cases) rows.push_back({c.oldKind, 0, 5});
  auto file = std::make_unique<V2SheetFile>();
  {
    // Supplies the filled details alone; the rows are written below, since an initializer list
    // cannot be built from the table at run time.
    auto f = Sheet({});
    *file = *f;
    int i = 0;
    for (const RowSpec& r : rows) {
      file->rows[i].kind = (uint8_t)r.kind;
      file->rows[i].detail[0] = 5;
      ++i;
    }
  }
  V2SheetState state;
  auto sheet = std::make_unique<SheetBlock>();
  ConvertV2Sheet(nullptr, state, *sheet, *file, "x");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SheetRow& r = sheet->rows[i];
    EXPECT_EQ(r.kind, cases[i].newKind) << cases[i].oldKind;
    EXPECT_EQ(Flags(r), cases[i].flags) << cases[i].oldKind;
    EXPECT_STREQ(r.name, "明細5");
  }
  EXPECT_EQ(sheet->rows[3].costRate, 8);   // 53: rate at 281
  EXPECT_EQ(sheet->rows[7].costRate, 8);   // 14
  EXPECT_EQ(sheet->rows[8].taxRate, 8);    // tax row: rate at 283
  EXPECT_EQ(sheet->rows[8].costRate, 0);
  EXPECT_EQ(sheet->rows[9].unitPrice, 8);  // 28: from bytes 309 and 310
  EXPECT_EQ(sheet->rows[9].takeoffQty, 3);
  EXPECT_EQ(sheet->rows[10].takeoffQty, 7);
  EXPECT_EQ(sheet->rows[10].unitPrice, 1000);
  EXPECT_EQ(state.count, 0);  // the item row with child 0 takes no slot
  // Price B three times, the labour rate four times as floats, a signed mark-up rate.
  const uint8_t* w = reinterpret_cast<const uint8_t*>(&sheet->rows[10]);
  // Offsets are counted from the start of the new row: three doubles at 625, 633 and 641, then the
  // floats from 649, directly behind them. memcpy is used because these offsets are not aligned
  // for a double.
  for (int k = 0; k < 3; ++k) {
    double b;
    std::memcpy(&b, w + 625 + 8 * k, 8);
    EXPECT_EQ(b, 300);
  }
  for (int k = 0; k < 4; ++k) {
    float l;
    std::memcpy(&l, w + 649 + 4 * k, 4);
    EXPECT_EQ(l, 1.5f);
  }
  int32_t markup;
  std::memcpy(&markup, w + 421, 4);
  // The old rate is the single byte 0xFE. It has to be widened with its sign; read as unsigned it
  // would give 254.
  EXPECT_EQ(markup, -2);
  const uint8_t* h = reinterpret_cast<const uint8_t*>(&sheet->header);
  EXPECT_EQ(h[21], 100);
  EXPECT_EQ(h[24], 1);
  EXPECT_EQ(h[25], 1);
}

TEST_F(Ver2SheetTest, ChildrenTakeSlotsInOrderAndBadIndexesAreLogged) {
  auto run = NewRun();
  V2SheetState state;
  auto sheet = std::make_unique<SheetBlock>();
  // Children 4 and 9 take slots 0 and 1. Detail 150 is one past the last detail, and child 100 is
  // one past the highest child number, 99, so these two rows test both upper limits.
  auto top = Sheet({{21, 4, 0}, {1, 0, 7}, {21, 9, 0}, {1, 0, 150}, {21, 100, 0}, {1, 0, 7}});
  ConvertV2Sheet(run.get(), state, *sheet, *top, "a.00");
  // An assertion and not an expectation, because the lines below read the entries this count
  // covers.
  ASSERT_EQ(state.count, 2);
  EXPECT_EQ(state.children[0], 4);
  EXPECT_EQ(state.children[1], 9);
  EXPECT_EQ(sheet->rows[0].childSlot, 0);
  EXPECT_EQ(sheet->rows[2].childSlot, 1);
  EXPECT_EQ(sheet->rows[0].takeoffQty, 20);  // the estimate quantity of the detail
  // An item row gets its flags together with its slot: 11111 here, against 0 for the row with
  // child 100 below and for the row with child 0 in the test above.
  EXPECT_EQ(Flags(sheet->rows[0]), 11111);
  EXPECT_STREQ(sheet->rows[1].name, "明細7");  // rows sharing a detail share its data
  EXPECT_STREQ(sheet->rows[5].name, "明細7");
  EXPECT_EQ(sheet->rows[3].kind, 0);  // detail index 150: empty
  EXPECT_EQ(sheet->rows[4].kind, 21);  // child 100: no slot, no flags
  EXPECT_EQ(Flags(sheet->rows[4]), 0);
  // A grandchild takes the next block.
  auto child = Sheet({{21, 2, 0}});
  // state is handed on from the sheet above, not started afresh, so slot numbers run through the
  // whole estimate: child 2 gets slot 2 behind the two taken by the top sheet.
  ConvertV2Sheet(run.get(), state, *sheet, *child, "a.04");
  EXPECT_EQ(sheet->rows[0].childSlot, 2);
  EXPECT_EQ(state.count, 3);
  EXPECT_EQ(state.slots[0] + state.slots[1] + state.slots[2], 3);
  EXPECT_EQ(state.slots[3], 0);
  // One entry for detail 150 and one for child 100; the second sheet adds none.
  EXPECT_EQ(run->failures().size(), 2u);
}

TEST_F(Ver2SheetTest, TheHundredthChildStopsTheSheetWithOneMessage) {
  auto run = NewRun();
  V2SheetState state;
  auto sheet = std::make_unique<SheetBlock>();
  auto file = Sheet({});
  for (int i = 0; i < 110; ++i) {
    file->rows[i].kind = 21;
    // Child numbers run from 1 to 99 and start again, so row 99 names child 1, a valid number. It
    // is refused because 99 slots are already taken, not because of its own child number.
    const int32_t c = 1 + i % 99;
    std::memcpy(file->rows[i].child, &c, 4);
  }
  file->rows[120].kind = 1;
  ConvertV2Sheet(run.get(), state, *sheet, *file, "a.00");
  EXPECT_EQ(state.count, 99);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "項目数が最大数100を超えています。100以降は移管されません。");
  EXPECT_EQ(boxes.boxes()[0].caption, "確認");
  EXPECT_EQ(sheet->rows[98].kind, 21);
  for (int i : {99, 109, 120}) EXPECT_EQ(sheet->rows[i].kind, 0) << i;
  // The dropped rows that held something: item rows 99 to 109 are eleven, and row 120 makes
  // twelve. The empty rows between them are not counted.
  EXPECT_EQ(run->failures().size(), 12u);
  // A later sheet: item rows with a child are empty without a further message.
  auto next = Sheet({{21, 3, 0}, {1, 0, 0}});
  ConvertV2Sheet(run.get(), state, *sheet, *next, "a.01");
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(sheet->rows[0].kind, 0);
  // In a later sheet just the item row is lost and the plain row after it is converted, whereas in
  // the sheet that reached the limit everything from row 99 on was dropped, plain row 120
  // included.
  EXPECT_EQ(sheet->rows[1].kind, 1);
}

TEST(Ver2Masters, KeihiLines) {
  // The leading number goes up by one, name and amount are kept, and a 1 and five zeros are added.
  // A carriage return at the end of the old line is dropped, as the next case shows.
  EXPECT_EQ(ConvertV2KeihiLine("0,材料運搬費,5000"), "1,材料運搬費,5000,1,0,0,0,0,0\n");
  EXPECT_EQ(ConvertV2KeihiLine("4,諸経費,120\r"), "5,諸経費,120,1,0,0,0,0,0\n");
  // An empty result marks a line that cannot be converted: here one without fields, then one with
  // an empty name, then one whose number does not fit an integer.
  EXPECT_EQ(ConvertV2KeihiLine("no commas"), "");
  EXPECT_EQ(ConvertV2KeihiLine("1,,5"), "");
  EXPECT_EQ(ConvertV2KeihiLine("99999999999999999999,x,5"), "");
}

// A list of members without the outer braces, so a test can append more after a comma, as the one
// on unreadable files does. Cabinet letters a and c become 97 and 99, and the bare 1 among the
// texts stands for a text beginning with byte 1.
const char* kV2Installation = R"(
  "jisha": {"lines": {"1": {"0": "旧会社二", "1": "住所"}}},
  "v2cabinet": [
    {"letter": "a", "groups": [{"name": "一課", "customers": [{"name": "顧客A", "estimates": [
       {"kouji": "工事一", "amount": 1000.0, "atr_amount": 2500.0, "texts": ["条件一", 1, "条件三"], "children": 2},
       {"kouji": "工事二", "holder": "請求", "children": 0}]}]}]},
    {"letter": "c", "groups": [{"name": "二課", "customers": [{"name": "顧客C", "estimates": [
       {"kouji": "工事三", "children": 1}]}]}]}],
  "layouts": {"files": ["工見積A.lyt", "A表紙.lyt", "B12見納品.lyt", "A見積納品書.lyt", "X他.lyt"]},
  "drawings": [{"holder": "見積", "name": "a0101001.rzf"}, {"holder": "請求", "name": "a0101002.rzf"},
               {"holder": "単票", "name": "t001.rzf"}],
  "v2masters": {"folders": [1, 21, 11, 31, 2, 22, 12, 32], "groups": 1, "lines": 2,
                "keihi": ["0,材料運搬費,5000", "2,諸経費,120"]}
)";

class Ver2Test : public MorvelTest {};

// Gives 0 when the bytes are too few, so a missing or short file fails the comparison instead of
// being read past its end.
double F64(const std::string& bytes, size_t at) {
  double v = 0;
  if (bytes.size() >= at + 8) std::memcpy(&v, bytes.data() + at, 8);
  return v;
}

TEST_F(Ver2Test, WholeInstallationArrivesReDated) {
  MakeOld(kV2Installation, 2);
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  Put("C:\\NEW\\MASTER\\old.mst", "emptied");
  std::vector<std::string> status;
  ConvReport report;
  ASSERT_EQ(ConvertVer2(nullptr, [&](const std::string& s) { status.push_back(s); }, kTarget, kSource, &report), 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "全ての経費は金額経費となります。");
  EXPECT_EQ(boxes.boxes()[0].caption, "確認");
  // gtest evaluates the streamed message just when the check fails, which means there is at least
  // one entry, so the index is valid.
  EXPECT_TRUE(report.failures.empty()) << report.failures[0];
  const std::vector<std::string> texts = {"請求ホルダーの削除中", "見積ホルダーの削除中", "単票ホルダーの削除中",
                                          "単票ファイルの変換中...", "レイアウトファイルの変換中...",
                                          "材料ファイルの変換中...", "住所情報の変換中..."};
  EXPECT_EQ(status, texts);
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\見積\\zz.atr"));
  EXPECT_FALSE(Has("C:\\NEW\\MASTER\\old.mst"));

  // Cabinet: year files, shelves, drawers re-dated.
  const std::string grp = Get("C:\\NEW\\DATA\\97.grp");
  ASSERT_EQ(grp.size(), 6300u);
  EXPECT_EQ(grp.substr(53, 5), std::string("9701\0", 5));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\99.grp").substr(53, 4), "9901");
  const std::string tan = Get("C:\\NEW\\DATA\\9701.tan");
  ASSERT_EQ(tan.size(), 21u * 317);
  EXPECT_EQ(tan.substr(307, 7), std::string("970101\0", 7));
  const std::string hik = Get("C:\\NEW\\DATA\\見積\\970101.hik");
  ASSERT_EQ(hik.size(), 150u * 572);
  EXPECT_EQ(hik.substr(562, 9), "970101001");
  // What its converted sheets give: two item rows of 2 x 750 (their child sheets) and the
  // expense of 2 x 1,000; the old drawer said 1,000 and the attribute file 2,500.
  EXPECT_EQ(F64(hik, 236), 5000);
  // The second estimate lies in the other holder but keeps its number, 002, and with it its place
  // as the second record of 572 bytes; the stem is at 562 within the record.
  EXPECT_EQ(Get("C:\\NEW\\DATA\\請求\\970101.hik").substr(572 + 562, 9), "970101002");

  // The estimate: attribute texts, level 1 and its two children, the slot table.
  const std::string atr = Get("C:\\NEW\\DATA\\見積\\970101001.atr");
  ASSERT_EQ(atr.size(), 3698u);
  const SheetAtr* a = reinterpret_cast<const SheetAtr*>(atr.data());
  // The attribute file keeps the old 2,500 although the drawer above now shows the recalculated
  // 5,000: the two amounts need not agree after a conversion.
  EXPECT_EQ(F64(atr, 0), 2500);
  EXPECT_STREQ(a->estimateTexts[0], "条件一");
  EXPECT_STREQ(a->estimateTexts[7], "");
  EXPECT_STREQ(a->estimateTexts[1], "条件三");
  const std::string dt1 = Get("C:\\NEW\\DATA\\見積\\970101001.dt1");
  ASSERT_EQ(dt1.size(), (size_t)kSheetBlockSize);
  const SheetBlock* top = reinterpret_cast<const SheetBlock*>(dt1.data());
  EXPECT_EQ(top->rows[0].kind, 21);
  EXPECT_EQ(top->rows[1].childSlot, 1);
  EXPECT_EQ(top->rows[2].kind, 8);  // the old expense row
  // The child sheets lie one after another in a single file, one block per slot, so two children
  // give two blocks.
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\970101001.dt2").size(), 2u * kSheetBlockSize);
  // The slot table is 100 bytes, one per slot, with 1 for a slot in use. An estimate without
  // children, like the one below, has the table with nothing but zeros.
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\970101001.loc1"), std::string("\1\1") + std::string(98, '\0'));
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\請求\\970101002.dt1"));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\請求\\970101002.loc1"), std::string(100, '\0'));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\990101001.dt2").size(), (size_t)kSheetBlockSize);

  // Layouts, drawings.
  EXPECT_EQ(Get("C:\\NEW\\LAYOUT\\見積A.lyt"), Get("D:\\OLD\\LAYOUT\\工見積A.lyt"));
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\A表紙.lyt"));
  // The cut takes the first two bytes of the name: B1 here, and the one two-byte character 工 from
  // 工見積A.lyt above.
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\2見納品.lyt"));  // "納" at bytes 5-6
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\A見積納品書.lyt"));  // a cut would split "見"
  EXPECT_FALSE(Has("C:\\NEW\\LAYOUT\\X他.lyt"));
  // A drawing of an estimate is renamed with the estimate's stem, or it would no longer be found
  // beside it; t001.rzf in 単票 keeps its name because the ledger stems are not re-dated.
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\970101001.rzf"));
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\請求\\970101002.rzf"));
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\単票\\t001.rzf"));

  // Masters from the numbered folders; expenses as amount expenses; company lines.
  for (int j = 1; j <= 4; ++j)
    EXPECT_TRUE(Has("C:\\NEW\\MASTER\\水道\\" + std::to_string(j) + "\\zai001-3.mst")) << j;
  EXPECT_EQ(Get("C:\\NEW\\MASTER\\電気\\kouji1.mst"), Get("D:\\OLD\\MASTER\\1\\kouji.mst"));
  // Version 2 had one kouji.mst in this folder; both numbered files of the new master are copies
  // of it.
  EXPECT_EQ(Get("C:\\NEW\\MASTER\\電気\\kouji2.mst"), Get("D:\\OLD\\MASTER\\1\\kouji.mst"));
  EXPECT_EQ(Get("C:\\NEW\\MASTER\\電気\\keihi.mst"), "1,材料運搬費,5000,1,0,0,0,0,0\r\n3,諸経費,120,1,0,0,0,0,0\r\n");
  char buf[100];
  GetPrivateProfileString("自社情報", "0", "?", buf, sizeof buf, "C:\\NEW\\pirsel1.ini");
  EXPECT_STREQ(buf, "旧会社二");
  EXPECT_FALSE(Has(Staging()));
}

TEST_F(Ver2Test, RefusalsAndSourceKeptAsItWas) {
  EXPECT_EQ(ConvertVer2(nullptr, nullptr, kTarget, kSource), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "ombrik1.iniファイルがありません。");
  MakeOld(kV2Installation, 2);
  const morveltest::Tree source = Snapshot(kSource);
  ASSERT_EQ(ConvertVer2(nullptr, nullptr, kTarget, kSource), 1);
  EXPECT_EQ(Snapshot(kSource), source);
  // The successful run left its notice about the expenses in the list; without this the count of
  // one below would not hold.
  boxes.Clear();
  DeleteFile("C:\\NEW\\pirsel1.ini");
  EXPECT_EQ(ConvertVer2(nullptr, nullptr, kTarget, kSource), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "変換先のpirsel1.iniファイルがありません。");
}

TEST_F(Ver2Test, AMissingReaderRefusesBeforeAnythingChanges) {
  MakeOld(kV2Installation, 2);
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  // A completed run empties the master folder, so this file is still there in the comparison below
  // just if the refusal came before that step.
  Put("C:\\NEW\\MASTER\\電気\\1\\zai001-3.mst", "target\r\n");
  const morveltest::Tree target = Snapshot(kTarget), source = Snapshot(kSource);
  int result;
  {
    plat::test::LibraryFolderAs none(Host("C:\\"));  // no reader there
    result = ConvertVer2(nullptr, nullptr, kTarget, kSource);
  }
  EXPECT_EQ(result, 0);
  // Refused before the notice about the expenses, and before anything was staged.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "dralin300.dllが見つかりません。旧マスタを変換できません。");
  EXPECT_EQ(boxes.boxes()[0].caption, "エラー");
  EXPECT_EQ(Snapshot(kTarget), target);
  EXPECT_EQ(Snapshot(kSource), source);
  EXPECT_FALSE(Has(Staging()));
}

TEST_F(Ver2Test, AFailedWriteLeavesTheTargetAsItWas) {
  MakeOld(kV2Installation, 2);
  // A completed run removes this file, so a failed run that had already emptied the holder would
  // show in the comparison.
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  ExpectFailedWritesLeaveEverythingAsItWas([&] { return ConvertVer2(nullptr, nullptr, kTarget, kSource); });
}

TEST_F(Ver2Test, SourceFilesThatExistButCannotBeReadAreCountedOnceAndPassedOver) {
  MakeOld(std::string(kV2Installation) + R"(,
    "v2ledgers": [{"name": "台帳一", "file": "t001", "counter": true,
                   "entries": [{"stem": "ta001001", "rows": [[1, 3.0, 50.0]]}]}])",
          2);
  // Negative values cannot be mistaken for a file size, not even for the 0 of the cases that
  // expect an empty file.
  const long kGone = -1, kAsBefore = -2;  // not written by the run, left as it was
  struct Case {
    const char* unreadable;
    int result;
    const char* target;  // a file of the target to look at afterwards
    long size;           // its size then, or one of these
  } const cases[] = {
      {"D:\\OLD\\DATA\\a.grp", 1, "C:\\NEW\\DATA\\97.grp", kGone},
      {"D:\\OLD\\DATA\\a01.tan", 1, "C:\\NEW\\DATA\\9701.tan", kGone},
      {"D:\\OLD\\DATA\\見積\\a0101.hik", 1, "C:\\NEW\\DATA\\見積\\970101.hik", kGone},
      // Read for the drawer and for the estimate, counted once; the estimate keeps its
      // empty attribute file.
      {"D:\\OLD\\DATA\\見積\\a0101001.atr", 1, "C:\\NEW\\DATA\\見積\\970101001.atr", 0},
      {"D:\\OLD\\DATA\\見積\\a0101001.00", 1, "C:\\NEW\\DATA\\見積\\970101001.dt1", 0},
      // A child sheet stays an empty block in its place.
      {"D:\\OLD\\DATA\\見積\\a0101001.01", 1, "C:\\NEW\\DATA\\見積\\970101001.dt2", 2L * kSheetBlockSize},
      {"D:\\OLD\\DATA\\単票\\daichou.tnp", 1, "C:\\NEW\\DATA\\単票\\daichou.tnp", kGone},
      {"D:\\OLD\\DATA\\単票\\t001", 1, "C:\\NEW\\DATA\\単票\\t001", kGone},
      {"D:\\OLD\\DATA\\単票\\ta001001", 1, "C:\\NEW\\DATA\\単票\\ta001001.dt1", 0},
      // The expense master keeps what the target had.
      {"D:\\OLD\\MASTER\\1\\keihi.mst", 1, "C:\\NEW\\MASTER\\電気\\keihi.mst", kAsBefore},
      // So does a layout: the layout folder is never emptied.
      {"D:\\OLD\\LAYOUT\\A表紙.lyt", 1, "C:\\NEW\\LAYOUT\\A表紙.lyt", kAsBefore},
      // Settings files refuse the run.
      {"D:\\OLD\\ombrik1.ini", 0, nullptr, 0},
      {"C:\\NEW\\pirsel1.ini", 0, nullptr, 0},
  };
  const morveltest::Tree source = Snapshot(kSource);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unreadable);
    // A complete run before each case fills the target again. A missing file then means that the
    // following run removed it and did not write it back, and no case sees the gaps left by the
    // one before.
    ASSERT_EQ(ConvertVer2(nullptr, nullptr, kTarget, kSource), 1);
    const morveltest::Tree before = Snapshot(kTarget);
    const std::string targetBefore = c.target ? Get(c.target) : "";
    ConvReport report;
    boxes.Clear();
    int result;
    {
      plat::test::UnreadableFile unreadable(Host(c.unreadable));
      result = ConvertVer2(nullptr, nullptr, kTarget, kSource, &report);
      // Shows that the converter did try to read the file. Without this, a wrong path in the table
      // would let a case pass untested.
      EXPECT_GT(unreadable.Refused(), 0);
    }
    EXPECT_EQ(result, c.result);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole trees of files.
    EXPECT_TRUE(Snapshot(kSource) == source);
    if (result == 0) {
      EXPECT_TRUE(Snapshot(kTarget) == before);
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text, "[" + std::string(c.unreadable) + "]を読めません。");
      // Refusing cases name no target file, so the checks below, which use c.target, must not be
      // reached.
      continue;
    }
    // The list has to hold exactly this one entry, so an extra failure caused by the missing data
    // would fail the case too.
    EXPECT_EQ(report.failures, std::vector<std::string>{std::string(c.unreadable) + " (読めません)"});
    if (c.size == kGone) {
      EXPECT_FALSE(Has(c.target));
    } else if (c.size == kAsBefore) {
      EXPECT_EQ(Get(c.target), targetBefore);
    } else {
      EXPECT_EQ((long)Get(c.target).size(), c.size);
    }
  }
  // What the unreadable files were not part of came over.
  EXPECT_EQ(Get("C:\\NEW\\DATA\\99.grp").substr(53, 4), "9901");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\単票\\daichou.tnp").substr(203, 4), "t001");
}

TEST_F(Ver2Test, SingleSheetLedgerIsRebuiltWithTheTargetsTaxRate) {
  MakeOld(R"("v2ledgers": [
      {"name": "台帳一", "file": "t001", "counter": true,
       "entries": [{"stem": "ta001001", "rows": [[14, 2.5, 100.0], [1, 3.0, 50.0], [25, 0.0, 0.0]]}]},
      {"name": "使われない", "file": "t002", "skip_used": true},
      {"name": "台帳三", "file": "t003", "write_entries": false}])",
          2);
  const morveltest::Tree sourceBefore = Snapshot(kSource);
  ASSERT_EQ(ConvertVer2(nullptr, nullptr, kTarget, kSource), 1);
  EXPECT_TRUE(Snapshot(kSource) == sourceBefore);  // nothing created in the source

  const std::string ledger = Get("C:\\NEW\\DATA\\単票\\daichou.tnp");
  // 150 records of 213 bytes. Offset 213 below is therefore the first byte of the second ledger,
  // and 213 + 203 its file name.
  ASSERT_EQ(ledger.size(), 31950u);
  EXPECT_EQ(ledger.substr(203, 4), "t001");
  EXPECT_EQ(ledger[213], 0);  // byte 0 = 0: not copied
  EXPECT_EQ(ledger.substr(213 + 203, 4), std::string(4, '\0'));
  // The third ledger is listed but has no entry file in the source. It gets one filled with zeros,
  // whereas the unused second ledger gets no file at all.
  EXPECT_EQ(Get("C:\\NEW\\DATA\\単票\\t003"), std::string(37500, '\0'));  // missing entry file
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\単票\\t002"));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\単票\\t001.no"), "12");

  const std::string entries = Get("C:\\NEW\\DATA\\単票\\t001");
  ASSERT_EQ(entries.size(), 37500u);
  EXPECT_EQ(entries.substr(365, 9), std::string("ta001001\0", 9));
  EXPECT_EQ(entries.substr(192, 2), std::string("\7\0", 2));
  EXPECT_EQ(entries.substr(323, 4), "担当");
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\単票\\ta001001.atr"));
  const std::string dt1 = Get("C:\\NEW\\DATA\\単票\\ta001001.dt1");
  ASSERT_EQ(dt1.size(), (size_t)kSheetBlockSize);
  const SheetBlock* s = reinterpret_cast<const SheetBlock*>(dt1.data());
  // Kind 14 becomes 15 in a ledger's sheet, while ConvertV2Sheet keeps it at 14 for an estimate's
  // sheet. The flags differ as well: all are set here, even for the tax row of kind 25.
  EXPECT_EQ(s->rows[0].kind, 15);
  EXPECT_EQ(s->rows[0].takeoffQty, 2.5f);
  EXPECT_EQ(s->rows[0].estimateQty, 2.5f);
  // The old row gives quantity 3 and price 50; the amount is worked out as 3 x 50 = 150.
  EXPECT_EQ(s->rows[1].amount, 150);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Flags(s->rows[i]), 11111) << i;
  EXPECT_EQ(s->rows[2].taxRate, 10);  // the target's RITU

  // Without [TAX] RITU the rate is 1.
  Put("C:\\NEW\\pirsel1.ini", "[DIR]\r\nDATA=C:\\NEW\\DATA\\\r\nLAYOUT=C:\\NEW\\LAYOUT\\\r\nPIRSEL=C:\\NEW\\\r\n");
  ASSERT_EQ(ConvertVer2(nullptr, nullptr, kTarget, kSource), 1);
  // The string returned by Get lives until the end of this statement, so the pointer into it may
  // be used here but not stored for later.
  EXPECT_EQ(reinterpret_cast<const SheetBlock*>(Get("C:\\NEW\\DATA\\単票\\ta001001.dt1").data())->rows[2].taxRate, 1);
}

// A converted estimate shows the totals its rows give, in the cabinet and in its sheets,
// before the editor ever opens it. The old level-1 sheet: an item row of quantity 2 over
// child 1 that the old program left at 2 x 1,000 = 2,000, and an amount expense of
// 2 x 1,000; the child: one material row of 3 x 250 = 750. So the item row is 2 x 750 =
// 1,500 and the estimate 1,500 + 2,000 = 3,500, where the old drawer and attribute file
// held 1,000.
TEST_F(Ver2Test, ConvertedEstimatesCarryTheirRecalculatedTotals) {
  MakeOld(R"("v2cabinet": [{"letter": "a", "groups": [{"name": "一課", "customers": [{"name": "顧客A",
              "estimates": [{"kouji": "工事一", "amount": 1000.0, "children": 1}]}]}]}])",
          2);
  ConvReport report;
  ASSERT_EQ(ConvertVer2(nullptr, nullptr, kTarget, kSource, &report), 1);
  EXPECT_TRUE(report.failures.empty()) << report.failures[0];
  const std::string base = "C:\\NEW\\DATA\\見積\\970101001";
  auto sheet = std::make_unique<SheetBlock>();
  ASSERT_EQ(ReadSheet2(nullptr, base.c_str(), sheet.get(), 0), 1);
  EXPECT_EQ(sheet->rows[0].amount, 750);
  // Reads level 1 into the same buffer and overwrites the child sheet, so the child's 750 has to
  // be checked before this call.
  ASSERT_EQ(ReadSheet1(nullptr, base.c_str(), sheet.get()), 1);
  EXPECT_EQ(sheet->rows[0].kind, 21);
  EXPECT_EQ(sheet->rows[0].amount, 1500);
  EXPECT_EQ(sheet->rows[1].kind, 8);
  EXPECT_EQ(sheet->rows[1].amount, 2000);
  double total = 0, a2 = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
  // Adds up the rows of the level-1 sheet now in the buffer; the item row's 1,500 already contains
  // the child, which must not be added again.
  GetGoukei(sheet.get(), 0, kSheetRows, &total, &a2, &cost, &profit, &h1, &h2, 1);
  EXPECT_EQ(total, 3500);
  const std::string hik = Get("C:\\NEW\\DATA\\見積\\970101.hik");
  ASSERT_EQ(hik.size(), 150u * 572);
  // The estimate is the first drawer of the file, so the offset of the field within the record is
  // also its offset in the file.
  EXPECT_EQ(F64(hik, offsetof(cabinet::HikRecord, kingaku)), 3500);
}

}  // namespace
