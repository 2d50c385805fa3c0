// The framework's drawing classes: handle maps of permanent objects and the wrappers
// FromHandle hands out for handles no object owns.
#include "plat/afxgdi.h"
#include <memory>
#include <mutex>
#include <unordered_map>
#include "gdi_impl.h"

namespace {

// Guards both maps below. It is not recursive, so methods that hold it must let it go before they
// call Detach or DeleteObject, which lock it again.
std::mutex g_mu;
std::unordered_map<const void*, CGdiObject*>& Permanent() {
  // Allocated once and never freed, so objects destroyed while the program exits can still look
  // themselves up.
  static auto* m = new std::unordered_map<const void*, CGdiObject*>();
  return *m;
}
std::unordered_map<const void*, CDC*>& PermanentDc() {
  static auto* m = new std::unordered_map<const void*, CDC*>();
  return *m;
}

// Wrappers for foreign handles, kept per thread for the thread's life (they own nothing).
template <typename T>
T* Temporary(const void* h) {
  // There is one map for each thread and wrapper type. The unique_ptr keeps a wrapper's address
  // steady when the map grows, so a handle gives the same pointer until its thread ends.
  thread_local std::unordered_map<const void*, std::unique_ptr<T>> temps;
  auto& slot = temps[h];
  if (!slot) slot = std::make_unique<T>();
  return slot.get();
}

// Prefers the object that owns the handle, provided it really is a T; an owner of another class is
// passed over and the caller gets a temporary wrapper instead.
template <typename T>
T* Wrap(HGDIOBJ h) {
  if (!h) return nullptr;
  {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = Permanent().find(h);
    if (it != Permanent().end()) {
      if (auto* t = dynamic_cast<T*>(it->second)) return t;
    }
  }
  T* t = Temporary<T>(h);
  // Set on every call, because DeleteObject on a wrapper clears the field while the wrapper stays
  // in the map.
  t->m_hObject = h;
  return t;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ obj) {
  if (!obj) return FALSE;
  // Must run before the lock below is taken, since DeleteObject locks g_mu itself.
  if (m_hObject) DeleteObject();
  m_hObject = obj;
  std::lock_guard<std::mutex> l(g_mu);
  Permanent()[obj] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = Permanent().find(h);
    // The entry goes only if it is this object's: a later Attach of the same handle elsewhere has
    // replaced it.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hObject = nullptr;
  return h;
}

// Ownership is decided by the map, not by m_hObject: only the object registered for the handle
// destroys it.
BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = Permanent().find(m_hObject);
    if (it == Permanent().end() || it->second != this) {
      // A wrapper: the handle is someone else's.
      m_hObject = nullptr;
      return FALSE;
    }
  }
  // The entry is removed before the handle is destroyed, so the map does not name a dead handle
  // whose value the system may give out again.
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int which) {
  // Stored without Attach, so there is no map entry and the destructor merely forgets the shared
  // stock handle.
  m_hObject = ::GetStockObject(which);
  return m_hObject != nullptr;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ obj) { return Wrap<CGdiObject>(obj); }
CPen* CPen::FromHandle(HPEN pen) { return Wrap<CPen>(pen); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return Wrap<CBrush>(brush); }
CFont* CFont::FromHandle(HFONT font) { return Wrap<CFont>(font); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return Wrap<CBitmap>(bitmap); }
CRgn* CRgn::FromHandle(HRGN rgn) { return Wrap<CRgn>(rgn); }
CPalette* CPalette::FromHandle(HPALETTE pal) { return Wrap<CPalette>(pal); }

CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap && Attach(::CreatePatternBrush((HBITMAP)bitmap->m_hObject));
}

BOOL CFont::CreatePointFont(int pointSize10, const char* face, CDC* dc) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  // Holds tenths of a point for now (90 is 9 point); CreatePointFontIndirect turns it into logical
  // units.
  lf.lfHeight = pointSize10;
  if (face) {
    size_t n = 0;
    // Stops one short of LF_FACESIZE, so a long name is cut and the zero from the initializer
    // still ends it.
    while (face[n] && n < LF_FACESIZE - 1) { lf.lfFaceName[n] = face[n]; ++n; }
  }
  return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lfIn, CDC* dc) {
  if (!lfIn) return FALSE;
  LOGFONTA lf = *lfIn;
  HDC h = dc ? dc->m_hDC : nullptr;
  HDC screen = nullptr;
  if (!h) h = screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // Tenths of a point to a height in the device's logical units.
  POINT pt{0, (LONG)(::GetDeviceCaps(h, LOGPIXELSY) * lf.lfHeight / 720)};
  POINT org{0, 0};
  ::DPtoLP(h, &pt, 1);
  ::DPtoLP(h, &org, 1);
  // Subtracting the converted origin leaves only the length, whatever the origin of the DC. The
  // minus sign asks for character height, not cell height: 120 tenths at 96 dpi is 96 * 120 / 720
  // = 16, so -16 with one unit per pixel.
  lf.lfHeight = -std::abs(pt.y - org.y);
  if (screen) ::DeleteDC(screen);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(const char* name) { return Attach(::LoadBitmap(nullptr, name)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h) {
  return dc && Attach(::CreateCompatibleBitmap(dc->m_hDC, w, h));
}

// ---- CDC --------------------------------------------------------------------------------
CDC::~CDC() {
  if (m_hDC) {
    bool owned = false;
    {
      std::lock_guard<std::mutex> l(g_mu);
      auto it = PermanentDc().find(m_hDC);
      // Only a registered DC is deleted; a temporary wrapper leaves the foreign one alone. The
      // lock ends with this block because DeleteDC locks again through Detach.
      owned = it != PermanentDc().end() && it->second == this;
    }
    if (owned) DeleteDC();
  }
}

CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = PermanentDc().find(dc);
    if (it != PermanentDc().end()) return it->second;
  }
  CDC* t = Temporary<CDC>(dc);
  t->m_hDC = t->m_hAttribDC = dc;
  // Worked out afresh on each call, since a handle value may by now belong to a different DC.
  t->m_bPrinting = plat::IsPrinterDC(dc) ? TRUE : FALSE;
  return t;
}

BOOL CDC::Attach(HDC dc) {
  if (!dc) return FALSE;
  m_hDC = m_hAttribDC = dc;
  std::lock_guard<std::mutex> l(g_mu);
  PermanentDc()[dc] = this;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = PermanentDc().find(h);
    if (it != PermanentDc().end() && it->second == this) PermanentDc().erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Unlike CGdiObject::DeleteObject, this does not check for ownership: called on a wrapper, it
  // deletes the foreign DC too.
  return ::DeleteDC(Detach());
}

CPen* CDC::SelectObject(CPen* pen) {
  // Returns the pen selected before, so that the caller can select it back. The overloads below
  // work the same way.
  return pen ? CPen::FromHandle((HPEN)::SelectObject(m_hDC, pen->m_hObject)) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return brush ? CBrush::FromHandle((HBRUSH)::SelectObject(m_hDC, brush->m_hObject)) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
  return font ? CFont::FromHandle((HFONT)::SelectObject(m_hDC, font->m_hObject)) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return bitmap ? CBitmap::FromHandle((HBITMAP)::SelectObject(m_hDC, bitmap->m_hObject)) : nullptr;
}
CGdiObject* CDC::SelectObject(CGdiObject* obj) {
  if (!obj) return nullptr;
  HGDIOBJ old = ::SelectObject(m_hDC, obj->m_hObject);
  DWORD t = ::GetObjectType(obj->m_hObject);
  // For a region, SelectObject returns a code for the region's complexity and not a handle, so
  // there is nothing to wrap.
  if (t == OBJ_REGION) return nullptr;
  return CGdiObject::FromHandle(old);
}
CGdiObject* CDC::SelectStockObject(int which) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(which)));
}
CPalette* CDC::SelectPalette(CPalette* pal, BOOL force) {
  return pal ? CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)pal->m_hObject, force)) : nullptr;
}
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

void CDC::LPtoDP(SIZE* s) const {
  // A size is converted as the distance between two points, so the origin cancels out; abs covers
  // mapping modes whose y axis runs upward. Points landing on (10,200) and (60,170) give 50 by 30.
  POINT p[2] = {{0, 0}, {s->cx, s->cy}};
  ::LPtoDP(m_hDC, p, 2);
  s->cx = std::abs(p[1].x - p[0].x);
  s->cy = std::abs(p[1].y - p[0].y);
}
void CDC::DPtoLP(SIZE* s) const {
  POINT p[2] = {{0, 0}, {s->cx, s->cy}};
  ::DPtoLP(m_hDC, p, 2);
  s->cx = std::abs(p[1].x - p[0].x);
  s->cy = std::abs(p[1].y - p[0].y);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
  // ETO_OPAQUE with no text paints the rectangle in the background colour, which needs no brush;
  // the old colour is then put back.
  COLORREF old = ::SetBkColor(m_hDC, c);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, c);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br) {
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br) {
  // The top and left edges stop one unit short, leaving those corners to br. With x = 0 and cx =
  // 10 the top covers 0 to 8.
  FillSolidRect(x, y, cx - 1, 1, tl);
  FillSolidRect(x, y, 1, cy - 1, tl);
  // The width of -1 makes a rectangle that runs back from the outer edge, so the line lies inside
  // the box.
  FillSolidRect(x + cx, y, -1, cy, br);
  FillSolidRect(x, y + cy, cx, -1, br);
}

int CDC::StartDoc(const char* docName) {
  // Zeroed, so lpszOutput stays null and the job goes to the DC's own device, not to a file.
  DOCINFOA di{};
  di.cbSize = sizeof di;
  di.lpszDocName = docName;
  return ::StartDoc(m_hDC, &di);
}
