// Controls: the widgets behind static, edit, button, list box, combo box, scroll bar,
// up-down and progress controls, their messages and notifications, and the wrapper
// classes of the framework.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include "internal.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/typednum.h"

namespace plat::gui {
namespace {

// Builds Qt widgets for dialog controls and makes them answer Windows-style control messages.
// MakeControl creates the widget for a Win record and connects its signals, which look the record
// up again by handle and send notifications to the parent. ControlProc goes the other way: it
// takes a message, reads or changes the widget and the record, and returns the result a Windows
// program expects. The wrapper classes mostly turn calls into those messages. The Win record holds
// the shared state, such as check state, byte limit, last text and range, and its quiet counter
// keeps changes made by the program from being announced as the user's.
struct Quiet {
  // A counter and not a flag, so guards can nest: an inner one that ends leaves the control quiet
  // until the outer one ends too. The guard keeps a bare pointer, so the Win must outlive it.
  explicit Quiet(Win* w) : w_(w) { ++w_->quiet; }
  ~Quiet() { --w_->quiet; }
  Win* w_;
};

// Finds the line edit in either place it can live: as the control itself or inside an editable
// combo box. The result is null for a multi-line edit and for a drop-down list, whose QComboBox
// has no line edit, so callers must test it.
QLineEdit* LineEditOf(Win* w) {
  if (!w->client) return nullptr;
  if (auto* le = qobject_cast<QLineEdit*>(w->client)) return le;
  if (auto* cb = qobject_cast<QComboBox*>(w->client)) return cb->lineEdit();
  return nullptr;
}
QPlainTextEdit* TextEditOf(Win* w) { return w->client ? qobject_cast<QPlainTextEdit*>(w->client) : nullptr; }
QListWidget* ListOf(Win* w) { return w->client ? qobject_cast<QListWidget*>(w->client) : nullptr; }
QComboBox* ComboOf(Win* w) { return w->client ? qobject_cast<QComboBox*>(w->client) : nullptr; }
// Null for an owner-drawn button and for a group box, because neither is a QAbstractButton. Much
// of the code below uses "Kind::Button and no ButtonOf" as its test for an owner-drawn button.
QAbstractButton* ButtonOf(Win* w) { return w->client ? qobject_cast<QAbstractButton*>(w->client) : nullptr; }

// The button types are values within a masked field and not separate bits, so they have to be
// compared with ==, as IsCheck and IsRadio do.
DWORD ButtonType(Win* w) { return w->style & BS_TYPEMASK; }
bool IsCheck(Win* w) {
  DWORD t = ButtonType(w);
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool IsRadio(Win* w) {
  DWORD t = ButtonType(w);
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// Byte offsets of Shift-JIS text <-> character positions.
int CharToByte(const QString& s, int chars) { return SjisLen(s.left(chars)); }
// Walks the characters and adds up their byte lengths until the offset is reached. An offset
// inside a double-byte character moves on to the next one: in "aあb", whose characters start at
// bytes 0, 1 and 3, offset 2 gives character 2. An offset past the end gives the length of the
// text.
int ByteToChar(const QString& s, int bytes) {
  int b = 0;
  for (int i = 0; i < s.size(); ++i) {
    if (b >= bytes) return i;
    b += SjisLen(s.mid(i, 1));
  }
  return s.size();
}

// Orders Shift-JIS byte strings with ASCII letters folded to upper case, so "apple" equals "APPLE"
// and '_' sorts after the letters. Bytes are compared as unsigned, otherwise double-byte
// characters would sort before ASCII. When one string begins the other, the shorter comes first.
// Sorted insertion and the find messages both rely on this order.
int CompareItems(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Copies the picture in w->image to the Qt button at its own size. A null image leaves the button
// as it is, so this does not take away a picture set earlier.
void SetButtonImage(Win* w) {
  QAbstractButton* b = ButtonOf(w);
  if (!b) return;
  if (!w->image.isNull()) {
    b->setIcon(QIcon(QPixmap::fromImage(w->image)));
    b->setIconSize(w->image.size());
    // A bitmap button shows its picture alone; its text stays the window's text.
    if (w->style & BS_BITMAP) b->setText(QString());
  }
}

// Owner-drawn and tab-stop list items.
class ListDelegate : public QStyledItemDelegate {
 public:
  ListDelegate(HWND list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    // The delegate keeps the handle and looks the window up for each paint, since the record can
    // be gone while the widget still exists.
    Win* w = Find(list_);
    if (!w) return;
    bool owner = w->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
    // Owner-drawn items are painted by the parent: it gets WM_DRAWITEM with a device context laid
    // over the current painter. The context lives only for that message, and the save and restore
    // around it keep the parent's pen, font and clip changes from reaching the next item.
    if (owner) {
      Win* parent = Find(w->parent);
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_LISTBOX;
      dis.CtlID = (UINT)w->ctlId;
      dis.itemID = (UINT)idx.row();
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (opt.state & QStyle::State_Selected ? (UINT)ODS_SELECTED : 0u) |
                      (opt.state & QStyle::State_HasFocus ? (UINT)ODS_FOCUS : 0u) |
                      (opt.state & QStyle::State_Enabled ? 0u : (UINT)ODS_DISABLED);
      dis.hwndItem = list_;
      QRect r = opt.rect;
      dis.rcItem = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
      // The value stored by LB_SETITEMDATA under Qt::UserRole. Owner-drawing programs usually
      // identify the item by it.
      dis.itemData = (uintptr_t)idx.data(Qt::UserRole).toULongLong();
      p->save();
      dis.hDC = PainterDC(p);
      if (parent) Deliver(parent, WM_DRAWITEM, (WPARAM)w->ctlId, (LPARAM)&dis);
      FreeDC(dis.hDC);
      p->restore();
      return;
    }
    QStyleOptionViewItem o = opt;
    initStyleOption(&o, idx);
    QString text = o.text;
    // Only text that really holds a tab, in a list with the tab-stop style, needs the drawing by
    // hand below; the rest goes through Qt's own painting.
    if (!(w->style & LBS_USETABSTOPS) || !text.contains('\t')) {
      QStyledItemDelegate::paint(p, opt, idx);
      return;
    }
    // With the text emptied, the style draws just the background and the selection. The pieces
    // between the tabs are then drawn over it, in the colour that fits the selection state.
    o.text.clear();
    o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    p->save();
    p->setPen(o.state & QStyle::State_Selected ? o.palette.color(QPalette::HighlightedText)
                                                : o.palette.color(QPalette::Text));
    QStringList parts = text.split('\t');
    int x = o.rect.left() + 2;
    QFontMetrics fm(o.font);
    for (int i = 0; i < parts.size(); ++i) {
      if (i > 0) {
        int stopPx = 0;
        // The width already used, measured from the left edge of the item. The next piece starts
        // at the first stop beyond it, so a long piece skips the stops it has run over.
        int used = x - o.rect.left();
        if (!w->tabStops.empty()) {
          // Each stop in dialog units; past the last one, the last interval repeats.
          int k = 0;
          for (;; ++k) {
            int dlu;
            // With stops 40 and 100 the interval is 60, so k = 2 gives 100 + 1 * 60 = 160 and k =
            // 3 gives 220. A single stop of 40 has no interval and is multiplied instead: 40, 80,
            // 120.
            if ((size_t)k < w->tabStops.size()) dlu = w->tabStops[(size_t)k];
            else if (w->tabStops.size() == 1) dlu = w->tabStops[0] * (k + 1);
            else dlu = w->tabStops.back() + (k - (int)w->tabStops.size() + 1) *
                       (w->tabStops.back() - w->tabStops[w->tabStops.size() - 2]);
            // A horizontal dialog unit is a quarter of baseX: with baseX 8, a stop at 40 units
            // lies 80 pixels in.
            stopPx = (int)(dlu * w->baseX / 4);
            if (stopPx > used) break;
            // Ends the search when the stops do not grow, for example when the last two are equal
            // and the repeated interval is 0.
            if (k > 200) break;
          }
        } else {
          // Without stops of its own the list uses one every 32 dialog units. With baseX 8 that is
          // 64 pixels, so a piece ending at 70 is followed by one at (70 / 64 + 1) * 64 = 128.
          int step = (int)(32 * w->baseX / 4);
          stopPx = (used / step + 1) * step;
        }
        x = o.rect.left() + stopPx;
      }
      p->drawText(QRect(x, o.rect.top(), o.rect.right() - x, o.rect.height()),
                  Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
      x += fm.horizontalAdvance(parts[i]);
    }
    p->restore();
  }
  // A height set through SetItemHeight replaces the natural one; 0 means that none was set.
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QSize s = QStyledItemDelegate::sizeHint(opt, idx);
    if (Win* w = Find(list_); w && w->itemHeight > 0) s.setHeight(w->itemHeight);
    return s;
  }
 private:
  HWND list_;
};

// An ES_NUMBER edit takes the digits 0-9 and nothing else; full-width digits (pasted, or
// typed with the input method on) go in as the digits they are. A change with anything
// else is refused whole (the edit beeps, see MakeControl). Checked by hand: a pattern
// validator would compile its expression while the window is made.
class DigitsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // The digits are rewritten in the caller's string, so "１２" reaches the edit as "12". The first
  // loop must finish before the second, which accepts only ASCII digits. An empty text is
  // acceptable, so the field can be cleared.
  State validate(QString& input, int&) const override {
    for (QChar& c : input)
      if (c >= u'\uFF10' && c <= u'\uFF19') c = QChar(u'0' + (c.unicode() - 0xFF10));
    for (QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
    return Acceptable;
  }
};

// A combo box that reports the opening and closing of its list. It holds the handle and not the
// Win, because the handler of a notification may destroy the window.
class ComboWidget : public QComboBox {
 public:
  ComboWidget(HWND h, QWidget* parent) : QComboBox(parent), h_(h) {}
  void showPopup() override {
    // Sent before the list opens, so the parent can still fill the list in its handler and the new
    // items show at once.
    if (Win* w = Find(h_)) Notify(w, CBN_DROPDOWN);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    // Has to be read before the base class hides the list; afterwards the view is no longer
    // visible and the answer would be lost.
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (Win* w = Find(h_)) {
      // A key that closes the list (Enter, Escape) arrives after the list closed: it still
      // belongs to the list, not to the dialog.
      if (wasOpen) {
        w->listClosing = true;
        const HWND h = h_;
        // A zero timer runs when control is back in the event loop, after the key that closed the
        // list has been handled. It captures the handle and looks it up again, and with the widget
        // as context it does not fire once the widget is gone.
        QTimer::singleShot(0, this, [h] {
          if (Win* x = Find(h)) x->listClosing = false;
        });
      }
      Notify(w, CBN_CLOSEUP);
    }
  }
 private:
  HWND h_;
};

// Builds an up-down control from two tool buttons in a plain box. Side by side, the right arrow
// counts as "up". Auto-repeat makes a held button send repeated clicks, each of which takes one
// step.
QWidget* MakeUpDown(Win* w, QWidget* parent) {
  auto* box = new QWidget(parent);
  bool horz = w->style & UDS_HORZ;
  QBoxLayout* lay = horz ? (QBoxLayout*)new QHBoxLayout(box) : (QBoxLayout*)new QVBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  auto* up = new QToolButton(box);
  auto* down = new QToolButton(box);
  up->setArrowType(horz ? Qt::RightArrow : Qt::UpArrow);
  down->setArrowType(horz ? Qt::LeftArrow : Qt::DownArrow);
  up->setAutoRepeat(true);
  down->setAutoRepeat(true);
  for (QToolButton* b : {up, down}) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  if (horz) { lay->addWidget(down); lay->addWidget(up); }
  else { lay->addWidget(up); lay->addWidget(down); }
  HWND h = w->handle;
  auto step = [h](int dir) {
    Win* u = Find(h);
    if (!u) return;
    int lower = u->vs.min, upper = u->vs.max;
    // The position is asked for by message, because UDM_GETPOS32 reads the buddy's text first. A
    // number the user has typed is thus the starting point of the step.
    int pos = (int)SendMessage(h, UDM_GETPOS32, 0, 0);
    // "Up" means toward the upper limit, which may be the smaller number. With the default range
    // of lower 100 and upper 0, the up arrow takes 5 to 4.
    int toward = upper >= lower ? dir : -dir;
    int lo = std::min(lower, upper), hi = std::max(lower, upper);
    int next = pos + toward;
    // At an end the position stays there, or jumps to the other end with UDS_WRAP: in 0 to 10, a
    // step up from 10 gives 10 or 0. The parent is told in both cases.
    if (next > hi) next = (u->style & UDS_WRAP) ? lo : hi;
    if (next < lo) next = (u->style & UDS_WRAP) ? hi : lo;
    // The position and the buddy's text are updated before the parent hears of the step, so its
    // handler reads the new value from either.
    SendMessage(h, UDM_SETPOS32, 0, next);
    if (Win* p = Find(u->parent)) {
      UINT m = (u->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
      Deliver(p, m, MAKEWPARAM(SB_THUMBPOSITION, next), (LPARAM)h);
      // The handler of the first message may have destroyed the control, so its handle is checked
      // before the second one is sent.
      if (Find(h)) Deliver(p, m, MAKEWPARAM(SB_ENDSCROLL, next), (LPARAM)h);
    }
  };
  QObject::connect(up, &QToolButton::clicked, box, [step] { step(1); });
  QObject::connect(down, &QToolButton::clicked, box, [step] { step(-1); });
  return box;
}

}  // namespace

// Joins an up-down control to its buddy: cuts a strip off the buddy's side for the arrows, and
// writes the position as its text when UDS_SETBUDDYINT is set. Both widgets must exist and the
// buddy must have its final geometry, otherwise the strip is cut from the wrong rectangle.
void AttachBuddy(Win* u) {
  Win* b = Find(u->buddy);
  if (!b || !b->widget || !u->widget) return;
  if (u->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    QRect g = b->widget->geometry();
    // Ten dialog units wide, but at least 12 pixels. With baseX 8 that is 20, so a buddy 100 wide
    // at x = 10 keeps 80 and the arrows go to x = 90. The strip comes off the current width, so
    // each call narrows the buddy.
    int uw = std::max(12, (int)(10 * u->baseX / 4));
    if (u->style & UDS_ALIGNRIGHT) {
      b->widget->setGeometry(g.left(), g.top(), std::max(1, g.width() - uw), g.height());
      u->widget->setGeometry(g.left() + g.width() - uw, g.top(), uw, g.height());
    } else {
      b->widget->setGeometry(g.left() + uw, g.top(), std::max(1, g.width() - uw), g.height());
      u->widget->setGeometry(g.left(), g.top(), uw, g.height());
    }
  }
  if (u->style & UDS_SETBUDDYINT) {
    char buf[32];
    snprintf(buf, sizeof buf, "%d", u->vs.pos);
    SetWindowText(u->buddy, buf);
  }
}

namespace {

// The sound of an edit that refuses a key or a paste.
void RefusalBeep() { MessageBeep(MB_OK); }

// Whether a text passes the edit's byte limit. A number field measures the number it reads
// as, so that "８０" fits where "80" does.
bool PassesLimit(const Win* w, const QString& text) {
  // A limit of 0 or less means that there is no limit. True means the text is too long, not that
  // it is accepted.
  if (w->limit <= 0) return false;
  if (!w->numberField) return SjisLen(text) > w->limit;
  return TypedNumberAscii(ToSjis(text)).size() > (size_t)w->limit;
}

// What the edit keeps of a change that passes its byte limit: the text around the change
// and as much of the inserted text as fits, whole characters only; -1 when nothing of the
// change fits beside what stays. *cursor gets the place after the kept insertion.
QString KeepWhatFits(const QString& before, const QString& after, int limit, int* cursor) {
  // The change is found by comparing the texts from both ends. With "abcd" before, "abXYcd" after
  // and a limit of 5, the ends are "ab" and "cd", the insertion is "XY" and the room is 1, so the
  // result is "abXcd" with the cursor at 3.
  int p = 0;
  const int n = std::min(before.size(), after.size());
  while (p < n && before[p] == after[p]) ++p;
  // The common tail may only use what the common head left over. For "aa" growing to "aaa" the
  // head takes both letters, the tail stays empty and the insertion is one "a"; without that bound
  // the two would overlap.
  int q = 0;
  while (q < n - p && before[before.size() - 1 - q] == after[after.size() - 1 - q]) ++q;
  // Neither end cuts a surrogate pair.
  if (p > 0 && after[p - 1].isHighSurrogate()) --p;
  // The halves of a surrogate pair must stay together, or the piece handed to the Shift-JIS
  // conversion would be half a character. Shortening the head or the tail moves the whole pair
  // into the insertion.
  if (q > 0 && after[after.size() - q].isLowSurrogate()) --q;
  const QString head = after.left(p), tail = after.right(q);
  const QString inserted = after.mid(p, after.size() - p - q);
  int room = limit - SjisLen(head) - SjisLen(tail);
  // The text around the change passes the limit by itself, which can happen when the limit was
  // lowered after the text was set. The null string tells EditChanged to go back to lastText.
  if (room < 0) return QString();
  QString kept;
  for (int i = 0; i < inserted.size();) {
    const int len = inserted[i].isHighSurrogate() && i + 1 < inserted.size() ? 2 : 1;
    const QString ch = inserted.mid(i, len);
    const int bytes = SjisLen(ch);
    // Stops at the first character that does not fit and does not look for a narrower one further
    // on, so what is kept is a beginning of the insertion. With room 1, "あb" keeps nothing.
    if (bytes > room) break;
    room -= bytes;
    kept += ch;
    i += len;
  }
  *cursor = p + kept.size();
  return head + kept + tail;
}

// Applies the byte limit after an edit. On entry w->lastText must still be the text before the
// change, since it is both the base of the comparison and the text to go back to; on return it
// holds the accepted text. Line edits, combo edits and multi-line edits all come through here.
void EditChanged(Win* w, const QString& text) {
  // Byte limit: a change that passes it keeps what fits and beeps; a number field keeps
  // nothing of it.
  if (PassesLimit(w, text)) {
    int cur = 0;
    QString fit = w->numberField ? QString() : KeepWhatFits(w->lastText, text, w->limit, &cur);
    if (fit.isNull()) {
      fit = w->lastText;
      cur = -1;
    }
    if (QLineEdit* le = LineEditOf(w)) {
      // The widget is rewritten under Quiet, or its textChanged signal would come back into the
      // handlers as a further change and be announced.
      Quiet q(w);
      // When the change was thrown away there is no insertion to place the cursor after, so it
      // stays where it was, held within the shorter text.
      if (cur < 0) cur = std::min(le->cursorPosition(), (int)fit.size());
      le->setText(fit);
      le->setCursorPosition(cur);
    } else if (QPlainTextEdit* te = TextEditOf(w)) {
      Quiet q(w);
      te->setPlainText(fit);
      QTextCursor c = te->textCursor();
      c.setPosition(cur < 0 ? (int)fit.size() : cur);
      te->setTextCursor(c);
    }
    RefusalBeep();
    // Compared before lastText is overwritten. When nothing of the change was kept, the text is
    // the same as before and no EN_CHANGE is due.
    const bool changed = fit != w->lastText;
    w->lastText = fit;
    // A line edit told its parent of the change before it was cut; the cut text is told now.
    if (changed && w->kind == Kind::Edit && LineEditOf(w) && !w->quiet) Notify(w, EN_CHANGE);
    return;
  }
  w->lastText = text;
}

}  // namespace

// Collects the controls that form one group with w, itself included: back to the nearest one with
// WS_GROUP, then forward to just before the next. For A (group), B, C (group), D, asking for B
// gives A and B. The order of the parent's children therefore decides the groups. The result is
// empty when w has no parent or is not yet in its list.
std::vector<HWND> GroupOf(Win* w) {
  std::vector<HWND> group;
  Win* p = Find(w->parent);
  if (!p) return group;
  auto& kids = p->children;
  auto it = std::find(kids.begin(), kids.end(), w->handle);
  if (it == kids.end()) return group;
  size_t i = (size_t)(it - kids.begin());
  size_t start = i;
  // Stops at the first child even if it lacks WS_GROUP, so controls ahead of the first marked one
  // form a group of their own. Handles that no longer resolve are stepped over here and in the
  // loop below.
  while (start > 0) {
    Win* k = Find(kids[start]);
    if (k && (k->style & WS_GROUP)) break;
    --start;
  }
  for (size_t j = start; j < kids.size(); ++j) {
    Win* k = Find(kids[j]);
    if (!k) continue;
    if (j > start && (k->style & WS_GROUP)) break;
    group.push_back(kids[j]);
  }
  return group;
}

// Clears the other automatic radio buttons of the group. GroupOf returns a copy, and each handle
// is looked up again, so a handler that changes the children while the messages run does not upset
// the loop.
void ApplyRadioGroup(Win* w) {
  for (HWND h : GroupOf(w)) {
    if (h == w->handle) continue;
    Win* k = Find(h);
    if (k && k->kind == Kind::Button && ButtonType(k) == BS_AUTORADIOBUTTON && k->checked) {
      SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

// Carries out a click, whether it came from the widget or from BM_CLICK. The check state changes
// first and BN_CLICKED goes out last, so the parent's handler reads the new state. The window is
// looked up again after each message because handlers may destroy it.
void ClickButton(Win* w) {
  HWND h = w->handle;
  if (w->kind != Kind::Button) return;
  DWORD t = ButtonType(w);
  if (t == BS_AUTOCHECKBOX) SendMessage(h, BM_SETCHECK, w->checked ? BST_UNCHECKED : BST_CHECKED, 0);
  else if (t == BS_AUTO3STATE) SendMessage(h, BM_SETCHECK, (w->checked + 1) % 3, 0);
  else if (t == BS_AUTORADIOBUTTON) {
    SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);
    if (Win* again = Find(h)) ApplyRadioGroup(again);
  } else if (IsCheck(w) || IsRadio(w)) {
    // Plain check boxes and radio buttons keep their state: the program sets it.
    SendMessage(h, BM_SETCHECK, w->checked, 0);
  }
  if (Win* again = Find(h)) Notify(again, BN_CLICKED);
}

// Kinds without a wrapper class of their own, such as Custom, get a plain CWnd.
CWnd* MakeControlObject(Kind k) {
  switch (k) {
    case Kind::Static: return new CStatic;
    case Kind::Edit: return new CEdit;
    case Kind::Button: return new CButton;
    case Kind::ListBox: return new CListBox;
    case Kind::ComboBox: return new CComboBox;
    case Kind::ScrollBar: return new CScrollBar;
    case Kind::UpDown: return new CSpinButtonCtrl;
    case Kind::Progress: return new CProgressCtrl;
    default: return new CWnd;
  }
}

// Reads the text from the widget where the user can change it, and from w->text otherwise. The
// line edit is asked first, so an editable combo box gives what was typed, and currentText is
// reached only for a drop-down list. Multi-line text gets "\r\n" line ends, as Windows programs
// expect.
QString ControlText(Win* w) {
  if (QLineEdit* le = LineEditOf(w)) return le->text();
  if (QPlainTextEdit* te = TextEditOf(w)) return te->toPlainText().replace('\n', "\r\n");
  if (QComboBox* cb = ComboOf(w)) return cb->currentText();
  return FromSjis(w->text);
}

// Sets the text for the program. lastText is set before the widget, because the widget's change
// signal leads to code that compares with it. No Quiet is used, so an edit still announces the
// change with EN_CHANGE.
void SetControlText(Win* w, const QString& text) {
  w->text = ToSjis(text);
  if (QLineEdit* le = LineEditOf(w)) {
    w->lastText = text;
    le->setText(text);
    le->setCursorPosition(0);
    w->modified = false;
  } else if (QPlainTextEdit* te = TextEditOf(w)) {
    QString t = text;
    t.replace("\r\n", "\n");
    w->lastText = t;
    te->setPlainText(t);
    // Must come after setPlainText: its textChanged handler marks the edit as modified, and a text
    // set by the program does not count as a change by the user.
    w->modified = false;
  } else if (QAbstractButton* b = ButtonOf(w)) {
    // The caption of a bitmap button stays in w->text alone; putting it on the widget would draw
    // it beside the picture.
    b->setText((w->style & BS_BITMAP) && !w->image.isNull() ? QString() : text);
  } else if (auto* g = qobject_cast<QGroupBox*>(w->client)) {
    g->setTitle(text);
  } else if (w->client && !qobject_cast<QProgressBar*>(w->client)) {
    // A static text paints only its glyphs: its face is erased first, or the old text stays.
    if (w->kind == Kind::Static) w->erase = true;
    Invalidate(w, QRegion(ClientRect(w)));
  }
}

// Creates the widget for one dialog item and sets w->kind. The Win must already have its handle
// and style. The signal handlers capture the handle and never the Win, so a signal that arrives
// after the window is gone finds nothing and returns. Placing the widget, showing it and adding it
// to the parent's children is left to the caller.
QWidget* MakeControl(Win* w, const DlgItem& item, QWidget* parent) {
  QString text = FromSjis(item.text);
  DWORD st = item.style;
  HWND h = w->handle;
  QWidget* widget = nullptr;
  switch (item.cls) {
    case CTL_STATIC: {
      w->kind = Kind::Static;
      DWORD type = st & SS_TYPEMASK;
      // A text such as "#102" names a picture by its resource number: the digits after '#' go to
      // BitmapImage. The text itself is then dropped, so it does not come back as the caption.
      if (type == SS_BITMAP && item.text && item.text[0] == '#') {
        w->image = BitmapImage(atoi(item.text + 1));
        w->text.clear();
      }
      widget = MakeCustomWidget(w, parent);
      widget->setFocusPolicy(Qt::NoFocus);
      widget->setAttribute(Qt::WA_InputMethodEnabled, false);
      break;
    }
    case CTL_CUSTOM:
      w->kind = Kind::Custom;
      widget = MakeCustomWidget(w, parent);
      // Without WS_TABSTOP the Tab key passes the control by, but a click still gives it the
      // focus.
      if (!(st & WS_TABSTOP)) widget->setFocusPolicy(Qt::ClickFocus);
      break;
    case CTL_EDIT: {
      w->kind = Kind::Edit;
      if (st & ES_MULTILINE) {
        auto* te = new QPlainTextEdit(parent);
        // The first text is set before the signals are connected, so making a control does not
        // send EN_CHANGE. The line edit below keeps the same order.
        te->setPlainText(text);
        te->setReadOnly(st & ES_READONLY);
        // Tab leaves the edit for the next control, as it does in a dialog, and does not type a
        // tab character.
        te->setTabChangesFocus(true);
        te->setLineWrapMode((st & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // A QPlainTextEdit has no signal for the user's edits alone, so this one handler does the
        // limit, the modified flag and the notification. Under Quiet it only records the new text,
        // which keeps lastText correct for the next comparison.
        QObject::connect(te, &QPlainTextEdit::textChanged, te, [h, te] {
          Win* x = Find(h);
          if (!x) return;
          QString t = te->toPlainText();
          if (x->quiet) { x->lastText = t; return; }
          EditChanged(x, t);
          // Looked up again, because EditChanged may rewrite the widget. The notification goes
          // last because the parent may destroy the control in it.
          if (Win* y = Find(h); y && !y->quiet) { y->modified = true; Notify(y, EN_CHANGE); }
        });
        widget = te;
      } else {
        auto* le = new QLineEdit(parent);
        le->setText(text);
        le->setReadOnly(st & ES_READONLY);
        if (st & ES_PASSWORD) le->setEchoMode(QLineEdit::Password);
        le->setAlignment((st & ES_RIGHT) ? Qt::AlignRight | Qt::AlignVCenter
                         : (st & ES_CENTER) ? Qt::AlignHCenter | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
        if (st & ES_NUMBER) {
          le->setValidator(new DigitsValidator(le));
          // Changes more than the input: from here on the byte limit is measured on, and
          // WM_GETTEXT returns, the ASCII form of the number.
          w->numberField = true;
          // A key or a paste the edit refuses is not refused without a sound.
          QObject::connect(le, &QLineEdit::inputRejected, le, [h] {
            if (Win* x = Find(h); x && !x->quiet) RefusalBeep();
          });
        }
        if (!(st & WS_BORDER) && !(w->exStyle & WS_EX_CLIENTEDGE)) le->setFrame(true);
        // textEdited is not sent for setText, so a text set by the program neither meets the limit
        // here nor marks the edit as modified.
        QObject::connect(le, &QLineEdit::textEdited, le, [h](const QString& t) {
          Win* x = Find(h);
          if (!x) return;
          EditChanged(x, t);
          if (Win* y = Find(h)) y->modified = true;
        });
        // textChanged is sent for the user's changes and the program's alike, and this is where a
        // line edit sends EN_CHANGE.
        QObject::connect(le, &QLineEdit::textChanged, le, [h](const QString& t) {
          Win* x = Find(h);
          if (!x || x->quiet) return;
          // A text over the limit is about to be cut by EditChanged, which then announces the
          // shorter text itself. Without this return the parent would be told while the edit still
          // holds the text that is too long.
          if (PassesLimit(x, t)) return;
          Notify(x, EN_CHANGE);
        });
        widget = le;
      }
      w->lastText = text;
      WatchControl(widget);
      Bind(w, widget);
      WatchEditColours(w);
      break;
    }
    case CTL_BUTTON: {
      w->kind = Kind::Button;
      DWORD t = st & BS_TYPEMASK;
      // An owner-drawn button is a custom widget. Its presses are followed in ControlProc, and the
      // parent paints it through PaintOwnerButton.
      if (t == BS_OWNERDRAW) {
        widget = MakeCustomWidget(w, parent);
        widget->setFocusPolicy((st & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        break;
      }
      if (t == BS_GROUPBOX) {
        auto* g = new QGroupBox(text, parent);
        // The frame lies over the controls it surrounds. It lets the mouse through and is lowered
        // behind its siblings, or it would cover them and take their clicks.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        g->setFocusPolicy(Qt::NoFocus);
        widget = g;
        Bind(w, widget);
        widget->lower();
        break;
      }
      QAbstractButton* b;
      // BS_PUSHLIKE gives a check box or radio button the look of a push button. Its type is still
      // read from w->style, so ClickButton treats it as what it is.
      if (st & BS_PUSHLIKE || t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON) {
        auto* pb = new QPushButton(text, parent);
        // Inside a dialog Qt would otherwise make a push button the default one when it gets the
        // focus. Here only BS_DEFPUSHBUTTON decides that.
        pb->setAutoDefault(false);
        pb->setDefault(t == BS_DEFPUSHBUTTON);
        if (st & BS_PUSHLIKE) pb->setCheckable(true);
        b = pb;
      } else if (IsRadio(w)) {
        auto* rb = new QRadioButton(text, parent);
        // Qt would group the radio buttons by their parent widget. The groups here follow
        // WS_GROUP, and ApplyRadioGroup clears the others, so a second group in the same dialog
        // keeps its own choice.
        rb->setAutoExclusive(false);
        b = rb;
      } else {
        auto* cb = new QCheckBox(text, parent);
        cb->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
        b = cb;
      }
      if (st & BS_FLAT) b->setStyleSheet("QPushButton { border: 1px solid gray; }");
      if ((st & BS_BITMAP) && item.text && item.text[0] == '#') {
        w->image = BitmapImage(atoi(item.text + 1));
        b->setText(QString());
      }
      w->text = item.text ? item.text : "";
      b->setFocusPolicy((st & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
      QObject::connect(b, &QAbstractButton::clicked, b, [h] {
        Win* x = Find(h);
        if (!x) return;
        // The widget toggled itself; the control decides.
        if (QAbstractButton* bb = ButtonOf(x); bb && bb->isCheckable()) {
          Quiet q(x);
          if (auto* cb = qobject_cast<QCheckBox*>(bb)) cb->setCheckState(x->checked == 2 ? Qt::PartiallyChecked : x->checked ? Qt::Checked : Qt::Unchecked);
          else bb->setChecked(x->checked != 0);
        }
        // Works from the restored state, so an automatic check box flips once. Had the widget's
        // own toggle been taken over first, the click would flip it twice and seem to do nothing.
        ClickButton(x);
      });
      widget = b;
      WatchControl(widget);
      Bind(w, widget);
      // Finds the button through w->client, so it has to follow Bind.
      SetButtonImage(w);
      break;
    }
    case CTL_LISTBOX: {
      w->kind = Kind::ListBox;
      auto* lw = new QListWidget(parent);
      // Extended selection wins when several of the selection styles are set.
      if (st & LBS_EXTENDEDSEL) lw->setSelectionMode(QAbstractItemView::ExtendedSelection);
      else if (st & LBS_MULTIPLESEL) lw->setSelectionMode(QAbstractItemView::MultiSelection);
      else if (st & LBS_NOSEL) lw->setSelectionMode(QAbstractItemView::NoSelection);
      else lw->setSelectionMode(QAbstractItemView::SingleSelection);
      lw->setItemDelegate(new ListDelegate(h, lw));
      lw->setUniformItemSizes(true);
      if (st & WS_HSCROLL) lw->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      else lw->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // Selection changes made by messages run under Quiet, so only the user's choices reach the
      // parent as LBN_SELCHANGE. Without that, a handler that sets the selection could call
      // itself.
      QObject::connect(lw, &QListWidget::itemSelectionChanged, lw, [h] {
        Win* x = Find(h);
        if (x && !x->quiet) Notify(x, LBN_SELCHANGE);
      });
      QObject::connect(lw, &QListWidget::itemDoubleClicked, lw, [h](QListWidgetItem*) {
        Win* x = Find(h);
        if (x && !x->quiet) Notify(x, LBN_DBLCLK);
      });
      widget = lw;
      WatchControl(widget);
      Bind(w, widget);
      break;
    }
    case CTL_COMBOBOX: {
      w->kind = Kind::ComboBox;
      auto* cb = new ComboWidget(h, parent);
      DWORD type = st & 0x3;
      // A drop-down list is the one type that is not editable. CBS_SIMPLE is made as an ordinary
      // editable combo box.
      cb->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
      // Qt would otherwise add a typed text to the list when Enter is pressed.
      cb->setInsertPolicy(QComboBox::NoInsert);
      // The number of rows shown follows the item's height: 80 gives 8 rows. A combo box made
      // through a wrapper's Create has the height 0 and gets the smallest number, 5.
      cb->setMaxVisibleItems(std::max(5, (int)(item.cy / 10)));
      // activated is sent for a choice by the user and not for setCurrentIndex, and it comes even
      // when the same entry is chosen again.
      QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), cb, [h](int) {
        Win* x = Find(h);
        if (x && !x->quiet) { Notify(x, CBN_SELCHANGE); if (Find(h)) Notify(x, CBN_SELENDOK); }
      });
      if (QLineEdit* le = cb->lineEdit()) {
        QObject::connect(le, &QLineEdit::textEdited, le, [h](const QString& t) {
          Win* x = Find(h);
          if (!x) return;
          EditChanged(x, t);
          if (Win* y = Find(h); y && !y->quiet) { Notify(y, CBN_EDITUPDATE); Notify(y, CBN_EDITCHANGE); }
        });
      }
      widget = cb;
      WatchControl(widget);
      Bind(w, widget);
      break;
    }
    case CTL_SCROLLBAR: {
      w->kind = Kind::ScrollBar;
      auto* sb = new QScrollBar((st & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
      w->vs.bar = sb;
      w->vs.max = 0;
      w->vs.visible = true;
      ScrollBarHook(sb, w->parent, h, (st & SBS_VERT) != 0);
      widget = sb;
      WatchControl(widget);
      Bind(w, widget);
      // The range and visibility kept in w->vs are passed on to the bar at the end, when both the
      // bar and the binding exist.
      ApplyScrollBars(w);
      break;
    }
    case CTL_UPDOWN: {
      w->kind = Kind::UpDown;
      w->vs.min = 100;   // the control's default range, as on Windows
      w->vs.max = 0;
      w->vs.pos = 0;
      widget = MakeUpDown(w, parent);
      widget->setFocusPolicy(Qt::NoFocus);
      Bind(w, widget);
      if (st & UDS_AUTOBUDDY) {
        // Only the buddy's handle is stored here. AttachBuddy needs the final geometry of both
        // controls, so CreateControlFor calls it after placing the widget.
        if (Win* p = Find(w->parent); p && p->children.size() >= 1) {
          // The control made just before this one (this one is not yet in the list).
          w->buddy = p->children.back();
        }
      }
      break;
    }
    case CTL_PROGRESS: {
      w->kind = Kind::Progress;
      auto* pb = new QProgressBar(parent);
      pb->setRange(0, 100);
      pb->setValue(0);
      pb->setTextVisible(false);
      if (st & PBS_VERTICAL) pb->setOrientation(Qt::Vertical);
      // A progress bar has no page size, so vs.page holds its step: PBM_SETSTEP writes it and
      // PBM_STEPIT adds it.
      w->vs.min = 0; w->vs.max = 100; w->vs.pos = 0; w->vs.page = 10;
      widget = pb;
      Bind(w, widget);
      break;
    }
    default:
      w->kind = Kind::Custom;
      widget = MakeCustomWidget(w, parent);
      break;
  }
  // Controls that are painted here or by the program have no Qt widget to hold their text, so
  // w->text is the text that painting and WM_GETTEXT use.
  if (w->kind == Kind::Static || w->kind == Kind::Custom || (w->kind == Kind::Button && !ButtonOf(w))) {
    w->text = item.text ? item.text : "";
    if (w->kind == Kind::Static && (st & SS_TYPEMASK) == SS_BITMAP) w->text.clear();
  }
  if (st & WS_DISABLED) widget->setEnabled(false);
  return widget;
}

// ---- Messages of the controls -------------------------------------------------------------------

static LRESULT CopyOut(const std::string& s, WPARAM size, LPARAM buf) {
  char* out = (char*)buf;
  // The size counts the terminating zero, so at most size - 1 bytes of text are copied, and the
  // result does not count the zero. A size of 0 leaves the buffer untouched.
  if (!out || (int)size <= 0) return 0;
  size_t n = plat::SjisCutLength(s.c_str(), (size_t)size - 1);
  memcpy(out, s.data(), n);
  out[n] = 0;
  return (LRESULT)n;
}

// Paints a static control. The rectangle, frame, line and bitmap types are complete after the
// switch; the text types go on to the background, the colours and the text.
static void PaintStatic(Win* w) {
  QPainter* p = w->painter;
  if (!p) return;
  QRect r = ClientRect(w);
  DWORD type = w->style & SS_TYPEMASK;
  QColor face(240, 240, 240);
  switch (type) {
    case SS_BLACKRECT: p->fillRect(r, Qt::black); return;
    case SS_GRAYRECT: p->fillRect(r, QColor(128, 128, 128)); return;
    case SS_WHITERECT: p->fillRect(r, Qt::white); return;
    // Qt draws a rectangle's outline one pixel beyond its width and height, so both are reduced by
    // 1 to keep the right and bottom edges inside the control.
    case SS_BLACKFRAME: p->setPen(Qt::black); p->drawRect(r.adjusted(0, 0, -1, -1)); return;
    case SS_GRAYFRAME: p->setPen(QColor(128, 128, 128)); p->drawRect(r.adjusted(0, 0, -1, -1)); return;
    case SS_WHITEFRAME: p->setPen(Qt::white); p->drawRect(r.adjusted(0, 0, -1, -1)); return;
    case SS_ETCHEDFRAME:
      p->setPen(QColor(160, 160, 160)); p->drawRect(r.adjusted(0, 0, -2, -2));
      p->setPen(Qt::white); p->drawRect(r.adjusted(1, 1, -1, -1)); return;
    case SS_ETCHEDHORZ:
      p->setPen(QColor(160, 160, 160)); p->drawLine(r.left(), r.top(), r.right(), r.top());
      p->setPen(Qt::white); p->drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1); return;
    case SS_ETCHEDVERT:
      p->setPen(QColor(160, 160, 160)); p->drawLine(r.left(), r.top(), r.left(), r.bottom());
      p->setPen(Qt::white); p->drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom()); return;
    case SS_BITMAP:
      if (!w->image.isNull()) {
        if (w->style & SS_CENTERIMAGE) p->drawImage(r.center() - QPoint(w->image.width() / 2, w->image.height() / 2), w->image);
        else p->drawImage(0, 0, w->image);
      }
      return;
    default: break;
  }
  if (w->style & SS_SUNKEN) {
    p->setPen(QColor(160, 160, 160)); p->drawLine(r.topLeft(), r.topRight()); p->drawLine(r.topLeft(), r.bottomLeft());
    p->setPen(Qt::white); p->drawLine(r.bottomLeft(), r.bottomRight()); p->drawLine(r.topRight(), r.bottomRight());
  }
  const bool enabled = !w->widget || w->widget->isEnabled();
  ControlColours colours;
  // The parent is asked for its colours through WM_CTLCOLORSTATIC. Its brush fills the whole
  // control before the text is drawn, and its text colour is used only while the control is
  // enabled: a disabled text is always grey.
  const bool chosen = AskControlColours(w, WM_CTLCOLORSTATIC, &colours);
  if (chosen && colours.brush.isValid()) p->fillRect(r, colours.brush);
  p->setPen(!enabled ? QColor(128, 128, 128) : chosen ? colours.text : QColor(0, 0, 0));
  p->setFont(w->client ? w->client->font() : UiFont());
  int align = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  if (w->style & SS_CENTERIMAGE) align |= Qt::AlignVCenter; else align |= Qt::AlignTop;
  if (type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE) align |= Qt::TextWordWrap;
  QString text = FromSjis(w->text);
  if (!(w->style & SS_NOPREFIX)) {
    // In a caption "&&" stands for one "&", and a single "&" only marks a key. The doubled ones
    // are hidden behind a placeholder character while the single ones are removed, so "&Cut &&
    // Paste" becomes "Cut & Paste".
    text.replace("&&", QChar(1));
    text.remove('&');
    text.replace(QChar(1), "&");
  }
  // An opaque background covers just the area of the text, clipped to the control, and not the
  // whole face as the brush does.
  if (chosen && colours.opaque) p->fillRect(p->boundingRect(r, align, text).intersected(r), colours.back);
  p->drawText(r, align, text);
}

// Has the parent draw an owner-drawn button through WM_DRAWITEM. The pressed state comes from the
// platDown property that ControlProc sets on the widget while the mouse button is held. The device
// context is valid only during the message.
static void PaintOwnerButton(Win* w) {
  Win* parent = Find(w->parent);
  if (!parent || !w->painter) return;
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = (UINT)w->ctlId;
  dis.itemAction = ODA_DRAWENTIRE;
  bool down = w->client && w->client->property("platDown").toBool();
  dis.itemState = (down ? (UINT)ODS_SELECTED : 0u) | (w->client && w->client->hasFocus() ? (UINT)ODS_FOCUS : 0u) |
                  (w->widget && !w->widget->isEnabled() ? (UINT)ODS_DISABLED : 0u);
  dis.hwndItem = w->handle;
  QRect r = ClientRect(w);
  dis.rcItem = RECT{0, 0, r.width(), r.height()};
  dis.hDC = PainterDC(w->painter);
  Deliver(parent, WM_DRAWITEM, (WPARAM)w->ctlId, (LPARAM)&dis);
  FreeDC(dis.hDC);
}

static int SjisCompareNoCaseItem(QListWidget* lw, int i, const std::string& s) {
  return CompareItems(ToSjis(lw->item(i)->text()), s);
}

// Inserts one entry into a list or combo box and returns its index. When sorted, the given index
// is ignored and the entry goes before the first greater one, so equal entries keep their order of
// arrival; this assumes that the list is in order already. Otherwise an index outside 0 to count
// means the end. It returns -1 for a control that is neither.
static int ListInsert(Win* w, int index, const char* text, bool sorted) {
  QString t = FromSjis(text);
  std::string s = text ? text : "";
  if (QListWidget* lw = ListOf(w)) {
    int n = lw->count();
    if (sorted) {
      index = n;
      for (int i = 0; i < n; ++i)
        if (SjisCompareNoCaseItem(lw, i, s) > 0) { index = i; break; }
    } else if (index < 0 || index > n) {
      index = n;
    }
    Quiet q(w);
    lw->insertItem(index, t);
    return index;
  }
  if (QComboBox* cb = ComboOf(w)) {
    int n = cb->count();
    if (sorted) {
      index = n;
      for (int i = 0; i < n; ++i)
        if (CompareItems(ToSjis(cb->itemText(i)), s) > 0) { index = i; break; }
    } else if (index < 0 || index > n) {
      index = n;
    }
    Quiet q(w);
    // Qt may select an item, and so change the edit's text, when items are inserted. The typed
    // text is saved here and put back afterwards.
    QString keep = cb->isEditable() ? cb->currentText() : QString();
    int cur = cb->currentIndex();
    cb->insertItem(index, t);
    // Inserting never selects: the selection stays where it was.
    if (cur < 0) cb->setCurrentIndex(-1);
    if (cb->isEditable()) cb->setEditText(keep);
    return index;
  }
  return -1;
}

// Searches in a circle, starting after startAfter and trying that item last: with 5 items and
// startAfter 3 the order is 4, 0, 1, 2, 3. With -1 it starts at item 0. Letter case is ignored,
// and without exact it is enough that the item begins with the text, so an empty text matches the
// first item tried.
static int FindItem(const std::vector<std::string>& items, int startAfter, const char* text, bool exact) {
  int n = (int)items.size();
  if (!n || !text) return -1;
  std::string want = text;
  for (int k = 1; k <= n; ++k) {
    int i = ((startAfter < 0 ? -1 : startAfter) + k) % n;
    const std::string& it = items[(size_t)i];
    if (exact ? CompareItems(it, want) == 0
              : (it.size() >= want.size() && CompareItems(it.substr(0, want.size()), want) == 0))
      return i;
  }
  return -1;
}

// Gives the entries as Shift-JIS, so that comparisons work on the same bytes the program passes
// in. The list is built anew on each call.
static std::vector<std::string> Items(Win* w) {
  std::vector<std::string> v;
  if (QListWidget* lw = ListOf(w)) for (int i = 0; i < lw->count(); ++i) v.push_back(ToSjis(lw->item(i)->text()));
  if (QComboBox* cb = ComboOf(w)) for (int i = 0; i < cb->count(); ++i) v.push_back(ToSjis(cb->itemText(i)));
  return v;
}

// A listing for LB_DIR / CB_DIR / DlgDirList: files, "[folder]" and "[-c-]".
static int AddListing(Win* w, UINT attr, const char* pattern, bool sorted) {
  int last = -1;
  std::string pat = pattern && *pattern ? pattern : "*.*";
  // DDL_EXCLUSIVE leaves out the ordinary files, so with it and without DDL_DIRECTORY there is
  // nothing to look up on the disk.
  if (!(attr & DDL_EXCLUSIVE) || (attr & DDL_DIRECTORY)) {
    auto files = plat::ListFiles(pat);
    if (!(attr & DDL_EXCLUSIVE)) {
      for (auto& f : files)
        if (!f.isDir) last = ListInsert(w, -1, f.name.c_str(), sorted);
    }
    if (attr & DDL_DIRECTORY) {
      // Folders are listed whatever the file pattern says: for "data\*.txt" the files are the
      // matching ones, but the folders are those of "data\*.*".
      size_t cut = plat::SjisFindLast(pat, '\\');
      std::string folder = cut == std::string::npos ? std::string() : pat.substr(0, cut + 1);
      auto dirs = plat::ListFiles(folder + "*.*");
      std::string full = plat::FullSuitePath(folder.empty() ? "." : folder.c_str());
      // A root such as "C:\" is three characters long and has no parent folder, so "[..]" is left
      // out there.
      if (full.size() > 3) last = ListInsert(w, -1, "[..]", sorted);
      for (auto& d : dirs)
        if (d.isDir) last = ListInsert(w, -1, ("[" + d.name + "]").c_str(), sorted);
    }
  }
  if (attr & DDL_DRIVES) {
    for (char c : plat::MappedDrives()) {
      // Setting bit 0x20 turns the drive letter to lower case: 'C' gives "[-c-]", the form
      // DlgDirSelectEx recognises. Drives are added without sorting, so they follow the files and
      // folders.
      std::string item = std::string("[-") + (char)(c | 0x20) + "-]";
      last = ListInsert(w, -1, item.c_str(), false);
    }
  }
  // The index of the last entry inserted, or -1 when nothing was added, which the program reads as
  // LB_ERR or CB_ERR.
  return last;
}

// Handles the messages of the controls. The first switch takes those that different kinds share,
// and the sections after it are chosen by kind. Setting NativeDefault() leaves an event to the Qt
// widget's own handling; a message that no section knows gives 0.
LRESULT ControlProc(Win* w, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = w->handle;
  switch (msg) {
    case WM_SETTEXT: {
      const char* t = lp ? (const char*)lp : "";
      // A drop-down list cannot show a text that is not among its items, so setting its text means
      // selecting the matching item. With no match the selection is cleared and CB_ERR returned.
      if (w->kind == Kind::ComboBox && !ComboOf(w)->isEditable()) {
        int i = FindItem(Items(w), -1, t, true);
        Quiet q(w);
        ComboOf(w)->setCurrentIndex(i);
        return i >= 0 ? TRUE : CB_ERR;
      }
      if (w->kind == Kind::ComboBox) {
        Quiet q(w);
        ComboOf(w)->setEditText(FromSjis(t));
        w->lastText = FromSjis(t);
        return TRUE;
      }
      if (w->kind == Kind::Edit) {
        SetControlText(w, FromSjis(t));
        return TRUE;
      }
      w->text = t;
      SetControlText(w, FromSjis(t));
      return TRUE;
    }
    // A number field's text reads as the number it shows: its full-width digits, sign and
    // point come out as theirs, so that whatever reads the field never meets them.
    case WM_GETTEXT:
      if (w->kind == Kind::Edit && w->numberField) return CopyOut(TypedNumberAscii(ToSjis(ControlText(w))), wp, lp);
      if (w->kind == Kind::Edit || w->kind == Kind::ComboBox) return CopyOut(ToSjis(ControlText(w)), wp, lp);
      return CopyOut(w->text, wp, lp);
    case WM_GETTEXTLENGTH:
      if (w->kind == Kind::Edit && w->numberField) return (LRESULT)TypedNumberAscii(ToSjis(ControlText(w))).size();
      if (w->kind == Kind::Edit || w->kind == Kind::ComboBox) return SjisLen(ControlText(w));
      return (LRESULT)w->text.size();
    case WM_PAINT:
      if (w->kind == Kind::Static) PaintStatic(w);
      else if (w->kind == Kind::Button) PaintOwnerButton(w);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      // The parent is asked first and can set a cursor of its own; only if it declines does the
      // control set the default one.
      if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
      DefaultSetCursor(w);
      return FALSE;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      if (w->kind == Kind::Static) {
        if (w->style & SS_NOTIFY) Notify(w, msg == WM_LBUTTONDBLCLK ? STN_DBLCLK : STN_CLICKED);
        return 0;
      }
      if (w->kind == Kind::Button && !ButtonOf(w)) {   // owner-drawn
        if (w->client) { w->client->setProperty("platDown", true); w->client->setFocus(); }
        // With the capture, the release comes here even if the mouse has left the button, so the
        // pressed look always has an end.
        SetCapture(h);
        Invalidate(w, QRegion(ClientRect(w)));
        return 0;
      }
      NativeDefault() = true;
      return 0;
    case WM_LBUTTONUP:
      if (w->kind == Kind::Button && !ButtonOf(w)) {
        bool down = w->client && w->client->property("platDown").toBool();
        if (w->client) w->client->setProperty("platDown", false);
        if (GetCapture() == h) ReleaseCapture();
        Invalidate(w, QRegion(ClientRect(w)));
        // A release outside the button cancels the click. The notification comes last, after the
        // pressed state and the capture have been cleared, because the handler may open another
        // window or destroy this one.
        if (down && ClientRect(w).contains(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) Notify(w, BN_CLICKED);
        return 0;
      }
      NativeDefault() = true;
      return 0;
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
    case WM_SYSCHAR:
      if (InQtInput()) { NativeDefault() = true; return 0; }
      // A key message that came through the queue: the control takes it as typed.
      if (msg == WM_CHAR && w->kind == Kind::Edit) {
        unsigned char c = (unsigned char)wp;
        // A double-byte character arrives as two messages. The lead byte is held until the second
        // one comes, and the two are inserted together: 0x83 and then 0x41 give "ア". This test
        // comes first because the second byte can look like a plain letter, here 'A'.
        if (w->pendingLead) {
          char two[3] = {w->pendingLead, (char)c, 0};
          w->pendingLead = 0;
          SendMessage(h, EM_REPLACESEL, TRUE, (LPARAM)two);
        } else if (IsDBCSLeadByte(c)) {
          w->pendingLead = (char)c;
        } else if (c == 8) {
          if (QLineEdit* le = LineEditOf(w)) { le->backspace(); w->modified = true; }
        } else if (c >= 0x20) {
          if ((w->style & ES_NUMBER) && (c < '0' || c > '9')) { RefusalBeep(); return 0; }
          char one[2] = {(char)c, 0};
          SendMessage(h, EM_REPLACESEL, TRUE, (LPARAM)one);
        }
        return 0;
      }
      if (msg == WM_KEYDOWN && w->client) {
        int key = 0;
        switch (wp) {
          case VK_LEFT: key = Qt::Key_Left; break;
          case VK_RIGHT: key = Qt::Key_Right; break;
          case VK_UP: key = Qt::Key_Up; break;
          case VK_DOWN: key = Qt::Key_Down; break;
          case VK_HOME: key = Qt::Key_Home; break;
          case VK_END: key = Qt::Key_End; break;
          case VK_DELETE: key = Qt::Key_Delete; break;
          case VK_SPACE: key = Qt::Key_Space; break;
          case VK_PRIOR: key = Qt::Key_PageUp; break;
          case VK_NEXT: key = Qt::Key_PageDown; break;
          default: break;
        }
        if (key) {
          // Passes a navigation key on to the widget as a Qt key press; other keys are left alone.
          // For an editable combo box it goes to the line edit, which holds the cursor.
          QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
          QWidget* target = w->client;
          if (QComboBox* cb = ComboOf(w); cb && cb->lineEdit()) target = cb->lineEdit();
          bool saved = InQtInput();
          // Marks the key as being inside Qt's input. The message the widget may raise for it then
          // takes the NativeDefault() way above and is not turned into yet another key press. The
          // old value is put back so that nested calls work.
          InQtInput() = true;
          QCoreApplication::sendEvent(target, &press);
          InQtInput() = saved;
        }
      }
      return 0;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MOUSEMOVE: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: case WM_RBUTTONDBLCLK: case WM_MOUSEWHEEL:
      NativeDefault() = true;
      return 0;
    case WM_SETFOCUS: case WM_KILLFOCUS:
      // The focus state is part of what the parent draws for an owner-drawn button, so it is
      // painted again on each change of focus.
      if (w->kind == Kind::Button && !ButtonOf(w)) Invalidate(w, QRegion(ClientRect(w)));
      return 0;
    case WM_DESTROY: case WM_NCDESTROY: case WM_SIZE: case WM_MOVE: case WM_CREATE:
    case WM_TIMER: case WM_CAPTURECHANGED: case WM_COMMAND:
      return 0;
    default: break;
  }

  // ---- Buttons ----
  if (w->kind == Kind::Button) {
    switch (msg) {
      case BM_GETCHECK: return w->checked;
      case BM_SETCHECK: {
        // w->checked is the real state and the widget only mirrors it, so an owner-drawn button
        // can keep a state too. Setting a radio button here does not clear the others in its
        // group; ClickButton does that.
        w->checked = (int)wp;
        if (QAbstractButton* b = ButtonOf(w)) {
          Quiet q(w);
          if (auto* cb = qobject_cast<QCheckBox*>(b))
            cb->setCheckState(wp == BST_INDETERMINATE ? Qt::PartiallyChecked : wp ? Qt::Checked : Qt::Unchecked);
          else if (b->isCheckable() || qobject_cast<QRadioButton*>(b)) {
            b->setCheckable(true);
            b->setChecked(wp != 0);
          }
        }
        return 0;
      }
      case BM_GETSTATE: {
        QAbstractButton* b = ButtonOf(w);
        return w->checked | (b && b->isDown() ? BST_PUSHED : 0);
      }
      case BM_SETSTATE:
        if (QAbstractButton* b = ButtonOf(w)) b->setDown(wp != 0);
        return 0;
      case BM_CLICK:
        ClickButton(w);
        return 0;
      case BM_SETIMAGE: {
        HBITMAP old = w->bitmap;
        w->bitmap = (HBITMAP)lp;
        w->image = HBitmapImage(w->bitmap);
        SetButtonImage(w);
        // The previous handle goes back to the caller and nothing is freed here. The image drawn
        // comes from w->image, which was made from the handle when it was set.
        return (LRESULT)old;
      }
    }
    return 0;
  }
  if (w->kind == Kind::Static && msg == STM_SETIMAGE) {
    HBITMAP old = w->bitmap;
    w->bitmap = (HBITMAP)lp;
    w->image = HBitmapImage(w->bitmap);
    Invalidate(w, QRegion(ClientRect(w)));
    return (LRESULT)old;
  }

  // ---- Edits (and the edit of a combo box, also for the clipboard's messages) ----
  const bool comboEdit = msg == CB_LIMITTEXT || msg == CB_GETEDITSEL || msg == CB_SETEDITSEL || msg == WM_CUT ||
                         msg == WM_COPY || msg == WM_PASTE || msg == WM_CLEAR;
  // A combo box takes part only with the messages that concern its edit, and each of those returns
  // from the switch. The rest of its messages fall through to the combo box section.
  if (w->kind == Kind::Edit || (w->kind == Kind::ComboBox && comboEdit)) {
    QLineEdit* le = LineEditOf(w);
    QPlainTextEdit* te = TextEditOf(w);
    QString text = ControlText(w);
    switch (msg) {
      case EM_LIMITTEXT: case CB_LIMITTEXT:
        // Counted in Shift-JIS bytes, so "あ" takes 2. The text already in the edit is not cut; the
        // limit applies from the next change on.
        w->limit = (int)wp;
        return TRUE;
      case EM_GETLIMITTEXT:
        return w->limit > 0 ? w->limit : 30000;
      case EM_GETMODIFY: return w->modified;
      case EM_SETMODIFY: w->modified = wp != 0; return 0;
      case EM_SETREADONLY:
        if (le) le->setReadOnly(wp != 0);
        if (te) te->setReadOnly(wp != 0);
        // The style bit is kept in step with the widget, so that code which reads the style sees
        // the present state.
        if (wp) w->style |= ES_READONLY; else w->style &= ~ES_READONLY;
        return TRUE;
      case EM_GETSEL: case CB_GETEDITSEL: {
        int s = 0, e = 0;
        if (le) {
          if (le->hasSelectedText()) { s = le->selectionStart(); e = s + le->selectedText().size(); }
          else s = e = le->cursorPosition();
        } else if (te) {
          QTextCursor c = te->textCursor();
          s = c.selectionStart(); e = c.selectionEnd();
        }
        // The program counts in bytes and Qt in characters. With "あ" selected in "aあb", the
        // character range 1 to 2 is returned as bytes 1 to 3. The packed result has 16 bits for
        // each end; the two optional pointers receive full values.
        int bs = CharToByte(text, s), be = CharToByte(text, e);
        if (wp) *(DWORD*)wp = (DWORD)bs;
        if (lp) *(DWORD*)lp = (DWORD)be;
        return MAKELPARAM(bs, be);
      }
      case EM_SETSEL: case CB_SETEDITSEL: {
        // CB_SETEDITSEL carries both ends in one lp, so each is read as a signed 16-bit value;
        // otherwise -1 would arrive as 65535.
        int bs = msg == EM_SETSEL ? (int)(intptr_t)wp : (short)LOWORD((uintptr_t)lp);
        int be = msg == EM_SETSEL ? (int)lp : (short)HIWORD((uintptr_t)lp);
        int len = SjisLen(text);
        // A negative start removes the selection. A negative end, or one past the text, means the
        // end, so 0 and -1 select the whole text.
        if (bs < 0) { bs = be = ByteToChar(text, len); if (le) le->deselect(); return TRUE; }
        if (be < 0 || be > len) be = len;
        int s = ByteToChar(text, bs), e = ByteToChar(text, be);
        if (le) le->setSelection(s, e - s);
        if (te) {
          QTextCursor c = te->textCursor();
          c.setPosition(s);
          c.setPosition(e, QTextCursor::KeepAnchor);
          te->setTextCursor(c);
        }
        return TRUE;
      }
      case EM_REPLACESEL: {
        QString ins = FromSjis((const char*)lp);
        if (le) {
          QString before = le->text();
          le->insert(ins);
          // Applies the limit to the text now in the edit. If it fits, this only records it as
          // lastText. The comparison with the earlier text then tells whether anything is left of
          // the insertion, and only that marks the edit as modified.
          EditChanged(w, le->text());
          if (le->text() != before) w->modified = true;
        } else if (te) {
          ins.replace("\r\n", "\n");
          te->insertPlainText(ins);
        }
        return 0;
      }
      case EM_GETLINECOUNT:
        return te ? te->document()->blockCount() : 1;
      case WM_CUT: if (le) le->cut(); else if (te) te->cut(); return 0;
      case WM_COPY: if (le) le->copy(); else if (te) te->copy(); return 0;
      case WM_PASTE: if (le) le->paste(); else if (te) te->paste(); return 0;
      case WM_CLEAR: if (le) le->del(); else if (te) te->textCursor().removeSelectedText(); return 0;
      case WM_UNDO: case EM_UNDO: if (le) le->undo(); else if (te) te->undo(); return TRUE;
    }
    if (w->kind == Kind::Edit) return 0;
  }

  // ---- List boxes ----
  if (QListWidget* lw = ListOf(w)) {
    bool sorted = w->style & LBS_SORT;
    int n = lw->count();
    // The check is made on the signed value, so an index of -1, a very large number as a WPARAM,
    // is refused as well.
    auto valid = [n](WPARAM i) { return (int)i >= 0 && (int)i < n; };
    switch (msg) {
      case LB_ADDSTRING: return ListInsert(w, -1, (const char*)lp, sorted);
      case LB_INSERTSTRING: return ListInsert(w, (int)wp, (const char*)lp, false);
      case LB_DELETESTRING: {
        if (!valid(wp)) return LB_ERR;
        Quiet q(w);
        // takeItem hands the item over to the caller, so it must be deleted here.
        delete lw->takeItem((int)wp);
        return lw->count();
      }
      case LB_RESETCONTENT: { Quiet q(w); lw->clear(); return 0; }
      case LB_GETCOUNT: return n;
      case LB_GETCURSEL: {
        // In a single-selection list Qt's current row can remain when nothing is selected, so the
        // selection itself is asked. In the other modes the answer is the row that has the focus.
        if (lw->selectionMode() == QAbstractItemView::SingleSelection) {
          auto sel = lw->selectedItems();
          return sel.isEmpty() ? LB_ERR : lw->row(sel.first());
        }
        return lw->currentRow();
      }
      case LB_SETCURSEL: {
        Quiet q(w);
        // An index of -1 is the regular way to clear the selection and gives 0; any other bad
        // index clears it too but returns LB_ERR.
        if ((int)wp < 0 || !valid(wp)) { lw->clearSelection(); lw->setCurrentRow(-1, QItemSelectionModel::NoUpdate); return (int)wp == -1 ? 0 : LB_ERR; }
        lw->setCurrentRow((int)wp, QItemSelectionModel::ClearAndSelect);
        lw->scrollToItem(lw->item((int)wp));
        return (int)wp;
      }
      case LB_GETSEL: return valid(wp) ? (lw->item((int)wp)->isSelected() ? 1 : 0) : LB_ERR;
      case LB_SETSEL: {
        Quiet q(w);
        int i = (int)lp;
        // An index of -1 stands for all the items, which are selected or cleared together.
        if (i == -1) { for (int k = 0; k < n; ++k) lw->item(k)->setSelected(wp != 0); return 0; }
        if (i < 0 || i >= n) return LB_ERR;
        lw->item(i)->setSelected(wp != 0);
        // Moves the current row to the item without touching the selection, so the others stay
        // selected.
        if (wp) lw->setCurrentRow(i, QItemSelectionModel::NoUpdate);
        return 0;
      }
      case LB_GETSELCOUNT: return lw->selectedItems().size();
      case LB_GETSELITEMS: {
        int* out = (int*)lp;
        int count = 0;
        // wp is the number of entries the caller's array can hold; selected items beyond that are
        // left out.
        for (int k = 0; k < n && count < (int)wp; ++k)
          if (lw->item(k)->isSelected()) out[count++] = k;
        return count;
      }
      case LB_GETTEXT: {
        if (!valid(wp)) return LB_ERR;
        std::string s = ToSjis(lw->item((int)wp)->text());
        // Nothing tells this message how large the buffer is, so the caller must provide the
        // length from LB_GETTEXTLEN plus 1 for the terminating zero. CB_GETLBTEXT asks the same.
        if (lp) memcpy((char*)lp, s.c_str(), s.size() + 1);
        return (LRESULT)s.size();
      }
      case LB_GETTEXTLEN: return valid(wp) ? SjisLen(lw->item((int)wp)->text()) : LB_ERR;
      case LB_FINDSTRING: return FindItem(Items(w), (int)wp, (const char*)lp, false);
      case LB_FINDSTRINGEXACT: return FindItem(Items(w), (int)wp, (const char*)lp, true);
      case LB_SELECTSTRING: {
        int i = FindItem(Items(w), (int)wp, (const char*)lp, false);
        if (i >= 0) SendMessage(h, LB_SETCURSEL, (WPARAM)i, 0);
        return i;
      }
      case LB_GETITEMDATA: return valid(wp) ? (LRESULT)lw->item((int)wp)->data(Qt::UserRole).toULongLong() : (LRESULT)LB_ERR;
      case LB_SETITEMDATA:
        if (!valid(wp)) return LB_ERR;
        // Kept with the item itself, so it moves along when other items are inserted or deleted.
        // ListDelegate passes it on as itemData.
        lw->item((int)wp)->setData(Qt::UserRole, QVariant::fromValue((qulonglong)(uintptr_t)lp));
        return 0;
      case LB_GETTOPINDEX: {
        // The item just inside the top left corner of the view is the first visible one. An empty
        // list has none there and gives 0.
        QListWidgetItem* it = lw->itemAt(2, 2);
        return it ? lw->row(it) : 0;
      }
      case LB_SETTOPINDEX:
        if (!valid(wp)) return LB_ERR;
        lw->scrollToItem(lw->item((int)wp), QAbstractItemView::PositionAtTop);
        return 0;
      case LB_SETTABSTOPS: {
        w->tabStops.clear();
        const int* stops = (const int*)lp;
        // The stops are copied, so the caller's array may go away. A count of 0 leaves none, and
        // ListDelegate returns to its regular step.
        for (WPARAM k = 0; k < wp && stops; ++k) w->tabStops.push_back(stops[k]);
        lw->viewport()->update();
        return TRUE;
      }
      case LB_DIR: return AddListing(w, (UINT)wp, (const char*)lp, sorted);
    }
    return 0;
  }

  // ---- Combo boxes ----
  if (QComboBox* cb = ComboOf(w)) {
    bool sorted = w->style & CBS_SORT;
    int n = cb->count();
    auto valid = [n](WPARAM i) { return (int)i >= 0 && (int)i < n; };
    switch (msg) {
      case CB_ADDSTRING: return ListInsert(w, -1, (const char*)lp, sorted);
      case CB_INSERTSTRING: return ListInsert(w, (int)wp, (const char*)lp, false);
      case CB_DELETESTRING: {
        if (!valid(wp)) return CB_ERR;
        Quiet q(w);
        cb->removeItem((int)wp);
        return cb->count();
      }
      // The typed text is separate from the items, so it is cleared explicitly along with them.
      case CB_RESETCONTENT: { Quiet q(w); cb->clear(); if (cb->isEditable()) cb->setEditText(QString()); return 0; }
      case CB_GETCOUNT: return n;
      case CB_GETCURSEL: return cb->currentIndex() >= 0 ? cb->currentIndex() : CB_ERR;
      case CB_SETCURSEL: {
        Quiet q(w);
        // Unlike the list box, clearing the selection with -1 also returns CB_ERR here.
        if (!valid(wp)) { cb->setCurrentIndex(-1); if (cb->isEditable()) cb->setEditText(QString()); return CB_ERR; }
        cb->setCurrentIndex((int)wp);
        return (int)wp;
      }
      case CB_GETLBTEXT: {
        if (!valid(wp)) return CB_ERR;
        std::string s = ToSjis(cb->itemText((int)wp));
        if (lp) memcpy((char*)lp, s.c_str(), s.size() + 1);
        return (LRESULT)s.size();
      }
      case CB_GETLBTEXTLEN: return valid(wp) ? SjisLen(cb->itemText((int)wp)) : CB_ERR;
      case CB_FINDSTRING: return FindItem(Items(w), (int)wp, (const char*)lp, false);
      case CB_FINDSTRINGEXACT: return FindItem(Items(w), (int)wp, (const char*)lp, true);
      case CB_SELECTSTRING: {
        int i = FindItem(Items(w), (int)wp, (const char*)lp, false);
        if (i >= 0) SendMessage(h, CB_SETCURSEL, (WPARAM)i, 0);
        return i;
      }
      case CB_GETITEMDATA: return valid(wp) ? (LRESULT)cb->itemData((int)wp).toULongLong() : (LRESULT)CB_ERR;
      case CB_SETITEMDATA:
        if (!valid(wp)) return CB_ERR;
        cb->setItemData((int)wp, QVariant::fromValue((qulonglong)(uintptr_t)lp));
        return 0;
      case CB_SHOWDROPDOWN:
        if (wp) cb->showPopup(); else cb->hidePopup();
        return TRUE;
      case CB_GETDROPPEDSTATE: return cb->view() && cb->view()->isVisible();
      case CB_DIR: return AddListing(w, (UINT)wp, (const char*)lp, sorted);
    }
    return 0;
  }

  // ---- Scroll bar, up-down, progress ----
  if (w->kind == Kind::ScrollBar) {
    switch (msg) {
      case SBM_SETPOS: return SetScrollPos(h, SB_CTL, (int)wp, (BOOL)lp);
      case SBM_GETPOS: return GetScrollPos(h, SB_CTL);
      case SBM_SETRANGE: return SetScrollRange(h, SB_CTL, (int)wp, (int)lp, FALSE);
    }
    return 0;
  }
  if (w->kind == Kind::UpDown) {
    switch (msg) {
      // The low word is the upper limit and the high word the lower one, both signed:
      // MAKELPARAM(10, -5) gives the range -5 to 10.
      case UDM_SETRANGE: w->vs.min = (short)HIWORD((uintptr_t)lp); w->vs.max = (short)LOWORD((uintptr_t)lp); return 0;
      case UDM_SETRANGE32: w->vs.min = (int)wp; w->vs.max = (int)lp; return 0;
      case UDM_GETRANGE: return MAKELPARAM(w->vs.max, w->vs.min);
      case UDM_SETPOS: case UDM_SETPOS32: {
        int old = w->vs.pos;
        // The limits may be stored in reverse order, and std::clamp needs the smaller one first.
        int lo = std::min(w->vs.min, w->vs.max), hi = std::max(w->vs.min, w->vs.max);
        w->vs.pos = std::clamp(msg == UDM_SETPOS ? (int)(short)LOWORD((uintptr_t)lp) : (int)lp, lo, hi);
        if ((w->style & UDS_SETBUDDYINT) && w->buddy) {
          char buf[32];
          snprintf(buf, sizeof buf, "%d", w->vs.pos);
          SetWindowText(w->buddy, buf);
        }
        return old;
      }
      case UDM_GETPOS: case UDM_GETPOS32: {
        int pos = w->vs.pos;
        bool err = false;
        // With UDS_SETBUDDYINT the text of the buddy counts for more than the stored position,
        // since the user may have typed a new number there.
        if ((w->style & UDS_SETBUDDYINT) && w->buddy && Find(w->buddy)) {
          BOOL ok = FALSE;
          char buf[64];
          GetWindowText(w->buddy, buf, sizeof buf);
          std::string s = buf;
          // Removes thousands separators, so "1,234" reads as 1234. The whole remaining text must
          // then be a number: "12x" and an empty field are errors and leave the position as it
          // was.
          s.erase(std::remove(s.begin(), s.end(), ','), s.end());
          char* end = nullptr;
          long v = strtol(s.c_str(), &end, 10);
          ok = !s.empty() && end && *end == 0;
          if (ok) {
            int lo = std::min(w->vs.min, w->vs.max), hi = std::max(w->vs.min, w->vs.max);
            // In the range 0 to 100, a typed "150" gives position 100 with the error flag set. The
            // position is stored, but the buddy's text is not rewritten here.
            pos = std::clamp((int)v, lo, hi);
            err = v < lo || v > hi;
          } else {
            err = true;
          }
          w->vs.pos = pos;
        }
        if (msg == UDM_GETPOS32) {
          if (lp) *(BOOL*)lp = err;
          return pos;
        }
        // The low word is the position and the high word is nonzero on an error. UDM_GETPOS32
        // returns the full number and reports the error through its pointer.
        return MAKELPARAM(pos, err ? 1 : 0);
      }
      case UDM_SETBUDDY: {
        HWND old = w->buddy;
        w->buddy = (HWND)wp;
        AttachBuddy(w);
        return (LRESULT)old;
      }
      case UDM_GETBUDDY: return (LRESULT)w->buddy;
    }
    return 0;
  }
  if (auto* pb = qobject_cast<QProgressBar*>(w->client)) {
    // Passes the values kept in w->vs on to the bar. Only what is shown is held within the range;
    // vs.pos keeps the value it was given. If the upper limit is below the lower one, the range
    // shrinks to the lower limit alone, so that the clamp stays valid.
    auto apply = [w, pb] {
      pb->setRange(w->vs.min, std::max(w->vs.min, w->vs.max));
      pb->setValue(std::clamp(w->vs.pos, w->vs.min, std::max(w->vs.min, w->vs.max)));
    };
    switch (msg) {
      // The packed form reads both limits as unsigned 16-bit values, so a negative limit needs
      // PBM_SETRANGE32.
      case PBM_SETRANGE: { LRESULT old = MAKELPARAM(w->vs.min, w->vs.max); w->vs.min = LOWORD((uintptr_t)lp); w->vs.max = HIWORD((uintptr_t)lp); apply(); return old; }
      case PBM_SETRANGE32: { LRESULT old = MAKELPARAM(w->vs.min, w->vs.max); w->vs.min = (int)wp; w->vs.max = (int)lp; apply(); return old; }
      case PBM_SETPOS: { int old = w->vs.pos; w->vs.pos = (int)wp; apply(); return old; }
      case PBM_DELTAPOS: { int old = w->vs.pos; w->vs.pos += (int)wp; apply(); return old; }
      case PBM_SETSTEP: { int old = w->vs.page; w->vs.page = (int)wp; return old; }
      case PBM_STEPIT: {
        int old = w->vs.pos;
        w->vs.pos += w->vs.page;
        // A step past the end starts again from the lower limit with what was left over: in 0 to
        // 100, a step of 10 from 95 gives 105 and then 5. Reaching 100 exactly stays there.
        if (w->vs.pos > w->vs.max) w->vs.pos = w->vs.min + (w->vs.pos - w->vs.max);
        apply();
        return old;
      }
      case PBM_GETPOS: return w->vs.pos;
    }
  }
  return 0;
}

}  // namespace plat::gui

using namespace plat::gui;

// ---- DlgDirList ----------------------------------------------------------------------------------

int DlgDirList(HWND dialog, char* pathSpec, int listId, int staticId, UINT type) {
  // Fills a list box with a directory listing and shows the folder in a static text. It also
  // changes the current directory of the process, since LB_DIR is given the pattern alone and
  // lists from there.
  HWND list = GetDlgItem(dialog, listId);
  std::string spec = pathSpec && *pathSpec ? pathSpec : "*.*";
  size_t cut = plat::SjisFindLast(spec, '\\');
  std::string folder, pattern = spec;
  // "C:\data\*.txt" splits into the folder "C:\data\" and the pattern "*.txt". With no backslash,
  // a drive prefix is split off instead: "c:*.txt" gives "c:" and "*.txt".
  if (cut != std::string::npos) { folder = spec.substr(0, cut + 1); pattern = spec.substr(cut + 1); }
  else if (spec.size() >= 2 && spec[1] == ':') { folder = spec.substr(0, 2); pattern = spec.substr(2); }
  // A spec that names a folder as a whole, such as "C:\data", would have been split into "C:\" and
  // "data". It is put right here to mean everything in that folder.
  if (plat::IsDirectory(spec)) { folder = spec; pattern = "*.*"; }
  if (pattern.empty()) pattern = "*.*";
  // When the folder cannot be entered, the function returns before the list, the static text or
  // the caller's buffer is changed.
  if (!folder.empty() && !SetCurrentDirectory(folder.c_str())) return FALSE;
  if (list) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_DIR, type, (LPARAM)pattern.c_str());
  }
  if (staticId) {
    char cwd[MAX_PATH];
    GetCurrentDirectory(MAX_PATH, cwd);
    std::string low = cwd;
    for (char& c : low) if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
    SetDlgItemText(dialog, staticId, low.c_str());
  }
  // The caller gets back the pattern without its folder, "*.txt" for "C:\data\*.txt", ready to be
  // joined to the folder chosen next.
  if (pathSpec) strcpy(pathSpec, pattern.c_str());
  return TRUE;
}

// Turns the selected entry back into a path piece: "[-c-]" gives "c:", "[src]" gives "src\", and a
// file name stays as it is. TRUE means a drive or folder. FALSE means a file or no selection, and
// an empty buffer tells the second from the first.
BOOL DlgDirSelectEx(HWND dialog, char* buf, int size, int listId) {
  HWND list = GetDlgItem(dialog, listId);
  if (!list || !buf || size <= 0) return FALSE;
  int i = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
  buf[0] = 0;
  if (i < 0) return FALSE;
  char item[MAX_PATH * 2] = {};
  SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)item);
  std::string s = item, out;
  bool dir = false;
  // The drive form must be tested first, because "[-c-]" also fits the bracketed form of a folder
  // below.
  if (s.size() == 5 && s[0] == '[' && s[1] == '-' && s[3] == '-' && s[4] == ']') {
    out = std::string(1, s[2]) + ":";
    dir = true;
  } else if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
    out = s.substr(1, s.size() - 2) + "\\";
    dir = true;
  } else {
    out = s;
  }
  plat::SjisCopyCut(buf, out.c_str(), (size_t)size);
  return dir;
}

// ---- Wrapper classes -----------------------------------------------------------------------------

static BOOL CreateControlFor(CWnd* self, int cls, const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id) {
  if (!parent || !Find(parent->m_hWnd)) return FALSE;
  Win* p = Find(parent->m_hWnd);
  auto w = std::make_unique<Win>();
  w->style = style | WS_CHILD;
  w->parent = parent->m_hWnd;
  w->ctlId = (int)id;
  // The dialog units of the parent are taken over, so tab stops and the width of an up-down
  // control are measured as in the parent.
  w->baseX = p->baseX;
  w->baseY = p->baseY;
  HWND h = NewWindow(std::move(w));
  Win* win = Find(h);
  // The object and the handle are tied together before the widget is made, so a message sent
  // during its creation can already find the object.
  win->obj = self;
  self->m_hWnd = h;
  plat::DlgItem item{cls, (int)id, text, 0, 0, 0, 0, style};
  QWidget* widget = MakeControl(win, item, p->client);
  widget->setFont(p->client->font());
  widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // Added after MakeControl, which takes the last child as the automatic buddy, and before the
  // control is shown. The geometry is set earlier still, because AttachBuddy moves both widgets
  // from where they are.
  p->children.push_back(h);
  if (win->kind == Kind::UpDown && win->buddy) AttachBuddy(win);
  widget->setVisible((style & WS_VISIBLE) != 0);
  return TRUE;
}

BOOL CStatic::Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControlFor(this, plat::CTL_STATIC, text, style, r, parent, id);
}
HBITMAP CStatic::SetBitmap(HBITMAP b) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)b); }
HBITMAP CStatic::GetBitmap() const { Win* w = Find(m_hWnd); return w ? w->bitmap : nullptr; }
void CStatic::SetBitmapResource(int id) {
  // Sets only the image. w->bitmap is not touched, so GetBitmap does not report a picture loaded
  // this way.
  if (Win* w = Find(m_hWnd)) { w->image = BitmapImage(id); plat::gui::Invalidate(w, QRegion(ClientRect(w))); }
}

BOOL CButton::Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControlFor(this, plat::CTL_BUTTON, text, style, r, parent, id);
}
int CButton::GetCheck() const { return (int)::SendMessage(m_hWnd, BM_GETCHECK, 0, 0); }
void CButton::SetCheck(int c) { SendMessage(BM_SETCHECK, (WPARAM)c); }
UINT CButton::GetState() const { return (UINT)::SendMessage(m_hWnd, BM_GETSTATE, 0, 0); }
void CButton::SetState(BOOL hl) { SendMessage(BM_SETSTATE, (WPARAM)hl); }
UINT CButton::GetButtonStyle() const { Win* w = Find(m_hWnd); return w ? (w->style & 0xFF) : 0; }
void CButton::SetButtonStyle(UINT style, BOOL) {
  Win* w = Find(m_hWnd);
  if (!w) return;
  // Only the low byte, which holds the button's type and its flags, is replaced; the window's
  // style bits stay. The Qt widget is not made again, so a new type changes how clicks are handled
  // but not the class of the widget.
  w->style = (w->style & ~0xFFu) | (style & 0xFF);
  if (auto* pb = qobject_cast<QPushButton*>(w->client)) pb->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
}
HBITMAP CButton::SetBitmap(HBITMAP b) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)b); }
HBITMAP CButton::GetBitmap() const { Win* w = Find(m_hWnd); return w ? w->bitmap : nullptr; }
void CButton::SetBitmapResource(int id) {
  if (Win* w = Find(m_hWnd)) { w->image = BitmapImage(id); SetButtonImage(w); }
}
void CButton::Click() { SendMessage(BM_CLICK); }

BOOL CEdit::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControlFor(this, plat::CTL_EDIT, "", style, r, parent, id);
}
void CEdit::SetSel(int s, int e, BOOL) { SendMessage(EM_SETSEL, (WPARAM)(intptr_t)s, (LPARAM)e); }
void CEdit::GetSel(int& s, int& e) const {
  // The ends are fetched through the pointers, because the packed return value has just 16 bits
  // for each. The GetSel below without arguments has that limit.
  DWORD a = 0, b = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
  s = (int)a; e = (int)b;
}
DWORD CEdit::GetSel() const { return (DWORD)::SendMessage(m_hWnd, EM_GETSEL, 0, 0); }
void CEdit::ReplaceSel(const char* t, BOOL undo) { SendMessage(EM_REPLACESEL, (WPARAM)undo, (LPARAM)t); }
void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::Undo() { return (BOOL)SendMessage(EM_UNDO); }
void CEdit::LimitText(int n) { SendMessage(EM_LIMITTEXT, (WPARAM)n); }
UINT CEdit::GetLimitText() const { return (UINT)::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
BOOL CEdit::GetModify() const { return (BOOL)::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0); }
void CEdit::SetModify(BOOL m) { SendMessage(EM_SETMODIFY, (WPARAM)m); }
BOOL CEdit::SetReadOnly(BOOL r) { return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)r); }
int CEdit::GetLineCount() const { return (int)::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0); }
int CEdit::LineFromChar(int) const { return 0; }

BOOL CListBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControlFor(this, plat::CTL_LISTBOX, "", style, r, parent, id);
}
int CListBox::GetCount() const { return (int)::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0); }
int CListBox::GetCurSel() const { return (int)::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0); }
int CListBox::SetCurSel(int i) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)(intptr_t)i); }
int CListBox::GetSel(int i) const { return (int)::SendMessage(m_hWnd, LB_GETSEL, (WPARAM)(intptr_t)i, 0); }
int CListBox::SetSel(int i, BOOL s) { return (int)SendMessage(LB_SETSEL, (WPARAM)s, (LPARAM)i); }
int CListBox::GetSelCount() const { return (int)::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0); }
int CListBox::GetSelItems(int max, int* out) const { return (int)::SendMessage(m_hWnd, LB_GETSELITEMS, (WPARAM)max, (LPARAM)out); }
int CListBox::GetText(int i, char* buf) const { return (int)::SendMessage(m_hWnd, LB_GETTEXT, (WPARAM)(intptr_t)i, (LPARAM)buf); }
void CListBox::GetText(int i, CString& t) const {
  // Asks for the length first and makes room for one more byte, since LB_GETTEXT also writes the
  // terminating zero. The resize then drops that zero from the string. A bad index gives a
  // negative length and an empty text.
  int n = GetTextLen(i);
  if (n < 0) { t.Empty(); return; }
  std::string s((size_t)n + 1, '\0');
  GetText(i, s.data());
  s.resize((size_t)n);
  t = s;
}
int CListBox::GetTextLen(int i) const { return (int)::SendMessage(m_hWnd, LB_GETTEXTLEN, (WPARAM)(intptr_t)i, 0); }
int CListBox::AddString(const char* t) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)t); }
int CListBox::InsertString(int i, const char* t) { return (int)SendMessage(LB_INSERTSTRING, (WPARAM)(intptr_t)i, (LPARAM)t); }
int CListBox::DeleteString(UINT i) { return (int)SendMessage(LB_DELETESTRING, i); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::FindString(int a, const char* t) const { return (int)::SendMessage(m_hWnd, LB_FINDSTRING, (WPARAM)(intptr_t)a, (LPARAM)t); }
int CListBox::FindStringExact(int a, const char* t) const { return (int)::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, (WPARAM)(intptr_t)a, (LPARAM)t); }
int CListBox::SelectString(int a, const char* t) { return (int)SendMessage(LB_SELECTSTRING, (WPARAM)(intptr_t)a, (LPARAM)t); }
uintptr_t CListBox::GetItemData(int i) const { return (uintptr_t)::SendMessage(m_hWnd, LB_GETITEMDATA, (WPARAM)(intptr_t)i, 0); }
int CListBox::SetItemData(int i, uintptr_t d) { return (int)SendMessage(LB_SETITEMDATA, (WPARAM)(intptr_t)i, (LPARAM)d); }
int CListBox::GetTopIndex() const { return (int)::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0); }
int CListBox::SetTopIndex(int i) { return (int)SendMessage(LB_SETTOPINDEX, (WPARAM)(intptr_t)i); }
BOOL CListBox::SetTabStops(int n, const int* s) { return (BOOL)SendMessage(LB_SETTABSTOPS, (WPARAM)n, (LPARAM)s); }
int CListBox::Dir(UINT attr, const char* pattern) { return (int)SendMessage(LB_DIR, attr, (LPARAM)pattern); }
int CListBox::GetItemHeight(int) const {
  Win* w = Find(m_hWnd);
  if (!w) return LB_ERR;
  // A height set by the program wins; otherwise the height is worked out from the font plus 2
  // pixels.
  if (w->itemHeight > 0) return w->itemHeight;
  QListWidget* lw = ListOf(w);
  return lw ? QFontMetrics(lw->font()).height() + 2 : LB_ERR;
}
int CListBox::SetItemHeight(int, UINT height) {
  Win* w = Find(m_hWnd);
  if (!w) return LB_ERR;
  w->itemHeight = (int)height;
  // Has the view ask the delegate for the item sizes again; without it the new height would wait
  // for the next layout.
  if (QListWidget* lw = ListOf(w)) lw->doItemsLayout();
  return 0;
}
int CListBox::GetItemRect(int i, LPRECT r) const {
  Win* w = Find(m_hWnd);
  QListWidget* lw = w ? ListOf(w) : nullptr;
  if (!lw || i < 0 || i >= lw->count()) return LB_ERR;
  // The rectangle is relative to the visible area of the list, so it moves with scrolling and can
  // lie outside the view. As usual on Windows, right and bottom are one past the last pixel.
  QRect q = lw->visualItemRect(lw->item(i));
  *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
  return 0;
}

BOOL CComboBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControlFor(this, plat::CTL_COMBOBOX, "", style, r, parent, id);
}
int CComboBox::GetCount() const { return (int)::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0); }
int CComboBox::GetCurSel() const { return (int)::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0); }
int CComboBox::SetCurSel(int i) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)(intptr_t)i); }
int CComboBox::GetLBText(int i, char* buf) const { return (int)::SendMessage(m_hWnd, CB_GETLBTEXT, (WPARAM)(intptr_t)i, (LPARAM)buf); }
void CComboBox::GetLBText(int i, CString& t) const {
  // The same two steps as in CListBox::GetText: the length first, then a buffer with room for the
  // terminating zero.
  int n = GetLBTextLen(i);
  if (n < 0) { t.Empty(); return; }
  std::string s((size_t)n + 1, '\0');
  GetLBText(i, s.data());
  s.resize((size_t)n);
  t = s;
}
int CComboBox::GetLBTextLen(int i) const { return (int)::SendMessage(m_hWnd, CB_GETLBTEXTLEN, (WPARAM)(intptr_t)i, 0); }
int CComboBox::AddString(const char* t) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)t); }
int CComboBox::InsertString(int i, const char* t) { return (int)SendMessage(CB_INSERTSTRING, (WPARAM)(intptr_t)i, (LPARAM)t); }
int CComboBox::DeleteString(UINT i) { return (int)SendMessage(CB_DELETESTRING, i); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::FindString(int a, const char* t) const { return (int)::SendMessage(m_hWnd, CB_FINDSTRING, (WPARAM)(intptr_t)a, (LPARAM)t); }
int CComboBox::FindStringExact(int a, const char* t) const { return (int)::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)(intptr_t)a, (LPARAM)t); }
int CComboBox::SelectString(int a, const char* t) { return (int)SendMessage(CB_SELECTSTRING, (WPARAM)(intptr_t)a, (LPARAM)t); }
uintptr_t CComboBox::GetItemData(int i) const { return (uintptr_t)::SendMessage(m_hWnd, CB_GETITEMDATA, (WPARAM)(intptr_t)i, 0); }
int CComboBox::SetItemData(int i, uintptr_t d) { return (int)SendMessage(CB_SETITEMDATA, (WPARAM)(intptr_t)i, (LPARAM)d); }
BOOL CComboBox::LimitText(int n) { return (BOOL)SendMessage(CB_LIMITTEXT, (WPARAM)n); }
DWORD CComboBox::GetEditSel() const { return (DWORD)::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0); }
// Both ends travel as 16-bit words, and -1 keeps its meaning because ControlProc reads them as
// signed.
BOOL CComboBox::SetEditSel(int s, int e) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(s, e)); }
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, (WPARAM)show); }
BOOL CComboBox::GetDroppedState() const { return (BOOL)::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
int CComboBox::Dir(UINT attr, const char* pattern) { return (int)SendMessage(CB_DIR, attr, (LPARAM)pattern); }

BOOL CScrollBar::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControlFor(this, plat::CTL_SCROLLBAR, "", style, r, parent, id);
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControlFor(this, plat::CTL_UPDOWN, "", style, r, parent, id);
}
void CSpinButtonCtrl::SetRange32(int lo, int hi) { SendMessage(UDM_SETRANGE32, (WPARAM)lo, (LPARAM)hi); }
void CSpinButtonCtrl::GetRange(int& lo, int& hi) const {
  Win* w = Find(m_hWnd);
  // Reads the record directly, because UDM_GETRANGE packs the limits into 16 bits each. lo can be
  // the larger number: a new control has 100 and 0.
  lo = w ? w->vs.min : 0;
  hi = w ? w->vs.max : 0;
}
int CSpinButtonCtrl::SetPos(int pos) { return (int)SendMessage(UDM_SETPOS32, 0, (LPARAM)pos); }
// Takes the low word as an unsigned number, dropping the error flag in the high word. GetPos32
// gives the full signed position and the flag.
int CSpinButtonCtrl::GetPos() const { return (int)LOWORD((uintptr_t)::SendMessage(m_hWnd, UDM_GETPOS, 0, 0)); }
int CSpinButtonCtrl::GetPos32(BOOL* err) const { return (int)::SendMessage(m_hWnd, UDM_GETPOS32, 0, (LPARAM)err); }
// A null buddy separates the two: AttachBuddy then finds no window and does nothing.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* b) { return FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)(b ? b->m_hWnd : nullptr))); }
CWnd* CSpinButtonCtrl::GetBuddy() const { return FromHandle((HWND)::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0)); }

BOOL CProgressCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControlFor(this, plat::CTL_PROGRESS, "", style, r, parent, id);
}
void CProgressCtrl::SetRange32(int lo, int hi) { SendMessage(PBM_SETRANGE32, (WPARAM)lo, (LPARAM)hi); }
void CProgressCtrl::GetRange(int& lo, int& hi) const {
  Win* w = Find(m_hWnd);
  lo = w ? w->vs.min : 0;
  hi = w ? w->vs.max : 0;
}
int CProgressCtrl::SetPos(int p) { return (int)SendMessage(PBM_SETPOS, (WPARAM)p); }
int CProgressCtrl::GetPos() const { return (int)::SendMessage(m_hWnd, PBM_GETPOS, 0, 0); }
int CProgressCtrl::OffsetPos(int d) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)d); }
int CProgressCtrl::SetStep(int s) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)s); }
int CProgressCtrl::StepIt() { return (int)SendMessage(PBM_STEPIT); }
