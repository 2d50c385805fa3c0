// The program's resource tables: lookup by id, string resources for CString::LoadString,
// bitmap resources for the drawing layer's LoadBitmap and the window layer's images.
#include <QCoreApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <mutex>
#include "plat/cp932.h"
#include "internal.h"
#include "plat/menu.h"
#include "plat/paths.h"
#include "plat/strres.h"

class QImage;
namespace plat {
// The drawing layer's (platform/gdi/internal/qtdc.h and plat/bitmap.h); weak, see paint.cpp.
__attribute__((weak)) QImage* BitmapImage(HBITMAP bitmap);
__attribute__((weak)) void SetBitmapResourceProvider(std::function<std::string(HINSTANCE, const char*)> provider);
}  // namespace plat

namespace plat {
namespace {
// Guards g_sets and also the list of dialog tables inside RegisterDialogsOnce.
std::mutex g_mu;
// The order is the priority of lookup. The sets are borrowed, so each must stay valid until it is
// unregistered.
std::vector<const ResourceSet*> g_sets;

// The first registered set's entry of an id, from one of the set's tables.
template <typename T, typename Id>
const T* Lookup(const T* ResourceSet::*table, int ResourceSet::*count, Id id) {
  // The two member pointers pick a table and its matching count. The result points into the set's
  // own table and is used after the lock is released, so that table must outlive its users.
  std::lock_guard<std::mutex> lock(g_mu);
  for (const ResourceSet* s : g_sets)
    for (int i = 0; i < s->*count; ++i)
      if ((s->*table)[i].id == id) return &(s->*table)[i];
  return nullptr;
}
}  // namespace

void RegisterResources(const ResourceSet* set) {
  std::lock_guard<std::mutex> lock(g_mu);
  // Appended last, so for an id that an earlier set also has, the earlier entry still wins.
  if (set) g_sets.push_back(set);
}

void RegisterResourcesFirst(const ResourceSet* set) {
  std::lock_guard<std::mutex> lock(g_mu);
  // Placed in front, so its entries hide those with the same id in every set registered so far.
  if (set) g_sets.insert(g_sets.begin(), set);
}

void RegisterDialogsOnce(const DialogTemplate* dialogs, int count) {
  static std::vector<const DialogTemplate*> done;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    // Tables are recognised by address alone; a second call with the same address and another
    // count changes nothing.
    if (std::find(done.begin(), done.end(), dialogs) != done.end()) return;
    done.push_back(dialogs);
  }
  auto* set = new ResourceSet;  // lives as long as the program
  set->dialogs = dialogs;
  set->dialogCount = count;
  // Called after the block above has released g_mu, because RegisterResources locks it again and
  // std::mutex is not recursive.
  RegisterResources(set);
}

void UnregisterResources(const ResourceSet* set) {
  std::lock_guard<std::mutex> lock(g_mu);
  // Removes every registration of the set. Pointers handed out by earlier lookups are not affected
  // and stay usable only as long as the set's tables do.
  g_sets.erase(std::remove(g_sets.begin(), g_sets.end(), set), g_sets.end());
}

namespace gui {
std::vector<UINT> RegisteredCommandIds() {
  std::lock_guard<std::mutex> lock(g_mu);
  std::vector<UINT> ids;
  auto add = [&](UINT id) {
    // Skips 0 and repeats, keeping the order of first appearance, so a command on both a menu and
    // a toolbar is listed once.
    if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (const ResourceSet* s : g_sets) {
    for (int m = 0; m < s->menuCount; ++m)
      for (int i = 0; i < s->menus[m].itemCount; ++i) {
        const MenuItemRes& it = s->menus[m].items[i];
        // Popup headings and separators are not commands that can be chosen, so their ids are left
        // out.
        if (!(it.flags & (MF_POPUP | MF_SEPARATOR))) add(it.id);
      }
    for (int t = 0; t < s->toolbarCount; ++t)
      for (int i = 0; i < s->toolbars[t].commandCount; ++i) add(s->toolbars[t].commands[i]);
  }
  return ids;
}
}  // namespace gui

// Each of these finders returns null for an id that no registered set has.
const DialogTemplate* FindDialogResource(int id) { return Lookup(&ResourceSet::dialogs, &ResourceSet::dialogCount, id); }
const MenuTemplate* FindMenuResource(int id) { return Lookup(&ResourceSet::menus, &ResourceSet::menuCount, id); }
const ToolbarTemplate* FindToolbarResource(int id) { return Lookup(&ResourceSet::toolbars, &ResourceSet::toolbarCount, id); }
const AccelTable* FindAccelResource(int id) { return Lookup(&ResourceSet::accels, &ResourceSet::accelCount, id); }
const BitmapRes* FindBitmapResource(int id) { return Lookup(&ResourceSet::bitmaps, &ResourceSet::bitmapCount, id); }
const CursorRes* FindCursorResource(int id) { return Lookup(&ResourceSet::cursors, &ResourceSet::cursorCount, id); }
const char* FindStringResource(UINT id) {
  const StringRes* r = Lookup(&ResourceSet::strings, &ResourceSet::stringCount, id);
  return r ? r->text : nullptr;
}

namespace gui {
// Host path of a resource file named in a table.
std::string ResourceFileHost(const char* path) {
  if (!path || !*path) return {};
  std::string p = path;
  if (p[0] == '/') return p;
  // A colon in second place marks a drive path, which HostPath translates.
  if (p.size() > 1 && p[1] == ':') return plat::HostPath(p);
  // What remains is relative to the program's directory: res\a.bmp becomes res/a.bmp below it.
  // Before the application object exists, the current directory stands in, as Qt needs that object
  // to tell the program's path.
  for (char& c : p) if (c == '\\') c = '/';
  std::string base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : std::string(".");
  return base + "/" + p;
}
}  // namespace gui

bool LoadBitmapResourceBytes(int id, std::string& bytes) {
  const BitmapRes* r = FindBitmapResource(id);
  if (!r) return false;
  // Bytes built into the table take precedence over the file. On failure the caller's string is
  // left as it was.
  if (r->data && r->size) {
    bytes.assign((const char*)r->data, r->size);
    return true;
  }
  QFile f(QString::fromStdString(gui::ResourceFileHost(r->path)));
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray b = f.readAll();
  bytes.assign(b.constData(), (size_t)b.size());
  return true;
}

namespace gui {
QImage BitmapImage(int id) {
  std::string bytes;
  if (!LoadBitmapResourceBytes(id, bytes)) return QImage();
  // fromRawData does not copy, so bytes must stay alive and unchanged while data is being read.
  const QByteArray data = QByteArray::fromRawData(bytes.data(), (qsizetype)bytes.size());
  QImage img;
  if (bytes.size() > 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    // A .bmp is read by the toolkit's own reader, named: guessing the kind from the bytes
    // would load every image plug-in (and the libraries under them) to ask each.
    QBuffer buf;
    buf.setData(data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "bmp");
    reader.setAutoDetectImageFormat(false);
    img = reader.read();
  }
  // Reached by images of other kinds and by a .bmp that the named reader could not decode; here Qt
  // detects the format from the contents.
  if (img.isNull()) img.loadFromData(data);
  return img;
}

QImage HBitmapImage(HBITMAP b) {
  // The weak function has a null address when the drawing layer is not linked in, so it is tested
  // before the call. The full qualification is needed because the BitmapImage of this namespace
  // hides the outer one.
  if (!b || !::plat::BitmapImage) return QImage();
  QImage* img = ::plat::BitmapImage(b);
  // The copy shares its pixels with the original until one of the two is modified.
  return img ? *img : QImage();
}

// The drawing layer's LoadBitmap and CString::LoadString read the program's tables.
void InstallResourceHooks() {
  static bool done = false;
  if (done) return;
  done = true;
  plat::SetStringLoader([](unsigned id, std::string& out) {
    const char* s = FindStringResource(id);
    if (!s) { out.clear(); return false; }
    out = s;
    return true;
  });
  if (::plat::SetBitmapResourceProvider) {
    ::plat::SetBitmapResourceProvider([](HINSTANCE, const char* name) -> std::string {
      // A resource id travels in the pointer value itself; a real string name is not looked up and
      // yields no bytes.
      if (!IS_INTRESOURCE(name)) return std::string();
      std::string bytes;
      if (!LoadBitmapResourceBytes((int)(uintptr_t)name, bytes)) return std::string();
      // The drawing layer reads .bmp bytes; other image kinds are converted.
      if (bytes.size() > 2 && bytes[0] == 'B' && bytes[1] == 'M') return bytes;
      QImage img;
      if (!img.loadFromData((const uchar*)bytes.data(), (int)bytes.size())) return std::string();
      QByteArray out;
      QBuffer buf(&out);
      buf.open(QIODevice::WriteOnly);
      // RGB888 has no alpha channel, so any transparency of the source image is lost here.
      img.convertToFormat(QImage::Format_RGB888).save(&buf, "BMP");
      return std::string(out.constData(), (size_t)out.size());
    });
  }
}
}  // namespace gui
}  // namespace plat

int LoadString(HINSTANCE, UINT id, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  // An unknown id thus leaves an empty string in the buffer as well as returning 0.
  buf[0] = 0;
  const char* s = plat::FindStringResource(id);
  if (!s) return 0;
  // One byte is kept for the terminator: a buffer of 8 asks for at most 7 bytes of text. The
  // returned length is in bytes and leaves out the terminator.
  size_t n = plat::SjisCutLength(s, (size_t)size - 1);
  memcpy(buf, s, n);
  buf[n] = 0;
  return (int)n;
}

// The lookups here go by id alone and ignore the instance, so this fixed value selects nothing
// among the tables.
HINSTANCE AfxGetInstanceHandle() { return (HINSTANCE)(uintptr_t)0x400000; }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }
