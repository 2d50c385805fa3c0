// A key belongs to the window it was pressed in until it is let go. A box answered with
// Return or a dialog ended with Escape closes on the press; the key's repeats, while it is
// still held, and its release then arrive at the window under it, where a repeated Return
// would press the focused button again (and start the very command the box ended).
// They are dropped there.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <map>

#include "internal.h"

namespace plat::gui {
namespace {

// The keys that answer boxes and press buttons.
bool Answers(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space;
}

class KeyOwnerFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !Answers(k->key())) return false;
    QWidget* top = w->window();
    const bool press = e->type() == QEvent::KeyPress && !k->isAutoRepeat();
    const bool release = e->type() == QEvent::KeyRelease && !k->isAutoRepeat();
    if (press) {
      held_[k->key()] = top;
      return false;
    }
    auto it = held_.find(k->key());
    if (it == held_.end()) return false;   // pressed before we looked: nothing to judge
    const bool elsewhere = it->second != top;   // also when that window is gone
    if (release) held_.erase(it);
    return elsewhere;
  }

 private:
  std::map<int, QPointer<QWidget>> held_;
};

}  // namespace

void KeepKeysWithTheirWindow() {
  static KeyOwnerFilter* filter = nullptr;
  if (filter) return;
  filter = new KeyOwnerFilter;
  qApp->installEventFilter(filter);
}

}  // namespace plat::gui
