// The common open / save dialog over the window system's file dialog, with suite paths.
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTimer>
#include <QTreeView>
#include "internal.h"
#include "plat/app.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/paths.h"

using namespace plat::gui;

CFileDialog::CFileDialog(BOOL open, const char* defExt, const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent)
    : CDialog(0, parent), open_(open), defExt_(defExt ? defExt : ""), fileName_(fileName ? fileName : ""),
      filter_(filter ? filter : "") {
  m_ofn.Flags = flags;
  m_ofn.nFilterIndex = 1;
}

namespace {

// The toolkit's list gives the date in the locale of the process ("15 Dec" under C): the
// suite's users read the date as they write it.
class FileListDates : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (index.column() == 3 && role == Qt::DisplayRole)
      if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
        const QDateTime t = files->lastModified(mapToSource(index));
        return t.isValid() ? t.toString("yyyy/MM/dd HH:mm") : QString();
      }
    return QIdentityProxyModel::data(index, role);
  }
};

// The list's columns as wide as what they show, once a folder is read.
void FitColumns(QFileDialog& dlg) {
  auto* files = dlg.findChild<QFileSystemModel*>();
  auto* list = dlg.findChild<QTreeView*>("treeView");
  if (!files || !list) return;
  auto fit = [list] {
    for (int c = 0; c < list->header()->count(); ++c) list->resizeColumnToContents(c);
  };
  QObject::connect(files, &QFileSystemModel::directoryLoaded, list, fit);
  fit();
}

// Its call is ending as it leaves the screen: the keyboard goes on to the window under it
// first, as from every window (HandKeyboardOnAsItLeaves), and the keys typed on while its
// call returns wait for the code that asked.
class FileDialogWidget : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void setVisible(bool visible) override {
    if (!visible && isVisible()) BoxCallEnding(this);
    QFileDialog::setVisible(visible);
  }
};

}  // namespace

static QStringList QtFilters(const std::string& filter) {
  // "Text (*.txt)|*.txt|All (*.*)|*.*||" -> "Text (*.txt) (*.txt)" ...
  QStringList out;
  std::vector<std::string> parts;
  std::string cur;
  for (char c : filter) {
    if (c == '|') { parts.push_back(cur); cur.clear(); }
    else cur += c;
  }
  if (!cur.empty()) parts.push_back(cur);
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;
    QString patterns = FromSjis(parts[i + 1]).replace(';', ' ');
    out << FromSjis(parts[i]) + " (" + patterns + ")";
  }
  return out;
}

INT_PTR CFileDialog::DoModal() {
  plat::InitWindowLayer();
  if (const plat::hook::DialogHooks* d = DialogsDriven()) {
    bool had = false;
    std::string chosen = d->fileChosen(*this, &had);
    if (chosen.empty()) return IDCANCEL;
    // As the real dialog does: a name typed without an extension takes the default one.
    const size_t cut = plat::SjisFindLast(chosen, '\\');
    const std::string name = cut == std::string::npos ? chosen : chosen.substr(cut + 1);
    if (!open_ && !defExt_.IsEmpty() && !name.empty() && name.find('.') == std::string::npos)
      chosen += "." + defExt_.str();
    path_ = chosen;
    return IDOK;
  }
  // What the user types from here on, while the dialog reads its folder and comes up, is
  // its own: its name field takes it once the dialog has the keyboard.
  TypeaheadHold typeahead;
  QWidget* parent = nullptr;
  if (CWnd* p = parent_ ? parent_ : AfxGetMainWnd(); p)
    if (Win* w = Find(p->m_hWnd); w && w->widget) parent = w->widget->window();
  const QString startPath = QString::fromStdString(plat::FileDialogStartHost(m_ofn.lpstrInitialDir, fileName_.str()));
  FileDialogWidget dlg(parent, m_ofn.lpstrTitle ? FromSjis(m_ofn.lpstrTitle) : QString(), startPath);
  BoxCall call(&dlg);
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setProxyModel(new FileListDates(&dlg));
  dlg.resize(760, 460);
  QTimer::singleShot(0, &dlg, [&dlg] { FitColumns(dlg); });
  dlg.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dlg.setFileMode(open_ ? ((m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile)
                        : QFileDialog::AnyFile);
  if (!open_ && !(m_ofn.Flags & OFN_OVERWRITEPROMPT)) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!defExt_.IsEmpty()) dlg.setDefaultSuffix(FromSjis(defExt_.str()));
  QStringList filters = QtFilters(filter_.str());
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    int i = (int)m_ofn.nFilterIndex - 1;
    if (i >= 0 && i < filters.size()) dlg.selectNameFilter(filters[i]);
  }
  dlg.setWindowModality(Qt::ApplicationModal);
  TypeaheadFor(&dlg);
  QTimer::singleShot(0, &dlg, [&dlg] { HandTypeaheadTo(&dlg, false); });
  const unsigned quits = QuitRequests();
  dlg.exec();
  // A quit request that came before the dialog ("save changes?" while the program ends)
  // makes the toolkit end every loop at once, also this one: the dialog still waits for
  // the user. One that comes while it is open ends it.
  while (dlg.isVisible() && QuitRequests() == quits) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (dlg.isVisible() || dlg.result() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return IDCANCEL;
  std::string host = dlg.selectedFiles().first().toStdString();
  std::string suite = plat::SuitePath(host);
  path_ = suite;
  m_ofn.nFilterIndex = (DWORD)std::max(1, (int)filters.indexOf(dlg.selectedNameFilter()) + 1);
  return IDOK;
}

CString CFileDialog::GetPathName() const { return path_; }

CString CFileDialog::GetFileName() const {
  std::string p = path_.str();
  size_t cut = plat::SjisFindLast(p, '\\');
  return cut == std::string::npos ? p : p.substr(cut + 1);
}

CString CFileDialog::GetFileExt() const {
  std::string n = GetFileName().str();
  size_t dot = n.rfind('.');
  return dot == std::string::npos ? std::string() : n.substr(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  std::string n = GetFileName().str();
  size_t dot = n.rfind('.');
  return dot == std::string::npos ? n : n.substr(0, dot);
}

CString CFileDialog::GetFolderPath() const {
  std::string p = path_.str();
  size_t cut = plat::SjisFindLast(p, '\\');
  return cut == std::string::npos ? std::string() : p.substr(0, cut);
}
