// The peers of the first-window bench: an empty Qt window and nothing else, so that the
// programs' start-up is measured against what Qt itself takes to show a window; and, given
// "text", the same window showing one line of Japanese text in the suite's window face,
// which is what the toolkit's font start-up costs any window that shows text.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLabel(QString::fromUtf8("見積作成"));
    line->setFont(QFont("IPAGothic", 9));
    layout->addWidget(line);
  }
  window.resize(640, 480);
  window.show();
  return app.exec();
}
