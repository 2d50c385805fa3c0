// Inside the window layer: the window record behind a handle and the helpers the
// translation units share. Qt lives here and in the .cpp files only.
#pragma once
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/hooks.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "plat/wnd.h"

class QApplication;
class QPainter;
class QTimer;
class QScrollBar;

class QKeyEvent;

namespace plat::gui {

enum class Kind {
  Custom,     // painted by its object (views, custom controls, owner-drawn buttons)
  Frame,      // CFrameWnd
  Dialog,     // CDialog / property page / property sheet
  Static, Edit, Button, ListBox, ComboBox, ScrollBar, UpDown, Progress,
  Bar,        // toolbar, status bar
  Proxy,      // a window of another process
};

struct ScrollState {
  int min = 0, max = 100, page = 0, pos = 0, track = 0;
  bool visible = false;
  QPointer<QScrollBar> bar;
};

struct Win {
  HWND handle = nullptr;
  Kind kind = Kind::Custom;
  QPointer<QWidget> widget;    // the outer widget (geometry, visibility)
  QPointer<QWidget> client;    // the widget that paints and takes input
  CWnd* obj = nullptr;         // the object that gets the messages (may be a platform object)
  bool platObj = false;        // obj belongs to the platform
  HWND parent = nullptr;
  std::vector<HWND> children;  // in creation order (the tab order of dialogs)
  int ctlId = 0;
  std::vector<DWORD> extra;    // the window's extra values (GetWindowLong index 0, 4, ...)
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;            // Shift-JIS window text of windows without a native text
  std::atomic<bool> closing{false};
  bool destroying = false;
  // Painting.
  QImage backing;
  QRegion invalid;
  bool erase = true;
  QPainter* painter = nullptr;   // while WM_PAINT or a GetDC is drawing
  HDC paintDC = nullptr;
  int dcUsers = 0;
  // Timers.
  std::map<uintptr_t, QTimer*> timers;
  ScrollState hs, vs;          // window scroll bars, or the control's own state
  // Control state.
  int limit = 0;               // edit / combo byte limit (0 none)
  bool numberField = false;    // edit read as a number (plat/numberfield.h)
  bool modified = false;
  int checked = 0;
  HBITMAP bitmap = nullptr;
  QImage image;                // static / button picture
  int defId = IDOK;            // dialogs: default button
  HWND buddy = nullptr;        // up-down
  std::vector<int> tabStops;   // list box tab stops, dialog units
  QString lastText;            // edit text before the last change (limit undo)
  int quiet = 0;               // >0 while the program changes a control (no notifications)
  char pendingLead = 0;        // WM_CHAR: a lead byte waiting for its trail byte
  bool listClosing = false;    // combo box: its list closed, until the events of now are done
  int itemHeight = 0;          // owner-drawn list boxes
  bool imeOpen = false;        // input method open state
  bool imeSet = false;         // imeOpen was set on this window (else the state around it holds)
  std::string preedit;         // Shift-JIS text the input method is composing
  // Dialog units of the dialog this window belongs to.
  double baseX = 6, baseY = 12;
  // Proxy.
  std::string server;
  long remoteHandle = 0;
  long remotePid = 0;
  // Extra data of the owning module (menu of a frame, dialog state).
  void* menu = nullptr;
  std::function<void()> onDestroy;
};

// ---- Handles (handles.cpp) ----
Win* Find(HWND h);                       // window thread only; nullptr when not a live window
HWND NewWindow(std::unique_ptr<Win> w);  // registers and returns the handle
HWND HandleOf(const QWidget* widget);    // the window a widget belongs to (walking up)
void Bind(Win* w, QWidget* widget, QWidget* client = nullptr);
void DestroyTree(HWND h);
Win* TopLevelOf(Win* w);
bool IsNoActivateShow(int cmd);           // SW_SHOWNOACTIVATE, SW_SHOWNA, SW_SHOWMINNOACTIVE
void ShowWithoutActivation(Win* w, bool noActivate);   // for the next showing of a top level
void KeepOffTheKeyboard(Win* w, bool off);            // WS_EX_NOACTIVATE on a top level
std::string ToSjis(const QString& s);
QString FromSjis(const std::string& s);
QString FromSjis(const char* s);
// A window's caption for the window system. An empty caption stays empty, as on Windows:
// the window system is given an invisible character, since it would otherwise show the
// program's file name in its place.
QString CaptionText(const std::string& sjis);
int SjisLen(const QString& s);           // bytes in Shift-JIS
// How a message reaches its handler: from the event loop (DispatchMessage, a send of
// another thread or program), by SendMessage from handler code, from inside the toolkit
// (a notification, a paint, input), or from a caller that deals with a failure itself
// (the initialisation of a dialog).
enum class Dispatch { FromLoop, Sent, Inner, ToCaller };
// Runs the window's handlers with msg; the object's WindowProc or the default. What a
// handler throws goes up to the outermost handler of the chain, which reports it and
// gives 0; a send from handler code throws it on to its sender.
LRESULT Deliver(Win* w, UINT msg, WPARAM wp, LPARAM lp, Dispatch how = Dispatch::Inner);
// The box that tells the user a handler failed (nothing for a refused field).
void ReportHandlerFailure(std::exception_ptr failure, UINT msg, HWND h);
// While it lives, the handlers that run start a chain of their own: the toolkit called in
// (an event it delivers), and nothing of it may be unwound by a handler's exception.
class NewDispatchChain {
 public:
  NewDispatchChain();
  ~NewDispatchChain();
  NewDispatchChain(const NewDispatchChain&) = delete;
  NewDispatchChain& operator=(const NewDispatchChain&) = delete;
 private:
  int handlers_;
  std::exception_ptr failed_;
};
// The toolkit's application object of the window layer: every event it delivers starts a
// chain of handlers of its own.
QApplication* NewApplication(int& argc, char** argv);
const MSG* CurrentMessage();             // innermost message being handled
// Creates a window for obj (Kind::Custom unless kind says otherwise) with a widget.
HWND CreateCustom(CWnd* obj, DWORD style, DWORD exStyle, const char* title, const QRect& r,
                  HWND parent, int id);
// True when the last Deliver reached the default handling of a native control.
bool& NativeDefault();
bool IsLive(HWND h);                      // any thread
bool IsClosing(HWND h);                   // any thread
void MarkClosing(HWND h, bool closing);   // cancels the pending sends when set
QWidget* ParentWidget(HWND parent);

// ---- Activation (activation.cpp) ----
// A hidden or closed top-level window never stays the active one: the activation passes
// to the open modal dialog, the window's owner or the last window that was active.
void WatchActivation();                  // once, when the window layer starts
void LeaveActivation(QWidget* hidden);   // after a top-level window was hidden
// A top-level window shown: whenever it leaves the screen holding the keyboard, the keyboard
// goes on to the window under it before the window system takes it off, whatever road hides
// it (a dialog ended, a box answered, a file chosen), so that no key typed right after is
// lost while the window manager hands the keyboard on. Every shown window passes here.
void HandKeyboardOnAsItLeaves(QObject* shown);
void KeepKeysWithTheirWindow();          // once, when the window layer starts (keyowner.cpp)
// While a click or key of the window system is handled (the application's notify): a window
// hidden meanwhile was closed by the user.
class HandlingInput {
 public:
  HandlingInput(QObject* receiver, QEvent* e);
  ~HandlingInput();
  HandlingInput(const HandlingInput&) = delete;
  HandlingInput& operator=(const HandlingInput&) = delete;

 private:
  bool on_ = false;
  QKeyEvent* key_ = nullptr;   // a key press
};
// While a box's or a modal dialog's call runs. Once it is answered (BoxCallEnding, as it
// leaves the screen), the keys the user types on wait until the call has returned.
class BoxCall {
 public:
  explicit BoxCall(QWidget* box);
  ~BoxCall();
  BoxCall(const BoxCall&) = delete;
  BoxCall& operator=(const BoxCall&) = delete;
};
void BoxCallEnding(QWidget* box);
// A message loop looks for the window system's input (PeekMessage): as a loop that waits,
// what waited for a box's call goes on, where no box is coming.
void LoopLooksForInput();

// ---- Input (inputgate.cpp) ----
// For a box just shown: lets the window system show it and the box draw itself there (at
// most a second), then drops every click and key given until then.
void TakeInputOnceDrawn(QWidget* box);
// A question (a box that acts on one click) takes no click for about half a second after it
// was first drawn on the screen: a click that soon was meant for what was there before,
// such as a button of a box that just went away. Called before the box is shown.
void TakeNoHastyClicks(QWidget* box);
// Long work runs, holding the program's windows off.
bool LongWorkRuns();
// Every event the toolkit is about to deliver, before its handlers run, and every event it
// has delivered, after they ran (the application's notify).
void NoteDelivering(QObject* receiver, QEvent* e);
void NoteDelivered(QObject* receiver, QEvent* e);

// ---- Keys typed ahead of a dialog (typeahead.cpp) ----
// While a modal dialog's call runs, from before the program prepares the dialog: the keys
// the user types at the program's windows are held for the dialog.
class TypeaheadHold {
 public:
  TypeaheadHold();
  ~TypeaheadHold();
  TypeaheadHold(const TypeaheadHold&) = delete;
  TypeaheadHold& operator=(const TypeaheadHold&) = delete;

 private:
  void* hold_ = nullptr;
};
// The dialog being opened, before it is shown: keys typed at it wait behind those held.
void TypeaheadFor(QWidget* dialog);
// The dialog is up: what is held, and what is typed meanwhile, goes to it once it has the
// keyboard. A question takes none of it.
void HandTypeaheadTo(QWidget* dialog, bool question);
// The held keys go nowhere (a box or long work came first), except while one of these lives
// (the drop before the dialog's own first picture).
void DropTypeahead();
class KeepTypeahead {
 public:
  KeepTypeahead();
  ~KeepTypeahead();
  KeepTypeahead(const KeepTypeahead&) = delete;
  KeepTypeahead& operator=(const KeepTypeahead&) = delete;
};
// An event is about to be delivered: the command key waited for reaches the program (its
// press or its shortcut check), and the keys typed behind it go on once its dispatch has run.
// A key the input method took ends the wait once the toolkit has handled it (typeahead.cpp).
void KeyArriving(QEvent* e);
// For a key typed at a top-level window that no longer exists: the window that takes it, the
// one under it, when the key came after the user's own key that ended it; 0 for none.
// *userEnded, where asked, says whether a press goes to the gone window's own heir, typed
// after the user's own key, click or close that ended it.
WId HeirOfGoneWindow(WId gone, uint32_t time, bool press, bool* userEnded = nullptr);
// A key press typed after the user's own key, click or close that ended a window goes on to
// the window under it: the toolkit names the gone window, or none, as the one with the
// keyboard until the window manager's focus comes round, and the input method would take the
// key for the gone window's field (a word typed into a cell under a dialog closed with Alt+F4
// went in as letters, or not at all, and its Return pressed the cell's default button). The
// window under it takes the keyboard first, before the key is offered to the input method:
// only that window, only where no window on the screen has the keyboard and no modal window
// blocks it, so that a window still coming is never given the keyboard ahead of the manager.
// For a press HeirOfGoneWindow handed to `heir` with *userEnded.
void HeirTakesTheKeyboard(WId heir);
// While the window manager deals with a key it took at one of our windows (Alt+F4), the
// keys typed after it wait, in order; they go on once it has.
void KeysWaitForTheManager(bool wait);
// Whether a modal window blocks this window of ours (the toolkit drops its keys).
bool KeyWindowBlocked(WId window);
// Where the program runs on an X server: the rules of typeahead.cpp take their part in the
// order of input (inputorder.h).
void KeepTypeaheadForDialogs();
// A pass of the event loop that takes no input (brings the windows up to date while the
// program works): the keys and clicks that waited go on only after it, from a pass that
// takes input, not inside the dispatch that called it.
void ProcessEventsWithoutInput();
// A pass without input has ended: what waited and was kept back by it goes on from the
// event loop.
void InputMayGoOn();

// ---- Messages (messages.cpp) ----
// While held, the toolkit's event loop dispatches no posted message (they stay queued).
void HoldPostedMessages(bool hold);
// A pass of the event loop that leaves user input out (painting while work holds the
// thread) keeps the window system's clicks and keys inside the toolkit, which looks at them
// again only once something new wakes its loop: with the X connection quiet they would wait
// there however often the program asked for its input. Called before every pass that takes
// input, so that it takes what is held too.
void WakeForHeldInput();
void NoteKey(UINT msg, WPARAM vk);        // key state follows key messages
UINT ModifierFlags();                     // MK_SHIFT / MK_CONTROL of the current state
int VkFromQt(int qtKey);
// A key of the keyboard: its code where the window system gives one (the same whatever
// Shift does to its meaning), else the toolkit's key.
int KeyCodeOf(const QKeyEvent* k);
// A press of a key that is down already: the X server's repeat of a held key (the toolkit's
// mark where the server does not tell its repeats apart).
bool IsRepeatPress(const QKeyEvent* k);
// Pre-translate chain (window, its parents, the application); true when eaten.
bool PreTranslate(MSG* msg);
// Sends WM_COMMAND (id, code) from control w to its parent.
void Notify(Win* w, UINT code);
void CancelSends(HWND h);
// The queue's pump exists (made on the window thread before other threads post).
void EnsureQueue();
// The posted messages the queue holds at most, as a window system's queue: a post beyond
// is refused. Posts from other programs wait in their socket and their sender meanwhile.
constexpr size_t kMaxQueued = 10000;
bool QueueHasRoom();
// A post from another program, queued whatever the bound (the caller looked for room);
// false when the window is gone.
bool PostFromOutside(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// The time of a queued WM_CLOSE that another program posted.
constexpr DWORD kCloseFromOutside = 0xC105E0FFu;
// A send from another program: handled on the window thread like a send from another
// thread; reply gets the result, or 0 when the window closes or goes first. Any thread.
void SendFromOutside(HWND h, UINT msg, WPARAM wp, LPARAM lp, std::function<void(LRESULT)> reply);
// Window thread: handles the sends from other threads and programs that wait now;
// true when there were any. PendingSendFd becomes readable when one is queued.
bool RunPendingSends();
int PendingSendFd();
// False (and a line on stderr) when called outside the window thread: the calls that
// touch the window system's objects refuse to run elsewhere.
bool CheckWindowThread(const char* call);
// The application's PreTranslateMessage (set by the application object).
using AppHookFn = bool (*)(MSG*);
AppHookFn& CWinAppHook();
// The running rectangle tracker's look at the window system's mouse and key input before
// any window gets it; true when it took the message.
AppHookFn& TrackerInputHook();

// ---- Painting (paint.cpp) ----
unsigned QuitRequests();                  // WM_QUIT messages handed to the toolkit so far
void PaintNow(Win* w);                    // WM_PAINT for the invalid part, then show
void EnsureBacking(Win* w);
void NoteResize(Win* w);
void Invalidate(Win* w, const QRegion& r);
QWidget* MakeCustomWidget(Win* w, QWidget* parent);
bool AnyInvalid(HWND* which);
void ApplyScrollBars(Win* w);
QRect ClientRect(Win* w);
// The drawing layer's DC over a painter, or nullptr when there is no drawing layer.
HDC PainterDC(QPainter* p);
void FreeDC(HDC dc);

// ---- Controls (controls.cpp) ----
QWidget* MakeControl(Win* w, const DlgItem& item, QWidget* parent);
LRESULT ControlProc(Win* w, UINT msg, WPARAM wp, LPARAM lp);
CWnd* MakeControlObject(Kind k);
QString ControlText(Win* w);
void SetControlText(Win* w, const QString& text);
void ClickButton(Win* w);
void AttachBuddy(Win* u);                // places an up-down beside its buddy
void ApplyRadioGroup(Win* w);             // clears the other auto radios of w's group
std::vector<HWND> GroupOf(Win* w);

// ---- Colours chosen by the parent (ctlcolor.cpp) ----
struct ControlColours {
  QColor text, back;     // the context's text and background colours after the answer
  bool opaque = true;    // background mode OPAQUE
  QColor brush;          // the brush's colour; invalid for a hollow brush
};
// Sends msg (WM_CTLCOLORSTATIC / WM_CTLCOLOREDIT) to w's parent; true when it answered a brush.
bool AskControlColours(Win* w, UINT msg, ControlColours* out);
// An edit asks its parent for its colours before each paint.
void WatchEditColours(Win* w);

// ---- Dialogs (dialog.cpp) ----
QWidget* BuildDialog(Win* w, const DialogTemplate& t, QWidget* parentWidget, bool child);
void DialogUnits(const char* face, int points, double* bx, double* by);
QRect DluRect(double bx, double by, int x, int y, int cx, int cy);

// ---- Resources and fonts ----
QFont UiFont(int points = 9);
QFont FaceFont(const char* sjisFace, int points);
QImage BitmapImage(int id);
QImage HBitmapImage(HBITMAP b);
QString StripTabText(const char* sjis, QString* keyText);   // "&File\tCtrl+O"

// ---- Registry (winreg.cpp) ----
void RegisterTopLevel(Win* w);
void UnregisterTopLevel(Win* w);
// Proxies: any thread.
bool IsProxyHandle(HWND h);
bool ProxyTarget(HWND h, std::string* server, long* remoteHandle, long* pid);
bool ProxyPost(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT ProxySend(HWND h, UINT msg, WPARAM wp, LPARAM lp);
bool ProxyAlive(Win* w);

// ---- Cursors ----
void ApplyCursorTo(QWidget* widget);
void DefaultSetCursor(Win* w);

}  // namespace plat::gui

namespace plat::gui {
// ---- Input (input.cpp) ----
// Turns a window-system event on src (a widget of w) into w's messages. native: the
// widget is a control with behaviour of its own; the result says whether the event was
// taken (false lets the control have it).
bool HandleInput(Win* w, QWidget* src, QEvent* e, bool native);
// Watches the input of a control's widgets (and their children).
void WatchControl(QWidget* widget);
bool& InQtInput();                        // while an event of the window system is translated

// ---- Input method (imm.cpp) ----
Win* FocusedWindow();                     // the window of the widget that has the focus
// Lets the input method compose in w's widgets, or takes it away, by the state that holds
// for w; done when w gets the focus.
void ApplyImeOnFocus(Win* w);
// The user's own switch of the input method: the focused control's state turns over and
// the control is told, as when the program switches it. False when no window of ours has
// the focus.
bool ToggleImeOfFocus();
// Once the application exists: the user's half-width/full-width key is taken on the X
// display before the input method sees it (see ToggleImeOfFocus).
void InstallImeKeyFilter();
void ScrollBarHook(QScrollBar* bar, HWND target, HWND control, bool vertical);
}  // namespace plat::gui

namespace plat::gui {
void InstallResourceHooks();
HWND& LastFocus();
std::vector<HWND> AllWindows();        // every live window, in no particular order                      // the focus as the window layer set it last
std::string ResourceFileHost(const char* path);
}  // namespace plat::gui

namespace plat::gui {
// ---- Dialog runs (dialog.cpp) ----
HWND CreateDialogWindow(CDialog* obj, UINT templateId, CWnd* parent, bool child, QWidget* hostWidget);
int RunModal(HWND h, CDialog* actionTarget, int scriptId, std::function<void(int)> end);
void BeginModal(HWND h);                 // EndDialog from now on ends the run
void EndModal(HWND h, int result);
bool IsModalRunning(HWND h);
// The test support's answers to modal dialogs (plat/hooks.h) while a test gives them in the
// user's place; nullptr otherwise, as always in the programs.
const plat::hook::DialogHooks* DialogsDriven();
void InitialFocus(Win* w);
class QDialog* MakeDialogWidget(HWND h, QWidget* parent);
}  // namespace plat::gui

class CFrameWnd;
namespace plat::gui {
void FrameCreateView(CFrameWnd* frame);
}  // namespace plat::gui

class CToolBar;
namespace plat::gui {
// Every command id of the registered menus (bars and pop-ups) and toolbars, each once, in
// the order the tables give them; separators and pop-up titles are left out.
std::vector<UINT> RegisteredCommandIds();
// The strip that draws toolbar button `id` and the middle of the button in it, where a click
// hits that button; nullptr when the bar has no such button or it is disabled.
QWidget* ToolbarButtonAt(CToolBar& bar, UINT id, QPoint* center);
}  // namespace plat::gui
