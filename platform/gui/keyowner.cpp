// A key belongs to the window it was pressed in until it is let go. A box answered with
// Return or a dialog ended with Escape closes on the press; the key's repeats, while it is
// still held, and its release then arrive at the window under it, where a repeated Return
// would press the focused button again (and start the very command the box ended).
// They are dropped there. The X server repeats a held key as a release and a press with one
// time stamp; the toolkit marks such a pair as a repeat only when both have arrived
// together, so a pair it did not mark is known by its time stamp and kept with the window
// the key was pressed in.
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
    bool press = e->type() == QEvent::KeyPress && !k->isAutoRepeat();
    const bool release = e->type() == QEvent::KeyRelease && !k->isAutoRepeat();
    if (press) {
      auto let = let_.find(k->key());
      if (let != let_.end() && let->second.time == k->timestamp() && k->timestamp() != 0) {
        // The press half of a repeat: the key is still held by its window.
        held_[k->key()] = let->second.owner;
        press = false;
      }
      let_.erase(k->key());
      if (press) {
        held_[k->key()] = top;
        return false;
      }
    }
    auto it = held_.find(k->key());
    if (it == held_.end()) return false;   // pressed before we looked: nothing to judge
    const bool elsewhere = it->second != top;   // also when that window is gone
    if (release) {
      let_[k->key()] = {it->second, k->timestamp()};
      held_.erase(it);
    }
    return elsewhere;
  }

 private:
  struct Let {
    QPointer<QWidget> owner;
    quint64 time = 0;
  };
  std::map<int, QPointer<QWidget>> held_;
  std::map<int, Let> let_;   // the last release of each key, until the next press
};

}  // namespace

void KeepKeysWithTheirWindow() {
  static KeyOwnerFilter* filter = nullptr;
  if (filter) return;
  filter = new KeyOwnerFilter;
  qApp->installEventFilter(filter);
}

}  // namespace plat::gui
