// The peer of the first-window bench: an empty Qt window and nothing else, so that the
// programs' start-up is measured against what Qt itself takes to show a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(640, 480);
  window.show();
  return app.exec();
}
