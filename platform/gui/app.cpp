// The application: the window system's application object (made on demand), the UI
// font, the message box shower, AppMain and CWinApp.
#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "internal.h"
#include "plat/inputgate.h"
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/profile.h"
#include "plat/stagedreplace.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"

namespace plat {
// The drawing layer's (platform/gdi/internal/qtdc.h); weak, see paint.cpp.
__attribute__((weak)) void SetGuiApplicationFactory(void (*factory)());
}  // namespace plat

namespace plat::gui {
namespace {

int g_argc = 1;
char g_arg0[] = "uldra";
char* g_argvDefault[] = {g_arg0, nullptr};
char** g_argv = g_argvDefault;

// Where no session bus is announced, the D-Bus library would start one of its own
// ("autolaunch": a fork and a walk of PATH for its helper) the first time the toolkit asks
// for it, which it does while the first window is built (the desktop's global menu bar,
// the accessibility bridge); a bus started so would hold neither. The toolkit's session
// connection is settled as "none" while the application object is made, and then the
// environment is put back, so that the programs we start see it as we got it. The variable
// is added before the toolkit runs threads of its own (adding one may move the whole
// environment while another thread reads it); taking it away again moves nothing.
enum class SessionBusVar { Announced, Unset, Empty };

SessionBusVar HideSessionBusAutolaunch() {
  const char* v = getenv("DBUS_SESSION_BUS_ADDRESS");
  if (v && *v) return SessionBusVar::Announced;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  return v ? SessionBusVar::Empty : SessionBusVar::Unset;
}

void SettleSessionBus(SessionBusVar was) {
  if (was == SessionBusVar::Announced) return;
  (void)QDBusConnection::sessionBus();  // kept by the toolkit: never asked for again
  if (was == SessionBusVar::Empty) setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);  // in place
  else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void MakeApplication() {
  if (QCoreApplication::instance()) return;
  if (!getenv("QT_QPA_PLATFORM") && !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const SessionBusVar bus = HideSessionBusAutolaunch();
  // The input method answers each key before the toolkit reads the next one: whether it took
  // the key, and what it composed with it, are known once the key has been handled
  // (typeahead.cpp waits for a command key so).
  setenv("IBUS_ENABLE_SYNC_MODE", "1", 1);
  QApplication* app = plat::gui::NewApplication(g_argc, g_argv);
  app->setQuitOnLastWindowClosed(false);
  SettleSessionBus(bus);
  // The toolkit's own dialogs (file open and save, colours) speak the suite's language.
  auto* tr = new QTranslator(app);
  if (tr->load(QLocale(QLocale::Japanese, QLocale::Japan), "qt", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app->installTranslator(tr);
  else
    delete tr;
}

// The drawing layer makes its fonts through our application object.
struct FactoryInstaller {
  FactoryInstaller() {
    if (plat::SetGuiApplicationFactory) plat::SetGuiApplicationFactory(&MakeApplication);
  }
} g_factoryInstaller;

QString MapFace(const char* sjisFace) {
  std::string face = sjisFace ? plat::SjisToUtf8(sjisFace) : std::string();
  // Full-width spellings and the Windows names of the Japanese faces.
  QString f = QString::fromStdString(face).normalized(QString::NormalizationForm_KC).trimmed();
  QString lower = f.toLower();
  if (f.isEmpty() || lower == "system" || lower == "ms shell dlg" || lower == "ms shell dlg 2")
    return "IPAGothic";
  if (lower.contains(QString::fromUtf8("明朝")) || lower.contains("mincho"))
    return lower.contains(QString::fromUtf8("p明朝")) || lower.contains("pmincho") ? "IPAPMincho" : "IPAMincho";
  if (lower.contains(QString::fromUtf8("pゴシック")) || lower.contains("pgothic") || lower.contains("ui gothic"))
    return "IPAPGothic";
  if (lower.contains(QString::fromUtf8("ゴシック")) || lower.contains("gothic")) return "IPAGothic";
  return f;
}

struct BoxButton {
  int id;
  const char* utf8;
};

// The property of a window no message box is shown over.
constexpr const char* kOwnsNoBox = "platOwnsNoBox";

// A box hands the keyboard to the window under it before it leaves the screen, as every
// window does (HandKeyboardOnAsItLeaves), so that a key typed right after the one that
// answered it arrives there.
//
// A button's letter (N for いいえ) answers at once, as Return does: the toolkit would show the
// button pressed for a tenth of a second first, and a key the user typed on meanwhile would
// reach the box, which takes no text, instead of the window under it.
//
// A question of Yes and No has no cancel: Escape and the frame's close (its ✕, Alt+F4)
// answer nothing, and the box waits for はい or いいえ.
class Box : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool noCancel = false;
  void keyPressEvent(QKeyEvent* e) override {
    if (noCancel && e->matches(QKeySequence::Cancel)) {
      e->accept();
      return;
    }
    if (!(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
      if (const int key = e->key() & ~Qt::KeyboardModifierMask)
        for (QAbstractButton* b : buttons())
          if (!b->shortcut().isEmpty() && b->shortcut()[0].key() == key && b->isEnabled()) {
            e->accept();
            b->click();
            return;
          }
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (noCancel && e->spontaneous()) {
      e->ignore();
      return;
    }
    QMessageBox::closeEvent(e);
  }
  void setVisible(bool visible) override {
    if (!visible) BoxCallEnding(this);
    QMessageBox::setVisible(visible);
  }
};

int ShowBox(const plat::MessageBoxRecord& r) {
  plat::EnsureApplication();
  // A test that drives dialogs never waits on a box nobody answers.
  if (DialogsDriven()) {
    fprintf(stderr, "[message box] %s: %s\n", plat::SjisToUtf8(r.caption).c_str(), plat::SjisToUtf8(r.text).c_str());
    return plat::DefaultButton(r.type);
  }
  QWidget* parent = nullptr;
  if (Win* o = Find(r.owner); o && o->widget) parent = o->widget->window();
  if (!parent) parent = QApplication::activeWindow();
  // Never over a window that goes of itself while the box is up (the box of a start's
  // put-back goes once another window is painted, this box among them): a window takes
  // the windows made over it along, this one from under its caller.
  if (parent && parent->property(kOwnsNoBox).toBool()) parent = nullptr;
  Box box(parent);
  BoxCall call(&box);
  box.setWindowTitle(CaptionText(r.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(FromSjis(r.text));
  switch (r.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  std::vector<BoxButton> set;
  switch (r.type & MB_TYPEMASK) {
    case MB_OKCANCEL: set = {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}}; break;
    case MB_ABORTRETRYIGNORE: set = {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}}; break;
    case MB_YESNOCANCEL: set = {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}}; break;
    case MB_YESNO: set = {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}}; break;
    case MB_RETRYCANCEL: set = {{IDRETRY, "再試行(&R)"}, {IDCANCEL, "キャンセル"}}; break;
    default: set = {{IDOK, "OK"}}; break;
  }
  std::vector<QPushButton*> buttons;
  for (const BoxButton& b : set) {
    auto role = b.id == IDCANCEL || b.id == IDNO ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    buttons.push_back(box.addButton(QString::fromUtf8(b.utf8), role));
  }
  size_t def = ((r.type & MB_DEFMASK) >> 8);
  if (def >= buttons.size()) def = 0;
  box.setDefaultButton(buttons[def]);
  // Escape answers cancel where there is one; a lone OK answers OK; Yes/No nothing.
  for (size_t i = 0; i < set.size(); ++i)
    if (set[i].id == IDCANCEL) box.setEscapeButton(buttons[i]);
  if (set.size() == 1) box.setEscapeButton(buttons[0]);
  box.noCancel = (r.type & MB_TYPEMASK) == MB_YESNO;
  if (r.type & (MB_SYSTEMMODAL | MB_TOPMOST)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.setWindowModality(Qt::ApplicationModal);
  // A box as narrow as a short text would have the window manager cut its caption to a
  // letter or two: it is made wide enough for the caption beside the frame's buttons.
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 140;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  // The toolkit wraps a text wider than half the screen anywhere, even in the middle of a
  // Japanese word: a line of the text stays whole unless the screen has no room for it.
  if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
    int longest = 0;
    for (const QString& line : box.text().split('\n'))
      longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // The widest box the toolkit makes, less the icon and the margins beside the text.
    const int widest = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    label->setMinimumWidth(std::max(0, std::min(longest + 2, widest - 120)));
  }
  // The box takes the keyboard once it is up, so that Return and Escape answer it.
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  const unsigned quits = QuitRequests();
  // A click or key the user gave before the box was there does not answer it.
  plat::DropPendingInput();
  TakeNoHastyClicks(&box);
  box.exec();
  // A quit request of the program that came before the box (the toolkit then ends every
  // loop at once, also one begun later) does not answer the box: it waits for the user.
  // One that comes while it is open ends it.
  while (box.isVisible() && !box.clickedButton() && QuitRequests() == quits)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QAbstractButton* clicked = box.clickedButton();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == clicked) return set[i].id;
  for (const BoxButton& b : set)
    if (b.id == IDCANCEL) return IDCANCEL;
  return set[def].id;
}

}  // namespace

QFont FaceFont(const char* sjisFace, int points) {
  QFont f(MapFace(sjisFace));
  f.setPixelSize(std::max(1, (points * 96 + 36) / 72));
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

QFont UiFont(int points) { return FaceFont(nullptr, points); }

QString StripTabText(const char* sjis, QString* keyText) {
  QString t = FromSjis(sjis);
  int tab = t.indexOf('\t');
  if (keyText) *keyText = tab >= 0 ? t.mid(tab + 1) : QString();
  return tab >= 0 ? t.left(tab) : t;
}

}  // namespace plat::gui

using namespace plat::gui;

namespace plat {

void EnsureApplication() { MakeApplication(); }

const char* UiFontFace() { return "IPAGothic"; }

std::string ResolvedFontFamily(const char* sjisFace) {
  InitWindowLayer();
  QFont f = sjisFace ? FaceFont(sjisFace, 9) : QApplication::font();
  return QFontInfo(f).family().toStdString();
}

void InitWindowLayer() {
  MakeApplication();
  static bool done = false;
  if (done) return;
  done = true;
  QApplication::setFont(UiFont(9));
  plat::SetMessageBoxShower(&ShowBox);
  plat::SetMessageBeeper([](UINT) { MessageBeepDefault(); });
  InstallResourceHooks();
  WatchActivation();
  KeepKeysWithTheirWindow();
  KeepTypeaheadForDialogs();
}

namespace {
CWinApp* g_app = nullptr;

// The box of a start that puts back a swap cut short: up from the moment one is found, through
// the wait for its locks, to its end, with the steps done. No window of the program is up yet;
// the put-back cannot be stopped, so its 中止 is greyed. Once the put-back is done the box stays
// until another window of the program is on the screen (the main window, a box, a progress box
// of what the start does next), so that the screen is never left without one of its windows.
class PutBackBox : public PutBackView, public QObject {
 public:
  // Done: the box goes once the next window of the program is painted; the object goes with
  // it (at once when no box was up).
  void HandOver() {
    if (!box_) {
      delete this;
      return;
    }
    bar_->setRange(0, 1000);
    bar_->setValue(1000);
    Paint();
    qApp->installEventFilter(this);
  }
  // A paint of another window of the program once the window system shows it: that window is
  // on the screen (a paint asked for right after it was shown can come before).
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && box_) {
      auto* w = qobject_cast<QWidget*>(watched);
      QWidget* top = w ? w->window() : nullptr;
      if (top && top != box_.get() && top->isVisible() && top->windowHandle() && top->windowHandle()->isExposed()) {
        qApp->removeEventFilter(this);
        box_.reset();
        deleteLater();
      }
    }
    return false;
  }
  void Begin() override {
    box_ = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box_->setProperty(kOwnsNoBox, true);
    box_->setWindowTitle(QString::fromUtf8("データの入れ替えを元に戻しています"));
    auto* grid = new QGridLayout(box_.get());
    auto* text = new QLabel(QString::fromUtf8("前回中断したデータの入れ替えを元に戻しています。（中止できません）"));
    text->setWordWrap(false);
    bar_ = new QProgressBar;
    bar_->setRange(0, 0);
    bar_->setTextVisible(false);
    auto* stop = new QPushButton(QString::fromUtf8("中止"));
    stop->setEnabled(false);
    grid->addWidget(text, 0, 0, 1, 2);
    grid->addWidget(bar_, 1, 0);
    grid->addWidget(stop, 1, 1);
    box_->setMinimumWidth(box_->sizeHint().width());
    box_->show();
    box_->raise();
    last_ = 0;
    Paint();
  }
  void Step(size_t done, size_t total) override {
    if (!box_) return;
    const unsigned long now = GetTickCount();
    if (now - last_ < 100) return;
    last_ = now;
    if (total == 0) {
      bar_->setRange(0, 0);
    } else {
      bar_->setRange(0, 1000);
      bar_->setValue((int)(done * 1000 / total));
    }
    Paint();
  }

 private:
  void Paint() { ProcessEventsWithoutInput(); }
  std::unique_ptr<QWidget> box_;
  QProgressBar* bar_ = nullptr;
  unsigned long last_ = 0;
};
std::string g_cmdLine;
std::string g_appName;

bool AppPreTranslate(MSG* msg) { return g_app && g_app->PreTranslateMessage(msg); }
}  // namespace

int AppMain(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  plat::SetCommandLineArgs(argc, argv);
  // A replace of the suite's data that a program left half-way (it ended between two
  // renames) is put back before this program reads anything; its wait for the data's locks
  // may ask the user, so the window layer comes first. Rather than work on half-swapped data
  // the program ends when the user would not wait.
  InitWindowLayer();
  bool left = false;
  auto* box = new PutBackBox;
  plat::RecoverInterruptedSwaps(&left, box);
  if (left) {
    delete box;
    return 1;
  }
  box->HandOver();
  CWinApp* app = g_app;
  if (!app) return 1;
  g_cmdLine = plat::CommandLineArgs();
  app->m_lpCmdLine = g_cmdLine.c_str();
  app->m_hInstance = AfxGetInstanceHandle();
  if (!app->m_pszExeName) {
    std::string exe = argc > 0 && argv[0] ? argv[0] : "uldra";
    size_t slash = exe.find_last_of('/');
    static std::string name;
    name = slash == std::string::npos ? exe : exe.substr(slash + 1);
    app->m_pszExeName = name.c_str();
  }
  if (!app->m_pszAppName) {
    const char* title = plat::FindStringResource(0xE000);   // the framework's application title
    if (!title) title = plat::FindStringResource(IDR_MAINFRAME);
    g_appName = title ? title : app->m_pszExeName;
    size_t nl = g_appName.find('\n');
    if (nl != std::string::npos) g_appName.resize(nl);
    app->m_pszAppName = g_appName.c_str();
  }
  plat::SetProgramTitle(app->m_pszAppName);
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}

}  // namespace plat

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
  plat::g_app = this;
  CWinAppHook() = &plat::AppPreTranslate;
}

CWinApp::~CWinApp() {
  if (plat::g_app == this) {
    plat::g_app = nullptr;
    CWinAppHook() = nullptr;
  }
}

CWinApp* AfxGetApp() { return plat::g_app; }
const char* AfxGetAppName() { return plat::g_app ? plat::g_app->m_pszAppName : ""; }

int CWinApp::Run() {
  if (!m_pMainWnd || !m_pMainWnd->m_hWnd) return ExitInstance();
  QTimer idle;
  QObject::connect(&idle, &QTimer::timeout, [this] { OnIdle(0); });
  idle.start(200);
  exitCode_ = QApplication::exec();
  return ExitInstance();
}

BOOL CWinApp::OnIdle(long) {
  if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->m_hWnd) {
    for (HWND c : Find(frame->m_hWnd)->children) {
      if (auto* tb = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(c))) tb->UpdateButtons();
      if (auto* sb = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(c))) sb->UpdateIndicators();
    }
  }
  return FALSE;
}

BOOL CWinApp::OnCommand(UINT id, UINT) {
  switch (id) {
    case ID_APP_EXIT:
      if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->PostMessage(WM_CLOSE);
      return TRUE;
    case ID_FILE_NEW:
      OnFileNew();
      return TRUE;
  }
  return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl) { templates_.emplace_back(tmpl); }

void CWinApp::OnFileNew() {
  if (CDocTemplate* t = GetDocTemplate()) t->OpenDocumentFile(nullptr);
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
  CDocTemplate* t = GetDocTemplate();
  return t ? t->OpenDocumentFile(path) : nullptr;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  if (info.m_nShellCommand == CCommandLineInfo::FileNew) { OnFileNew(); return m_pMainWnd != nullptr; }
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen) return OpenDocumentFile(info.m_strFileName) != nullptr;
  return TRUE;
}

void CWinApp::BeginWaitCursor() {
  if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}
void CWinApp::EndWaitCursor() {
  if (waitDepth_ > 0 && --waitDepth_ == 0) QApplication::restoreOverrideCursor();
}
void CWinApp::RestoreWaitCursor() {
  if (waitDepth_ > 0) QApplication::changeOverrideCursor(Qt::WaitCursor);
}

int CWinApp::DoMessageBox(const char* text, UINT type, UINT) {
  return MessageBox(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, text, m_pszAppName, type);
}

static std::string AppIni() {
  CWinApp* app = AfxGetApp();
  return std::string(app && app->m_pszExeName ? app->m_pszExeName : "uldra") + ".ini";
}

UINT CWinApp::GetProfileInt(const char* s, const char* e, int def) {
  return GetPrivateProfileInt(s, e, def, AppIni().c_str());
}
BOOL CWinApp::WriteProfileInt(const char* s, const char* e, int v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%d", v);
  return WritePrivateProfileString(s, e, buf, AppIni().c_str());
}
CString CWinApp::GetProfileString(const char* s, const char* e, const char* def) {
  char buf[4096];
  GetPrivateProfileString(s, e, def ? def : "", buf, sizeof buf, AppIni().c_str());
  return CString(buf);
}
BOOL CWinApp::WriteProfileString(const char* s, const char* e, const char* v) {
  return WritePrivateProfileString(s, e, v, AppIni().c_str());
}

CWaitCursor::CWaitCursor() {
  plat::EnsureApplication();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}
CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }
void CWaitCursor::Restore() { QApplication::changeOverrideCursor(Qt::WaitCursor); }
