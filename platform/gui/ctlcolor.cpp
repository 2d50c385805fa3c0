// Colours of the standard controls chosen by their parent: before a static text or an edit
// paints, its parent gets WM_CTLCOLORSTATIC / WM_CTLCOLOREDIT with a device context and the
// control's handle. A parent that answers a brush has set the context's text colour, and
// its background colour and mode; the control paints its face with the brush and its text
// in those colours. A parent that answers 0 leaves the control its own colours.
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVariant>

#include "internal.h"
#include "plat/gdi.h"
#include "plat/fonts.h"

namespace plat::gui {
namespace {

QColor FromRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Edits that are read-only or disabled ask as statics do.
UINT EditAsk(Win* w) {
  const bool off = (w->style & ES_READONLY) || (w->widget && !w->widget->isEnabled());
  return off ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
}

// Asks the parent before every paint of an edit and puts its answer in the palette.
class EditColourWatch : public QObject {
 public:
  EditColourWatch(HWND h, QObject* parent) : QObject(parent), h_(h) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    Win* w = Find(h_);
    if (!w || !w->client) return false;
    ControlColours c;
    QPalette pal = w->client->property("platOwnPalette").value<QPalette>();
    if (AskControlColours(w, EditAsk(w), &c)) {
      pal.setColor(QPalette::Text, c.text);
      if (c.brush.isValid()) pal.setColor(QPalette::Base, c.brush);
      else if (c.opaque) pal.setColor(QPalette::Base, c.back);
    }
    if (pal != w->client->palette()) w->client->setPalette(pal);
    (void)o;
    return false;
  }
 private:
  HWND h_;
};

}  // namespace

bool AskControlColours(Win* w, UINT msg, ControlColours* out) {
  if (!w || !w->parent || !IsLive(w->parent)) return false;
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter p(&scratch);
  HDC dc = PainterDC(&p);
  if (!dc) return false;
  // What a control's context starts with: black text on white, opaque.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, OPAQUE);
  const HWND self = w->handle;
  const HBRUSH brush = (HBRUSH)SendMessage(w->parent, msg, (WPARAM)dc, (LPARAM)self);
  bool answered = false;
  if (brush && Find(self)) {
    answered = true;
    out->text = FromRef(GetTextColor(dc));
    out->back = FromRef(GetBkColor(dc));
    out->opaque = GetBkMode(dc) == OPAQUE;
    LOGBRUSH lb{};
    out->brush = QColor();
    if (GetObject(brush, sizeof lb, &lb) && lb.lbStyle != BS_NULL) out->brush = FromRef(lb.lbColor);
  }
  FreeDC(dc);
  return answered;
}

void WatchEditColours(Win* w) {
  if (!w || !w->client) return;
  w->client->setProperty("platOwnPalette", QVariant::fromValue(w->client->palette()));
  QWidget* painted = w->client;
  if (auto* te = qobject_cast<QPlainTextEdit*>(w->client)) painted = te->viewport();
  painted->installEventFilter(new EditColourWatch(w->handle, painted));
}

}  // namespace plat::gui
