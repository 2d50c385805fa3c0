/*
 * Prepares the standard printer and draws a layout's contents on a device context, with sample
 * values or with captions. OpenPrinter makes the settings block and the device context,
 * SetupPrintArea then reads the offsets and paper size from that context, and ClosePrinter
 * releases both. DrawSamplePage and DrawCaptions walk the contents in array order and pick a
 * drawing call by comparing the whole key. Keys they do not handle go to DrawShape, which draws
 * lines, rectangles and pictures and passes over the rest. Starting and ending the document and
 * its pages is the caller's part.
 */
#include "lytprnrender.h"

#include <cstring>

#include "layoutrender/lytrows.h"
#include "lumbra3/lumbra3.h"
#include "plat/msgbox.h"
#include "rovena3/rovena3.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"

namespace {

bool Is(const LytContent& c, const char* key) { return std::strcmp(c.key.c_str(), key) == 0; }

// The standard printer's "device,driver,port" text.
std::string StandardPrinter() {
  char printer[256] = "";
  GetPrnDrvIni(GetStdPrnIni(-1), printer, 0);
  return printer;
}

// An offset mode: 1 none, 2 the physical offset, 3 minus it, anything else none.
int OffsetOfMode(int mode, int physical) { return mode == 2 ? physical : mode == 3 ? -physical : 0; }

}  // namespace

// Asked once, for the printer that is standard at construction. OpenPrinter looks the standard
// printer up again on each call.
CLytPrnRender::CLytPrnRender() { userSizeOk = IsPrnUserSizeOk(GetStdPrnIni(-1)); }

// Releases the printer even when a caller returns without closing it.
CLytPrnRender::~CLytPrnRender() { ClosePrinter(); }

// The size is zeroed before the lookup, and norisiro changes only on success; after a failure it
// still holds the earlier envelope's value.
bool CLytPrnRender::EnvelopeSize(SIZE* size) {
  const int page = GetFuutouLayut(fuutouKind, fuutouSide);
  *size = SIZE{0, 0};
  if (!GetFuutouSize(page, size)) return false;
  char key[16] = "";
  norisiro = GetPrnFuutouNorisiroIni(GetFuutouIniKey(page, key));
  return true;
}

int CLytPrnRender::OpenPrinter(DOCINFO* docInfo, int paperCode, int orientation, int envelopeMode) {
  // Without this a second call would overwrite hDevMode and lose the block of the first.
  ClosePrinter();
  const std::string printer = StandardPrinter();
  if (GetPrintDev(&hDevMode, printer.c_str()) != 1) {
    // Nulled so that a later ClosePrinter does not pass GlobalFree whatever the failed call left
    // in the handle.
    hDevMode = nullptr;
    MessageBox(nullptr, "プリンタードライバーが正しくインストールされていません。", "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONSTOP);
    return 0;
  }
  SetPrnDevOrientation(hDevMode, orientation);
  // paperCode counts only when envelopeMode is -1. For an envelope the sheet gets the envelope's
  // own size if the printer takes user sizes, and A4 otherwise.
  if (envelopeMode == -1) {
    SetPrnDevPaper(hDevMode, paperCode);
  } else if (userSizeOk == 1) {
    SIZE s{};
    // This also refreshes norisiro; the A4 branch does not touch it.
    EnvelopeSize(&s);
    SetPrnDevPaperSize(hDevMode, 0, s.cy, s.cx);
  } else {
    SetPrnDevPaper(hDevMode, PRN_PAPER_A4);
  }
  // docInfo is filled only when a device context was made. Without one it stays as the caller
  // passed it, although the result is still 1.
  if (HDC dc = MakePrnDC(hDevMode, printer.c_str())) {
    prnDC.Attach(dc);
    std::memset(docInfo, 0, sizeof *docInfo);
    docInfo->cbSize = sizeof *docInfo;
    docInfo->lpszDocName = "レイアウト";
    docInfo->lpszOutput = nullptr;
  }
  return 1;
}

// Needs the device context from OpenPrinter. Both modes start at 1, which means no shift. With a
// physical offset of 60 pixels, mode 2 gives 60 and mode 3 gives -60. The paper rectangle is the
// whole physical sheet, unprintable margins included.
void CLytPrnRender::SetupPrintArea(int orientation) {
  int mx = 1, my = 1;
  GetPrnMergeIni(GetStdPrnIni(-1), &mx, &my, orientation);
  printOffsetX = OffsetOfMode(mx, prnDC.GetDeviceCaps(PHYSICALOFFSETX));
  printOffsetY = OffsetOfMode(my, prnDC.GetDeviceCaps(PHYSICALOFFSETY));
  paperRect = RECT{0, 0, prnDC.GetDeviceCaps(PHYSICALWIDTH), prnDC.GetDeviceCaps(PHYSICALHEIGHT)};
}

int CLytPrnRender::ClosePrinter() {
  // Detach takes the handle out of prnDC first, so it is deleted once, here. With the handle
  // detached and hDevMode nulled, a second call finds nothing to release.
  if (HDC dc = prnDC.Detach()) DeleteDC(dc);
  if (hDevMode) GlobalFree(hDevMode);
  hDevMode = nullptr;
  return 1;
}

// The GDI job calls report failure with zero or a negative value, so 0 fails as well.
bool CLytPrnRender::JobStep(int result, const char* failure) {
  if (result > 0) return true;
  MessageBox(nullptr, failure, "", MB_OK);
  return false;
}

const LytPrintRow* CLytPrnRender::SampleRows() {
  // Built on the first call and shared by all later ones; the array keeps ownership, so callers
  // must not free it. Only the first 100 rows are filled, so LYT_MAX_PRINT_ROWS must not fall
  // below 100.
  static const std::unique_ptr<LytPrintRow[]> rows = [] {
    std::unique_ptr<LytPrintRow[]> r(new LytPrintRow[LYT_MAX_PRINT_ROWS]);
    for (int i = 0; i < 100; ++i) {
      r[i].name = "ABCDE";
      r[i].symbolCode = "";
      r[i].spec = "ABCDE";
      r[i].quantity = 1234.56;
      r[i].unit = "ABCDE";
      r[i].unitPrice = 12345;
      r[i].amount = "12345";
      r[i].remarks = "ABCDE";
      r[i].kind = 1;
    }
    return r;
  }();
  return rows.get();
}

void CLytPrnRender::DrawText(CDC* dc, const LytContent& c, const char* text, int x, int y) {
  DrawItemText(dc, -1, 0, &c, text, x, y, 1.0);
}

// A key that matches none of the four draws nothing, which lets the page loops pass whatever they
// do not handle.
void CLytPrnRender::DrawShape(CDC* dc, const LytContent& c, int x, int y) {
  if (Is(c, "LINE1"))
    DrawYokoLine(dc, -1, 0, &c, c.format, x, y, 1.0);
  else if (Is(c, "LINE2"))
    DrawTateLine(dc, -1, 0, &c, c.format, x, y, 1.0);
  else if (Is(c, "RECT"))
    DrawRect(dc, -1, 0, &c, c.format, x, y, 1.0);
  else if (Is(c, "PICT"))
    DrawPict(dc, -1, 0, &c, nullptr, x, y, 1.0);
}

// A count of -3 gives 0 and one beyond the array gives LYT_MAX_CONTENTS, so the loops can index
// contents without a further check.
int CLytPrnRender::ContentsInUse() const {
  return contentCount < 0 ? 0 : contentCount > LYT_MAX_CONTENTS ? LYT_MAX_CONTENTS : contentCount;
}

bool CLytPrnRender::DrawFixedText(CDC* dc, const LytContent& c, const Fixed* table, int x, int y) {
  // The null key is the only end mark, so each table must finish with one.
  for (const Fixed* f = table; f->key; ++f)
    if (Is(c, f->key)) {
      DrawText(dc, c, f->text, x, y);
      return true;
    }
  return false;
}

void CLytPrnRender::DrawSamplePage(CDC* dc, int x, int y, int docKind) {
  static const Fixed kSamples[] = {{"@TORIHIKISAKI", "取引先"}, {"@BUSHO", "部署"}, {"@DATE", "9999年99月99日"},
                                   {"@KOUJIMEI", "工事名"},     {nullptr, nullptr}};
  const int n = ContentsInUse();
  for (int i = 0; i < n; ++i) {
    const LytContent& c = contents[i];
    // These keys print the table's text; the content's own text is not used for them.
    if (DrawFixedText(dc, c, kSamples, x, y)) continue;
    if (Is(c, "@NO") || Is(c, "@KENMEI") || Is(c, "@PAGE") || Is(c, "STATIC") || Is(c, "@BIKOU") ||
        Is(c, "@ADD1") || Is(c, "@TELFAX")) {
      DrawText(dc, c, c.text.c_str(), x, y);
    } else if (Is(c, "@KINGAKU") || Is(c, "@KINGAKU1") || Is(c, "@KINGAKU2") || Is(c, "@TAX")) {
      DrawText(dc, c, KanmaFormat_2(c.text.c_str()), x, y);
    } else if (Is(c, "@SHEET")) {
      // Form 1 keeps the last line for the total, clear of the sample rows.
      DrawSheetTable(dc, i, SampleRows(), 1, "", 0, 1, 0, 0, 0, x, y, 1, 0, nullptr, 0, 0, 0, 0);
    } else if (Is(c, "STATIC3")) {
      // docKind 3 picks part 2, while 1 and -1 both pick part 0.
      DrawSplit3Text(dc, -1, 0, &c, Split3Part(docKind), c.text.c_str(), x, y, 1.0);
    } else if (Is(c, "STATICTAX")) {
      DrawSplit2Text(dc, -1, 0, &c, 0, c.text.c_str(), x, y, 1.0);
    } else if (Is(c, "@ADD2")) {
      char line[100] = "";
      // The option selects which company line is read. If the setting leaves the line empty, the
      // content's own text is printed instead.
      GetJishaInfoIni(c.option, line, 1);
      DrawText(dc, c, line[0] ? line : c.text.c_str(), x, y);
    } else if (Is(c, "@FOOTER")) {
      DrawFooter(dc, &c, 1, x, y, 1.0);
    } else if (Is(c, "@MAIL")) {
      DrawText(dc, c, c.text.c_str(), x, y);
      DrawMail(dc, -1, 0, &c, "", x, y, 1.0);
    } else {
      DrawShape(dc, c, x, y);
    }
  }
}

// Amounts other than @KINGAKU, such as @KINGAKU1 or @TAX, and the @SHEET table have no caption
// here. They fall through to DrawShape and leave their place blank.
void CLytPrnRender::DrawCaptions(CDC* dc, int x, int y) {
  static const Fixed kCaptions[] = {{"@TORIHIKISAKI", "取引先"}, {"@BUSHO", "部署"}, {"@DATE", "日付"},
                                    {"@NO", "Ｎｏ"},             {"@PAGE", "ﾍﾟｰｼﾞ"}, {"@ADD1", "住所"},
                                    {"@ADD2", "住所"},           {"@FOOTER", "フッター"}, {nullptr, nullptr}};
  const int n = ContentsInUse();
  for (int i = 0; i < n; ++i) {
    const LytContent& c = contents[i];
    if (DrawFixedText(dc, c, kCaptions, x, y)) continue;
    if (Is(c, "@KINGAKU") || Is(c, "@KOUJIMEI") || Is(c, "@KENMEI") || Is(c, "@BIKOU")) {
      // These four go through the amount drawing with a caption and an empty value, so only the
      // caption carries text.
      const char* caption = Is(c, "@KINGAKU") ? "金額" : Is(c, "@KOUJIMEI") ? "工事名" : Is(c, "@KENMEI") ? "件名" : "備考";
      DrawKingaku(dc, -1, 0, &c, caption, "", x, y, 1.0);
    } else if (Is(c, "@MAIL")) {
      DrawText(dc, c, "郵便番号", x, y);
      DrawMail(dc, -1, 0, &c, "", x, y, 1.0);
    } else if (Is(c, "@TELFAX")) {
      DrawText(dc, c, c.option != 0 ? "FAX" : "電話", x, y);
    } else if (Is(c, "STATIC3")) {
      // The part comes from the docKindForText member, not from an argument, so the caller sets it
      // beforehand; its default of -1 gives part 0.
      DrawSplit3Text(dc, -1, 0, &c, Split3Part(docKindForText), c.text.c_str(), x, y, 1.0);
    } else if (Is(c, "STATIC")) {
      DrawText(dc, c, c.text.c_str(), x, y);
    } else if (Is(c, "STATICTAX")) {
      DrawSplit2Text(dc, -1, 0, &c, 0, c.text.c_str(), x, y, 1.0);
    } else {
      DrawShape(dc, c, x, y);
    }
  }
}
