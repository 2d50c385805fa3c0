/*
 * Finds a dialog by its exact title among the application's visible top-level windows, then reads
 * text or widths from its child widgets. A title without a visible dialog gives an empty list, the
 * same result as a dialog without a matching widget.
 */
#include "sheetwidgets.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace sheettest {
namespace {
QWidget* Dialog(const std::string& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && qobject_cast<QDialog*>(w) && w->windowTitle() == QString::fromStdString(title)) return w;
  return nullptr;
}
}  // namespace

std::vector<std::string> DialogButtons(const std::string& title) {
  std::vector<std::string> out;
  if (QWidget* d = Dialog(title))
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->isVisible()) out.push_back(b->text().toStdString());
  return out;
}

std::vector<std::pair<int, int>> EditRoom(const std::string& title, const std::string& text) {
  std::vector<std::pair<int, int>> out;
  if (QWidget* d = Dialog(title))
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
      if (e->isVisible() && e->text() == QString::fromStdString(text))
        out.push_back({e->fontMetrics().horizontalAdvance(e->text()) + 6, e->width()});
  return out;
}
}  // namespace sheettest
