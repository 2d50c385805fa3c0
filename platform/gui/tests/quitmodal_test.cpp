// A quit request the program made before a message box, a modal dialog, a file dialog or a
// pop-up menu (the toolkit then ends every loop at once, also one begun later) does not
// answer them: they still wait for the user; one made while a dialog is open ends it. Its
// own program: the quit request stays for the program's life.
#include <gtest/gtest.h>
#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/menu.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {

enum { IDD_ASK = 300 };
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, IDOK, "OK", 10, 30, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 70, 30, 50, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {{IDD_ASK, "Ask", nullptr, 9, 130, 50, WS_CAPTION, kItems, 2}};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = 1;
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

// The user's answer a while after the box or dialog opened: a click on the button of this
// text in the open modal window.
void AnswerLater(const char* utf8) {
  const QString text = QString::fromUtf8(utf8);
  auto* timer = new QTimer;
  timer->setInterval(20);
  int* ticks = new int(0);
  QObject::connect(timer, &QTimer::timeout, [timer, ticks, text] {
    QWidget* modal = QApplication::activeModalWidget();
    if (++*ticks < 5 || !modal) return;   // some turns of the loop first
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
      if (b->text() != text) continue;
      timer->stop();
      timer->deleteLater();
      delete ticks;
      b->click();
      return;
    }
  });
  timer->start();
}

// Calls act on the window of type W the user has before them, some turns of the loop after
// it opened.
template <typename W>
void ActLater(QWidget* (*current)(), std::function<void(W*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  int* ticks = new int(0);
  QObject::connect(timer, &QTimer::timeout, [timer, ticks, current, act] {
    W* w = qobject_cast<W*>(current());
    if (++*ticks < 5 || !w || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    delete ticks;
    act(w);
  });
  timer->start();
}

TEST(QuitRequest, BoxesAndModalDialogsStillWaitForTheUser) {
  plat::InitWindowLayer();
  PostQuitMessage(0);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();   // the request reaches the toolkit

  AnswerLater("いいえ(&N)");
  EXPECT_EQ(MessageBox(nullptr, plat::Utf8ToSjis("定期バックアップを行いますか？").c_str(),
                       plat::Utf8ToSjis("確認").c_str(), MB_YESNO),
            IDNO);

  CDialog ask(IDD_ASK);
  AnswerLater("OK");
  EXPECT_EQ(ask.DoModal(), IDOK);

  // "Save as" during a quit: the file the user picks.
  QTemporaryDir folder;   // a folder of its own: the dialog lists it
  ASSERT_TRUE(folder.isValid());
  const QString picked = folder.filePath("quit-save.csv");
  const std::string start = plat::SuitePath(folder.path().toStdString());
  CFileDialog save(FALSE, "csv", nullptr, 0, "CSV (*.csv)|*.csv||");
  save.m_ofn.lpstrInitialDir = start.c_str();
  ActLater<QFileDialog>(QApplication::activeModalWidget, [](QFileDialog* d) {
    if (auto* name = d->findChild<QLineEdit*>("fileNameEdit")) name->setText("quit-save.csv");
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);   // its 保存 button
  });
  EXPECT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(std::string(save.GetPathName()), plat::SuitePath(picked.toStdString()));

  // A pop-up menu: the item the user takes with the keyboard.
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 101, "one");
  AppendMenu(menu, MF_STRING, 102, "two");
  ActLater<QMenu>(QApplication::activePopupWidget, [](QMenu* m) {
    for (QAction* a : m->actions())
      if (a->text() == "two") m->setActiveAction(a);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(m, &press);
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, 0, nullptr, nullptr), 102);
  DestroyMenu(menu);

  // A quit request while the dialog is open ends it, as closing the program's window with
  // a dialog open does.
  CDialog open(IDD_ASK);
  QTimer::singleShot(100, [] { PostQuitMessage(0); });
  EXPECT_EQ(open.DoModal(), -1);
}

}  // namespace
