// The framework's point, size and rectangle classes over the Windows records, shared by
// the window and drawing layers.
#pragma once
#include "plat/wintypes.h"

// These repeat the typedefs in gdi.h. C++ accepts a repeated typedef only while both name the same
// type, so the two sets have to stay identical for a source that includes both headers.
typedef const RECT* LPCRECT;
typedef RECT* LPRECT;
typedef POINT* LPPOINT;

// Adds no fields and no virtual functions, as do CPoint and CRect, so the object keeps the layout
// of the plain record and can stand in for it in calls that take one.
class CSize : public SIZE {
 public:
  CSize() { cx = cy = 0; }
  CSize(int x, int y) { cx = x; cy = y; }
  CSize(SIZE s) { cx = s.cx; cy = s.cy; }
  bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const SIZE& o) const { return !(*this == o); }
};

class CPoint : public POINT {
 public:
  CPoint() { x = y = 0; }
  CPoint(int px, int py) { x = px; y = py; }
  CPoint(POINT p) { x = p.x; y = p.y; }
  // From a message's lParam: x in the low word, y in the high word, both signed.
  explicit CPoint(LPARAM l) { x = (short)(l & 0xFFFF); y = (short)((l >> 16) & 0xFFFF); }
  void Offset(int dx, int dy) { x += dx; y += dy; }
  bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
  bool operator!=(const POINT& o) const { return !(*this == o); }
  CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
  CSize operator-(const POINT& p) const { return CSize(x - p.x, y - p.y); }
  CPoint& operator+=(const SIZE& s) { x += s.cx; y += s.cy; return *this; }
  CPoint& operator-=(const SIZE& s) { x -= s.cx; y -= s.cy; return *this; }
};

class CRect : public RECT {
 public:
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
  CRect(LPCRECT r) { left = r->left; top = r->top; right = r->right; bottom = r->bottom; }
  // The size is added to the corner, so right and bottom lie one past the last point inside: (10,
  // 20) with size 30 by 40 gives 10, 20, 40, 60.
  CRect(POINT p, SIZE s) { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
  CRect(POINT tl, POINT br) { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // An inverted rectangle counts as empty too. IsRectNull is narrower: 5, 5, 5, 5 is empty but not
  // null.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Left and top belong to the rectangle, right and bottom do not, so neighbours sharing an edge
  // never both claim a point. An inverted rectangle contains nothing until NormalizeRect has
  // swapped its sides.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { left = top = right = bottom = 0; }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Both sides move, so the width grows by twice dx: 10..20 inflated by 3 becomes 7..23. Deflating
  // the same span by 6 crosses the sides (16..14), which IsRectEmpty reports as empty.
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void NormalizeRect() {
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
  }
  // Intersection / union of two rectangles; false / empty result when they do not meet.
  bool IntersectRect(LPCRECT a, LPCRECT b) {
    left = a->left > b->left ? a->left : b->left;
    top = a->top > b->top ? a->top : b->top;
    right = a->right < b->right ? a->right : b->right;
    bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    // Rectangles that merely touch do not meet: 0..10 and 10..20 give left = right = 10, and the
    // result is zeroed.
    if (IsRectEmpty()) { SetRectEmpty(); return false; }
    return true;
  }
  bool UnionRect(LPCRECT a, LPCRECT b) {
    const CRect ra(a), rb(b);
    // An empty operand is ignored, or a zeroed one would stretch the union to the origin. If both
    // are empty, b's coordinates are kept as they are and the answer is false.
    if (ra.IsRectEmpty()) { *this = rb; return !rb.IsRectEmpty(); }
    if (rb.IsRectEmpty()) { *this = ra; return true; }
    left = ra.left < rb.left ? ra.left : rb.left;
    top = ra.top < rb.top ? ra.top : rb.top;
    right = ra.right > rb.right ? ra.right : rb.right;
    bottom = ra.bottom > rb.bottom ? ra.bottom : rb.bottom;
    return true;
  }
  bool operator==(const RECT& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const RECT& o) const { return !(*this == o); }
  // The pointer is to this object itself, so a callee's writes land here.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};
