// The frame's control bars: the toolbar (bitmap buttons with states set from code,
// buttons added and deleted at run time, tool tips) and the status bar (message pane and
// keyboard indicators).
#include <map>
#include <memory>
#include <string>

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include "internal.h"
#include "plat/frame.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"
#include "plat/uitest.h"

namespace plat::gui {
namespace {

struct ToolButton {
  int command = 0;
  int image = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  QAction* action = nullptr;   // null for a separator
  QWidget* widget = nullptr;   // the button or the separator on the bar
};

// One arrangement of buttons as widgets: a row (or column) that the bar holds as one
// item. A bar keeps the arrangements it showed and shows one of them at a time, so that
// swapping its buttons back and forth builds nothing and leaves nothing behind.
struct ButtonSet {
  std::string key;
  QAction* holder = nullptr;   // the row's item on the bar
  QWidget* row = nullptr;
  std::vector<QAction*> actions;
  std::vector<QWidget*> widgets;
  unsigned long long used = 0;
};

struct ToolbarImpl {
  QPointer<QToolBar> bar;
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
constexpr const char* kRowName = "uldraButtonRow";

// A row of buttons asks for no room of its own: the frame is never made larger for it.
// Where the bar is shorter than the row, the bar's extension arrow holds the row.
class ButtonRow : public QWidget {
 public:
  QSize minimumSizeHint() const override { return QSize(0, 0); }
};

// The bar's separator, drawn by the style as the bar draws its own.
class RowSeparator : public QWidget {
 public:
  explicit RowSeparator(QToolBar* bar) : bar_(bar) { setFocusPolicy(Qt::NoFocus); }
  QSize sizeHint() const override {
    const int extent = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, bar_);
    return QSize(extent, extent);
  }
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    if (!bar_ || bar_->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &opt, &p, bar_);
  }
 private:
  QPointer<QToolBar> bar_;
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

void ApplyState(ToolbarImpl*, ToolButton& b) {
  if (b.widget) b.widget->setVisible(!(b.state & TBSTATE_HIDDEN));
  QAction* a = b.action;
  if (!a) return;
  a->blockSignals(true);
  a->setCheckable(true);
  a->setChecked(b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED));
  a->setEnabled(b.state & TBSTATE_ENABLED);
  a->blockSignals(false);
}

// What makes two arrangements the same: the images' strips and every button's command
// and image.
std::string SetKey(const ToolbarImpl* tb) {
  std::string key = tb->imagesKey + "|";
  for (const ToolButton& b : tb->buttons)
    key += (b.style & TBSTYLE_SEP) ? std::string("s,") : std::to_string(b.command) + ":" + std::to_string(b.image) + ",";
  return key;
}

QBoxLayout::Direction RowDirection(const QToolBar* bar) {
  return bar->orientation() == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
}

ButtonSet* MakeSet(CToolBar* owner, ToolbarImpl* tb, std::string key) {
  QToolBar* bar = tb->bar;
  auto set = std::make_unique<ButtonSet>();
  set->key = std::move(key);
  auto* row = new ButtonRow;
  row->setObjectName(kRowName);
  row->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QBoxLayout(RowDirection(bar), row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(bar->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, bar));
  HWND frame = ::GetParent(owner->m_hWnd);
  HWND self = owner->m_hWnd;
  for (const ToolButton& b : tb->buttons) {
    if (b.style & TBSTYLE_SEP) {
      auto* sep = new RowSeparator(bar);
      layout->addWidget(sep);
      set->actions.push_back(nullptr);
      set->widgets.push_back(sep);
      continue;
    }
    QImage img = b.image >= 0 && (size_t)b.image < tb->images.size() ? tb->images[(size_t)b.image]
                                                                      : Placeholder(tb->bw, tb->bh, b.image);
    auto* a = new QAction(QIcon(QPixmap::fromImage(img)), QString(), row);
    a->setToolTip(Tip(b.command));
    const int cmd = b.command;
    QObject::connect(a, &QAction::triggered, a, [frame, cmd, self] {
      // The button shows the state the program keeps; a check button flips it.
      if (auto* o = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(self))) {
        auto* t = (ToolbarImpl*)o->impl();
        int i = o->CommandToIndex((UINT)cmd);
        if (i >= 0) {
          ToolButton& tbtn = t->buttons[(size_t)i];
          if (tbtn.style & TBSTYLE_CHECK) tbtn.state ^= TBSTATE_CHECKED;
          ApplyState(t, tbtn);
        }
      }
      PostMessage(frame, WM_COMMAND, (WPARAM)cmd, 0);
    });
    QObject::connect(a, &QAction::hovered, a, [frame, cmd] {
      if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame))) f->SetMessageText((UINT)cmd);
    });
    // As the bar makes its own buttons: flat, never taking the keyboard.
    auto* button = new QToolButton(row);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(tb->bw, tb->bh));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setDefaultAction(a);
    layout->addWidget(button);
    set->actions.push_back(a);
    set->widgets.push_back(button);
  }
  set->holder = bar->addWidget(row);
  set->holder->setVisible(false);
  // The arrangement used longest ago makes room; it is never the one on show. Its row
  // goes at once: nothing of it waits for a later deletion.
  if (tb->sets.size() >= kKeptButtonSets) {
    auto oldest = tb->sets.end();
    for (auto it = tb->sets.begin(); it != tb->sets.end(); ++it)
      if (it->get() != tb->shown && (oldest == tb->sets.end() || (*it)->used < (*oldest)->used)) oldest = it;
    if (oldest != tb->sets.end()) {
      bar->removeAction((*oldest)->holder);
      delete (*oldest)->holder;   // with its row, its buttons and their actions
      tb->sets.erase(oldest);
    }
  }
  tb->sets.push_back(std::move(set));
  return tb->sets.back().get();
}

// Shows the arrangement of the bar's buttons, made the first time it is asked for.
void Rebuild(CToolBar* owner, ToolbarImpl* tb) {
  QToolBar* bar = tb->bar;
  if (!bar) return;
  std::string key = SetKey(tb);
  ButtonSet* set = nullptr;
  for (auto& s : tb->sets)
    if (s->key == key) set = s.get();
  if (!set) set = MakeSet(owner, tb, std::move(key));
  set->used = ++tb->uses;
  if (tb->shown != set) {
    set->holder->setVisible(true);
    if (tb->shown) tb->shown->holder->setVisible(false);
    tb->shown = set;
  }
  for (size_t i = 0; i < tb->buttons.size(); ++i) {
    ToolButton& b = tb->buttons[i];
    b.action = set->actions[i];
    b.widget = set->widgets[i];
    ApplyState(tb, b);
  }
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

CToolBar::~CToolBar() { delete (ToolbarImpl*)impl_; }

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
  // A bar moved to a side edge lays its rows out as columns.
  QObject::connect(bar, &QToolBar::orientationChanged, bar, [bar] {
    for (QWidget* row : bar->findChildren<QWidget*>(kRowName, Qt::FindDirectChildrenOnly))
      if (auto* l = qobject_cast<QBoxLayout*>(row->layout())) l->setDirection(RowDirection(bar));
  });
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
  Rebuild(this, tb);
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
  ApplyState(tb, b);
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
      ApplyState(tb, b);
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
  ApplyState((ToolbarImpl*)bar->impl(), *b);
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
  ApplyState((ToolbarImpl*)bar_->impl(), *b);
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
  Rebuild(bar_, tb);
  return TRUE;
}

BOOL CToolBarCtrl::InsertButton(int index, const TBBUTTON* button) {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb || !button) return FALSE;
  size_t at = index < 0 || (size_t)index > tb->buttons.size() ? tb->buttons.size() : (size_t)index;
  tb->buttons.insert(tb->buttons.begin() + (long)at, FromTB(*button));
  Rebuild(bar_, tb);
  return TRUE;
}

BOOL CToolBarCtrl::DeleteButton(int index) {
  auto* tb = (ToolbarImpl*)bar_->impl();
  if (!tb || index < 0 || (size_t)index >= tb->buttons.size()) return FALSE;
  tb->buttons.erase(tb->buttons.begin() + index);
  Rebuild(bar_, tb);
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
  QWidget* w = tb->buttons[(size_t)index].widget;
  QRect g = w && w->isVisible() ? QRect(w->mapTo(tb->bar.data(), QPoint(0, 0)), w->size()) : QRect();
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

namespace plat::test {
bool ClickToolbarButton(CToolBar& bar, UINT id) {
  auto* tb = (ToolbarImpl*)bar.impl();
  const int i = bar.CommandToIndex(id);
  if (!tb || i < 0) return false;
  QAction* a = tb->buttons[(size_t)i].action;
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  return true;
}
}  // namespace plat::test
