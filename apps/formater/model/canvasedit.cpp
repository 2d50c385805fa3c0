/*
 * Carries out the canvas commands on a LayoutModel in memory. Moving, aligning and sizing change
 * the screen rectangle of a content and then settle it, which brings the percent fields into line.
 * Commands that change the model take their undo snapshot before the first change, and those with
 * a Changed list note the old rectangle before touching it. CopyMarked and PasteInto hand contents
 * over through a PasteBuffer, which one paste empties. The own-company functions work on bare
 * content arrays, with no snapshot and no rectangles.
 */
#include "canvasedit.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "formaterids.h"

namespace {

struct Tool {
  int id;
  const char* key;
  const char* text;
};

const Tool kTools[] = {
    {ID_TOOL_22812, "LINE1", ""},
    {ID_TOOL_22815, "LINE2", ""},
    {ID_TOOL_22813, "RECT", ""},
    {ID_TOOL_22810, "STATIC", "STATIC"},
    {ID_TOOL_22880, "STATIC3", "11御 見 積 書11御 請 求 書11御 納 品 書"},
    {ID_TOOL_22883, "STATICTAX", "24消費税は含まれています。26消費税は含まれていません。"},
    {ID_TOOL_22814, "PICT", "PICT"},
    {ID_TOOL_22827, "@DATE", "9999/99/99"},
    {ID_TOOL_22828, "@NO", "No."},
    {ID_TOOL_22818, "@KINGAKU1", "合計金額"},
    {ID_TOOL_22837, "@TAX", "9999"},
    {ID_TOOL_22819, "@TORIHIKISAKI", "TORIHIKISAKI"},
    {ID_TOOL_32895, "@BUSHO", "BUSHO"},
    {ID_TOOL_22820, "@KOUJIMEI", "工事名"},
    {ID_TOOL_22821, "@KENMEI", "件  名"},
    {ID_TOOL_22874, "@BIKOU", "BIKOU"},
    {ID_TOOL_22822, "@PAGE", "999"},
    {ID_TOOL_22823, "@SHEET", ""},
    {ID_TOOL_22854, "@MAIL", "123-4567"},
    {ID_TOOL_22855, "@ADD1", "ADD1"},
    {ID_TOOL_22859, "@TELFAX", "06-123-4567"},
    {ID_TOOL_22873, "@ADD2", "ADD2"},
    {ID_TOOL_22881, "@ADD3", "ADD3"},
    {ID_TOOL_22888, "@FOOTER", "FOOTER"},
};

// The entry found lies in a static table, so the pointers ToolKey and ToolText pass on stay valid
// for the whole run.
const Tool* FindTool(int id) {
  for (const Tool& t : kTools)
    if (t.id == id) return &t;
  return nullptr;
}

// An exact comparison that tells capitals from small letters.
bool Is(const LytContent& c, const char* key) { return std::strcmp(c.key.c_str(), key) == 0; }

// The contents a command applies to: the marked ones and the current one, even when that is
// unmarked. A current index of -1 matches none.
bool Acts(const LayoutModel& m, int i) { return m.marked[i] || i == m.current; }

// Has to run before the rectangle changes, since it records the old place for repainting. Both
// lists grow together, so entry n of one belongs to entry n of the other. A null list means the
// caller wants no record.
void Keep(const LayoutModel& m, int i, Changed* changed) {
  if (!changed) return;
  changed->index.push_back(i);
  changed->oldRects.push_back(ScreenRectOf(m, i));
}

// Screen rectangle changed: percent fields from it and the rectangle again from them.
void Settle(LayoutModel& m, int i) {
  // The order matters: PercentToScreen first would overwrite the new rectangle with the place
  // still held in the percent fields.
  m.ScreenToPercent(i);
  m.PercentToScreen(i);
}

void Shift(LayoutModel& m, int i, double dy, double dx) {
  double* r = m.screenRect[i];
  r[SCR_TOP] += dy;
  r[SCR_BOTTOM] += dy;
  r[SCR_LEFT] += dx;
  r[SCR_RIGHT] += dx;
  Settle(m, i);
}

// Matches only lower-case file names, so callers lower the text of a picture before asking.
bool IsLogo(const LytContent& c) { return Is(c, "PICT") && std::strcmp(c.text.c_str(), "logo.bmp") == 0; }

}  // namespace

const char* ToolKey(int toolCmd) {
  const Tool* t = FindTool(toolCmd);
  return t ? t->key : nullptr;
}

const char* ToolText(int toolCmd) {
  const Tool* t = FindTool(toolCmd);
  return t ? t->text : nullptr;
}

// Round2(0.125) goes through 12.5 and 13 to 0.13, and Round2(-0.125) gives -0.13.
double Round2(double v) { return std::round(v * 100) / 100; }

void MakeNewContent(LytContent* c, const char* key, const char* text, const LayoutModel& m, double x, double y) {
  const double w = m.paperRight - m.paperLeft, h = m.paperBottom - m.paperTop;
  *c = LytContent();
  c->key = key;
  // The click becomes a percentage of the paper: with the paper from 10 to 610, a click at 160
  // gives 150 / 600 * 100 = 25. A paper without width or height gives 0 instead of a division by
  // zero.
  c->x = w != 0 ? Round2((x - m.paperLeft) / w * 100) : 0;
  c->y = h != 0 ? Round2((y - m.paperTop) / h * 100) : 0;
  const bool line1 = std::strcmp(key, "LINE1") == 0, line2 = std::strcmp(key, "LINE2") == 0;
  const bool rect = std::strcmp(key, "RECT") == 0;
  // Sizes in percent, made from the paper's width in pixels.
  c->width = Round2(line2 ? w / 80 : w / 20);
  // On a paper 600 pixels wide LINE1 is 30 wide and 3.75 high, LINE2 is 7.5 by 7.5, and the other
  // keys are 30 by 7.5.
  c->height = Round2(line1 ? w / 160 : w / 80);
  c->lineAttr = 1;
  c->colour = 0;
  c->fontName = "ＭＳ 明朝";
  c->fontSize = 100;
  c->format = line1 || line2 || rect ? 0 : 4;
  c->weight = 400;
  static const char* const kNamed[] = {"@KINGAKU1", "@KOUJIMEI", "@KENMEI", "@TAX", "@BIKOU"};
  for (const char* k : kNamed)
    if (std::strcmp(key, k) == 0) c->option = 25 * 8 + 1;  // name shown, 25 percent for it
  if (std::strcmp(key, "@ADD1") == 0) c->option = 15;     // 県, 市, 町 and 番
  c->text = text;
}

void MakeNewSheet(LytSheetBlock* s, const LytContent& c, bool jouken) {
  static const char* const kJouken[] = {"Ｎｏ", "内容１", "内容２", "内容３", "内容４", "内容５", "内容６", "内容７"};
  static const char* const kOther[] = {"行番", "名称", "規格", "数量", "単位", "単価", "金額", "備考"};
  *s = LytSheetBlock();
  // Only 8 columns are in use, but the loop below fills all LYT_MAX_COLS so that the spare ones
  // hold defined values too.
  s->rows = 11;
  s->cols = 8;
  for (int k = 0; k < LYT_MAX_COLS; ++k) {
    const bool used = k < 8;
    // The integer division gives 12 for each of the first seven columns, 84 together; the eighth
    // takes the remaining 16 so that the widths add up to 100.
    s->colWidth[k] = k < 7 ? 100 / 8 : (k == 7 ? 100 - 7 * (100 / 8) : 0);
    // Spare columns get a single blank as key and caption, not an empty text.
    s->key[k] = used ? (jouken ? kJouken[k] : kOther[k]) : " ";
    s->caption[k] = s->key[k];
    s->headFace[k] = c.fontName;
    s->headColour[k] = c.colour;
    s->headWeight[k] = c.weight;
    s->headItalic[k] = c.italic;
    s->headUnderline[k] = c.underline;
    s->headStrike[k] = c.strikeOut;
    s->headExtra[k] = c.lineCount;
    s->headSize[k] = 70;
    s->headAlign[k] = 5;
    s->bodyFace[k] = c.fontName;
    s->bodyColour[k] = c.colour;
    s->bodyWeight[k] = c.weight;
    s->bodyItalic[k] = c.italic;
    s->bodyUnderline[k] = c.underline;
    s->bodyStrike[k] = c.strikeOut;
    s->bodySize[k] = 70;
    const bool number = k == 3 || k == 5 || k == 6;  // 数量, 単価, 金額
    s->bodyAlign[k] = number ? 6 : (k == 4 ? 5 : 4);
    s->bodyComma[k] = number ? 1 : 0;
  }
  for (int l = 0; l < LYT_TABLE_LINES; ++l) {
    // Only the low byte of the line attribute is the width; a content fresh from MakeNewContent
    // has 1 there.
    s->lineWidth[l] = c.lineAttr & 0xFF;
    s->lineStyle[l] = l == 7 ? 2 : 0;  // dotted between the first two columns
    s->lineColour[l] = c.colour;
  }
  s->totalText = "小    計";
  s->nextText = "次    項";
  s->tanpTotalText = "小    計";
  s->tanpNextText = "次    項";
  s->totalAlign = s->nextAlign = s->tanpTotalAlign = s->tanpNextAlign = 1;
}

RECT ScreenRectOf(const LayoutModel& m, int i) {
  const double* r = m.screenRect[i];
  return RECT{(int)r[SCR_LEFT], (int)r[SCR_TOP], (int)r[SCR_RIGHT], (int)r[SCR_BOTTOM]};
}

// Swaps the edges of a rectangle that was drawn or sized backwards; one without width or height
// stays as it is.
RECT Normalised(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

namespace {

// The marked contents other than the current one, each changed by fn(its rectangle, the
// current one's) after one snapshot; false when nothing was there to change.
template <class Fn>
bool ArrangeOthers(LayoutModel& m, Changed* changed, Fn fn) {
  // Without a valid current content there is nothing to align to, and the return comes before the
  // snapshot so that no undo step is made.
  const int cur = m.current;
  if (cur < 0 || cur >= m.count) return false;
  m.TakeSnapshot();
  bool any = false;
  for (int i = 0; i < m.count; ++i) {
    // Skipping the current content keeps the reference rectangle unchanged for the whole loop.
    if (!m.marked[i] || i == cur) continue;
    any = true;
    Keep(m, i, changed);
    fn(m.screenRect[i], m.screenRect[cur]);
    Settle(m, i);
  }
  return any;
}

}  // namespace

bool AlignMarked(LayoutModel& m, AlignKind kind, Changed* changed) {
  return ArrangeOthers(m, changed, [kind](double* r, const double* c) {
    switch (kind) {
      // The opposite edge moves first, while the old edge is still there to measure the distance.
      // With a content from 10 to 50 and the current right edge at 80, the left goes to 40 and the
      // right to 80, so the width stays 40. The other cases work the same way.
      case ALIGN_RIGHT: r[SCR_LEFT] += c[SCR_RIGHT] - r[SCR_RIGHT]; r[SCR_RIGHT] = c[SCR_RIGHT]; break;
      case ALIGN_LEFT: r[SCR_RIGHT] += c[SCR_LEFT] - r[SCR_LEFT]; r[SCR_LEFT] = c[SCR_LEFT]; break;
      case ALIGN_TOP: r[SCR_BOTTOM] += c[SCR_TOP] - r[SCR_TOP]; r[SCR_TOP] = c[SCR_TOP]; break;
      case ALIGN_BOTTOM: r[SCR_TOP] += c[SCR_BOTTOM] - r[SCR_BOTTOM]; r[SCR_BOTTOM] = c[SCR_BOTTOM]; break;
    }
  });
}

bool SameSizeMarked(LayoutModel& m, SameKind kind, Changed* changed) {
  return ArrangeOthers(m, changed, [kind](double* r, const double* c) {
    // The left and top edges stay in place. SAME_BOTH passes both tests and so takes width and
    // height.
    if (kind != SAME_HEIGHT) r[SCR_RIGHT] = r[SCR_LEFT] + (c[SCR_RIGHT] - c[SCR_LEFT]);
    if (kind != SAME_WIDTH) r[SCR_BOTTOM] = r[SCR_TOP] + (c[SCR_BOTTOM] - c[SCR_TOP]);
  });
}

namespace {

// The marked and the current contents, each changed by fn; one snapshot before the first.
template <class Fn>
void ChangeActing(LayoutModel& m, Changed* changed, Fn fn) {
  // The snapshot waits for the first content that is affected, so a command that finds none adds
  // no undo step.
  bool snapped = false;
  for (int i = 0; i < m.count; ++i) {
    if (!Acts(m, i)) continue;
    if (!snapped) m.TakeSnapshot();
    snapped = true;
    Keep(m, i, changed);
    fn(m.screenRect[i]);
    Settle(m, i);
  }
}

}  // namespace

void MoveMarked(LayoutModel& m, double dy, double dx, Changed* changed) {
  ChangeActing(m, changed, [=](double* r) {
    r[SCR_TOP] += dy;
    r[SCR_BOTTOM] += dy;
    r[SCR_LEFT] += dx;
    r[SCR_RIGHT] += dx;
  });
}

void SizeMarked(LayoutModel& m, double dBottom, double dRight, Changed* changed) {
  ChangeActing(m, changed, [=](double* r) {
    r[SCR_BOTTOM] += dBottom;
    r[SCR_RIGHT] += dRight;
  });
}

void MoveAll(LayoutModel& m, double dy, double dx) {
  m.TakeSnapshot();
  for (int i = 0; i < m.count; ++i) {
    // The marks stay set afterwards, so a following command acts on the whole layout.
    m.marked[i] = 1;
    Shift(m, i, dy, dx);
  }
}

void BringToTop(LayoutModel& m) {
  m.TakeSnapshot();
  if (m.count < 2) return;
  int from = -1;
  // The search stops short of the last content, which is on top already. Only the first match
  // moves: with A B C D and B chosen the order becomes A C D B, and the current index becomes 3.
  for (int i = 0; i < m.count - 1 && from < 0; ++i)
    if (Acts(m, i)) from = i;
  if (from < 0) return;
  const LytContent moved = m.contents[from];
  double rect[4];
  // screenRect runs parallel to contents, so the rectangle has to travel with its content.
  std::memcpy(rect, m.screenRect[from], sizeof rect);
  for (int i = from; i < m.count - 1; ++i) {
    m.contents[i] = m.contents[i + 1];
    m.marked[i] = m.marked[i + 1];
    std::memcpy(m.screenRect[i], m.screenRect[i + 1], sizeof rect);
  }
  const int last = m.count - 1;
  m.contents[last] = moved;
  std::memcpy(m.screenRect[last], rect, sizeof rect);
  m.current = last;
  m.ClearMarks();
}

void DeleteMarked(LayoutModel& m) {
  m.TakeSnapshot();
  // Which contents go is decided before anything moves, so the current content is the
  // one the user chose and not whatever slides into its index.
  int kept = 0;
  // Closes the gaps in one pass. With A B C D, B marked and D current, A and C remain in slots 0
  // and 1, and slots 2 and 3 are reset. The marks are not moved along, because Acts still reads
  // them by the old index; they are cleared at the end.
  for (int i = 0; i < m.count; ++i) {
    if (Acts(m, i)) continue;
    if (kept != i) {
      m.contents[kept] = m.contents[i];
      std::memcpy(m.screenRect[kept], m.screenRect[i], sizeof m.screenRect[i]);
    }
    ++kept;
  }
  for (int i = kept; i < m.count; ++i) m.contents[i] = LytContent();
  m.count = kept;
  m.current = -1;
  m.ClearMarks();
}

int CopyMarked(const LayoutModel& m, PasteBuffer* buf) {
  const double pw = m.paperRight - m.paperLeft, ph = m.paperBottom - m.paperTop;
  int n = 0;
  for (int i = 0; i < m.count; ++i) {
    // Unlike moving and deleting, copying passes over a current content that is not marked.
    if (!m.marked[i]) continue;
    const LytContent& c = m.contents[i];
    const double across = pw * c.width;
    // Height over width in pixels, so that PasteInto can keep the shape on a paper of other
    // proportions. A content of 20 by 10 percent on 600 x 800 has 8000 / 12000 = 0.667; pasted on
    // 800 x 600 it gets a height of about 17.8 percent. NAN marks a content without width, whose
    // height is then pasted unchanged.
    buf->ratio[n] = across != 0 ? ph * c.height / across : NAN;
    ContentsCopy(&buf->contents[n], &c);
    buf->contents[n].x -= 5;
    buf->contents[n].y -= 5;
    ++n;
  }
  SheetCopy(&buf->sheet, &m.sheet);
  buf->count = n;
  return n;
}

PasteResult PasteInto(LayoutModel& m, PasteBuffer* buf) {
  PasteResult r;
  m.TakeSnapshot();
  m.ClearMarks();
  const double pw = m.paperRight - m.paperLeft, ph = m.paperBottom - m.paperTop;
  for (int k = 0; k < buf->count; ++k) {
    LytContent c;
    ContentsCopy(&c, &buf->contents[k]);
    if (Is(c, "@SHEET")) {
      bool has = false;
      // Checked again for each table in the buffer, so a table pasted a moment ago also blocks the
      // next one. A layout has one sheet block, which a second table would overwrite.
      for (int i = 0; i < m.count; ++i) has |= Is(m.contents[i], "@SHEET");
      if (has) {
        ++r.tablesRefused;
        continue;
      }
    }
    if (m.count >= LYT_MAX_CONTENTS) {
      // The contents not yet pasted are dropped, as the buffer is emptied below in any case.
      r.full = true;
      break;
    }
    if (Is(c, "@SHEET")) SheetCopy(&m.sheet, &buf->sheet);
    // The same shape on the screen as where it was copied.
    if (std::isfinite(buf->ratio[k]) && ph != 0) c.height = pw * c.width * buf->ratio[k] / ph;
    // The content has to stand in its slot before PercentToScreen can work out its rectangle.
    const int i = m.count++;
    ContentsCopy(&m.contents[i], &c);
    m.marked[i] = 1;
    m.PercentToScreen(i);
    ++r.pasted;
  }
  buf->count = 0;
  m.current = -1;
  return r;
}

int CollectJishaPart(LytContent* contents, int count, LytContent* out) {
  int n = 0;
  bool logo = false;
  for (int i = 0; i < count && n < JISHA_PART_MAX; ++i) {
    LytContent& c = contents[i];
    if (Is(c, "PICT")) {
      // Lowering comes before the logo test because IsLogo compares exactly; LOGO.BMP would
      // otherwise be missed.
      c.text.MakeLower();
      if (!logo && IsLogo(c)) {
        logo = true;
        ContentsCopy(&out[n++], &c);
      }
    } else if (Is(c, "@ADD2")) {
      ContentsCopy(&out[n++], &c);
    }
  }
  return n;
}

bool ReplaceJishaPart(LytContent* contents, int* count, const LytContent* part, int partCount) {
  int kept = 0;
  for (int i = 0; i < *count; ++i) {
    LytContent& c = contents[i];
    if (Is(c, "PICT")) c.text.MakeLower();
    // Every logo picture goes here, while CollectJishaPart takes only the first.
    if (Is(c, "@ADD2") || IsLogo(c)) continue;
    if (kept != i) ContentsCopy(&contents[kept], &c);
    ++kept;
  }
  bool all = true;
  for (int k = 0; k < partCount; ++k) {
    // What fits stays appended; the result tells the caller that the rest was left out.
    if (kept >= LYT_MAX_CONTENTS) {
      all = false;
      break;
    }
    ContentsCopy(&contents[kept++], &part[k]);
  }
  // Clears the slots left over when the layout became shorter. It needs the old count, so the new
  // one is stored only afterwards.
  for (int i = kept; i < *count; ++i) contents[i] = LytContent();
  *count = kept;
  return all;
}
