// The one owner of the order of the user's input: every key and click the window system
// gives the program passes it, first as the X server's event (before the toolkit and the
// input method see it), then as the toolkit's event (before a window takes it). Where it goes
// is decided there, by the rules in the order of the table in inputorder.cpp, which is the
// table of platform/gui/README.md "The order of input". The rules' code lies by subject:
// typeahead.cpp (the one queue: behind a command key, behind a box's call, what the toolkit
// read already; the dialogs' holds), keyowner.cpp (a key held down, keys at a window that has
// gone, boxes' calls, the window manager's key), inputgate.cpp (drops before a question and during long work), imm.cpp (the input
// method's switch key). Their state is the owner's: here, or in the objects it holds.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <qwindowdefs.h>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#if ULDRA_HAVE_XCB
#include <xcb/xcb.h>
#endif

class QEvent;
class QKeyEvent;
class QTimer;
class QWidget;
class QWindow;

namespace plat::gui {

class InputGate;         // inputgate.cpp
class ServerRepeats;     // keyowner.cpp
class CloseRequests;     // keyowner.cpp
class ImeToggleKeys;     // imm.cpp

// A key or click the toolkit had read already when a rule held it (the input method let it
// pass): where there is no X server, every one that waits; on one, those read with the
// event that answered a box. Handed back to the toolkit as it was read (handin.cpp).
struct TakenInput {
  WId window = 0;   // where it was given, or the window that takes over from that one
  QEvent::Type type = QEvent::None;
  ulong time = 0;
  Qt::KeyboardModifiers modifiers;
  // A key.
  int key = 0;
  quint32 scanCode = 0, virtualKey = 0, nativeModifiers = 0;
  QString text;
  bool autoRepeat = false;
  ushort count = 1;
  // A click.
  QPointF local, global;
  Qt::MouseButtons buttons;
  Qt::MouseButton button = Qt::NoButton;
  bool doubleClick = false;   // the second press of a double click
  // A turn of the wheel (at local, global, with the buttons held).
  QPoint angleDelta, pixelDelta;
  Qt::ScrollPhase phase = Qt::NoScrollPhase;
  bool inverted = false;
};

// typeahead.cpp: the keys and clicks that wait.
struct TypeaheadState {
  // One dialog's opening, from its call on.
  struct Hold {
    std::vector<QPointer<QWindow>> from;   // on the screen when the opening began
    QPointer<QWidget> dialog;
    bool handing = false;      // the dialog is up: what is held goes to it once it has the keyboard
    bool over = false;         // all handed on: keys go where the server sends them
    bool hadKeyboard = false;  // the dialog had the keyboard: what it holds was typed at it
  };
  // A key or click taken off the connection (or from the toolkit) to go on later, in the order
  // given: behind a command key, behind a box's call (hold null), or held for a dialog being
  // opened.
  struct Queued {
#if ULDRA_HAVE_XCB
    xcb_key_press_event_t event{};   // a click as the core button event, which has a key event's layout
#endif
    std::shared_ptr<TakenInput> taken;   // read by the toolkit already; else the server's event
    uint64_t order = 0;                  // where the user gave it
    Hold* hold = nullptr;
    const Hold* handedBy = nullptr;   // handed on to its dialog by this hold, not yet gone on
  };
  std::deque<Queued> queue;   // the one queue, in the order given
  std::vector<Hold*> holds;   // innermost last
  int kept = 0;               // the held keys outlive a drop of pending input (the dialog's own)
  uint64_t given = 0;   // the order of the last key or click read
  // The order each key and click read from the server was given in, newest last, by what the
  // toolkit's event keeps of it: the toolkit may still hold those it read in one pass.
  struct Given {
    uint8_t type = 0, code = 0;   // the server's event type; key code or button
    uint32_t time = 0;
    uint64_t order = 0;
  };
  std::vector<Given> givenLately = std::vector<Given>(512);
  size_t nextGiven = 0;
  Given handing;   // what the queue hands the toolkit now
  // Passes of the event loop that take no input (painting while the program works): what waits
  // goes on only from one that does, once they have ended.
  int passesWithoutInput = 0;
  bool goOnAfterPass = false;

  // The key waited for: one that may reach the program as a command.
  struct Waited {
    bool waiting = false;
    uint64_t wait = 0;   // which wait: one for each key waited for
    uint8_t code = 0;
    uint32_t time = 0;
    bool down = false;   // the key waited for is held: its repeats and its release go on
    bool click = false;  // what is waited for is a button let go (a click that may run a command)
  } behind;
  bool managerWaits = false;   // the window manager deals with a key it took at one of ours

#if ULDRA_HAVE_XCB
  xcb_connection_t* conn = nullptr;   // set once the rules run on an X server
  // The keyboard's first symbol of each key code.
  std::vector<xcb_keysym_t> symbols;
  uint8_t firstCode = 0;
  int perCode = 0;
  uint8_t xinput = 0;   // the X input extension's major opcode
#endif
  QTimer* poll = nullptr;   // looks for a dialog that has the keyboard
};

// keyowner.cpp: where a key goes that is held down, that comes at a window that has gone,
// after a box was answered, or after the window manager's key.
struct KeyOwnerState {
  // The top-level windows on the screen when the last one was hidden.
  std::vector<QPointer<QWidget>> shownAtHide;
  // The clicks and keys of the window system being handled now, innermost last.
  struct Input {
    QPointer<QWindow> window;
    uint32_t time = 0;
  };
  std::vector<Input> handling;
  // The boxes and dialogs whose modal call has not returned.
  struct Call {
    QPointer<QWidget> box;
    bool ending = false;
    bool shown = false;   // its box has been on the screen
  };
  std::vector<Call> calls;
  // The top-level windows that left the screen lately, each with the window that took the
  // keyboard over from it.
  struct Gone {
    WId id;
    QPointer<QWidget> heir;
    bool byUser = false;     // closed by the user's click or key, given at closedAt
    uint32_t closedAt = 0;   // the server's time
  };
  std::deque<Gone> gone;
  // A box's call has returned, and no loop has waited for the user since; the top-level
  // windows on the screen then. What the user gave those windows meanwhile waits in the one
  // queue.
  bool callReturned = false;
  std::vector<QPointer<QWidget>> shownAtReturn;
  bool goOnPosted = false;   // the queue goes on once the loop waits, after a box's call
  // The top-level window each key that is down was pressed in.
  std::map<int, QPointer<QWidget>> pressedIn;
  bool on = false;   // the window layer has started
  ServerRepeats* server = nullptr;          // where the server sends repeats it tells apart
  CloseRequests* closeRequests = nullptr;   // where the program runs on an X server
  WId wmWaitsAt = 0;   // the window the manager took its key at; 0 while none is waited for
};

class InputOrder final : public QObject, public QAbstractNativeEventFilter {
 public:
  // Made with the window layer (or the first drop of input), once, and kept.
  static InputOrder& Of();
  // The owner once made; null before (the application's notify asks, which runs before).
  static InputOrder* Made() { return made_; }

  // The X server's events, before the toolkit reads them: the rules' table, in order.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
  // The toolkit's input events, before a window takes them.
  bool eventFilter(QObject* o, QEvent* e) override;
#if ULDRA_HAVE_XCB
  // A key or click that waited in the queue goes on now: the rules after the queue's judge it
  // as they judge the server's events, and where none takes it, the toolkit has it at once.
  void GoOn(xcb_generic_event_t* ev);
#endif

  TypeaheadState typeahead;
  KeyOwnerState owners;
  InputGate* gate = nullptr;   // made with the owner
  ImeToggleKeys* imeToggle = nullptr;   // once a window takes input (imm.cpp)

 private:
  InputOrder();
  void LoopWaits();
  static InputOrder* made_;
};

// The owner's state, for the rules' code.
inline InputOrder& Order() { return InputOrder::Of(); }

// The rules, each where its subject lies; called by the owner only, in the table's order.
#if ULDRA_HAVE_XCB
bool TakeForQueueOrDialog(xcb_generic_event_t* ev);    // typeahead.cpp: rules 1, 2, 4
bool SeeWindowManager(xcb_generic_event_t* ev);        // keyowner.cpp: Alt+F4 (rule 2)
bool SeeServerKey(xcb_generic_event_t* ev);            // keyowner.cpp: rule 5, repeats
bool TakeImeToggle(xcb_generic_event_t* ev);           // imm.cpp: the input method's switch
// imm.cpp: what the input method answered to the keys read before a click reaches their field
// first (it takes no event).
bool ImeAnswersBeforeAClick(xcb_generic_event_t* ev);
// imm.cpp: what the input method answered to the keys offered to it so far is delivered now.
void InputMethodAnswersNow();
bool WaitForCommandKey(xcb_generic_event_t* ev);       // typeahead.cpp: rule 3
bool SeeQuestionDrawn(xcb_generic_event_t* ev);        // inputgate.cpp: rule 6's clock

// handin.cpp: hands a key or click taken off the connection to the toolkit straight, as its
// X plugin would, dispatched whole before it returns. The keymap is read from the server.
void HandToToolkit(const xcb_generic_event_t* ev);
void KeymapSeen(xcb_connection_t* c);
void KeymapEvent(const xcb_generic_event_t* ev);
// keyowner.cpp: a key event the queue dropped went nowhere, as one the rules drop.
void ServerKeyDropped(const xcb_key_press_event_t& k);
#endif
// The window of ours with this window system id, if any (inputorder.cpp).
QWindow* WindowOf(WId id);
// handin.cpp: hands a key or click the toolkit had read already back to it, by the same road,
// dispatched whole before it returns.
void HandTaken(const TakenInput& in);
// The window a key goes to: the one of ours that has the keyboard, as the toolkit's plugins
// give keys, else the one it was given at.
QWindow* KeyWindow(QWindow* given);

bool GateTakes(QObject* o, QEvent* e);                 // inputgate.cpp: rules 6, 7
bool QueueTakes(QObject* o, QEvent* e);                // typeahead.cpp: rule 2 for what the toolkit read
bool OwnerTakes(QObject* o, QEvent* e);                // keyowner.cpp: rule 5, a key held down
// keyowner.cpp: a key the user gives the window `to` waits for a box's call (it was answered
// and the code that asked has not had the answer yet).
bool WaitsForABox(WId to);
// typeahead.cpp: what waits goes on, from the loop, now that a box's call has had its answer.
void QueueGoesOn();
// typeahead.cpp: a key or click the toolkit read goes into the queue at its place, for the
// window `to` (0: where it was given); true when it was taken.
bool Enqueued(QObject* o, QEvent* e, WId to);
void GateLoopWaits();                                  // inputgate.cpp
void OwnerLoopWaits();                                 // keyowner.cpp

}  // namespace plat::gui
