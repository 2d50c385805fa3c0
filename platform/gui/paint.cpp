// Painting: the image each painted window keeps of its client area, WM_PAINT for its
// invalid part, device contexts of the drawing layer over it, scrolling, and the
// scroll bars of windows.
#include <QGridLayout>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <set>
#include "internal.h"
#include "plat/paintwait.h"

namespace plat {
// The drawing layer's (platform/gdi/internal/qtdc.h); weak, so that the window layer also
// runs where no drawing layer is linked (then painting gives no device context).
__attribute__((weak)) HDC CreatePainterDC(QPainter* painter, int width, int height, int dpi);
// The address is null when no drawing layer is linked, so FreeDC tests it before calling.
__attribute__((weak)) void ReleasePainterDC(HDC dc);
}  // namespace plat
__attribute__((weak)) HDC CreateDC(const char* driver, const char* device, const char* port, const struct _devicemodeA* dm);

namespace plat::gui {
namespace {
// Windows that may have something to paint. Handles are kept instead of pointers, so an entry can
// outlive its window or its invalid region; AnyInvalid drops such leftovers.
std::set<HWND> g_invalid;

// Custom windows are white unless they are children of a dialog; those and the other kinds get the
// dialog grey.
QColor Background(Win* w) {
  if (w->kind == Kind::Custom && !(w->style & WS_CHILD && w->parent && Find(w->parent) &&
                                   Find(w->parent)->kind == Kind::Dialog))
    return QColor(255, 255, 255);
  return QColor(240, 240, 240);
}

class PlatWidget : public QWidget {
 public:
  PlatWidget(HWND h, QWidget* parent) : QWidget(parent), h_(h) {
    // paintEvent covers the exposed area from the backing image, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }
 protected:
  // Handlers draw into the backing image, not onto the widget. The image is brought to size, its
  // invalid part painted, and then the exposed part copied to the screen.
  void paintEvent(QPaintEvent* e) override {
    Win* w = Find(h_);
    if (!w) return;
    EnsureBacking(w);
    if (!w->invalid.isEmpty()) PaintInto(w);
    QPainter p(this);
    p.drawImage(e->rect(), w->backing, e->rect());
  }
  void resizeEvent(QResizeEvent*) override {
    Win* w = Find(h_);
    if (!w) return;
    // Done before WM_SIZE goes out, so that the handler already finds the window invalid.
    NoteResize(w);
    Deliver(w, WM_SIZE, isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(width(), height()));
  }
  void closeEvent(QCloseEvent* e) override {
    // Qt must not close the widget itself; what happens is left to the WM_CLOSE handler.
    e->ignore();
    if (Win* w = Find(h_)) Deliver(w, WM_CLOSE, 0, 0);
  }
  bool event(QEvent* e) override {
    if (Win* w = Find(h_)) {
      switch (e->type()) {
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: case QEvent::MouseMove: case QEvent::Wheel:
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::FocusIn:
        case QEvent::FocusOut: case QEvent::InputMethod:
          // Input ends here and does not reach QWidget's own handlers. Other events, and those of
          // a window no longer found, go to the base class, which calls the paint, resize and
          // close handlers above.
          HandleInput(w, this, e, false);
          return true;
        default: break;
      }
    }
    return QWidget::event(e);
  }
  // Keeps Qt from moving the focus along its own tab chain.
  bool focusNextPrevChild(bool) override { return false; }
 public:
  static void PaintInto(Win* w);
 private:
  HWND h_;
};

// Runs one paint pass over the invalid part of the image: background if an erase is due, then
// WM_PAINT. The region and the erase flag are cleared before any handler runs, so that what a
// handler invalidates is kept for the next pass instead of being lost.
void PlatWidget::PaintInto(Win* w) {
  QRegion rgn = w->invalid & QRegion(0, 0, w->backing.width(), w->backing.height());
  w->invalid = QRegion();
  g_invalid.erase(w->handle);
  if (rgn.isEmpty()) return;
  QPainter p(&w->backing);
  p.setClipRegion(rgn);
  QPainter* saved = w->painter;
  // While this is set, BeginPaint draws through this painter and its clip, and EnsureBacking
  // leaves the image alone.
  w->painter = &p;
  bool erase = w->erase;
  w->erase = false;
  if (erase) {
    // Filled before the message, so the window has a background even when its handler draws none.
    p.fillRect(rgn.boundingRect(), Background(w));
    HDC dc = PainterDC(&p);
    Deliver(w, WM_ERASEBKGND, (WPARAM)dc, 0);
    FreeDC(dc);
  }
  Deliver(w, WM_PAINT, 0, 0);
  if (Find(w->handle)) w->painter = saved;
  p.end();
  // What the handler invalidated meanwhile is painted next time.
  if (!w->invalid.isEmpty()) {
    g_invalid.insert(w->handle);
    if (w->client) w->client->update();
  }
}

}  // namespace

HDC PainterDC(QPainter* p) {
  if (!p || !plat::CreatePainterDC) return nullptr;
  // The size is that of the image or widget being painted, or zero when the painter has no device.
  QPaintDevice* d = p->device();
  return plat::CreatePainterDC(p, d ? d->width() : 0, d ? d->height() : 0, 96);
}

void FreeDC(HDC dc) {
  if (dc && plat::ReleasePainterDC) plat::ReleasePainterDC(dc);
}

QWidget* MakeCustomWidget(Win* w, QWidget* parent) {
  QWidget* outer;
  QWidget* client;
  // With either scroll style the client sits in a grid, the vertical bar to its right and the
  // horizontal one below, so outer and client differ. Both bars are made even if only one style is
  // set. Without these styles one widget plays both parts.
  if (w->style & (WS_VSCROLL | WS_HSCROLL)) {
    outer = new QWidget(parent);
    auto* grid = new QGridLayout(outer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    client = new PlatWidget(w->handle, outer);
    grid->addWidget(client, 0, 0);
    auto* vb = new QScrollBar(Qt::Vertical, outer);
    auto* hb = new QScrollBar(Qt::Horizontal, outer);
    grid->addWidget(vb, 0, 1);
    grid->addWidget(hb, 1, 0);
    // They stay hidden until ApplyScrollBars finds a range that needs scrolling.
    vb->hide();
    hb->hide();
    w->vs.bar = vb;
    w->hs.bar = hb;
    // No control is given, so the messages carry a zero lParam and the state is looked up in the
    // window itself.
    ScrollBarHook(vb, w->handle, nullptr, true);
    ScrollBarHook(hb, w->handle, nullptr, false);
  } else {
    outer = client = new PlatWidget(w->handle, parent);
  }
  Bind(w, outer, client);
  return outer;
}

// Makes the image match the client size. The old picture is kept at the top left, new area gets
// the background, and the whole window becomes invalid with an erase due.
void EnsureBacking(Win* w) {
  if (!w->client) return;
  // An empty client still gets a 1x1 image, because QPainter cannot draw on an image without size.
  QSize s = w->client->size().expandedTo(QSize(1, 1));
  if (w->backing.size() == s) return;
  if (w->painter) return;   // never replace the image under a painter
  QImage img(s, QImage::Format_RGB32);
  img.fill(Background(w));
  if (!w->backing.isNull()) {
    QPainter p(&img);
    p.drawImage(0, 0, w->backing);
  }
  w->backing = img;
  w->erase = true;
  Invalidate(w, QRegion(0, 0, s.width(), s.height()));
}

// A resized window is invalid as a whole at once; its new image is made when something
// first paints or draws into it (EnsureBacking). A window that is being shown the first
// time is resized before it is mapped, and making a screen-sized image then would hold
// up the window's appearance for nothing.
void NoteResize(Win* w) {
  // A size change during painting is not lost: EnsureBacking compares the sizes again at the next
  // paint.
  if (!w->client || w->painter) return;
  const QSize s = w->client->size().expandedTo(QSize(1, 1));
  if (w->backing.size() == s) return;
  w->erase = true;
  Invalidate(w, QRegion(0, 0, s.width(), s.height()));
}

// Records the area in three places that belong together: the window's region, the set AnyInvalid
// searches, and a Qt update that leads to paintEvent.
void Invalidate(Win* w, const QRegion& r) {
  if (!w || r.isEmpty()) return;
  w->invalid += r;
  g_invalid.insert(w->handle);
  if (w->client) w->client->update(r.boundingRect());
}

// Paints at once instead of waiting for a paintEvent, then copies the result to the screen.
void PaintNow(Win* w) {
  if (!w || !w->client) return;
  EnsureBacking(w);
  if (w->invalid.isEmpty()) { g_invalid.erase(w->handle); return; }
  // Taken first, because PaintInto empties the region.
  QRect r = w->invalid.boundingRect();
  PlatWidget::PaintInto(w);
  // Handlers ran in between and may have destroyed the window, so it is looked up again.
  if (Find(w->handle) && w->client) w->client->repaint(r);
}

bool AnyInvalid(HWND* which) {
  for (auto it = g_invalid.begin(); it != g_invalid.end();) {
    Win* w = Find(*it);
    if (!w || w->invalid.isEmpty()) { it = g_invalid.erase(it); continue; }
    // A hidden window stays in the set but is not reported, so its pending part is still there
    // when it is shown.
    if (w->client && w->client->isVisible()) { *which = *it; return true; }
    ++it;
  }
  return false;
}

// ---- Scroll bars ------------------------------------------------------------------------------

static ScrollState* StateOf(Win* w, int bar) {
  if (!w) return nullptr;
  // A scroll bar control keeps its one state in vs, whichever way it runs.
  if (bar == SB_CTL) return &w->vs;
  if (bar == SB_VERT) return &w->vs;
  if (bar == SB_HORZ) return &w->hs;
  return nullptr;
}

static void Apply(Win* w, ScrollState* s, bool ctl) {
  QScrollBar* b = s->bar;
  if (!b) return;
  // With a page, the last position is the one where the page still ends at max: range 0 to 99 with
  // page 10 gives 90. A page larger than the range gives min.
  int maxPos = s->page > 0 ? std::max(s->min, s->max - s->page + 1) : s->max;
  // Without this, setting the values here would send signals as if the user had scrolled.
  b->blockSignals(true);
  b->setRange(s->min, maxPos);
  // Without a page size, a page step is a tenth of the range, but at least 1.
  b->setPageStep(s->page > 0 ? s->page : std::max(1, (s->max - s->min) / 10));
  b->setSliderPosition(s->pos);
  b->setValue(s->pos);
  b->blockSignals(false);
  if (!ctl) {
    // The bar shows only if the range is larger than the page: for 0 to 99, page 99 shows it and
    // page 100 hides it. The visibility of a scroll bar control is left alone.
    bool show = s->visible && s->max > s->min && (s->page == 0 || s->page <= s->max - s->min);
    b->setVisible(show);
  }
}

void ApplyScrollBars(Win* w) {
  Apply(w, &w->vs, w->kind == Kind::ScrollBar);
  if (w->kind != Kind::ScrollBar) Apply(w, &w->hs, false);
}

// Turns the bar's signals into WM_VSCROLL or WM_HSCROLL for target. The scroll state belongs to
// control if there is one, otherwise to target. The lambdas hold handles and look the windows up
// on each use, since a handler may destroy them.
void ScrollBarHook(QScrollBar* bar, HWND target, HWND control, bool vertical) {
  HWND owner = control ? control : target;
  auto send = [target, control, vertical](UINT code, int pos) {
    Win* t = Find(target);
    if (!t) return;
    // MAKEWPARAM keeps only 16 bits of the position, so 70000 arrives as 4464. The full value of a
    // drag is in the state's track, which GetScrollInfo returns.
    Deliver(t, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), (LPARAM)control);
  };
  QObject::connect(bar, &QScrollBar::actionTriggered, bar, [bar, owner, send](int action) {
    Win* o = Find(owner);
    if (!o) return;
    ScrollState& s = o->vs.bar == bar ? o->vs : o->hs;
    UINT code;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: return;
    }
    // Qt emits actionTriggered after moving the slider position but before taking it over as the
    // value, so a position set in this handler decides where the bar ends up.
    int track = bar->sliderPosition();
    s.track = track;
    // Line and page commands carry the old position; the handler works out the new one and sets
    // it.
    send(code, code == SB_THUMBTRACK ? track : s.pos);
    if (code != SB_THUMBTRACK) {
      if (Win* o2 = Find(owner)) {
        ScrollState& s2 = o2->vs.bar == bar ? o2->vs : o2->hs;
        // Takes the position the handler stored. If it stored none, this undoes Qt's own step.
        bar->setSliderPosition(s2.pos);
      }
    }
  });
  QObject::connect(bar, &QScrollBar::sliderReleased, bar, [bar, owner, send] {
    int track = bar->sliderPosition();
    send(SB_THUMBPOSITION, track);
    send(SB_ENDSCROLL, 0);
    if (Win* o = Find(owner)) {
      ScrollState& s = o->vs.bar == bar ? o->vs : o->hs;
      // After the drag the bar follows the stored position, so the thumb jumps back if the handler
      // did not accept the move. Signals are blocked because this is no user action.
      bar->blockSignals(true);
      bar->setSliderPosition(s.pos);
      bar->setValue(s.pos);
      bar->blockSignals(false);
    }
  });
}

}  // namespace plat::gui

using namespace plat::gui;

// ---- Paint calls ---------------------------------------------------------------------------------

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Win* w = Find(hwnd);
  if (!w || !ps) return nullptr;
  memset(ps, 0, sizeof *ps);
  // A painter is already active, as during WM_PAINT: its clip gives the area to paint and the
  // context is made over it.
  if (w->painter) {
    QRect r = w->painter->clipRegion().boundingRect();
    // The right and bottom edges of a RECT lie one past the last pixel, while QRect::right() is
    // the last pixel itself; hence left plus width. Left 10 and width 30 give 40.
    ps->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    ps->hdc = PainterDC(w->painter);
    w->paintDC = ps->hdc;
    return ps->hdc;
  }
  // Outside a paint: validate and draw into the window's image.
  EnsureBacking(w);
  QRect r = w->invalid.boundingRect();
  ps->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  // The window's entry in g_invalid may stay behind; AnyInvalid removes it when it finds the
  // region empty.
  w->invalid = QRegion();
  ps->hdc = GetDC(hwnd);
  ps->fRestore = TRUE;   // ours: released by EndPaint
  return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  // fRestore tells which way BeginPaint went: a context from GetDC must go back through ReleaseDC
  // so that the user count stays right.
  if (ps->fRestore) return ReleaseDC(hwnd, ps->hdc);
  FreeDC(ps->hdc);
  if (Win* w = Find(hwnd); w && w->paintDC == ps->hdc) w->paintDC = nullptr;
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  // No window means the whole screen, which needs the drawing layer; without it the result is
  // null.
  if (!hwnd) return ::CreateDC ? ::CreateDC("DISPLAY", nullptr, nullptr, nullptr) : nullptr;
  Win* w = Find(hwnd);
  if (!w || !w->client) return nullptr;
  EnsureBacking(w);
  // Overlapping GetDC calls share one painter on the image, and dcUsers counts them.
  if (!w->painter) {
    w->painter = new QPainter(&w->backing);
    w->dcUsers = 0;
    w->painter->setClipRect(0, 0, w->backing.width(), w->backing.height());
  }
  ++w->dcUsers;
  return PainterDC(w->painter);
}

int ReleaseDC(HWND hwnd, HDC dc) {
  FreeDC(dc);
  Win* w = Find(hwnd);
  if (!w) return hwnd ? 0 : 1;
  // The last release ends the painter, so the image can be replaced again, and asks Qt to show
  // what was drawn.
  if (w->dcUsers > 0 && --w->dcUsers == 0 && w->painter) {
    w->painter->end();
    delete w->painter;
    w->painter = nullptr;
    if (w->client) w->client->update();
  }
  return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  if (!w->client) return TRUE;
  // Owner-drawn buttons paint through their owner like custom windows: they are invalidated
  // as those are, so that the owner draws them again.
  const bool ownerButton = w->kind == Kind::Button && (w->style & BS_TYPEMASK) == BS_OWNERDRAW;
  if (w->kind != Kind::Custom && w->kind != Kind::Static && w->kind != Kind::Dialog &&
      w->kind != Kind::Frame && !ownerButton) {
    // The remaining kinds only get a Qt update; neither the region nor the erase flag is used for
    // them.
    w->client->update();
    return TRUE;
  }
  QRect c(0, 0, w->client->width(), w->client->height());
  QRect r = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) & c : c;
  // The flag is only ever raised here, so a later call without erase does not cancel an earlier
  // request.
  if (erase) w->erase = true;
  Invalidate(w, QRegion(r));
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  if (!rect) w->invalid = QRegion();
  else w->invalid -= QRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  if (!w->invalid.isEmpty()) PaintNow(w);
  return TRUE;
}

// Reports the bounding box of the invalid region and leaves the region as it is.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  QRect r = w->invalid.boundingRect();
  if (rect) *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return !r.isEmpty();
}

// Moves the picture inside the area, shifts the invalid part with it and invalidates what the move
// uncovers. In an area 100 high with dy -10, rows 0 to 89 are moved and rows 90 to 99 are exposed.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  Win* w = Find(hwnd);
  if (!w || !w->client) return FALSE;
  EnsureBacking(w);
  QRect all(0, 0, w->backing.width(), w->backing.height());
  QRect area = scroll ? QRect(scroll->left, scroll->top, scroll->right - scroll->left, scroll->bottom - scroll->top) & all : all;
  QRect limit = clip ? QRect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top) & all : all;
  if (!w->painter) {
    // Copied first, because source and destination usually overlap.
    QImage part = w->backing.copy(area);
    QPainter p(&w->backing);
    p.setClipRect(area & limit);
    p.drawImage(area.topLeft() + QPoint(dx, dy), part);
  }
  QRegion moved = QRegion(area.translated(dx, dy) & area & limit);
  QRegion exposed = QRegion(area & limit) - moved;
  // The part still waiting to be painted moves along.
  QRegion pending = (w->invalid & area).translated(dx, dy) & area;
  w->invalid = (w->invalid - area) + pending;
  Invalidate(w, exposed);
  w->client->update(area);
  // Child windows move only when the whole client scrolls; with a scroll rectangle they stay in
  // place.
  if (!scroll) {
    for (HWND c : w->children)
      if (Win* k = Find(c); k && k->widget) k->widget->move(k->widget->pos() + QPoint(dx, dy));
  }
  return TRUE;
}

// ---- Scroll bar calls -----------------------------------------------------------------------------

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL) {
  Win* w = Find(hwnd);
  ScrollState* s = StateOf(w, bar);
  if (!s) return 0;
  int old = s->pos;
  int maxPos = s->page > 0 ? std::max(s->min, s->max - s->page + 1) : s->max;
  // std::clamp needs its bounds in order, and maxPos can lie below min when the range is reversed,
  // hence the min and max. For 0 to 99 with page 10, a request for 95 ends at 90.
  s->pos = std::clamp(pos, std::min(s->min, maxPos), std::max(s->min, maxPos));
  ApplyScrollBars(w);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollState* s = StateOf(Find(hwnd), bar);
  return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int mn, int mx, BOOL redraw) {
  Win* w = Find(hwnd);
  ScrollState* s = StateOf(w, bar);
  if (!s) return FALSE;
  s->min = mn;
  s->max = mx;
  // An empty or reversed range hides a window's bar.
  s->visible = mx > mn;
  // Only the new range counts here; the page size is not taken into account.
  s->pos = std::clamp(s->pos, std::min(mn, mx), std::max(mn, mx));
  ApplyScrollBars(w);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* mn, int* mx) {
  ScrollState* s = StateOf(Find(hwnd), bar);
  if (!s) return FALSE;
  if (mn) *mn = s->min;
  if (mx) *mx = s->max;
  return TRUE;
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL) {
  Win* w = Find(hwnd);
  ScrollState* s = StateOf(w, bar);
  if (!s || !info) return 0;
  if (info->fMask & SIF_RANGE) { s->min = info->nMin; s->max = info->nMax; s->visible = s->max > s->min; }
  if (info->fMask & SIF_PAGE) s->page = (int)info->nPage;
  if (info->fMask & SIF_POS) s->pos = info->nPos;
  // Range and page are stored before this, so a position given in the same call is limited by the
  // new values. The limited position is returned, not the previous one.
  int maxPos = s->page > 0 ? std::max(s->min, s->max - s->page + 1) : s->max;
  s->pos = std::clamp(s->pos, std::min(s->min, maxPos), std::max(s->min, maxPos));
  ApplyScrollBars(w);
  return s->pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  ScrollState* s = StateOf(Find(hwnd), bar);
  if (!s || !info) return FALSE;
  // Only the fields named in fMask are written; the others keep the caller's values.
  if (info->fMask & SIF_RANGE) { info->nMin = s->min; info->nMax = s->max; }
  if (info->fMask & SIF_PAGE) info->nPage = (UINT)s->page;
  if (info->fMask & SIF_POS) info->nPos = s->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->track;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  // For a control the widget itself is shown or hidden. For a window's bars only the wish is
  // stored, and Apply still hides a bar whose range fits its page.
  if (bar == SB_CTL) { if (w->widget) w->widget->setVisible(show); return TRUE; }
  if (bar == SB_VERT || bar == SB_BOTH) w->vs.visible = show != 0;
  if (bar == SB_HORZ || bar == SB_BOTH) w->hs.visible = show != 0;
  ApplyScrollBars(w);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  Win* w = Find(hwnd);
  ScrollState* s = StateOf(w, bar);
  if (!s || !s->bar) return FALSE;
  // Only ESB_DISABLE_BOTH disables the bar; a value that names a single arrow leaves the whole bar
  // enabled.
  s->bar->setEnabled(arrows != ESB_DISABLE_BOTH);
  return TRUE;
}

COLORREF GetSysColor(int index) {
  static const COLORREF colors[] = {
      RGB(200, 200, 200), RGB(0, 128, 128), RGB(0, 0, 128), RGB(128, 128, 128),
      RGB(240, 240, 240), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128),
      RGB(0, 120, 215), RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160),
      RGB(109, 109, 109), RGB(0, 0, 0), RGB(212, 208, 200), RGB(255, 255, 255),
      RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0), RGB(255, 255, 225)};
  // The position in the table is the index, so entries must keep their order. An index outside it
  // gives 0, which is black.
  if (index < 0 || index >= (int)(sizeof colors / sizeof colors[0])) return 0;
  return colors[index];
}

namespace plat {
// Waits up to ms milliseconds for the window to appear on the screen and then paints it. Events
// are handled at least once, even when ms is 0, and user input is left out meanwhile.
bool PaintWhenShown(HWND hwnd, int ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    gui::ProcessEventsWithoutInput();
    // Looked up on every turn, because the events just handled may have destroyed the window.
    gui::Win* w = gui::Find(hwnd);
    if (!w || !w->widget) return false;
    QWidget* top = w->widget->window();
    if (top->windowHandle() && top->windowHandle()->isExposed()) {
      // On the screen now: what is pending is drawn and handed to the window system.
      top->repaint();
      gui::ProcessEventsWithoutInput();
      return true;
    }
    if (clock.elapsed() >= ms) return false;
    // A short pause between tries keeps the wait from using a whole processor.
    QThread::msleep(5);
  }
}
}  // namespace plat
