// The frame's control bars: the toolbar (bitmap buttons with states set from code,
// buttons added and deleted at run time, tool tips) and the status bar (message pane and
// keyboard indicators).
#include <array>
#include <map>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolTip>
#include "internal.h"
#include "plat/frame.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"

namespace plat::gui {
namespace {

struct ToolButton {
  int command = 0;
  int image = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
};

// What one arrangement of buttons needs to be drawn: each button's icon and tool tip, in
// the order of the bar's buttons. A bar keeps the arrangements it showed, so that swapping
// its buttons back and forth makes no icons again.
struct ButtonSet {
  std::string key;
  std::vector<QIcon> icons;    // empty for a separator
  std::vector<QString> tips;
  // Each button drawn once per look (enabled, checked, pushed, under the mouse), as the
  // style draws it: painting the bar copies these.
  std::vector<std::array<QPixmap, 16>> looks;
  unsigned long long used = 0;
};

class ButtonStrip;

struct ToolbarImpl {
  QPointer<QToolBar> bar;
  QPointer<ButtonStrip> strip;   // on the bar, which owns it
  std::vector<QImage> images;
  std::string imagesKey;   // which strips the images came from, in order
  // Button images of the strips loaded before, by resource id: a bar that swaps its
  // buttons often reads and splits each strip once.
  std::map<int, std::vector<QImage>> strips;
  int bw = 16, bh = 15;
  std::vector<ToolButton> buttons;
  std::vector<std::unique_ptr<ButtonSet>> sets;
  ButtonSet* shown = nullptr;
  unsigned long long uses = 0;
};

// Arrangements kept per bar; the one used longest ago goes when another is needed.
constexpr size_t kKeptButtonSets = 24;

// The bar's buttons as one widget: it places, draws and hit-tests them itself, with the
// style's tool-button look (flat, raised under the mouse, sunken when pressed or checked,
// greyed when disabled) and the bar's separators. Swapping the buttons swaps the data and
// repaints once. It never takes the keyboard.
class ButtonStrip : public QWidget {
 public:
  ButtonStrip(ToolbarImpl* tb, HWND owner) : tb_(tb), owner_(owner) {
    setObjectName("uldraButtonStrip");
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
  }

  // The buttons changed (another arrangement, a button hidden or shown, the bar turned).
  void Relayout(bool newSet) {
    const QSize before = content_;
    Place();
    if (newSet) hover_ = down_ = -1;
    if (content_ != before) updateGeometry();
    update();
  }
  void Repaint() { update(); }

  int ButtonAt(QPoint p) const {
    for (size_t i = 0; i < rects_.size(); ++i)
      if (!IsSeparator(i) && rects_[i].contains(p)) return (int)i;
    return -1;
  }
  // The button's place in the strip; empty when it is hidden.
  QRect ButtonRect(size_t i) const { return i < rects_.size() ? rects_[i] : QRect(); }

  // A click on the button: a check button flips, a button of a check group is checked and
  // the other buttons of its group (its neighbours of that style on either side) are
  // released; the owner gets the command.
  void Trigger(size_t i) {
    if (i >= tb_->buttons.size()) return;
    std::vector<ToolButton>& all = tb_->buttons;
    ToolButton& b = all[i];
    const auto inGroup = [&](size_t k) { return (all[k].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; };
    if (inGroup(i)) {
      for (size_t k = i; k-- > 0 && inGroup(k);) all[k].state &= ~TBSTATE_CHECKED;
      for (size_t k = i + 1; k < all.size() && inGroup(k); ++k) all[k].state &= ~TBSTATE_CHECKED;
      b.state |= TBSTATE_CHECKED;
    } else if (b.style & TBSTYLE_CHECK) {
      b.state ^= TBSTATE_CHECKED;
    }
    update();
    PostMessage(::GetParent(owner_), WM_COMMAND, (WPARAM)b.command, 0);
  }

  QSize sizeHint() const override { return content_; }
  // The strip asks for no room of its own: the frame is never made larger for it. Where
  // the bar is shorter than the strip, the bar's extension arrow holds it.
  QSize minimumSizeHint() const override { return QSize(0, 0); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!tb_->shown) return;
    QPainter p(this);
    for (size_t i = 0; i < rects_.size(); ++i) {
      const QRect& r = rects_[i];
      if (r.isEmpty() || !r.intersects(e->rect())) continue;
      if (IsSeparator(i)) {
        p.drawPixmap(r.topLeft(), Separator(r.size()));
        continue;
      }
      p.drawPixmap(r.topLeft(), Look(i, r.size()));
    }
  }
  void changeEvent(QEvent* e) override {
    // Another style or palette draws the buttons anew.
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::PaletteChange) {
      for (auto& set : tb_->sets) set->looks.clear();
      separator_ = QPixmap();
      metricsFor_ = QSize();
      Relayout(false);
    }
    QWidget::changeEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const int at = ButtonAt(e->position().toPoint());
    if (down_ >= 0 && (at == down_) != over_) {
      // A pressed button shows released while the mouse is off it, as a push button does.
      over_ = at == down_;
      update(rects_[(size_t)down_]);
    }
    if (at != hover_) {
      // The status bar tells what the button under the mouse does, greyed or not, and
      // goes back to the idle text off the buttons.
      if (at >= 0) {
        if (CFrameWnd* f = Frame()) f->SetMessageText((UINT)tb_->buttons[(size_t)at].command);
      } else if (hover_ >= 0) {
        Unhover();
      }
      hover_ = at;
      update();
    }
  }
  void leaveEvent(QEvent*) override {
    if (hover_ >= 0) update();
    Unhover();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const int at = ButtonAt(e->position().toPoint());
    if (at < 0 || !Enabled((size_t)at)) return;
    down_ = at;
    over_ = true;
    update(rects_[(size_t)at]);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || down_ < 0) return;
    const size_t i = (size_t)down_;
    down_ = -1;
    const bool hit = ButtonAt(e->position().toPoint()) == (int)i && Enabled(i);
    update();
    if (hit) {
      Trigger(i);
      // The command may open a modal window, which keeps the leave from this bar: the
      // prompt goes now and comes back with the next move over a button.
      Unhover();
    }
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* he = static_cast<QHelpEvent*>(e);
      const int at = ButtonAt(he->pos());
      if (at >= 0 && tb_->shown && !tb_->shown->tips[(size_t)at].isEmpty())
        QToolTip::showText(he->globalPos(), tb_->shown->tips[(size_t)at], this, rects_[(size_t)at]);
      else
        QToolTip::hideText();
      return true;
    }
    return QWidget::event(e);
  }

 private:
  CFrameWnd* Frame() const { return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(owner_))); }
  // No button under the mouse: the prompt shown for one gives way to the idle text.
  void Unhover() {
    if (hover_ >= 0)
      if (CFrameWnd* f = Frame()) f->SetMessageText((const char*)nullptr);
    hover_ = -1;
  }
  bool Horizontal() const { return !tb_->bar || tb_->bar->orientation() == Qt::Horizontal; }
  bool IsSeparator(size_t i) const { return i < tb_->buttons.size() && (tb_->buttons[i].style & TBSTYLE_SEP); }
  bool Enabled(size_t i) const {
    return i < tb_->buttons.size() && (tb_->buttons[i].state & TBSTATE_ENABLED) &&
           !(tb_->buttons[i].state & TBSTATE_HIDDEN);
  }

  // The button as a flat tool button of the bar shows it, drawn the first time it is asked
  // for in this look.
  const QPixmap& Look(size_t i, QSize size) {
    const ToolButton& b = tb_->buttons[i];
    const bool enabled = b.state & TBSTATE_ENABLED;
    const bool checked = b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED);
    const bool down = down_ == (int)i && over_;
    const bool hover = hover_ == (int)i && enabled;
    ButtonSet* set = tb_->shown;
    if (set->looks.size() != set->icons.size()) set->looks.assign(set->icons.size(), {});
    QPixmap& pm = set->looks[i][(enabled ? 1 : 0) | (checked ? 2 : 0) | (down ? 4 : 0) | (hover ? 8 : 0)];
    if (!pm.isNull() && pm.deviceIndependentSize().toSize() == size) return pm;
    QStyleOptionToolButton opt;
    opt.initFrom(this);
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Enabled);
    if (enabled) opt.state |= QStyle::State_Enabled;
    opt.state |= QStyle::State_AutoRaise;
    if (down) {
      opt.state |= QStyle::State_Sunken;
      opt.activeSubControls = QStyle::SC_ToolButton;
    }
    if (checked) opt.state |= QStyle::State_On;
    if (!checked && !down) opt.state |= QStyle::State_Raised;
    if (hover) opt.state |= QStyle::State_MouseOver;
    opt.subControls = QStyle::SC_ToolButton;
    opt.toolButtonStyle = Qt::ToolButtonIconOnly;
    opt.iconSize = QSize(tb_->bw, tb_->bh);
    opt.icon = set->icons[i];
    opt.rect = QRect(QPoint(0, 0), size);
    pm = Canvas(size);
    QPainter p(&pm);
    style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, this);
    return pm;
  }
  const QPixmap& Separator(QSize size) {
    if (!separator_.isNull() && separator_.deviceIndependentSize().toSize() == size &&
        separatorHorizontal_ == Horizontal())
      return separator_;
    separatorHorizontal_ = Horizontal();
    QStyleOption opt;
    opt.initFrom(this);
    opt.rect = QRect(QPoint(0, 0), size);
    if (Horizontal()) opt.state |= QStyle::State_Horizontal;
    separator_ = Canvas(size);
    QPainter p(&separator_);
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &opt, &p, tb_->bar);
    return separator_;
  }
  QPixmap Canvas(QSize size) const {
    const qreal dpr = devicePixelRatioF();
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
  }

  // Places the shown buttons in a row (a column on a side bar), as the bar's own layout
  // spaces its items.
  void Place() {
    const size_t n = tb_->buttons.size();
    rects_.assign(n, QRect());
    const bool horizontal = Horizontal();
    if (metricsFor_ != QSize(tb_->bw, tb_->bh)) {
      // The style's sizes, asked once for each size of button pictures.
      QStyleOptionToolButton opt;
      opt.initFrom(this);
      opt.state |= QStyle::State_AutoRaise;
      opt.subControls = QStyle::SC_ToolButton;
      opt.toolButtonStyle = Qt::ToolButtonIconOnly;
      opt.iconSize = QSize(tb_->bw, tb_->bh);
      opt.rect = QRect(QPoint(0, 0), opt.iconSize);
      buttonSize_ = style()->sizeFromContents(QStyle::CT_ToolButton, &opt, opt.iconSize, this);
      separatorExtent_ = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, tb_->bar);
      spacing_ = std::max(0, style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, tb_->bar));
      metricsFor_ = QSize(tb_->bw, tb_->bh);
    }
    const QSize button = buttonSize_;
    const int sep = separatorExtent_;
    const int spacing = spacing_;
    int along = 0, across = 0;
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
      if (tb_->buttons[i].state & TBSTATE_HIDDEN) continue;
      if (!first) along += spacing;
      first = false;
      const int len = IsSeparator(i) ? sep : (horizontal ? button.width() : button.height());
      rects_[i] = horizontal ? QRect(along, 0, len, 0) : QRect(0, along, 0, len);
      along += len;
      across = std::max(across, IsSeparator(i) ? sep : (horizontal ? button.height() : button.width()));
    }
    // Buttons sit in the middle of the row; separators run its whole height.
    for (size_t i = 0; i < n; ++i) {
      QRect& r = rects_[i];
      if (tb_->buttons[i].state & TBSTATE_HIDDEN) continue;
      const int size = IsSeparator(i) ? across : (horizontal ? button.height() : button.width());
      const int offset = (across - size) / 2;
      if (horizontal) r = QRect(r.left(), offset, r.width(), size);
      else r = QRect(offset, r.top(), size, r.height());
    }
    content_ = horizontal ? QSize(along, across) : QSize(across, along);
  }

  ToolbarImpl* tb_;
  HWND owner_;
  std::vector<QRect> rects_;
  QSize content_;
  QPixmap separator_;
  bool separatorHorizontal_ = true;
  QSize metricsFor_;   // the picture size the style's sizes below are for
  QSize buttonSize_;
  int separatorExtent_ = 0;
  int spacing_ = 0;
  int hover_ = -1;
  int down_ = -1;
  bool over_ = false;
};

struct Pane {
  UINT id = 0;
  UINT style = 0;
  int width = 0;
  QPointer<QLabel> label;
  std::string text;   // Shift-JIS
};

struct StatusImpl {
  QPointer<QStatusBar> bar;
  std::vector<Pane> panes;
};

// A Win for a bar that belongs to a frame (or another window).
HWND NewBar(CWnd* obj, CWnd* parent, UINT id, DWORD style) {
  auto w = std::make_unique<Win>();
  w->kind = Kind::Bar;
  w->style = style | WS_CHILD;
  w->parent = parent ? parent->m_hWnd : nullptr;
  w->ctlId = (int)id;
  HWND h = NewWindow(std::move(w));
  Win* win = Find(h);
  win->obj = obj;
  obj->m_hWnd = h;
  if (Win* p = Find(win->parent)) p->children.push_back(h);
  return h;
}

std::vector<QImage> SplitStrip(const QImage& strip, int bw, int bh, int count) {
  std::vector<QImage> out;
  if (strip.isNull()) return out;
  // The toolbar grey of the bitmaps is the button face: drawn as clear.
  QImage src = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < src.height(); ++y) {
    QRgb* line = (QRgb*)src.scanLine(y);
    for (int x = 0; x < src.width(); ++x)
      if ((line[x] & 0xFFFFFF) == 0xC0C0C0) line[x] = 0;
  }
  int n = count > 0 ? count : src.width() / std::max(1, bw);
  for (int i = 0; i < n && (i + 1) * bw <= src.width(); ++i) out.push_back(src.copy(i * bw, 0, bw, std::min(bh, src.height())));
  return out;
}

QImage Placeholder(int bw, int bh, int index) {
  QImage img(bw, bh, QImage::Format_ARGB32);
  img.fill(QColor(220, 220, 220));
  QPainter p(&img);
  p.setPen(QColor(96, 96, 96));
  p.drawRect(0, 0, bw - 1, bh - 1);
  QFont f = p.font();
  f.setPixelSize(std::max(6, bh - 6));
  p.setFont(f);
  p.drawText(QRect(0, 0, bw, bh), Qt::AlignCenter, QString::number(index));
  return img;
}

QString Tip(int command) {
  const char* s = plat::FindStringResource((UINT)command);
  if (!s) return QString();
  QString t = FromSjis(s);
  int nl = t.indexOf('\n');
  return nl >= 0 ? t.mid(nl + 1) : QString();
}

void ApplyState(ToolbarImpl* tb) {
  if (tb->strip) tb->strip->Relayout(false);
}

// What makes two arrangements the same: the images' strips and every button's command
// and image.
std::string SetKey(const ToolbarImpl* tb) {
  std::string key = tb->imagesKey + "|";
  for (const ToolButton& b : tb->buttons)
    key += (b.style & TBSTYLE_SEP) ? std::string("s,") : std::to_string(b.command) + ":" + std::to_string(b.image) + ",";
  return key;
}

ButtonSet* MakeSet(ToolbarImpl* tb, std::string key) {
  auto set = std::make_unique<ButtonSet>();
  set->key = std::move(key);
  for (const ToolButton& b : tb->buttons) {
    if (b.style & TBSTYLE_SEP) {
      set->icons.emplace_back();
      set->tips.emplace_back();
      continue;
    }
    QImage img = b.image >= 0 && (size_t)b.image < tb->images.size() ? tb->images[(size_t)b.image]
                                                                      : Placeholder(tb->bw, tb->bh, b.image);
    set->icons.emplace_back(QPixmap::fromImage(img));
    set->tips.push_back(Tip(b.command));
  }
  // The arrangement used longest ago makes room; it is never the one on show.
  if (tb->sets.size() >= kKeptButtonSets) {
    auto oldest = tb->sets.end();
    for (auto it = tb->sets.begin(); it != tb->sets.end(); ++it)
      if (it->get() != tb->shown && (oldest == tb->sets.end() || (*it)->used < (*oldest)->used)) oldest = it;
    if (oldest != tb->sets.end()) tb->sets.erase(oldest);
  }
  tb->sets.push_back(std::move(set));
  return tb->sets.back().get();
}

// Shows the arrangement of the bar's buttons, made the first time it is asked for.
void Rebuild(ToolbarImpl* tb) {
  std::string key = SetKey(tb);
  ButtonSet* set = nullptr;
  for (auto& s : tb->sets)
    if (s->key == key) set = s.get();
  if (!set) set = MakeSet(tb, std::move(key));
  set->used = ++tb->uses;
  const bool swapped = tb->shown != set;
  tb->shown = set;
  if (tb->strip) tb->strip->Relayout(swapped);
}

const char* IndicatorDefault(UINT id) {
  switch (id) {
    case ID_INDICATOR_KANA: return "\xB6\xC5";   // half-width katakana "kana"
    case ID_INDICATOR_CAPS: return "CAP";
    case ID_INDICATOR_NUM: return "NUM";
    case ID_INDICATOR_SCRL: return "SCRL";
    case ID_INDICATOR_OVR: return "OVR";
    case ID_INDICATOR_REC: return "REC";
    case ID_INDICATOR_EXT: return "EXT";
  }
  return "";
}

int IndicatorKey(UINT id) {
  switch (id) {
    case ID_INDICATOR_KANA: return VK_KANA;
    case ID_INDICATOR_CAPS: return VK_CAPITAL;
    case ID_INDICATOR_NUM: return VK_NUMLOCK;
    case ID_INDICATOR_SCRL: return VK_SCROLL;
  }
  return 0;
}

std::string PaneText(UINT id) {
  if (const char* s = plat::FindStringResource(id)) return s;
  return IndicatorDefault(id);
}

}  // namespace
}  // namespace plat::gui

using namespace plat::gui;

// ---- CToolBar -------------------------------------------------------------------------------------

CToolBar::CToolBar() { ctrl_.bar_ = this; }

CToolBar::~CToolBar() {
  auto* tb = (ToolbarImpl*)impl_;
  if (tb) delete tb->strip.data();   // it draws from the bar's record, which goes now
  delete tb;
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  Win* p = parent ? Find(parent->m_hWnd) : nullptr;
  if (!p) return FALSE;
  HWND h = NewBar(this, parent, id, style);
  ownsWindow_ = true;
  auto* tb = new ToolbarImpl;
  impl_ = tb;
  auto* bar = new QToolBar;
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 15));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tb->bar = bar;
  if (auto* mw = qobject_cast<QMainWindow*>(p->widget)) {
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    if (style & CBRS_BOTTOM) area = Qt::BottomToolBarArea;
    else if (style & CBRS_LEFT) area = Qt::LeftToolBarArea;
    else if (style & CBRS_RIGHT) area = Qt::RightToolBarArea;
    mw->addToolBar(area, bar);
  } else {
    bar->setParent(p->client);
  }
  Bind(Find(h), bar);
  tb->strip = new ButtonStrip(tb, h);
  bar->addWidget(tb->strip);
  // A bar moved to a side edge lays its buttons out as a column.
  QObject::connect(bar, &QToolBar::orientationChanged, tb->strip, [tb] { tb->strip->Relayout(false); });
  bar->setVisible((style & WS_VISIBLE) != 0);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  const plat::ToolbarTemplate* t = plat::FindToolbarResource((int)resourceId);
  auto* tb = (ToolbarImpl*)impl_;
  if (!t || !tb) return FALSE;
  tb->bw = t->buttonWidth > 0 ? t->buttonWidth : 16;
  tb->bh = t->buttonHeight > 0 ? t->buttonHeight : 15;
  int buttons = 0;
  for (int i = 0; i < t->commandCount; ++i) if (t->commands[i]) ++buttons;
  auto cached = tb->strips.find(t->id);
  if (cached == tb->strips.end())
    cached = tb->strips.emplace(t->id, SplitStrip(BitmapImage(t->id), tb->bw, tb->bh, buttons)).first;
  tb->images = cached->second;
  tb->imagesKey = std::to_string(t->id) + ":" + std::to_string(tb->bw) + "x" + std::to_string(tb->bh) + ":" +
                  std::to_string(buttons);
  // A missing or short strip still gives every button its image index.
  while ((int)tb->images.size() < buttons) tb->images.push_back(Placeholder(tb->bw, tb->bh, (int)tb->images.size()));
  if (tb->bar) tb->bar->setIconSize(QSize(tb->bw, tb->bh));
  return SetButtons(t->commands, t->commandCount);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  auto* tb = (ToolbarImpl*)impl_;
  if (!tb) return FALSE;
  tb->buttons.clear();
  int image = 0;
  for (int i = 0; i < count; ++i) {
    ToolButton b;
    if (!ids || ids[i] == ID_SEPARATOR) {
      b.style = TBSTYLE_SEP;
      b.image = 6;
    } else {
      b.command = (int)ids[i];
      b.image = image++;
    }
    tb->buttons.push_back(b);
  }
  Rebuild(tb);
  return TRUE;
}

void CToolBar::SetMovable(BOOL movable) {
  auto* tb = (ToolbarImpl*)impl_;
  if (!tb || !tb->bar) return;
  tb->bar->setMovable(movable != FALSE);
  tb->bar->setFloatable(movable != FALSE);
}

UINT CToolBar::GetItemID(int index) const {
  auto* tb = (ToolbarImpl*)impl_;
  if (!tb || index < 0 || (size_t)index >= tb->buttons.size()) return 0;
  const ToolButton& b = tb->buttons[(size_t)index];
  return (b.style & TBSTYLE_SEP) ? ID_SEPARATOR : (UINT)b.command;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  auto* tb = (ToolbarImpl*)impl_;
  if (!tb || index < 0 || (size_t)index >= tb->buttons.size()) return;
  ToolButton& b = tb->buttons[(size_t)index];
  b.style = (BYTE)(style & 0xFF);
  b.state = (BYTE)((style >> 16) & 0xFF) | (b.state & TBSTATE_ENABLED);
  ApplyState(tb);
}

UINT CToolBar::GetButtonStyle(int index) const {
  auto* tb = (ToolbarImpl*)impl_;
  if (!tb || index < 0 || (size_t)index >= tb->buttons.size()) return 0;
  const ToolButton& b = tb->buttons[(size_t)index];
  return b.style | ((UINT)b.state << 16);
}

void CToolBar::UpdateButtons() {
  auto* tb = (ToolbarImpl*)impl_;
  if (!tb) return;
  CWnd* owner = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
  if (!owner) return;
  for (ToolButton& b : tb->buttons) {
    if (b.style & TBSTYLE_SEP) continue;
    CCmdUI ui;
    ui.m_nID = (UINT)b.command;
    ui.m_pOther = this;
    if (!owner->OnUpdateCmdMsg(&ui)) continue;
    BYTE st = b.state;
    if (ui.enableSet) st = ui.enabled ? (st | TBSTATE_ENABLED) : (st & ~TBSTATE_ENABLED);
    if (ui.checkSet) st = ui.checked ? (st | TBSTATE_CHECKED) : (st & ~TBSTATE_CHECKED);
    if (st != b.state) {
      b.state = st;
      ApplyState(tb);
    }
  }
}

// ---- CToolBarCtrl ---------------------------------------------------------------------------------

static ToolButton* ButtonById(CToolBar* bar, int id) {
  auto* tb = (ToolbarImpl*)bar->impl();
  int i = bar->CommandToIndex((UINT)id);
  return tb && i >= 0 ? &tb->buttons[(size_t)i] : nullptr;
}

static BOOL SetBit(CToolBar* bar, int id, BYTE bit, BOOL on) {
  ToolButton* b = ButtonById(bar, id);
  if (!b) return FALSE;
  b->state = on ? (b->state | bit) : (b->state & ~bit);
  ApplyState((ToolbarImpl*)bar->impl());
  return TRUE;
}

BOOL CToolBarCtrl::PressButton(int id, BOOL press) { return SetBit(bar_, id, TBSTATE_PRESSED, press); }
BOOL CToolBarCtrl::IsButtonPressed(int id) const { return (GetState(id) & TBSTATE_PRESSED) && GetState(id) >= 0; }
BOOL CToolBarCtrl::CheckButton(int id, BOOL check) { return SetBit(bar_, id, TBSTATE_CHECKED, check); }
BOOL CToolBarCtrl::IsButtonChecked(int id) const { int s = GetState(id); return s >= 0 && (s & TBSTATE_CHECKED); }
BOOL CToolBarCtrl::EnableButton(int id, BOOL enable) { return SetBit(bar_, id, TBSTATE_ENABLED, enable); }
BOOL CToolBarCtrl::IsButtonEnabled(int id) const { int s = GetState(id); return s >= 0 && (s & TBSTATE_ENABLED); }
BOOL CToolBarCtrl::HideButton(int id, BOOL hide) { return SetBit(bar_, id, TBSTATE_HIDDEN, hide); }
BOOL CToolBarCtrl::IsButtonHidden(int id) const { int s = GetState(id); return s >= 0 && (s & TBSTATE_HIDDEN); }

int CToolBarCtrl::GetState(int id) const {
  ToolButton* b = ButtonById(bar_, id);
  return b ? b->state : -1;
}

BOOL CToolBarCtrl::SetState(int id, UINT state) {
  ToolButton* b = ButtonById(bar_, id);
  if (!b) return FALSE;
  b->state = (BYTE)state;
  ApplyState((ToolbarImpl*)bar_->impl());
  return TRUE;
}

int CToolBarCtrl::AddBitmap(int count, UINT bitmapId) {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb) return -1;
  int first = (int)tb->images.size();
  tb->imagesKey += "+" + std::to_string(bitmapId) + "x" + std::to_string(count);
  std::vector<QImage> add = SplitStrip(BitmapImage((int)bitmapId), tb->bw, tb->bh, count);
  for (int i = 0; i < count; ++i)
    tb->images.push_back((size_t)i < add.size() ? add[(size_t)i] : Placeholder(tb->bw, tb->bh, (int)bitmapId));
  return first;
}

static ToolButton FromTB(const TBBUTTON& t) {
  ToolButton b;
  b.command = t.idCommand;
  b.image = t.iBitmap;
  b.state = t.fsState;
  b.style = t.fsStyle;
  return b;
}

BOOL CToolBarCtrl::AddButtons(int count, const TBBUTTON* buttons) {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb || !buttons) return FALSE;
  for (int i = 0; i < count; ++i) tb->buttons.push_back(FromTB(buttons[i]));
  Rebuild(tb);
  return TRUE;
}

BOOL CToolBarCtrl::InsertButton(int index, const TBBUTTON* button) {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb || !button) return FALSE;
  size_t at = index < 0 || (size_t)index > tb->buttons.size() ? tb->buttons.size() : (size_t)index;
  tb->buttons.insert(tb->buttons.begin() + (long)at, FromTB(*button));
  Rebuild(tb);
  return TRUE;
}

BOOL CToolBarCtrl::DeleteButton(int index) {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb || index < 0 || (size_t)index >= tb->buttons.size()) return FALSE;
  tb->buttons.erase(tb->buttons.begin() + index);
  Rebuild(tb);
  return TRUE;
}

int CToolBarCtrl::GetButtonCount() const {
  auto* tb = (ToolbarImpl*)bar_->impl();
  return tb ? (int)tb->buttons.size() : 0;
}

BOOL CToolBarCtrl::GetButton(int index, TBBUTTON* out) const {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb || !out || index < 0 || (size_t)index >= tb->buttons.size()) return FALSE;
  const ToolButton& b = tb->buttons[(size_t)index];
  *out = TBBUTTON{b.image, b.command, b.state, b.style, 0, 0};
  return TRUE;
}

int CToolBarCtrl::CommandToIndex(UINT id) const {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb) return -1;
  for (size_t i = 0; i < tb->buttons.size(); ++i)
    if (!(tb->buttons[i].style & TBSTYLE_SEP) && (UINT)tb->buttons[i].command == id) return (int)i;
  return -1;
}

BOOL CToolBarCtrl::GetItemRect(int index, LPRECT r) const {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb || !r || index < 0 || (size_t)index >= tb->buttons.size() || !tb->bar) return FALSE;
  ButtonStrip* strip = tb->strip;
  const QRect place = strip ? strip->ButtonRect((size_t)index) : QRect();
  QRect g = strip && strip->isVisible() && !place.isEmpty()
                ? QRect(strip->mapTo(tb->bar.data(), place.topLeft()), place.size()) : QRect();
  if (g.isEmpty()) {
    // Not laid out yet: the button's place by size.
    int x = 0;
    for (int i = 0; i < index; ++i) x += (tb->buttons[(size_t)i].style & TBSTYLE_SEP) ? 8 : tb->bw + 7;
    g = QRect(x, 0, (tb->buttons[(size_t)index].style & TBSTYLE_SEP) ? 8 : tb->bw + 7, tb->bh + 7);
  }
  *r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  return TRUE;
}

// ---- CStatusBar ----------------------------------------------------------------------------------

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() { delete (StatusImpl*)impl_; }

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  Win* p = parent ? Find(parent->m_hWnd) : nullptr;
  if (!p) return FALSE;
  HWND h = NewBar(this, parent, id, style);
  ownsWindow_ = true;
  auto* sb = new StatusImpl;
  impl_ = sb;
  auto* bar = new QStatusBar;
  bar->setSizeGripEnabled(true);
  sb->bar = bar;
  if (auto* mw = qobject_cast<QMainWindow*>(p->widget)) mw->setStatusBar(bar);
  else bar->setParent(p->client);
  Bind(Find(h), bar);
  bar->setVisible((style & WS_VISIBLE) != 0);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  auto* sb = (StatusImpl*)impl_;
  if (!sb || !sb->bar) return FALSE;
  for (Pane& p : sb->panes) if (p.label) p.label->deleteLater();
  sb->panes.clear();
  for (int i = 0; i < count; ++i) {
    Pane p;
    p.id = ids ? ids[i] : 0;
    auto* label = new QLabel;
    p.label = label;
    if (p.id == ID_SEPARATOR) {
      p.style = SBPS_STRETCH | SBPS_NOBORDERS;
      const char* idle = plat::FindStringResource(AFX_IDS_IDLEMESSAGE);
      p.text = idle ? idle : "\x83\x8C\x83\x66\x83\x42";   // "redi" in katakana
      label->setText(FromSjis(p.text));
      sb->bar->addWidget(label, 1);
    } else {
      p.text = PaneText(p.id);
      QFontMetrics fm(label->font());
      p.width = fm.horizontalAdvance(FromSjis(p.text)) + 10;
      label->setMinimumWidth(p.width);
      label->setAlignment(Qt::AlignCenter);
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      sb->bar->addPermanentWidget(label);
    }
    sb->panes.push_back(p);
  }
  UpdateIndicators();
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const {
  auto* sb = (StatusImpl*)impl_;
  if (!sb) return -1;
  for (size_t i = 0; i < sb->panes.size(); ++i) if (sb->panes[i].id == id) return (int)i;
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  auto* sb = (StatusImpl*)impl_;
  return sb && index >= 0 && (size_t)index < sb->panes.size() ? sb->panes[(size_t)index].id : 0;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL) {
  auto* sb = (StatusImpl*)impl_;
  if (!sb || index < 0 || (size_t)index >= sb->panes.size()) return FALSE;
  Pane& p = sb->panes[(size_t)index];
  p.text = text ? text : "";
  if (p.label) p.label->setText(FromSjis(p.text));
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  auto* sb = (StatusImpl*)impl_;
  if (!sb || index < 0 || (size_t)index >= sb->panes.size()) return CString();
  return CString(sb->panes[(size_t)index].text);
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  auto* sb = (StatusImpl*)impl_;
  if (!sb || index < 0 || (size_t)index >= sb->panes.size()) return;
  Pane& p = sb->panes[(size_t)index];
  p.id = id;
  p.style = style;
  p.width = width;
  if (p.label && !(style & SBPS_STRETCH)) p.label->setMinimumWidth(width);
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  auto* sb = (StatusImpl*)impl_;
  if (!sb || index < 0 || (size_t)index >= sb->panes.size()) { id = style = 0; width = 0; return; }
  const Pane& p = sb->panes[(size_t)index];
  id = p.id; style = p.style; width = p.width;
}

int CStatusBar::GetCount() const {
  auto* sb = (StatusImpl*)impl_;
  return sb ? (int)sb->panes.size() : 0;
}

bool CStatusBar::IndicatorOn(int index) const {
  auto* sb = (StatusImpl*)impl_;
  if (!sb || index < 0 || (size_t)index >= sb->panes.size()) return false;
  const Pane& p = sb->panes[(size_t)index];
  int vk = IndicatorKey(p.id);
  return vk && (GetKeyState(vk) & 1);
}

void CStatusBar::UpdateIndicators() {
  auto* sb = (StatusImpl*)impl_;
  if (!sb) return;
  for (size_t i = 0; i < sb->panes.size(); ++i) {
    Pane& p = sb->panes[i];
    if (!IndicatorKey(p.id) || !p.label) continue;
    // An indicator whose key is off shows an empty pane, as the framework draws it.
    p.label->setText(IndicatorOn((int)i) ? FromSjis(p.text) : QString());
  }
}

namespace plat::gui {
QWidget* ToolbarButtonAt(CToolBar& bar, UINT id, QPoint* center) {
  auto* tb = (ToolbarImpl*)bar.impl();
  const int i = bar.CommandToIndex(id);
  if (!tb || !tb->strip || i < 0) return nullptr;
  // The middle of the button, through the strip's own hit test.
  ButtonStrip* strip = tb->strip;
  const QRect r = strip->ButtonRect((size_t)i);
  const ToolButton& b = tb->buttons[(size_t)i];
  if (r.isEmpty() || !(b.state & TBSTATE_ENABLED) || strip->ButtonAt(r.center()) != i) return nullptr;
  *center = r.center();
  return strip;
}
}  // namespace plat::gui
