// The framework's drawing classes over the drawing layer: CDC and the GDI object classes
// (CGdiObject, CPen, CBrush, CFont, CBitmap, CRgn, CPalette), with the member functions
// the programs use. Objects created through a class are deleted with it; FromHandle
// gives the object that owns a handle, or a wrapper that owns nothing.
// The window layer derives its paint and client device contexts from CDC.
#pragma once
#include "plat/cstring.h"
#include "plat/gdi.h"

// Holds one GDI handle. The Create functions of the derived classes make a handle with the global
// function of the same kind and pass it to Attach, whose result they return as their own.
class CGdiObject {
 public:
  CGdiObject() = default;
  // Virtual, so that deleting a CPen or CFont through a CGdiObject pointer runs the whole
  // destructor chain.
  virtual ~CGdiObject();
  // Copying is ruled out because two objects would then hold the same handle and both would delete
  // it.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  // Null until something is attached. The inline members pass it on without a check, so what a
  // call on an empty object does is up to the global function.
  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ obj);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // The leading :: is needed here and in the wrappers below: without it the name would resolve to
  // the member itself.
  int GetObject(int size, void* out) const { return ::GetObject(m_hObject, size, out); }
  BOOL CreateStockObject(int which);
  static CGdiObject* FromHandle(HGDIOBJ obj);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // The result of CreatePen is dropped here. Code that has to react to a failure should construct
  // an empty pen and call CreatePen itself.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  CPen(int style, int width, const LOGBRUSH* brush, int count = 0, const DWORD* styles = nullptr) {
    CreatePen(style, width, brush, count, styles);
  }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  // The type of the third argument chooses between this and the plain colour version. A bare 0
  // converts to a null pointer as well as to a colour, so black should be passed as a typed
  // COLORREF value. The styles array holds count dash and gap lengths for a user-defined style.
  BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int count = 0, const DWORD* styles = nullptr) {
    return Attach(::ExtCreatePen((DWORD)style, (DWORD)width, brush, (DWORD)count, styles));
  }
  BOOL CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }
  int GetLogPen(LOGPEN* lp) { return GetObject(sizeof(LOGPEN), lp); }
  // The typed conversion lets a CPen be handed to a function that takes an HPEN without a cast.
  // The handle stays with the object, so it must not be used after the pen is gone.
  operator HPEN() const { return (HPEN)m_hObject; }
  static CPen* FromHandle(HPEN pen);
};

// CBrush only needs pointers to CBitmap, which is defined further down. The two members that have
// to look inside a bitmap are therefore only declared here.
class CBitmap;
class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // Explicit, since otherwise a plain colour number would silently turn into a temporary brush
  // wherever a CBrush is expected.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  // Hatch style first, colour second. Both are integers, so swapped arguments would still compile.
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  explicit CBrush(CBitmap* bitmap);
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
  BOOL CreatePatternBrush(CBitmap* bitmap);
  int GetLogBrush(LOGBRUSH* lb) { return GetObject(sizeof(LOGBRUSH), lb); }
  operator HBRUSH() const { return (HBRUSH)m_hObject; }
  static CBrush* FromHandle(HBRUSH brush);
};

class CDC;
class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirect(lf)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const char* face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline,
                               strikeOut, charSet, outPrecision, clipPrecision, quality,
                               pitchAndFamily, face));
  }
  // Size in tenths of a point, turned into a height for the device (screen when null).
  BOOL CreatePointFont(int pointSize10, const char* face, CDC* dc = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONTA* lf, CDC* dc = nullptr);
  int GetLogFont(LOGFONTA* lf) { return GetObject(sizeof(LOGFONTA), lf); }
  operator HFONT() const { return (HFONT)m_hObject; }
  static CFont* FromHandle(HFONT font);
};

class CBitmap : public CGdiObject {
 public:
  BOOL LoadBitmap(const char* name);
  // MAKEINTRESOURCE carries the id in the pointer value itself: id 101 arrives at the other
  // overload as address 101. That overload must therefore tell ids from names before it reads any
  // characters.
  BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }
  BOOL CreateBitmap(int w, int h, UINT planes, UINT bitCount, const void* bits) {
    return Attach(::CreateBitmap(w, h, planes, bitCount, bits));
  }
  BOOL CreateBitmapIndirect(const BITMAP* bm) { return Attach(::CreateBitmapIndirect(bm)); }
  BOOL CreateCompatibleBitmap(CDC* dc, int w, int h);
  int GetBitmap(BITMAP* bm) { return GetObject(sizeof(BITMAP), bm); }
  DWORD SetBitmapBits(DWORD bytes, const void* bits) { return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, bytes, bits); }
  // The byte count passes through a signed LONG, so it has to stay below 2^31.
  DWORD GetBitmapBits(DWORD bytes, void* bits) const { return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)bytes, bits); }
  operator HBITMAP() const { return (HBITMAP)m_hObject; }
  static CBitmap* FromHandle(HBITMAP bitmap);
};

// The Create functions give an empty object its region. CombineRgn, CopyRgn, SetRectRgn and
// OffsetRgn change the region already held, so one must be created first, if only an empty
// rectangle.
class CRgn : public CGdiObject {
 public:
  // The right and bottom edges lie outside: a region from (0,0) to (10,10) contains (9,9) but not
  // (10,10).
  BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
  BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
  BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
  BOOL CreateEllipticRgnIndirect(LPCRECT r) { return Attach(::CreateEllipticRgnIndirect(r)); }
  BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
  }
  BOOL CreatePolygonRgn(const POINT* pts, int count, int mode) { return Attach(::CreatePolygonRgn(pts, count, mode)); }
  // The points of the polygons follow one another in pts, and counts says how many belong to each.
  // With counts {3, 4} and polys 2, seven points are read.
  BOOL CreatePolyPolygonRgn(const POINT* pts, const int* counts, int polys, int mode) {
    return Attach(::CreatePolyPolygonRgn(pts, counts, polys, mode));
  }
  // The result replaces this object's region. b may be null for a mode that needs one source, but
  // a is dereferenced and must not be null. The int returned is the kind of region that results,
  // not a plain success flag.
  int CombineRgn(CRgn* a, CRgn* b, int mode) {
    return ::CombineRgn((HRGN)m_hObject, (HRGN)a->GetSafeHandle(), b ? (HRGN)b->GetSafeHandle() : nullptr, mode);
  }
  int CopyRgn(CRgn* src) { return ::CombineRgn((HRGN)m_hObject, (HRGN)src->GetSafeHandle(), nullptr, RGN_COPY); }
  void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn((HRGN)m_hObject, l, t, r, b); }
  void SetRectRgn(LPCRECT r) { ::SetRectRgn((HRGN)m_hObject, r->left, r->top, r->right, r->bottom); }
  int OffsetRgn(int dx, int dy) { return ::OffsetRgn((HRGN)m_hObject, dx, dy); }
  int GetRgnBox(LPRECT r) const { return ::GetRgnBox((HRGN)m_hObject, r); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
  BOOL PtInRegion(POINT p) const { return ::PtInRegion((HRGN)m_hObject, p.x, p.y); }
  // True as soon as some part of the rectangle overlaps the region; it does not mean that the
  // rectangle lies inside.
  BOOL RectInRegion(LPCRECT r) const { return ::RectInRegion((HRGN)m_hObject, r); }
  BOOL EqualRgn(CRgn* o) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)o->GetSafeHandle()); }
  operator HRGN() const { return (HRGN)m_hObject; }
  static CRgn* FromHandle(HRGN rgn);
};

class CPalette : public CGdiObject {
 public:
  BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
  // out must have room for count entries; start is the index of the first one to read.
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* out) const {
    return ::GetPaletteEntries((HPALETTE)m_hObject, start, count, out);
  }
  operator HPALETTE() const { return (HPALETTE)m_hObject; }
  static CPalette* FromHandle(HPALETTE pal);
};

// A thin layer over a device context handle: the inline members forward to the global function of
// the same name with m_hDC. Pointer arguments to wrapper objects are unpacked to their handles,
// and where the code tests for null, a null pointer becomes a null handle.
class CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  // Not copyable, for the same reason as CGdiObject: two objects must not both own one context.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  // The inline members below do not read this handle. Queries such as GetDeviceCaps and the text
  // measurements go to m_hDC as well.
  HDC m_hAttribDC = nullptr;
  BOOL m_bPrinting = FALSE;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  // The object that owns the handle, or a wrapper that owns nothing (kept per thread).
  static CDC* FromHandle(HDC dc);
  BOOL Attach(HDC dc);
  HDC Detach();

  BOOL CreateDC(const char* driver, const char* device, const char* port, const void* devmode) {
    // devmode is untyped in the signature but is read as a DEVMODEA, so a caller must pass that
    // structure or null.
    return Attach(::CreateDC(driver, device, port, (const DEVMODEA*)devmode));
  }
  BOOL CreateIC(const char* driver, const char* device, const char* port, const void* devmode) {
    return Attach(::CreateIC(driver, device, port, (const DEVMODEA*)devmode));
  }
  // A null dc asks for a memory context that matches the screen.
  BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
  BOOL DeleteDC();
  // The returned number identifies the saved state and is what RestoreDC takes. RestoreDC also
  // accepts -1 for the most recent save. Saves and restores should be paired.
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
  BOOL IsPrinting() const { return m_bPrinting; }

  // Objects
  CPen* SelectObject(CPen* pen);
  // The typed overloads return the object that was selected before. Callers keep it and select it
  // again before their own object is destroyed, since a GDI object should not be deleted while a
  // context still uses it.
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // Unlike the other overloads this returns the kind of the clip region, not the previous object,
  // so there is nothing to select back. Null removes the clip region.
  int SelectObject(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : nullptr); }
  CGdiObject* SelectObject(CGdiObject* obj);
  HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
  CGdiObject* SelectStockObject(int which);
  CPalette* SelectPalette(CPalette* pal, BOOL forceBackground);
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // Attributes
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  // The attribute setters return the previous value, which lets a drawing routine put the context
  // back as it found it.
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetBkMode(int m) { return ::SetBkMode(m_hDC, m); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  UINT SetTextAlign(UINT a) { return ::SetTextAlign(m_hDC, a); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  int SetTextCharacterExtra(int e) { return ::SetTextCharacterExtra(m_hDC, e); }
  int SetROP2(int m) { return ::SetROP2(m_hDC, m); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetPolyFillMode(int m) { return ::SetPolyFillMode(m_hDC, m); }
  int SetStretchBltMode(int m) { return ::SetStretchBltMode(m_hDC, m); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  // p starts at zero, so a failed call returns 0, 0 and not leftover stack contents. The members
  // below that return a POINT or SIZE work the same way, which means that a zero result does not
  // prove success.
  SIZE SetBrushOrg(int x, int y) { POINT p{}; ::SetBrushOrgEx(m_hDC, x, y, &p); return SIZE{p.x, p.y}; }

  // Mapping
  int SetMapMode(int m) { return ::SetMapMode(m_hDC, m); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  POINT SetWindowOrg(int x, int y) { POINT p{}; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }
  POINT SetWindowOrg(POINT q) { return SetWindowOrg(q.x, q.y); }
  POINT GetWindowOrg() const { POINT p{}; ::GetWindowOrgEx(m_hDC, &p); return p; }
  // Window extents are logical units and viewport extents are device units; their ratio is the
  // scale. They take effect in the isotropic and anisotropic map modes, so SetMapMode comes first.
  // With origins at 0, a window extent of 1000 and a viewport extent of 200, logical x 500 lands
  // on device x 100.
  SIZE SetWindowExt(int x, int y) { SIZE s{}; ::SetWindowExtEx(m_hDC, x, y, &s); return s; }
  SIZE SetWindowExt(SIZE q) { return SetWindowExt(q.cx, q.cy); }
  SIZE GetWindowExt() const { SIZE s{}; ::GetWindowExtEx(m_hDC, &s); return s; }
  POINT SetViewportOrg(int x, int y) { POINT p{}; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
  POINT SetViewportOrg(POINT q) { return SetViewportOrg(q.x, q.y); }
  POINT GetViewportOrg() const { POINT p{}; ::GetViewportOrgEx(m_hDC, &p); return p; }
  // Moves the origin relative to where it is and returns the old one: from (10, 0), an offset of
  // (5, 0) returns (10, 0) and leaves (15, 0).
  POINT OffsetViewportOrg(int dx, int dy) { POINT p{}; ::OffsetViewportOrgEx(m_hDC, dx, dy, &p); return p; }
  POINT OffsetWindowOrg(int dx, int dy) { POINT p{}; ::OffsetWindowOrgEx(m_hDC, dx, dy, &p); return p; }
  SIZE SetViewportExt(int x, int y) { SIZE s{}; ::SetViewportExtEx(m_hDC, x, y, &s); return s; }
  SIZE SetViewportExt(SIZE q) { return SetViewportExt(q.cx, q.cy); }
  SIZE GetViewportExt() const { SIZE s{}; ::GetViewportExtEx(m_hDC, &s); return s; }
  void LPtoDP(LPPOINT pts, int count = 1) const { ::LPtoDP(m_hDC, pts, count); }
  // Treats the rectangle as two points, which relies on RECT being laid out as left, top, right,
  // bottom. In a mapping that flips an axis, top can come out greater than bottom.
  void LPtoDP(LPRECT r) const { ::LPtoDP(m_hDC, (POINT*)r, 2); }
  void LPtoDP(SIZE* s) const;
  void DPtoLP(LPPOINT pts, int count = 1) const { ::DPtoLP(m_hDC, pts, count); }
  void DPtoLP(LPRECT r) const { ::DPtoLP(m_hDC, (POINT*)r, 2); }
  void DPtoLP(SIZE* s) const;

  // Clipping
  int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : nullptr); }
  // Combines the region with the current clip according to mode, where the overload above replaces
  // the clip.
  int SelectClipRgn(CRgn* rgn, int mode) { return ::ExtSelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : nullptr, mode); }
  // Excluding and intersecting can only shrink the clip area. To widen it again, select a new clip
  // region or restore a saved state.
  int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
  int ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
  BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

  // Lines and shapes
  POINT MoveTo(int x, int y) { POINT p{}; ::MoveToEx(m_hDC, x, y, &p); return p; }
  POINT MoveTo(POINT q) { return MoveTo(q.x, q.y); }
  // Draws from the current position and moves it to the end point, which is not drawn itself: from
  // (0,0) to (10,0) the line covers x 0 to 9. The next LineTo starts at that pixel, so joined
  // lines do not draw it twice.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT q) { return ::LineTo(m_hDC, q.x, q.y); }
  POINT GetCurrentPosition() const { POINT p{}; ::GetCurrentPositionEx(m_hDC, &p); return p; }
  BOOL Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
  BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
  BOOL PolyPolygon(const POINT* pts, const int* counts, int polys) { return ::PolyPolygon(m_hDC, pts, counts, polys); }
  // The first curve takes four points and each further one three, as it starts where the last
  // ended. Two curves need a count of 7.
  BOOL PolyBezier(const POINT* pts, int count) { return ::PolyBezier(m_hDC, pts, (DWORD)count); }
  // Outlines with the selected pen and fills with the selected brush. The right and bottom edges
  // are exclusive.
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
  BOOL RoundRect(LPCRECT r, POINT p) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, p.x, p.y); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Arc(LPCRECT r, POINT s, POINT e) { return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y); }
  BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  // Uses the brush passed in, not the selected one, and tolerates a null pointer. FillRgn and
  // FrameRgn below dereference both of their pointers, so those must not be null.
  void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? (HBRUSH)brush->m_hObject : nullptr); }
  void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? (HBRUSH)brush->m_hObject : nullptr); }
  void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
  // Drawn by inverting, so a second call with the same rectangle removes it. The calls must be
  // paired with identical coordinates.
  void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
  void FillSolidRect(LPCRECT r, COLORREF c);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
  void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  BOOL FillRgn(CRgn* rgn, CBrush* brush) { return ::FillRgn(m_hDC, (HRGN)rgn->m_hObject, (HBRUSH)brush->m_hObject); }
  BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
    return ::FrameRgn(m_hDC, (HRGN)rgn->m_hObject, (HBRUSH)brush->m_hObject, w, h);
  }
  // Fills with the brush selected in the context, where FillRgn takes its own.
  BOOL PaintRgn(CRgn* rgn) { return ::PaintRgn(m_hDC, (HRGN)rgn->m_hObject); }
  BOOL InvertRgn(CRgn* rgn) { return ::InvertRgn(m_hDC, (HRGN)rgn->m_hObject); }

  // Text
  BOOL TextOut(int x, int y, const char* text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
  // Passes the string's own length, so the text is not cut at the first zero byte. Counts here are
  // in bytes.
  BOOL TextOut(int x, int y, const CString& s) { return ::TextOut(m_hDC, x, y, s, s.GetLength()); }
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const char* text, UINT count, const int* dx) {
    // dx, when given, must hold one advance for each of the count characters; null uses the font's
    // own spacing.
    return ::ExtTextOut(m_hDC, x, y, options, r, text, count, dx);
  }
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& s, const int* dx) {
    return ::ExtTextOut(m_hDC, x, y, options, r, s, (UINT)s.GetLength(), dx);
  }
  // A count of -1 means that the text ends at its zero byte. With DT_CALCRECT nothing is drawn and
  // r is changed to the size needed, so pass a copy if the original rectangle is still wanted.
  int DrawText(const char* text, int count, LPRECT r, UINT format) { return ::DrawText(m_hDC, text, count, r, format); }
  int DrawText(const CString& s, LPRECT r, UINT format) { return ::DrawText(m_hDC, s, s.GetLength(), r, format); }
  SIZE GetTextExtent(const char* text, int count) const {
    SIZE s{}; ::GetTextExtentPoint32(m_hDC, text, count, &s); return s;
  }
  SIZE GetTextExtent(const CString& t) const { return GetTextExtent(t, t.GetLength()); }
  // Gives the same result as GetTextExtent, because both measure on m_hDC.
  SIZE GetOutputTextExtent(const char* text, int count) const { return GetTextExtent(text, count); }
  SIZE GetOutputTextExtent(const CString& t) const { return GetTextExtent(t, t.GetLength()); }
  BOOL GetTextMetrics(TEXTMETRICA* tm) const { return ::GetTextMetrics(m_hDC, tm); }
  BOOL GetOutputTextMetrics(TEXTMETRICA* tm) const { return ::GetTextMetrics(m_hDC, tm); }
  int GetTextFace(int size, char* face) const { return ::GetTextFace(m_hDC, size, face); }
  // widths needs last - first + 1 entries, both ends included: 'A' to 'Z' takes 26.
  BOOL GetCharWidth(UINT first, UINT last, int* widths) const { return ::GetCharWidth32(m_hDC, first, last, widths); }

  // Blits
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    // src may be null for raster operations that use no source, such as BLACKNESS.
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    // Source and target sizes are separate: 100 wide drawn to 200 doubles the picture. How pixels
    // are dropped or merged when shrinking depends on SetStretchBltMode.
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
  }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

  // Printing
  int StartDoc(const DOCINFOA* info) { return ::StartDoc(m_hDC, info); }
  int StartDoc(const char* docName);
  // Pages go between StartDoc and EndDoc, each enclosed by its own StartPage and EndPage. AbortDoc
  // ends the job in place of EndDoc.
  int StartPage() { return ::StartPage(m_hDC); }
  int EndPage() { return ::EndPage(m_hDC); }
  int EndDoc() { return ::EndDoc(m_hDC); }
  int AbortDoc() { return ::AbortDoc(m_hDC); }
};
