/*
 * Draws one drawer record into a rectangle, in five lines from its number down to date and costs.
 * MituEntryMarksOf first counts the documents belonging to the record, and DrawMituEntry then
 * takes these counts with the record. Keeping the two apart lets a caller change the marks in
 * between. Both treat a record with flag 0 as an empty slot.
 */
#include "mituentry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "boxdraw.h"
#include "brandel3/brandel3.h"
#include "ostrel3/rzffile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "screenstate.h"
#include "tirnel3/format.h"
#include "tirnel3/settings.h"
#include "varo3start.h"

namespace {
// Record fields are fixed arrays that may be filled to the last byte without a terminator, so the
// length is bounded by the array size.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }
}  // namespace

MituEntryMarks MituEntryMarksOf(const cabinet::HikRecord& rec) {
  MituEntryMarks m;
  // An empty slot keeps all counts at 0 and causes no file lookups.
  if (rec.flag == 0) return m;
  // The data folder and the record's stem form a path without extension; the counting calls
  // receive it as their base.
  const std::string base = DataFolder(Cabinet().dataKind) + Field(rec.stem, sizeof rec.stem);
  m.wvzCount = DocGetFileCnt(base.c_str(), ".WVZ");
  m.docCount = DocGetFileCnt(base.c_str(), ".DOC");
  m.drawingCount = RzfGetFileCnt(base.c_str(), Varo3Program().veskoVer);
  return m;
}

void DrawMituEntry(HDC dc, const RECT& r, const cabinet::HikRecord& rec, const MituEntryMarks& marks) {
  if (rec.flag == 0) return;
  const char* face = ScreenFace().c_str();
  // Records with flag 2 are written in green, all others in black.
  const COLORREF colour = rec.flag == 2 ? 0x008000 : 0;
  auto text = [&](const std::string& t, int x, int y, int w, int h, int size, UINT align) {
    DrawBoxText(dc, face, r, t.c_str(), x, y, w, h, size, colour, align);
  };
  text("NO." + Field(rec.mituNo, sizeof rec.mituNo), 50, 40, 380, 180, 10, 0);
  DrawBoxBitmap(dc, r, rec.printed ? "printer1.bmp" : "printer2.bmp", 430, 40, 65, 180);
  text(rec.printed ? "済" : "未", 495, 40, 65, 180, 10, 0);
  // A mark is drawn only for a count other than 0, and its place stays blank otherwise; the count
  // itself is not shown.
  if (marks.wvzCount) DrawBoxBitmap(dc, r, marks.wvzPicture, 560, 40, 0, 180);
  if (marks.docCount) DrawBoxBitmap(dc, r, marks.docPicture, 640, 40, 0, 180);
  text(std::string("￥") + KanmaFormat_1(rec.kingaku, 0), 692, 40, 264, 180, 10, 2);
  text(Field(rec.cust.name, sizeof rec.cust.name), 50, 220, 1000, 190, 10, 0);
  text(Field(rec.kouji, sizeof rec.kouji), 50, 410, 1000, 190, 10, 0);
  text(Field(rec.kenmei, sizeof rec.kenmei), 50, 600, 1000, 190, 10, 0);
  // The dates stay on one line, smaller when the cell is narrow, never split in two.
  auto number = [&](const std::string& t, int x, int y, int w, int h, int size, UINT align) {
    DrawBoxNumber(dc, face, r, t.c_str(), x, y, w, h, size, colour, align);
  };
  number(Field(rec.date, sizeof rec.date), 50, 790, 180, 180, 10, 0);
  // The drawing mark needs the CAD option, the setting and at least one drawing. Unlike the
  // document marks it shows its count beside the picture.
  if (Varo3Program().cad == 1 && GetInitZumensuIni() == 1 && marks.drawingCount != 0) {
    DrawBoxBitmap(dc, r, "cad.bmp", 248, 790, 0, 180);
    text(std::to_string(marks.drawingCount), 318, 790, 90, 180, 10, 0);
  }
  text("労務費1", 390, 790, 125, 180, 9, 0);
  text(KanmaFormat_1(rec.roumu1, 0), 515, 790, 153, 180, 9, 2);
  // One place serves two uses: the second labour cost when the setting is 1, otherwise whether
  // payment came in. A payYear of 0 or less means unpaid, and no date follows.
  if (GetInitNyuukinIni() == 1) {
    text("労務費2", 688, 790, 125, 180, 9, 0);
    text(KanmaFormat_1(rec.roumu2, 0), 813, 790, 153, 180, 9, 2);
  } else {
    text(rec.payYear > 0 ? "入金済" : "未入金", 688, 790, 125, 180, 9, 0);
    if (rec.payYear > 0) {
      char date[32];
      // Month and day are padded with blanks to two places, so 1 April 1998 reads "1998/ 4/ 1" and
      // dates keep one length.
      std::snprintf(date, sizeof date, "%4d%s%2d%s%2d", rec.payYear, "/", rec.payMonth, "/", rec.payDay);
      number(date, 813, 790, 153, 180, 9, 2);
    }
  }
}
