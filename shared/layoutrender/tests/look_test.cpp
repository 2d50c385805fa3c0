// Every standard layout drawn with sample data: on the raster device as a PNG per layout
// and one page of each kind through the PDF printer, into build/test-run/layoutrender_look
// for a look (pdftoppm -png turns the PDF pages into pictures).
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "render_fixture.h"  // the drawing layer first
#include "plat/crt.h"
#include "uldratest/testsupport.h"
#include "tirnel3/settings_print.h"

namespace {

// Draws a sample page for each entry of kKinds, once into an image and once through the PDF
// printer, and leaves the files for viewing. Both tests read the layout with ReadKind, set the
// paper rectangle and call DrawPage, which hands the contents one by one to DrawContent; that
// picks the drawing method by the content's key. Layouts and settings must be installed by SetUp
// before a renderer reads them. The assertions ask just for a readable layout, some output and a
// file, so how a page looks is judged by eye.
std::string OutFolder() { return plat::test::RunOutputFolder("layoutrender_look"); }

// What a printing program puts into the keywords.
struct SampleData {
  // Counts from 1; DrawContent passes docKind - 1 on, so 0 must not get here.
  int docKind = 1;
  bool addressPage = false;  // envelopes and labels frame their STATIC3 stamp
};

// Bit i of bits selects part i, joined in order without separators: 5 (bits 0 and 2) gives
// "東京都丸の内", and 0 gives an empty string.
std::string Address(int bits) {
  const char* parts[5] = {"東京都", "千代田区", "丸の内", "1-2-3", "サンプルビル5階"};
  std::string s;
  for (int i = 0; i < 5; ++i)
    if (bits & (1 << i)) s += parts[i];
  return s;
}

// Thirty print rows of every kind a statement holds, as the estimating program prepares them.
std::vector<LytPrintRow> SampleRows() {
  struct Sample {
    int kind;
    const char* name;
    const char* spec;
    double quantity;
    const char* unit;
    double price;
    const char* amount;
    const char* remarks;
  };
  // Amounts are ready-made text, because some rows hold a word or nothing instead of a number. The
  // closing rows agree with each other: 2,790,000 + 279,000 tax - 500,000 paid in advance =
  // 2,569,000, the total that SheetTable also passes.
  static const Sample kSamples[] = {
      {21, "空調設備工事", "", 1, "式", 1234000, "1234000", ""},
      {50, "1階 事務室系統", "", 0, "", 0, "0", ""},
      {1, "配管用炭素鋼鋼管", "白 20A", 12.5, "m", 1230, "15375", "1500"},
      {2, "エルボ", "", 8, "個", 350, "2800", "0123"},
      {3, "保温材", "グラスウール 25t", 1234.5, "m", 420, "518490", "15A"},
      {24, "ダクト", "亜鉛鉄板 0.5t", 35.25, "m2", 5200, "183300", ""},
      {26, "吹出口", "アネモ型 #20", 6, "台", 18500, "111000", ""},
      {40, "ダンパー", "VD 300x300", 2, "台", 24000, "48000", ""},
      {48, "同上付属品", "(上6項目-5%)", 1, "式", 5, "43948", ""},
      {10, "支持金物", "", 1, "式", 0, "32000", ""},
      {17, "配管工", "", 12.75, "人", 24000, "306000", ""},
      {33, "ダクト工", "", 6.5, "人", 23000, "149500", ""},
      {4, "運搬費", "", 1, "式", -9.5, "25000", ""},
      {8, "諸経費", "工事費の10%", 1, "式", 150000, "150000", ""},
      {18, "小計", "", 0, "", 0, "1565413", ""},
      {14, "出精値引", "", 0, "", 0, "-65413", ""},
      {16, "※ 天井内の既設配管は撤去後に再利用します。", "", 0, "", 0, "", ""},
      {51, "2階 会議室系統", "", 0, "", 0, "820000", ""},
      {31, "換気設備", "", 1, "式", 820000, "820000", ""},
      {32, "排煙設備", "", 1, "式", 410000, "410000", ""},
      {47, "別途工事", "", 0, "", 0, "別途", ""},
      {29, "累計", "", 0, "", 0, "2795413", ""},
      {30, "中計", "", 0, "", 0, "2795413", ""},
      {52, "中計", "", 0, "", 0, "2795413", ""},
      {49, "小計", "", 0, "", 0, "2795413", ""},
      {55, "端数調整", "", 0, "", 0, "-5413", ""},
      {23, "前頁より", "", 0, "", 0, "2790000", ""},
      {25, "消費税", "10%", 0.1, "", 0, "279000", ""},
      {46, "前受金", "", 0, "", 0, "500000", ""},
      {57, "合計", "", 0, "", 0, "2569000", ""},
  };
  std::vector<LytPrintRow> rows(LYT_MAX_PRINT_ROWS);
  for (size_t i = 0; i < rows.size(); ++i) {
    // The table repeats over the whole row array, so 30 must match its number of entries. The row
    // at index 30 shows the first sample again, but its line number goes on to 31.
    const Sample& s = kSamples[i % 30];
    LytPrintRow& r = rows[i];
    r.lineNo = (int)i + 1;
    r.kind = s.kind;
    r.name = s.name;
    r.spec = s.spec;
    r.quantity = s.quantity;
    r.unit = s.unit;
    r.unitPrice = s.price;
    r.amount = s.amount;
    r.remarks = s.remarks;
    r.attr = s.kind == 1 ? 1 : 0;
    r.symbolCode = s.kind == 1 ? "B0001" : "";
    r.colourCode = s.kind == 21 ? 3 : 7;
  }
  return rows;
}

void SheetTable(CLytRender& r, CDC* dc, int item, int offX, int offY) {
  // Built at the first call and then shared by all pages, as the samples do not change.
  static const std::vector<LytPrintRow> rows = SampleRows();
  LytRowForms forms;
  forms.shoukeiForm = 2;
  forms.nebikiForm = 8;
  forms.taxForm = 9;
  forms.keihiForm = 1;
  r.SetTitleSeparators(0);
  r.DrawSheetTable(dc, item, rows.data(), 1, "1", 2569000, 1, 1, 1, 1, offX, offY, 1, 1, &forms, 0, 0, 0, 0);
}

// Chain of key comparisons that ends without an else: a content with an unlisted key draws nothing
// and reports nothing, though DrawPage still counts it.
void DrawContent(CLytRender& r, CDC* dc, const LytContent& c, int sheetKind, int label, int offX, int offY,
                 const SampleData& d) {
  // Copied into a std::string so that == compares the characters and not two pointers.
  const std::string k = (const char*)c.key;
  const LytContent* p = &c;
  if (k == "STATIC") {
    // Bit 0 of option suppresses the text, so such a content is passed over here.
    if (!(c.option & 1)) r.DrawItemText(dc, sheetKind, label, p, c.text, offX, offY, 1);
  } else if (k == "STATIC3") {
    if (d.addressPage)
      r.DrawFrameText(dc, sheetKind, label, p, "見積書在中", offX, offY, 1);
    else
      r.DrawSplit3Text(dc, sheetKind, label, p, d.docKind - 1, c.text, offX, offY, 1);
  } else if (k == "STATICTAX") {
    r.DrawSplit2Text(dc, sheetKind, label, p, 0, c.text, offX, offY, 1);
  } else if (k == "@TORIHIKISAKI") {
    r.DrawItemText(dc, sheetKind, label, p, "株式会社サンプル設備　御中", offX, offY, 1);
  } else if (k == "@BUSHO") {
    r.DrawItemText(dc, sheetKind, label, p, "工事部　設備課", offX, offY, 1);
  } else if (k == "@NO") {
    // The layout's own text goes in front of the number, so a prefix set in the layout shows on
    // the page.
    r.DrawItemText(dc, sheetKind, label, p, (std::string((const char*)c.text) + "2026-0123").c_str(), offX, offY, 1);
  } else if (k == "@DATE") {
    r.DrawItemText(dc, sheetKind, label, p, "令和 8年12月13日", offX, offY, 1);
  } else if (k == "@ADD1") {
    // Here option is the bit mask of the address parts; 31 gives the full address.
    r.DrawItemText(dc, sheetKind, label, p, Address(c.option).c_str(), offX, offY, 1);
  } else if (k == "@TELFAX") {
    r.DrawItemText(dc, sheetKind, label, p, "03-1234-5678", offX, offY, 1);
  } else if (k == "@PAGE") {
    r.DrawItemText(dc, sheetKind, label, p, c.option == 1 ? "1/3" : "1", offX, offY, 1);
  } else if (k == "@ADD3") {
    r.DrawJishaInfo(dc, sheetKind, label, p, 1, offX, offY, 1);
  } else if (k == "@MAIL") {
    r.DrawMail(dc, sheetKind, label, p, "100-0005", offX, offY, 1);
  } else if (k == "@MEMO") {
    r.DrawMemoText(dc, sheetKind, label, p, "着工後30日以内\r\n詳細は別途打合せによる", offX, offY, 1);
  } else if (k == "@FOOTER") {
    r.DrawFooter(dc, p, 1, offX, offY, 1);
  } else if (k == "@KINGAKU") {
    r.DrawKingaku(dc, sheetKind, label, p, "御見積金額", "\\1,234,000", offX, offY, 1);
  } else if (k == "@TAX") {
    r.DrawKingaku(dc, sheetKind, label, p, "(内消費税)", "\\123,400", offX, offY, 1);
  } else if (k == "@KINGAKU1" || k == "@KINGAKU2") {
    r.DrawKingakuEx(dc, sheetKind, label, p, "合計金額", "\\1,357,400", "(税込)", offX, offY, 1);
  } else if (k == "@KOUJIMEI") {
    r.DrawTitleText(dc, sheetKind, label, p, "工事名", "本社ビル空調設備改修工事", offX, offY, 1);
  } else if (k == "@KENMEI") {
    r.DrawTitleText(dc, sheetKind, label, p, "件　名", "3階事務所系統", offX, offY, 1);
  } else if (k == "@BIKOU") {
    const char* texts[] = {"", "搬入は午前中とします", "仮設電源は貴社支給", "有効期限 30日"};
    const char* caps[] = {"", "備考1", "備考2", "備考3"};
    // The index is masked once more with 3, which keeps it inside the four entries: 1 to 3 pick a
    // remark, 7 picks the third, and 0 or 4 the empty one.
    const int pair = c.option & 7;
    r.DrawBikou(dc, p, caps[pair & 3], texts[pair & 3], offX, offY, 100000, 1);
  } else if (k == "@SHEET") {
    // The table is addressed by its index in r.contents. The subtraction holds just for a
    // reference into that array, so callers must pass r.contents[i] itself and not a copy.
    SheetTable(r, dc, (int)(p - r.contents), offX, offY);
  } else if (k == "@LINENO") {
    r.DrawLineNumbers(dc, (int)(p - r.contents), 1, 1, offX, offY);
  } else if (k == "LINE1") {
    r.DrawYokoLine(dc, sheetKind, label, p, c.format, offX, offY, 1);
  } else if (k == "LINE2") {
    r.DrawTateLine(dc, sheetKind, label, p, c.format, offX, offY, 1);
  } else if (k == "RECT") {
    r.DrawRect(dc, sheetKind, label, p, c.format, offX, offY, 1);
  } else if (k == "PICT") {
    r.DrawPict(dc, sheetKind, label, p, nullptr, offX, offY, 1);
  }
}

struct Kind {
  const char* name;     // output file stem (ASCII)
  // Selects the reader in ReadKind and the guides in DrawPage. Envelope codes carry two facts:
  // even is the front, odd the back.
  int page;             // 1..6, 40, 41, envelope code
  int group, portrait, doc, type, detail;
  int paperWidth, paperHeight;  // 0.1 mm
  // Used for the PDF printer; the image takes its size from paperWidth and paperHeight.
  short paperCode;
};

// Returns the reader's result, where the tests expect 1. Envelope codes are split by integer
// division: 14 and 15 both give size 3, with 14 as front (1) and 15 as back (0), while 24 gives
// size 8.
int ReadKind(CLytRender& r, const Kind& k) {
  switch (k.page) {
    case 1: return r.ReadHyoushiLayout(k.group, k.portrait, 0);
    case 2: return r.ReadKagamiLayout(k.group, k.portrait, k.doc, k.type, k.detail, 0);
    case 3: return r.ReadKoumokuLayout(k.group, k.portrait, k.doc, k.type, k.detail, 0);
    case 4: return r.ReadMeisaiLayout(k.group, k.portrait, k.doc, k.type, 0, k.detail, 0);
    case 5: return r.ReadAdressLayout(k.group);
    case 6: return r.ReadJoukenLayout(k.group, k.portrait, 0);
    case 40: return r.ReadHagakiLayout(k.group, 1);
    case 41: return r.ReadHagakiLayout(k.group, 0);
    default: return r.ReadFuutouLayout(k.group, k.portrait, (k.page - 8) / 2, k.page % 2 == 0 ? 1 : 0);
  }
}

// One page: guides on the preview, then the contents (every label of a label sheet).
int DrawPage(CLytRender& r, CDC* dc, const Kind& k, int mode) {
  r.SetDrawMode(mode);
  r.DrawPaperFrame(dc, 0, 0, 1);
  // Zeroed because env.cx is read again below, also for pages that are no envelope.
  SIZE env{};
  if (GetFuutouSize(k.page, &env)) r.DrawFuutouFrame(dc, k.portrait, k.page % 2 == 0, 0, 0, 0, 1);
  if (k.page == 40) {
    // Device units per 0.1 mm: adding 60 restores the 30 taken off at either side, and the
    // postcard is 1000 wide. A printable width of 940 gives (940 + 60) / 1000 = 1.
    const double unit = (r.paperRect[2] - r.paperRect[3] + 60) / 1000.0;
    r.DrawHagakiFrame(dc, 0, 0, unit, 1);
  }
  SampleData d;
  // Kinds without a document type hold 0, which would become -1 in DrawContent; they use 1
  // instead.
  d.docKind = k.doc ? k.doc : 1;
  d.addressPage = k.page == 5 || env.cx > 0;
  // Counts contents handed to DrawContent, whether or not they put anything on the page.
  int drawn = 0;
  if (k.page == 5) {
    // Marks all twelve labels as used, to match the loop below that fills each of them.
    int used[12];
    for (int& u : used) u = 1;
    r.DrawAdressSheetFrame(dc, used, 0, -1, 2, 0, 0, 1);
    for (int label = 0; label < 12; ++label)
      for (int i = 0; i < r.contentCount; ++i, ++drawn) DrawContent(r, dc, r.contents[i], 2, label, 0, 0, d);
  } else {
    // Kind -1 places the contents on the whole page, so the label argument is a mere filler.
    for (int i = 0; i < r.contentCount; ++i, ++drawn) DrawContent(r, dc, r.contents[i], -1, 0, 0, 0, d);
  }
  return drawn;
}

class Look : public RenderTest {
 protected:
  void SetUp() override {
    // A fatal failure inside a called function leaves that function alone; the macro makes SetUp
    // stop as well, so nothing is installed on a fixture that failed.
    ASSERT_NO_FATAL_FAILURE(RenderTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(InstallStandardLayouts());
    int slots[8] = {1, 1, 2, 3, 4, 5, 6, 7};
    SetUserColorMst(slots);
    GetUserColorMst(nullptr);
    SetJishaInfoAttrIni(10, 0, 0, 250, 600, 0, 0, 0, "");
    SetJishaInfoAttrIni(0, 280, 0, 720, 200, 1, 2, 3, "");
    SetJishaInfoAttrIni(1, 280, 260, 720, 140, 1, 1, 0, "");
    SetJishaInfoAttrIni(2, 280, 440, 720, 140, 1, 1, 0, "");
    SetJishaInfoAttrIni(3, 280, 620, 720, 140, 1, 1, 0, "");
    SetJishaInfoIni(0, "サンプル設備工業株式会社", 1);
    SetJishaInfoIni(1, "〒100-0005 東京都千代田区丸の内1-2-3", 1);
    SetJishaInfoIni(2, "TEL 03-1234-5678  FAX 03-1234-5679", 1);
    SetJishaInfoIni(3, "担当 山田 太郎", 1);
    SetFooterInfoAttrIni(0, 0, 0, 0, 2, 1, 0, "");
    SetFooterInfoIni("サンプル設備工業株式会社", 1);
  }
};

// Landscape entries give the paper as it lies, wider than high, since the PDF test derives the
// orientation from that. Names become file names in both tests, so two entries with the same name
// would overwrite each other's output.
const Kind kKinds[] = {
    {"cover-portrait", 1, 1, 1, 1, 1, 1, 2100, 2970, DMPAPER_A4},
    {"cover-landscape-g2", 1, 2, 0, 2, 1, 1, 2970, 2100, DMPAPER_A4},
    {"summary-estimate-A-portrait-1", 2, 1, 1, 1, 1, 1, 2100, 2970, DMPAPER_A4},
    {"summary-invoice-B-portrait-2-g2", 2, 2, 1, 2, 2, 2, 2100, 2970, DMPAPER_A4},
    {"summary-delivery-A-landscape-1", 2, 1, 0, 3, 1, 1, 2970, 2100, DMPAPER_A4},
    {"items-estimate-A-portrait-2", 3, 1, 1, 1, 1, 2, 2100, 2970, DMPAPER_A4},
    {"items-estimate-B-landscape-1-g2", 3, 2, 0, 1, 2, 1, 2970, 2100, DMPAPER_A4},
    {"details-invoice-A-portrait", 4, 1, 1, 2, 1, 1, 2100, 2970, DMPAPER_A4},
    {"details-estimate-A-landscape-g2", 4, 2, 0, 1, 1, 1, 2970, 2100, DMPAPER_A4},
    {"labels", 5, 1, 1, 0, 0, 1, 2100, 2970, DMPAPER_A4},
    {"conditions-portrait", 6, 1, 1, 0, 0, 1, 2100, 2970, DMPAPER_A4},
    {"conditions-landscape-g2", 6, 2, 0, 0, 0, 1, 2970, 2100, DMPAPER_A4},
    {"postcard-front", 40, 1, 1, 0, 0, 1, 1000, 1480, DMPAPER_JAPANESE_POSTCARD},
    {"postcard-back-g2", 41, 2, 1, 0, 0, 1, 1000, 1480, DMPAPER_JAPANESE_POSTCARD},
    {"envelope-chou3-portrait-front", 14, 1, 1, 0, 0, 1, 1200, 2350, DMPAPER_JENV_CHOU3},
    {"envelope-chou3-portrait-back", 15, 1, 1, 0, 0, 1, 1200, 2350, DMPAPER_JENV_CHOU3},
    {"envelope-kaku2-landscape-front", 24, 1, 0, 0, 0, 1, 3320, 2400, DMPAPER_JENV_KAKU2},
};

TEST_F(Look, EveryKindOnTheRasterDevice) {
  const std::string out = OutFolder();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    // 254 tenths of a millimetre make an inch: A4 portrait, 2100 x 2970, becomes 826 x 1169
    // pixels.
    const int w = k.paperWidth * 100 / 254, h = k.paperHeight * 100 / 254;  // 100 dpi
    HDC hdc = plat::CreateImageDC(w + 40, h + 80, 100, false);
    // Has to come before the drawing, as the count of texts below reads the recorded calls.
    plat::StartRecording(hdc);
    CDC* dc = CDC::FromHandle(hdc);
    CLytRender r;
    ASSERT_EQ(1, ReadKind(r, k));
    RECT page{0, 40, w, h + 40};  // room above for an envelope's flap
    double d[4];
    RectToDblRect(&page, d);
    // Must precede DrawPage, whose drawing methods place contents within this rectangle.
    r.SetPaperRect(d, 1, "C:\\ULDRA\\", "C:\\ULDRA\\BMP\\");
    EXPECT_GT(DrawPage(r, dc, k, 1), 0);
    size_t texts = 0;
    // Lines and frames alone do not pass: at least one text call with a non-empty string is
    // needed, which a layout whose keys match nothing would not produce.
    for (const auto& c : plat::RecordedCalls(hdc))
      if ((c.name == "DrawText" || c.name == "TextOut") && !c.text.empty()) ++texts;
    EXPECT_GT(texts, 0u);
    EXPECT_TRUE(plat::SaveDCImagePng(hdc, out + "/" + k.name + ".png"));
    // Comes last, because both the recorded calls and the PNG are taken from this DC.
    DeleteDC(hdc);
  }
}

TEST_F(Look, OnePageOfEachKindOnThePdfPrinter) {
  const std::string out = OutFolder();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    DEVMODEA dm{};
    ASSERT_TRUE(plat::DefaultDevMode("PDF", &dm));
    dm.dmPaperSize = k.paperCode;
    // The 3320 x 2400 envelope comes out as landscape, the 1200 x 2350 one as portrait.
    dm.dmOrientation = k.paperWidth > k.paperHeight ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // A driver goes by the DEVMODE members flagged in dmFields; without these bits the size and
    // orientation set above could be ignored.
    dm.dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
    HDC hdc = CreateDC(nullptr, "PDF", nullptr, &dm);
    ASSERT_NE(hdc, nullptr);
    const std::string file = plat::SuitePath(out + "/" + k.name + ".pdf");
    DOCINFOA di{sizeof di, k.name, file.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(hdc, &di), 0);
    ASSERT_GT(StartPage(hdc), 0);
    CDC* dc = CDC::FromHandle(hdc);
    CLytRender r;
    ASSERT_EQ(1, ReadKind(r, k));
    // Taken from the device, so the layout follows the printer's own resolution instead of the 100
    // dpi of the image test.
    RECT page{0, 0, GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES)};
    double d[4];
    RectToDblRect(&page, d);
    r.SetPaperRect(d, 1, "C:\\ULDRA\\", "C:\\ULDRA\\BMP\\");
    EXPECT_GT(DrawPage(r, dc, k, 2), 0);
    // Page codes 1 to 4 get the mark; labels, conditions, postcards and envelopes do not.
    if (k.page <= 4) r.DrawHikaeMark(dc, 0, 0, 1);
    ASSERT_GT(EndPage(hdc), 0);
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    // Checked after EndDoc and DeleteDC, when the document is finished. The limit merely tells a
    // real page from an almost empty file.
    EXPECT_GT(std::filesystem::file_size(out + "/" + k.name + ".pdf"), 1000u);
  }
}

}  // namespace
