// The renderer's inside: the state of the draw under way, the stroke buffer, pens, and the
// painters that the dispatcher calls.
#pragma once
#include <cmath>
#include <cstdint>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvdraw.h"
#include "halvoapidb/qorvsurface.h"
#include "plat/gdi.h"

// The points of one draw's strokes: the polyline being collected, the dash walker's
// output, the dash lengths and the length of every collected segment.
struct QorvStrokeBuffer {
  static constexpr int kPoints = 30500;
  POINT points[kPoints];    // the last one holds the end of the last segment added
  POINT out[kPoints];       // the stretch being drawn by the dash walker
  double remaining;         // what is left of the current dash
  double dashes[97];        // the current pen's dashes, thousandths of a device unit
  double segLength[kPoints];
  uint8_t pad[16];
};
static_assert(sizeof(QorvStrokeBuffer) == 732800);

// The draw under way (one per library copy: one draw at a time per process).
struct QorvRenderState {
  QorvSurface* surface = nullptr;
  QorvDbHandle* h = nullptr;
  QorvDrawParam* p = nullptr;
  int terminatorFlag = 0;  // terminator shapes: the stroke buffer keeps no end point
  int chordFlag = 0;       // circle and arc chords: no exclusion-area test
  // Resolved during the draw.
  HDC dc = nullptr;
  QorvStrokeBuffer* sb = nullptr;
  HRGN clip = nullptr;     // the record's clipRegion
  int32_t elementPen[4] = {0, 0, 0, -1};
  // The drawing's own header and the record's replacement tables, looked up once per draw.
  QorvDbInfo* own = nullptr;
  const QorvColorEntry* colourTable = nullptr;
  const QorvLineStyle* styleTable = nullptr;
  const double* widthTable = nullptr;  // the last element pen asked for: colour, width, style, page
  // The pen that SelectElementPen last worked out from the tables, for the elements after
  // it that ask for the same one. Kept only while the page painter runs (nothing changes
  // the tables or the record's pen settings then) and forgotten when it starts.
  struct PenChoice {
    bool on = false, valid = false;
    int32_t page = 0, colour = 0, width = 0, style = 0;  // asked for
    uint32_t rgb = 0;                                    // what it gives
    int32_t dev = 0, styleOut = 0;
    bool geometric = false;
  } penChoice;
  // The element pen asked for last while the page painter runs, put on the device only when
  // something is drawn with it (elements beyond the view ask for pens they never use).
  struct PendingPen {
    bool on = false;
    uint32_t colour = 0;
    int32_t width = 0, style = 0;
    bool geometric = false, dashed = false;
  } pendingPen;
  // A solid brush of the pen's colour for the filled terminators, kept while fills of that
  // colour follow; released with ReleaseFillBrush at the end of the page.
  HBRUSH fillBrush = nullptr;
  COLORREF fillBrushColour = 0;
  // What each pen of the record's pen cache was made from, and pens that left that cache
  // kept for the next pen to be made alike (deleted with the cache).
  struct PenMaking {
    uint32_t colour = 0;
    int32_t width = 0;
    bool geometric = false, dashed = false, roundCaps = false, plainStyles = false;
    int32_t dashCount = 0;
    int32_t dashLengths[16] = {};
    bool operator==(const PenMaking&) const = default;
  };
  PenMaking slotMaking[4];
  // Enough spares for the pens of a drawing's usual colours and styles taken in turn (an
  // element of another height often asks for the pen of one painted a little before).
  static constexpr int kSparePens = 32;
  struct SparePen {
    HPEN pen = nullptr;
    PenMaking making;
  } sparePens[kSparePens];
  int nextSpare = 0;
};

namespace qorv::render {

QorvRenderState& State();

// Puts the upper halves of the processor's vector registers back in their unused state.
// Code of the toolkit and of the system may leave them in use; while they are, every call
// between this (plain) code and the maths library's vector code pays for a change of
// register state, and a draw makes thousands. Called before each element is painted.
void SettleVectorState();

// The pen selected for an element: colour, width and style indices and the page whose
// tables were used; 0, 0, 0, -1 after a release.
struct PenState {
  int32_t colour = 0, width = 0, style = 0, page = -1;
};

// ---- record fields beyond those of the element store ---------------------------------
// Terminator codes at 15 and 16 (15: the end runs on without bound), sizes at 17 and 25;
// sub-kind at 2; page mode (space flag) at 6; point marks: style 57, size factor 66;
// arcs and elliptic arcs: sweep byte after their direction vector.
enum : int {
  QE_SUBKIND = 2, QE_TERM1 = 15, QE_TERM2 = 16, QE_TSIZE1 = 17, QE_TSIZE2 = 25, QE_POINT_STYLE = 57,
  QE_POINT_SIZE = 66, QE_ARC_SWEEP = 107, QE_ELL_SWEEP = 131
};
constexpr int kUnboundedEndCode = 15;

// The node's own colour: flag byte (bit 0) and the colour, in the node's spare bytes.
constexpr int kNodeColourFlag = 210;
constexpr int kNodeColour = 228;
bool NodeOwnColour(const QorvElemNode* n, int32_t* colour);

// Resolves a reference of the record (a caller's registered object or one the renderer made).
void* Ref(QorvRef r);
QorvRef Register(const void* object);
void Drop(QorvRef r);

// ---- device coordinates ----------------------------------------------------------------
// World to device, truncated toward zero and held inside the 32-bit range.
int Saturate(double v);

namespace detail {
// An integer held inside the 32-bit range.
inline int Clamp32(long long v) {
  if ((unsigned long long)v + 2147483648ULL <= 4294967295ULL) return (int)v;
  return v > 0 ? 2147483647 : (int)-2147483648LL;
}
}  // namespace detail

inline int DevX(const QorvDrawParam* p, double x) {
  const double v = (x + p->offsetX) * p->scale;
  // Below 1e15 the truncation and the sum with the origin are exact in integers.
  if (v < 1e15 && v > -1e15) return detail::Clamp32((long long)v + p->originX);
  return Saturate(std::trunc(v) + (double)p->originX);
}

inline int DevY(const QorvDrawParam* p, double y) {
  const double v = (y + p->offsetY) * p->scale;
  if (v < 1e15 && v > -1e15) return detail::Clamp32((long long)p->originY - (long long)v);
  return Saturate((double)p->originY - std::trunc(v));
}

// ---- pens and strokes (pens.cpp) -------------------------------------------------------
QorvStrokeBuffer* AllocStrokeBuffer();
void FreeStrokeBuffer();
void SelectElementPen(QorvRenderState& rs, PenState* out, int page, int colour, int width, int style);
// Puts the element pen asked for on the device if it is not there yet: called before every
// drawing call that uses the pen.
void ApplyPen(QorvRenderState& rs);
void SelectSolidPen(QorvRenderState& rs, int hairline);
// The device width the element pen of these indices would have.
int ElementPenWidth(QorvRenderState& rs, int page, int colour, int width);
// The largest device width (by size) of any element pen of page 0 in this draw.
int MaxElementPenWidth(QorvRenderState& rs);
COLORREF LookupFillColour(QorvRenderState& rs, int page, int colour);
// Adds a device segment to the stroke (the world difference (dx, dy) gives its length for
// the dash walker); a segment that does not join the stroke flushes it first.
void AddStrokeSegmentGeneral(QorvRenderState& rs, int x1, int y1, int x2, int y2, double dx, double dy);
inline void AddStrokeSegment(QorvRenderState& rs, int x1, int y1, int x2, int y2, double dx, double dy) {
  QorvStrokeBuffer* sb = rs.sb;
  QorvDrawParam* p = rs.p;
  const int n = p->strokeCount;
  // Most segments join the stroke being collected, which has room for them.
  if (!sb || n <= 0 || n > 30497 || sb->points[n - 1].x != x1 || sb->points[n - 1].y != y1) {
    AddStrokeSegmentGeneral(rs, x1, y1, x2, y2, dx, dy);
    return;
  }
  sb->points[n] = POINT{x2, y2};
  // Only the dash walker reads the lengths; the dash list changes only after a flush.
  sb->segLength[n] =
      p->dashCount != 0 ? std::sqrt(dx * p->scale * dx * p->scale + dy * p->scale * dy * p->scale) : 0;
  p->strokeCount = n + 1;
  if (!rs.terminatorFlag) sb->points[QorvStrokeBuffer::kPoints - 1] = POINT{x2, y2};
}
void FlushStroke(QorvRenderState& rs);
// Flushes the stroke and starts the dash pattern afresh for the next one.
void FlushStrokeAnew(QorvRenderState& rs);

// ---- segments, terminators, points (segments.cpp) ---------------------------------------
void DrawClippedSegment(const QorvElement& line, QorvRenderState& rs);
// With regionOut it builds the terminator's area (kinds 3, 6, 12) and paints nothing.
void DrawTerminator(int kind, int end, double x, double y, double angle, double size, const PenState& pen,
                    HRGN* regionOut, QorvRenderState& rs);
void DrawPointElement(const QorvElement& point, QorvRenderState& rs, const PenState& pen);
// Whether a terminator code draws an end (0 is a plain end, the unbounded code none).
bool Terminates(int kind);
// Draws the terminators of a line's two ends; the areas they keep free are taken out of
// the clip (the stroke so far is drawn first) and returned united, or null without one.
HRGN DrawLineEnds(QorvRenderState& rs, const QorvElement& line, const PenState& pen);
// Paints the terminators of a line's two ends (with the pen selected now).
void PaintLineEnds(QorvRenderState& rs, const QorvElement& line, const PenState& pen);
// A straight segment from (x1, y1) to (x2, y2) with plain ends.
void Segment(QorvRenderState& rs, double x1, double y1, double x2, double y2);
// Whether the box (world units) lies strictly inside the view window widened by the margin
// the segment painter allows the current pen: chords wholly in it need no window clip.
bool InsideClipWindow(const QorvDrawParam* p, double left, double bottom, double right, double top);
// A chain of chords (circles, arcs, ellipses): its last point with that point's device
// position, worked out once for the two chords that meet there.
struct ChordChain {
  double x = 0, y = 0;
  int dx = 0, dy = 0;
  bool inside = false;  // every point of the chain lies in InsideClipWindow
};
ChordChain StartChords(const QorvRenderState& rs, double x, double y, bool inside);
// The chord to (x, y) through the segment painter (window test, exclusion areas).
void ClippedChord(QorvRenderState& rs, ChordChain& c, double x, double y);
// The chord from the chain's last point to (x, y) with plain ends, as Segment draws it.
[[gnu::always_inline]] inline void Chord(QorvRenderState& rs, ChordChain& c, double x, double y) {
  const QorvDrawParam* p = rs.p;
  // A solid pen leaves a slanted chord with both ends inside the window as it is, a dashed
  // one clips nothing to the window. Without an exclusion area to test, such a chord goes
  // straight to the stroke buffer.
  if (((c.inside && std::fabs(c.x - x) >= 1e-8 && std::fabs(c.y - y) >= 1e-8) || p->dashCount != 0) &&
      (rs.chordFlag || (p->exclusionCount1 == 0 && p->exclusionCount2 == 0))) {
    const int dx = DevX(p, x), dy = DevY(p, y);
    AddStrokeSegment(rs, c.dx, c.dy, dx, dy, c.x - x, c.y - y);
    c.x = x, c.y = y, c.dx = dx, c.dy = dy;
    return;
  }
  ClippedChord(rs, c, x, y);
}
// The solid brush of the selected pen's colour (kept for the next fills), and its release.
HBRUSH FillBrush(QorvRenderState& rs);
void ReleaseFillBrush(QorvRenderState& rs);
// Region bookkeeping: unites b into *a (taking b over).
void UniteRegion(HRGN* a, HRGN b);
// Removes the region from the clip area / puts the record's clip region back.
void ExcludeRegion(QorvRenderState& rs, HRGN r);
void RestoreClip(QorvRenderState& rs);

// ---- lines and dimensions (lines.cpp) ---------------------------------------------------
void PaintLine(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, const PenState& pen);
void PaintArcElement(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, const PenState& pen);
int InheritTerminators(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, HRGN* regionOut);
int IsFirstDimensionMember(QorvRenderState& rs, QorvElemNode* node);
int IsDimensionAuxMember(QorvRenderState& rs, const QorvElement& e, QorvElemNode* node);
int IsRunOnDimensionArc(QorvRenderState& rs, const QorvElement& e, QorvElemNode* node);

// ---- curves (curves.cpp) -------------------------------------------------------------------
void PaintCircleArc(QorvRenderState& rs, int* phase, QorvElement& e);
void PaintEllipse(QorvRenderState& rs, QorvElement& e, const PenState& pen);
// Curves step their points by turning the last one where its rounding cannot show (on from
// the start; off, every point is worked out afresh: the same drawing, slower).
void SetCurveTurningOn(bool on);
// Whether the curve painter would cull the curve with a pen of that device width.
bool CurveCulled(const QorvDrawParam* p, const QorvElement& e, int penWidth);
// Whether a line with the shapes of its ends lies beyond the view window, widened as the
// painters widen it for a pen of that device width, and beyond the device: nothing of it
// could show. Lines with an unbounded end or a filled dot at an end are never culled.
bool LineCulled(const QorvDrawParam* p, const QorvElement& e, int penWidth);
// How far the shapes of a terminator of that size reach from the line's end.
double TerminatorReach(const QorvDrawParam* p, double size);
// Whether a point's mark lies wholly off the device.
bool PointMarkOffDevice(const QorvDrawParam* p, const QorvElement& e);

// ---- viewports ------------------------------------------------------------------------------
// The clip polygon of the record's clip window, in device units.
HRGN ClipWindowRegion(const QorvDrawParam* p);
// Paints the frame and, clipped to it, the model through the viewport's transform.
void PaintViewport(QorvRenderState& rs, QorvElement& e);
void ViewportTransformPoint(const double* t, double* x, double* y);
double ViewportRotation(const double* t);
// Maps an element copy through the record's viewport transform (points, lengths, angles).
void MapThroughViewport(const QorvDrawParam* p, QorvElement& e);

// ---- dispatch (dispatch.cpp) ----------------------------------------------------------------
void DispatchElement(QorvRenderState& rs, PenState* pen, QorvElemNode* node, const QorvElement* record);
void PaintByHeight(QorvRenderState& rs, QorvMark* set);
void PaintMarkSet(PenState* pen, QorvRenderState& rs, QorvMark* set);
int ResolveLockColour(QorvDbHandle* h, QorvElement& e);
// Heights for the height order and QorvDrawPre: false for kinds that have none.
bool ElementHeight(const QorvElement& e, double* h);
// What QorvDrawPre takes of an element of the list: the element (and a group's members)
// counted, the height range widened by its height.
void CountForDraw(QorvElemNode* n, int32_t& count, double& lo, double& hi);

// The painters of texts, regions, figures, pictures and viewports.
void PaintOtherKind(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, const PenState& pen);

// ---- paint regions (regions.cpp) ------------------------------------------------------------
void DrawPaintGroup(QorvRenderState& rs, PenState* pen, QorvElemNode* group);
void PaintRegion(QorvElemNode* group, QorvRenderState& rs, PenState* pen);
void DrawRegionOutline(QorvRenderState& rs, PenState* pen, QorvElemNode* group, int colour);
QorvElemNode* FindNextBoundaryElement(QorvElement* out, QorvRenderState& rs, QorvElemNode* from);

// ---- pictures (pictures.cpp) ------------------------------------------------------------------
void DrawRasterElement(QorvRenderState& rs, QorvElemNode* node, QorvElement& e);
void DrawBitmapElement(QorvRenderState& rs, QorvElement& e, int viewport);
// Copies a colour band so that source pixels of the key colour leave the target unchanged.
void BlitMaskedBand(int height, int width, HDC src, HDC dst, int x, int y, COLORREF key);

// ---- figure instances (figures.cpp) ---------------------------------------------------------
// Draws the members of the definition whose head is given, placed by the instance.
void DrawFigureInstance(QorvElemNode* head, const QorvElement& inst, QorvRenderState& rs, PenState& pen);

// ---- the stroke kanji font (strokeglyph.cpp) ---------------------------------------------------
// One character: (x, y) the top-left corner of its cell, turned by angle about it; the
// vertical shift (percent of the cell height) lifts the glyph within the cell.
void DrawStrokeGlyph(QorvRenderState& rs, double x, double y, double cellHeight, double widthRatio, double angle,
                     double verticalShift, unsigned jis);

// ---- texts (texts.cpp) ---------------------------------------------------------------------
void DrawTextElement(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, const PenState& pen);
// Puts back the font that the selected text font replaced and deletes the text font.
void ReleaseTextFont(QorvRenderState& rs);

}  // namespace qorv::render
