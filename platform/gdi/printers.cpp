// Printers: the CUPS queues, the PDF printer and those a test build adds (plat/hooks.h);
// device modes, paper lists and capabilities; printer device contexts and their jobs; win.ini's
// "devices".
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "../core/fsutil.h"
#include "cupsapi.h"
#include "gdi_impl.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/paths.h"
#include "plat/hooks.h"
#include "plat/profile.h"

namespace plat {

// ---- Papers -------------------------------------------------------------------------------
const std::vector<PaperInfo>& StandardPapers() {
  static const std::vector<PaperInfo> papers = [] {
    struct Row { WORD code; const char* name; LONG w, l; };
    static const Row rows[] = {
        {DMPAPER_A3, "A3", 2970, 4200},
        {DMPAPER_A4, "A4", 2100, 2970},
        {DMPAPER_A5, "A5", 1480, 2100},
        {DMPAPER_A6, "A6", 1050, 1480},
        {DMPAPER_B4, "B4 (JIS)", 2570, 3640},
        {DMPAPER_B5, "B5 (JIS)", 1820, 2570},
        {DMPAPER_B6_JIS, "B6 (JIS)", 1280, 1820},
        {DMPAPER_LETTER, "レター", 2159, 2794},
        {DMPAPER_LEGAL, "リーガル", 2159, 3556},
        {DMPAPER_JAPANESE_POSTCARD, "はがき", 1000, 1480},
        {DMPAPER_DBL_JAPANESE_POSTCARD, "往復はがき", 2000, 1480},
        {DMPAPER_JENV_KAKU2, "角形2号", 2400, 3320},
        {DMPAPER_JENV_KAKU3, "角形3号", 2160, 2770},
        {DMPAPER_JENV_CHOU3, "長形3号", 1200, 2350},
        {DMPAPER_JENV_CHOU4, "長形4号", 900, 2050},
        {DMPAPER_JENV_YOU4, "洋形4号", 1050, 2350},
        {DMPAPER_DRV_POSTCARD, "郵便はがき", 1000, 1480},
        {DMPAPER_DRV_CHOU3, "封筒 長形3号", 1200, 2350},
        {DMPAPER_DRV_CHOU4, "封筒 長形4号", 900, 2050},
        {DMPAPER_DRV_KAKU0, "封筒 角形0号", 2870, 3820},
        {DMPAPER_DRV_KAKU1, "封筒 角形1号", 2700, 3820},
        {DMPAPER_DRV_CHOU1, "封筒 長形1号", 1420, 3320},
        {DMPAPER_DRV_CHOU2, "封筒 長形2号", 1190, 2770},
        {DMPAPER_DRV_CHOU40, "封筒 長形40号", 900, 2250},
        {DMPAPER_USER, "ユーザー定義サイズ", 2100, 2970},
    };
    std::vector<PaperInfo> v;
    for (const Row& r : rows) v.push_back(PaperInfo{r.code, Utf8ToSjis(r.name), r.w, r.l});
    return v;
  }();
  return papers;
}

const PaperInfo* FindPaper(int code, const std::vector<PaperInfo>* list) {
  const std::vector<PaperInfo>& l = list ? *list : StandardPapers();
  for (const auto& p : l)
    if (p.code == code) return &p;
  return nullptr;
}

}  // namespace plat

namespace plat::gdi {

enum class PrnKind { Cups, Pdf, Added };

using plat::hook::PrinterModel;

struct PrinterDef {
  PrnKind kind;
  PrinterInfo info;
  PrinterModel model;
  bool pageImages = false;    // added printers: each page drawn into an image too
  unsigned generation = 0;    // added printers: see plat::hook::AddedPrinter
};


namespace {

std::recursive_mutex g_mu;
// By device name, as DocumentProperties(DM_UPDATE) left them, with the generation of the
// printer they were kept for.
struct KeptMode {
  unsigned generation;
  DEVMODEA dm;
};
std::map<std::string, KeptMode> g_defaults;
std::string g_pdfFolder;
std::string g_lastPdf;
std::string g_defaultPrinter;
std::atomic<int> g_jobId{1};
bool g_cupsRead = false;
std::vector<std::string> g_cupsQueues;
std::string g_cupsDefault;
// A point of taking away a file a PDF job made, for the test build (plat/hooks.h).
void AtDropPoint(plat::hook::PdfDropPoint point, const std::string& path) {
  const plat::hook::PrintHooks* h = plat::hook::Hooks(plat::hook::g_print);
  if (h && h->pdfDropPoint) h->pdfDropPoint(point, path);
}

const char kPdfName[] = "PDF";

// The PDF printer's name in every list: "PDF (<folder>)", the folder it writes to with the
// home folder as "~", so that a user knows where the files go.
std::string PdfPrinterName() {
  std::string folder = plat::PdfFolder();
  const char* home = std::getenv("HOME");
  if (home && *home) {
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    if (folder == h) folder = "~";
    else if (folder.compare(0, h.size() + 1, h + "/") == 0) folder = "~" + folder.substr(h.size());
  }
  return std::string(kPdfName) + " (" + Utf8ToSjis(folder) + ")";
}

// A name that stands for the PDF printer whatever folder it wrote to when the name was
// kept: "PDF" alone, or "PDF (" with anything after it (a device mode keeps only 31 bytes).
bool IsPdfAlias(const char* device) {
  if (!device) return false;
  const bool pdf = (device[0] == 'P' || device[0] == 'p') && (device[1] == 'D' || device[1] == 'd') &&
                   (device[2] == 'F' || device[2] == 'f');
  return pdf && (device[3] == 0 || std::strncmp(device + 3, " (", 2) == 0);
}

void ReadCups() {
  if (g_cupsRead) return;
  g_cupsRead = true;
  g_cupsQueues.clear();
  g_cupsDefault.clear();
  const char* off = std::getenv("ULDRA_NO_CUPS");
  if (off && *off && *off != '0') return;
  const plat::gdi::CupsApi* cups = plat::gdi::Cups();
  if (!cups) return;
  cups_dest_t* dests = nullptr;
  int n = cups->getDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < n; ++i) {
    if (dests[i].instance) continue;
    g_cupsQueues.push_back(dests[i].name);
    if (dests[i].is_default) g_cupsDefault = dests[i].name;
  }
  cups->freeDests(n, dests);
}

PrinterModel PdfModel() {
  PrinterModel s;
  s.dpiX = s.dpiY = 600;
  s.offsetX = s.offsetY = 0;
  return s;
}

PrinterModel CupsModel() {
  PrinterModel s;
  s.dpiX = s.dpiY = 600;
  s.offsetX = s.offsetY = 100;  // about 4.2 mm, a usual printable margin
  return s;
}

std::vector<PrinterDef> AllPrinters() {
  std::lock_guard<std::recursive_mutex> l(g_mu);
  ReadCups();
  std::vector<PrinterDef> v;
  for (const std::string& q : g_cupsQueues) {
    std::string name = Utf8ToSjis(q);
    v.push_back(PrinterDef{PrnKind::Cups, PrinterInfo{name, "winspool", "CUPS:" + name}, CupsModel()});
  }
  v.push_back(PrinterDef{PrnKind::Pdf, PrinterInfo{PdfPrinterName(), "winspool", "PDF:"}, PdfModel()});
  const plat::hook::PrinterHooks* h = plat::hook::Hooks(plat::hook::g_printers);
  if (h && h->added)
    for (const plat::hook::AddedPrinter& a : h->added())
      v.push_back(PrinterDef{PrnKind::Added, PrinterInfo{a.device, a.driver, a.port}, a.model, a.pageImages,
                             a.generation});
  return v;
}

bool SameName(const std::string& a, const char* b) {
  if (!b) return false;
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x < 0x80 && y < 0x80 ? std::tolower(x) != std::tolower(y) : x != y) return false;
  }
  return true;
}

bool FindDef(const char* device, PrinterDef* out) {
  if (!device) return false;
  const std::vector<PrinterDef> all = AllPrinters();
  for (auto& d : all)
    if (SameName(d.info.device, device)) {
      *out = d;
      return true;
    }
  if (IsPdfAlias(device))
    for (auto& d : all)
      if (d.kind == PrnKind::Pdf) {
        *out = d;
        return true;
      }
  return false;
}

const std::vector<PaperInfo>& PapersOf(const PrinterDef& d) {
  return d.model.papers.empty() ? StandardPapers() : d.model.papers;
}

DEVMODEA MakeDefaultDevMode(const PrinterDef& d) {
  DEVMODEA dm{};
  std::strncpy(reinterpret_cast<char*>(dm.dmDeviceName), d.info.device.c_str(), CCHDEVICENAME - 1);
  dm.dmSpecVersion = 0x0401;
  dm.dmDriverVersion = 0x0100;
  dm.dmSize = sizeof(DEVMODEA);
  dm.dmDriverExtra = 0;
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION |
                DM_FORMNAME | DM_DUPLEX | DM_COLLATE;
  dm.dmOrientation = d.model.defaultOrientation;
  dm.dmPaperSize = d.model.defaultPaper;
  const PaperInfo* p = FindPaper(dm.dmPaperSize, &PapersOf(d));
  if (!p) p = FindPaper(DMPAPER_A4);
  if (p) {
    dm.dmPaperLength = (short)p->length;
    dm.dmPaperWidth = (short)p->width;
    std::strncpy(reinterpret_cast<char*>(dm.dmFormName), p->name.c_str(), CCHFORMNAME - 1);
  }
  dm.dmScale = 100;
  dm.dmCopies = 1;
  dm.dmDefaultSource = 7;  // automatic
  dm.dmPrintQuality = (short)d.model.dpiX;
  dm.dmYResolution = (short)d.model.dpiY;
  dm.dmColor = d.model.color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  dm.dmDuplex = DMDUP_SIMPLEX;
  dm.dmCollate = 1;
  return dm;
}

DEVMODEA CurrentDevMode(const PrinterDef& d) {
  std::lock_guard<std::recursive_mutex> l(g_mu);
  auto it = g_defaults.find(d.info.device);
  return it != g_defaults.end() && it->second.generation == d.generation ? it->second.dm : MakeDefaultDevMode(d);
}

// Paper size (0.1 mm, as printed: orientation applied) the device mode asks for.
void PaperOf(const PrinterDef& d, const DEVMODEA& dm, long* w, long* l) {
  const PaperInfo* p = FindPaper(dm.dmPaperSize, &PapersOf(d));
  bool useDims = dm.dmPaperSize == DMPAPER_USER || !p || (dm.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH));
  if (useDims && dm.dmPaperLength > 0 && dm.dmPaperWidth > 0) {
    *w = dm.dmPaperWidth;
    *l = dm.dmPaperLength;
  } else if (p) {
    *w = p->width;
    *l = p->length;
  } else {
    *w = 2100;
    *l = 2970;
  }
  if (dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(*w, *l);
}

void SetupCaps(PlatDC* dc, const PrinterDef& d) {
  const PrinterModel& s = d.model;
  Caps& c = dc->caps;
  c.technology = DT_RASPRINTER;
  c.dpiX = s.dpiX;
  c.dpiY = s.dpiY;
  bool land = dc->dm.dmOrientation == DMORIENT_LANDSCAPE;
  if (s.physicalWidth > 0 && s.physicalHeight > 0) {
    c.physW = land ? s.physicalHeight : s.physicalWidth;
    c.physH = land ? s.physicalWidth : s.physicalHeight;
  } else {
    long w, l;
    PaperOf(d, dc->dm, &w, &l);
    c.physW = (int)std::lround(w * s.dpiX / 254.0);
    c.physH = (int)std::lround(l * s.dpiY / 254.0);
  }
  c.offX = land ? s.offsetY : s.offsetX;
  c.offY = land ? s.offsetX : s.offsetY;
  c.width = std::max(1, c.physW - 2 * c.offX);
  c.height = std::max(1, c.physH - 2 * c.offY);
  c.bitsPixel = s.color ? 24 : 1;
}

PrintJob* JobOf(PlatDC* dc) { return dc ? dc->job.get() : nullptr; }

// A job on an added printer has reached step: false when the step fails.
bool AddedJobStep(PlatDC* dc, plat::hook::JobStep step, const QImage* page = nullptr) {
  const plat::hook::PrinterHooks* h = plat::hook::Hooks(plat::hook::g_printers);
  if (!h || !h->jobStep) return false;
  const PrintJob* j = dc->job.get();
  return h->jobStep(step, plat::hook::AddedJob{dc->prnDevice, j->docName, j->id, j->pages, dc->dm, dc->calls,
                                               j->callStart, page});
}

std::string SafeFileName(const std::string& sjisName) {
  std::string u = SjisToUtf8(sjisName);
  std::string out;
  for (char c : u) out += (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                           c == '>' || c == '|' || (unsigned char)c < 0x20) ? '_' : c;
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  if (out.empty() || out == "." || out == "..") out = "document";
  if (out.size() > 180) {
    // Cut on a character boundary: never half a character in a file name.
    size_t n = 180;
    while (n > 0 && ((unsigned char)out[n] & 0xC0) == 0x80) --n;
    out.resize(n);
  }
  return out;
}

// What a file is: its device, inode number and birth time (when the file system keeps it),
// its size and kind; of path (a link is not followed), or of fd when path is empty.
struct FileIdentity {
  unsigned long long dev = 0, ino = 0;
  long long bornSec = -1;
  unsigned bornNsec = 0;
  unsigned long long size = 0;
  bool regular = false;
};

bool IdentityOf(int fd, const std::string& path, FileIdentity* id) {
  struct statx sx{};
  const int flags = AT_SYMLINK_NOFOLLOW | (path.empty() ? AT_EMPTY_PATH : 0);
  if (statx(path.empty() ? fd : AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  id->dev = (unsigned long long)makedev(sx.stx_dev_major, sx.stx_dev_minor);
  id->ino = (unsigned long long)sx.stx_ino;
  id->size = (unsigned long long)sx.stx_size;
  id->regular = S_ISREG(sx.stx_mode);
  id->bornSec = -1;
  id->bornNsec = 0;
  if (sx.stx_mask & STATX_BTIME) {
    id->bornSec = (long long)sx.stx_btime.tv_sec;
    id->bornNsec = sx.stx_btime.tv_nsec;
  }
  return true;
}

// The job's own file of that name, made at fd.
bool OwnFileOf(int fd, const std::string& path, OwnFile* own) {
  FileIdentity id;
  if (!IdentityOf(fd, "", &id)) return false;
  *own = OwnFile{path, id.dev, id.ino, true, id.bornSec, id.bornNsec};
  return true;
}

// Whether the file is still the one a job made: same inode and the same birth. Without a
// birth time a reused inode number cannot be told from the job's file; then only a name
// that was the job's private one (privateName) is taken on inode number alone.
bool IsStill(const OwnFile& own, const FileIdentity& id, bool privateName) {
  if (!id.regular || id.dev != own.dev || id.ino != own.ino) return false;
  if (own.bornSec < 0) return privateName;
  return id.bornSec == own.bornSec && id.bornNsec == own.bornNsec;
}

// Whether two names hold one file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Renames from to to unless something is at to (false, errno EEXIST).
bool RenameNoReplace(const std::string& from, const std::string& to) {
  return !plat::detail::FileFaultHit(plat::detail::FileStep::Rename) && plat::detail::RenameNoReplace(from, to);
}

// Puts a file taken aside back under its name, or, when the name was taken meanwhile, under
// the first free "<name>.<k>" beside it, and says where. Nothing that came to a name meanwhile
// is replaced. False when it could not be put back: it stays, whole, under the private name,
// said on the standard error, and the job's entry is kept so that the next job tries again.
bool PutBack(const std::string& aside, const std::string& path) {
  int err = EEXIST;
  for (int k = 0; k < 100 && err == EEXIST; ++k) {
    const std::string to = k == 0 ? path : path + "." + std::to_string(k);
    if (RenameNoReplace(aside, to)) {
      if (k > 0)
        fprintf(stderr, "PDF printer: %s was taken meanwhile; the file that was there is now %s\n", path.c_str(),
                to.c_str());
      return true;
    }
    err = errno;
    // Put back by a second name before a program was killed: the first one is all that is left.
    if (err == EEXIST && SameFile(aside, to)) return unlink(aside.c_str()) == 0 || errno == ENOENT;
  }
  fprintf(stderr, "PDF printer: the file that was at %s could not be put back (%s); it is kept as %s\n", path.c_str(),
          strerror(err), aside.c_str());
  return false;
}

// Settles what is at a private name the file at own.path was moved to: removed when it is
// still the job's own (and empty, when onlyEmpty), put back under the name otherwise. True
// when nothing is left there.
bool SettleAside(const OwnFile& own, const std::string& aside, bool onlyEmpty, bool privateName) {
  FileIdentity id;
  if (!IdentityOf(-1, aside, &id)) return errno == ENOENT || errno == ENOTDIR;
  const bool still = IsStill(own, id, privateName) && !(onlyEmpty && id.size != 0);
  AtDropPoint(plat::hook::PdfDropPoint::CheckedAside, own.path);
  const bool settled = still ? unlink(aside.c_str()) == 0 || errno == ENOENT : PutBack(aside, own.path);
  AtDropPoint(plat::hook::PdfDropPoint::Settled, own.path);
  return settled;
}

// Removes the file at own.path when it is still the job's own (and empty, when onlyEmpty).
// The name the user sees is never removed after a check: the file is first moved to a
// private name beside it and checked there, so a file put at the name meanwhile (a finished
// PDF renamed over it) is the one checked, and goes back when it is not the job's. The private
// name comes from the job's entry (entryName, kind), so that when a program is killed with a
// file there the next job finds it and settles it first. False when a file stays at the
// private name: the entry is to be kept.
bool RemoveIfStillOwn(const OwnFile& own, bool onlyEmpty, bool privateName, const std::string& entryName, char kind) {
  const size_t slash = own.path.rfind('/');
  if (slash == std::string::npos) return true;
  const std::string dir = own.path.substr(0, slash);
  std::string aside;
  if (!entryName.empty()) {
    aside = dir + "/.uldra-drop-" + entryName + "-" + kind;
    if (!SettleAside(own, aside, onlyEmpty, privateName)) return false;
  }
  FileIdentity id;
  if (!IdentityOf(-1, own.path, &id) || !IsStill(own, id, privateName) || (onlyEmpty && id.size != 0)) return true;
  AtDropPoint(plat::hook::PdfDropPoint::Checked, own.path);
  bool moved = false;
  if (aside.empty()) {
    // A job without an entry: no later job looks for its private name, so one made
    // exclusively, which the rename replaces.
    aside = dir + "/.uldra-drop-XXXXXX";
    const int fd = mkostemp(aside.data(), O_CLOEXEC);
    if (fd < 0) return true;
    close(fd);
    moved = !plat::detail::FileFaultHit(plat::detail::FileStep::Rename) && rename(own.path.c_str(), aside.c_str()) == 0;
    if (!moved) unlink(aside.c_str());
  } else {
    // Never over anything at the private name (settled free just above; only this job's
    // entry names it).
    moved = RenameNoReplace(own.path, aside);
  }
  if (!moved) return true;  // it stays under its name
  AtDropPoint(plat::hook::PdfDropPoint::SetAside, own.path);
  return SettleAside(own, aside, onlyEmpty, privateName);
}

// Creates path, which must not exist yet, as an empty file of this job's. -1 when it
// exists (errno EEXIST) or cannot be made.
int MakeOwnFile(const std::string& path, OwnFile* own) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (!OwnFileOf(fd, path, own)) *own = OwnFile{path, 0, 0, true};
  return fd;
}

// A temporary file of this job's (for the user alone), made exclusively from a pattern
// whose "XXXXXX" comes before a suffix of suffixLen bytes: never a name another job or
// program holds.
int MakeOwnTemp(const std::string& pattern, int suffixLen, OwnFile* own) {
  std::string name = pattern;
  int fd = mkostemps(name.data(), suffixLen, O_CLOEXEC);
  if (fd < 0) return -1;
  if (!OwnFileOf(fd, name, own)) *own = OwnFile{name, 0, 0, true};
  return fd;
}

// Removes a file the job made, when the name still holds it: never another job's file.
// While the job lives its files' inode numbers are still its own even where the file
// system keeps no birth time. False when a file stays at the private name of the job's entry.
bool RemoveOwnFile(OwnFile* own, bool privateName, const std::string& entryName, char kind) {
  if (!own->made) return true;
  own->made = false;
  return RemoveIfStillOwn(*own, false, privateName, entryName, kind);
}

// ---- The user's list of PDF jobs under way ---------------------------------------------------
// One file per job in the user's state folder, locked by the job while it lives, with a line
// "<kind> <dev> <ino> <length>:<path>" for each file the job made: R its reserved name, T
// its temporary.
std::string PdfJobsFolder() {
  const std::string state = plat::StateFolderHost();
  return state.empty() ? state : state + "/pdfjobs";
}

// Names the file open at fd, made without a name (O_TMPFILE), path; fails when path exists.
bool NameUnnamed(int fd, const std::string& path) {
  char self[64];
  snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Whether the file open at fd still has the name path.
bool StillNamed(int fd, const std::string& path) {
  struct stat a{}, b{};
  return fstat(fd, &a) == 0 && lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool PdfJobEntry::Open() {
  const std::string dir = PdfJobsFolder();
  if (dir.empty() || !QDir().mkpath(QString::fromStdString(dir))) return false;
  static std::atomic<unsigned> counter{0};
  // Locked before it has a name, so that no other job finds it unlocked while this one runs;
  // where files cannot be made without a name, locked right after it is made.
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  const bool unnamed = fd >= 0;
  if (unnamed && flock(fd, LOCK_EX) != 0) {
    close(fd);
    return false;
  }
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = dir + "/" + std::to_string((long)getpid()) + "-" + std::to_string(++counter);
    if (unnamed) {
      if (NameUnnamed(fd, name)) {
        fd_ = fd;
        path_ = name;
        return true;
      }
    } else {
      fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd >= 0) {
        if (flock(fd, LOCK_EX) == 0 && StillNamed(fd, name)) {
          fd_ = fd;
          path_ = name;
          return true;
        }
        if (StillNamed(fd, name)) unlink(name.c_str());
        close(fd);
        return false;
      }
    }
    if (errno != EEXIST) break;
  }
  if (unnamed) close(fd);
  return false;
}

bool PdfJobEntry::Note(char kind, const OwnFile& file) {
  if (fd_ < 0) return false;
  std::string& line = kind == 'R' ? reserved_ : temp_;
  line = std::string(1, kind) + " " + std::to_string(file.dev) + " " + std::to_string(file.ino) + " " +
         std::to_string(file.bornSec) + " " + std::to_string(file.bornNsec) + " " + std::to_string(file.path.size()) +
         ":" + file.path + "\n";
  return WriteLines();
}

bool PdfJobEntry::WriteLines() {
  const std::string text = reserved_ + temp_;
  return pwrite(fd_, text.data(), text.size(), 0) == (ssize_t)text.size() && ftruncate(fd_, (off_t)text.size()) == 0;
}

std::string PdfJobEntry::Name() const {
  return fd_ < 0 ? std::string() : path_.substr(path_.rfind('/') + 1);
}

PdfJobEntry::~PdfJobEntry() {
  if (fd_ < 0) return;
  if (!keep_ && StillNamed(fd_, path_)) unlink(path_.c_str());
  close(fd_);
}

namespace {

// One line of an entry: "<kind> <dev> <ino> <birth sec> <birth nsec> <length>:<path>", or
// as jobs before birth times wrote it, "<kind> <dev> <ino> <length>:<path>". The file of a
// line of the earlier form is vouched for by its birth time when it was born no later than
// the entry was last written (a file made at that inode number afterwards is not the job's);
// without a birth time it has the inode number alone. False for a line of neither form.
bool ReadEntryLine(const std::string& line, const struct timespec& written, char* kind, OwnFile* own) {
  size_t len = 0;
  int used = 0;
  if (sscanf(line.c_str(), "%c %llu %llu %lld %u %zu:%n", kind, &own->dev, &own->ino, &own->bornSec, &own->bornNsec,
             &len, &used) != 6 ||
      used <= 0) {
    used = 0;
    own->bornSec = -1;
    own->bornNsec = 0;
    if (sscanf(line.c_str(), "%c %llu %llu %zu:%n", kind, &own->dev, &own->ino, &len, &used) != 4 || used <= 0)
      return false;
    FileIdentity id;
    const std::string path = line.substr(std::min((size_t)used, line.size()));
    if (!path.empty() && path[0] == '/' && IdentityOf(-1, path, &id) && id.bornSec >= 0 &&
        (id.bornSec < (long long)written.tv_sec ||
         (id.bornSec == (long long)written.tv_sec && id.bornNsec <= (unsigned)written.tv_nsec))) {
      own->bornSec = id.bornSec;
      own->bornNsec = id.bornNsec;
    }
  }
  if ((size_t)used + len > line.size() || (*kind != 'R' && *kind != 'T')) return false;
  // The path runs to the end of the line, length and all (it may hold a newline only if the
  // line was cut there: then the length does not match and nothing goes).
  own->path = line.substr((size_t)used);
  return own->path.size() == len && !own->path.empty() && own->path[0] == '/';
}

// The files an entry names that are still its job's own: a reserved name only while empty
// (the finished file took it otherwise), a temporary whatever it holds. False when a file
// stays at a private name of the entry's: the entry stays for the next job.
bool RemoveFilesOfEntry(const std::string& text, const std::string& entryName, const struct timespec& written) {
  bool settled = true;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    char kind = 0;
    OwnFile own;
    if (!ReadEntryLine(line, written, &kind, &own)) continue;
    // The reserved name only while empty (the finished file took it otherwise); it is the
    // user's to see, so it goes only where the birth time tells the job's file for sure.
    settled = RemoveIfStillOwn(own, kind == 'R', kind == 'T', entryName, kind) && settled;
  }
  return settled;
}

// Removes what PDF jobs that ended without taking their files along (killed) left: an entry
// no job holds locked goes with the files it names that are still its job's own. The entries
// of jobs that run, in this program or another, are locked and stay.
void ClearDeadPdfJobs() {
  const std::string dir = PdfJobsFolder();
  if (dir.empty()) return;
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(d);
  for (const std::string& name : names) {
    const std::string path = dir + "/" + name;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // Locked by its job, or taken just now by another program clearing it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamed(fd, path)) {
      close(fd);
      continue;
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while (text.size() < (64u << 10) && (n = pread(fd, buf, sizeof buf, (off_t)text.size())) > 0) text.append(buf, (size_t)n);
    struct stat st{};
    if (fstat(fd, &st) != 0) {
      close(fd);
      continue;
    }
    if (RemoveFilesOfEntry(text, name, st.st_mtim)) unlink(path.c_str());
    close(fd);
  }
}

// Reserves the PDF printer's file for a job named name in folder: "<name>.pdf", or the
// first of "<name> (2).pdf", "<name> (3).pdf"... that no one holds. Made exclusively, so
// two jobs of one name (two programs, or a batch) never get the same file. The job's entry
// names the file before the file has its name, where files can be made without a name.
bool ReservePdfName(const std::string& folder, const std::string& name, PdfJobEntry& entry, OwnFile* own) {
  const std::string base = folder + "/" + SafeFileName(name);
  const int unnamed = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  OwnFile unnamedFile;
  if (unnamed >= 0 && !OwnFileOf(unnamed, "", &unnamedFile)) {
    close(unnamed);
    return false;
  }
  for (int k = 1; k < 10000; ++k) {
    const std::string cand = k == 1 ? base + ".pdf" : base + " (" + std::to_string(k) + ").pdf";
    if (unnamed >= 0) {
      OwnFile made = unnamedFile;
      made.path = cand;
      entry.Note('R', made);
      if (NameUnnamed(unnamed, cand)) {
        close(unnamed);
        *own = made;
        return true;
      }
    } else {
      int fd = MakeOwnFile(cand, own);
      if (fd >= 0) {
        close(fd);
        entry.Note('R', *own);
        return true;
      }
    }
    if (errno != EEXIST) break;
  }
  if (unnamed >= 0) close(unnamed);
  if (errno == 0) errno = EEXIST;
  return false;
}

// What a job made that is not to stay: its temporary, and its reserved name unless the
// finished file took it.
void DropJobFiles(PrintJob* j) {
  j->out.reset();
  const std::string entry = j->entry.Name();
  bool settled = RemoveOwnFile(&j->temp, true, entry, 'T');
  settled = RemoveOwnFile(&j->reserved, true, entry, 'R') && settled;
  if (!settled) j->entry.Keep();
}

void EndJobPainting(PlatDC* dc, PrintJob* j) {
  if (dc->layerDirty) FlushLayer(dc);
  if (dc->layerPainter && dc->layerPainter->isActive()) dc->layerPainter->end();
  dc->painter = nullptr;
  if (j->painter && j->painter->isActive()) j->painter->end();
}

}  // namespace

void PrinterDeleted(PlatDC* dc) {
  if (dc->job) AbortDoc(dc);
}

}  // namespace plat::gdi

using namespace plat::gdi;

namespace plat {

std::vector<PrinterInfo> Printers() {
  std::vector<PrinterInfo> v;
  for (auto& d : AllPrinters()) v.push_back(d.info);
  return v;
}

bool FindPrinter(const char* device, PrinterInfo* out) {
  PrinterDef d;
  if (!FindDef(device, &d)) return false;
  if (out) *out = d.info;
  return true;
}

void RefreshPrinters() {
  std::lock_guard<std::recursive_mutex> l(g_mu);
  g_cupsRead = false;
}

void SetPdfFolder(const std::string& hostFolder) {
  std::lock_guard<std::recursive_mutex> l(g_mu);
  g_pdfFolder = hostFolder;
}

std::string PdfFolder() {
  std::lock_guard<std::recursive_mutex> l(g_mu);
  if (!g_pdfFolder.empty()) return g_pdfFolder;
  if (const char* e = std::getenv("ULDRA_PDF_DIR"); e && *e) return e;
  const std::string data = plat::DataFolderHost();
  return data.empty() ? data : data + "/uldra/PDF";
}

std::string LastPdfFile() {
  std::lock_guard<std::recursive_mutex> l(g_mu);
  return g_lastPdf;
}

bool DefaultDevMode(const char* device, DEVMODEA* out) {
  PrinterDef d;
  if (!FindDef(device, &d)) return false;
  if (out) *out = CurrentDevMode(d);
  return true;
}

}  // namespace plat

// ---- Device contexts for displays and printers -------------------------------------------
static HDC MakeDC(const char* driver, const char* device, const char* port, const DEVMODEA* dm, bool info) {
  EnsureGuiApp();
  bool display = (driver && SameName("DISPLAY", driver)) || (!device && !driver) ||
                 (device && SameName("DISPLAY", device));
  if (display) {
    HDC s = CreateCompatibleDC(nullptr);
    PlatDC* sd = AsDc(s);
    sd->kind = DevKind::Info;
    sd->infoOnly = info;
    sd->bitmapH = nullptr;
    sd->bitmapImg.reset();
    sd->mono = false;
    // The display is as large as the screen the windows are on.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      sd->caps.width = screen->geometry().width();
      sd->caps.height = screen->geometry().height();
    }
    return s;
  }
  PrinterDef d;
  if (!FindDef(device, &d)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HDC h = CreateCompatibleDC(nullptr);
  PlatDC* dc = AsDc(h);
  dc->kind = DevKind::Printer;
  dc->bitmapH = nullptr;
  dc->bitmapImg.reset();
  dc->mono = false;
  dc->printer = true;
  dc->infoOnly = info;
  dc->prnDevice = d.info.device;
  dc->prnDriver = d.info.driver;
  dc->prnPort = d.info.port;
  DEVMODEA cur = CurrentDevMode(d);
  if (dm) {
    DEVMODEA in = *dm;
    // Fields the caller's record holds replace the printer's; the rest stays.
    cur.dmFields |= in.dmFields;
    cur.dmOrientation = in.dmOrientation ? in.dmOrientation : cur.dmOrientation;
    if (in.dmPaperSize) cur.dmPaperSize = in.dmPaperSize;
    cur.dmPaperLength = in.dmPaperLength;
    cur.dmPaperWidth = in.dmPaperWidth;
    if (in.dmCopies) cur.dmCopies = in.dmCopies;
    if (in.dmColor) cur.dmColor = in.dmColor;
    if (in.dmScale) cur.dmScale = in.dmScale;
    std::memcpy(cur.dmFormName, in.dmFormName, CCHFORMNAME);
    cur.dmDuplex = in.dmDuplex ? in.dmDuplex : cur.dmDuplex;
  }
  dc->dm = cur;
  SetupCaps(dc, d);
  if (d.kind == PrnKind::Added) {
    dc->addedPrinter = true;
    dc->addedPageImages = d.pageImages;
    dc->recording = true;
  }
  (void)port;
  return h;
}

HDC CreateDC(const char* driver, const char* device, const char* port, const DEVMODEA* dm) {
  return MakeDC(driver, device, port, dm, false);
}
HDC CreateIC(const char* driver, const char* device, const char* port, const DEVMODEA* dm) {
  return MakeDC(driver, device, port, dm, true);
}

// ---- Jobs -----------------------------------------------------------------------------------
int StartDoc(HDC h, const DOCINFOA* info) {
  PlatDC* dc = AsDc(h);
  if (!dc || !dc->printer || dc->infoOnly || dc->job) return SP_ERROR;
  std::string name = info && info->lpszDocName ? info->lpszDocName : "";
  Log(dc, "StartDoc", {}, name);
  auto j = std::make_unique<PrintJob>();
  j->docName = name;
  j->callStart = dc->calls.empty() ? 0 : dc->calls.size() - 1;
  j->id = g_jobId++;
  if (dc->addedPrinter) {
    dc->job = std::move(j);
    if (!AddedJobStep(dc, plat::hook::JobStep::StartDoc)) {
      dc->job.reset();
      SetLastError(ERROR_ACCESS_DENIED);
      return SP_ERROR;
    }
    return dc->job->id;
  }
  // PDF and CUPS jobs are written to a PDF file first, a temporary of the job's own.
  int fd = -1;
  if (dc->prnPort == "PDF:") {
    ClearDeadPdfJobs();
    j->entry.Open();
    if (info && info->lpszOutput && *info->lpszOutput) {
      // The caller named the file: the finished job replaces it.
      j->finalPath = plat::HostPath(info->lpszOutput);
      if (j->finalPath.empty()) return SP_ERROR;
      const QString folder = QFileInfo(QString::fromStdString(j->finalPath)).absolutePath();
      if (!QDir().mkpath(folder)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return SP_ERROR;
      }
    } else {
      const std::string folder = plat::PdfFolder();
      if (!QDir().mkpath(QString::fromStdString(folder)) || !ReservePdfName(folder, name, j->entry, &j->reserved)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return SP_ERROR;
      }
      j->finalPath = j->reserved.path;
    }
    // It becomes the user's PDF: the mode any new file of the user's gets.
    fd = MakeOwnTemp(j->finalPath + "-XXXXXX.part", 5, &j->temp);
    if (fd >= 0) {
      fchmod(fd, 0666 & ~(mode_t)plat::detail::CurrentUmask());
      j->entry.Note('T', j->temp);
    }
  } else {
    fd = MakeOwnTemp((QDir::tempPath() + "/uldra-print-XXXXXX.pdf").toStdString(), 4, &j->temp);
  }
  j->tmpPath = j->temp.path;
  j->out = std::make_unique<QFile>();
  if (fd < 0 || !j->out->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0 && !j->out->isOpen()) close(fd);
    DropJobFiles(j.get());
    SetLastError(ERROR_ACCESS_DENIED);
    return SP_ERROR;
  }
  j->pdf = std::make_unique<QPdfWriter>(j->out.get());
  j->pdf->setResolution(dc->caps.dpiX);
  j->pdf->setCreator("uldra");
  j->pdf->setTitle(QString::fromStdString(plat::SjisToUtf8(name)));
  QPageSize ps(QSizeF(dc->caps.physW * 25.4 / dc->caps.dpiX, dc->caps.physH * 25.4 / dc->caps.dpiY), QPageSize::Millimeter,
               QString(), QPageSize::ExactMatch);
  j->pdf->setPageLayout(QPageLayout(ps, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter,
                                    QMarginsF(0, 0, 0, 0)));
  dc->job = std::move(j);
  return dc->job->id;
}

int StartPage(HDC h) {
  PlatDC* dc = AsDc(h);
  PrintJob* j = JobOf(dc);
  if (!j || j->inPage) return SP_ERROR;
  Log(dc, "StartPage", {});
  if (dc->addedPrinter) {
    if (!AddedJobStep(dc, plat::hook::JobStep::StartPage)) return SP_ERROR;
    if (dc->addedPageImages) {
      j->pageImg = std::make_unique<QImage>(dc->caps.physW, dc->caps.physH, QImage::Format_RGB32);
      j->pageImg->fill(0xFFFFFFFF);
      j->painter = std::make_unique<QPainter>(j->pageImg.get());
      dc->painter = j->painter.get();
    }
  } else if (j->pdf) {
    if (j->pages > 0) {
      j->pdf->newPage();
    } else {
      j->painter = std::make_unique<QPainter>();
      if (!j->painter->begin(j->pdf.get())) return SP_ERROR;
    }
    dc->painter = j->painter.get();
  }
  dc->base = QTransform::fromTranslate(dc->caps.offX, dc->caps.offY);
  j->inPage = true;
  j->pages++;
  return 1;
}

int EndPage(HDC h) {
  PlatDC* dc = AsDc(h);
  PrintJob* j = JobOf(dc);
  if (!j || !j->inPage) return SP_ERROR;
  Log(dc, "EndPage", {});
  if (dc->layerDirty) FlushLayer(dc);
  j->inPage = false;
  if (dc->addedPrinter) {
    if (j->pageImg && j->painter) j->painter->end();
    const bool ok = AddedJobStep(dc, plat::hook::JobStep::EndPage, j->pageImg.get());
    if (j->pageImg) {
      j->painter.reset();
      j->pageImg.reset();
    }
    dc->painter = nullptr;
    return ok ? 1 : SP_ERROR;
  }
  dc->painter = nullptr;
  return 1;
}

int EndDoc(HDC h) {
  PlatDC* dc = AsDc(h);
  PrintJob* j = JobOf(dc);
  if (!j) return SP_ERROR;
  if (j->inPage) EndPage(h);
  Log(dc, "EndDoc", {});
  if (dc->addedPrinter) {
    const bool ok = AddedJobStep(dc, plat::hook::JobStep::EndDoc);
    dc->job.reset();
    return ok ? 1 : SP_ERROR;
  }
  if (!j->painter) {
    // A job without pages still makes its file: one empty page.
    j->painter = std::make_unique<QPainter>();
    j->painter->begin(j->pdf.get());
  }
  EndJobPainting(dc, j);
  j->painter.reset();
  j->pdf.reset();
  // The whole file is on the disk before it takes its name.
  bool written = j->out->flush() && fdatasync(j->out->handle()) == 0;
  j->out->close();
  written = written && j->out->error() == QFileDevice::NoError;
  j->out.reset();
  int result = 1;
  if (!written) {
    result = SP_ERROR;
  } else if (dc->prnPort == "PDF:") {
    // Over the job's own reserved name (or the file the caller named), in one step.
    if (::rename(j->temp.path.c_str(), j->finalPath.c_str()) != 0) {
      result = SP_ERROR;
    } else {
      j->temp.made = false;
      j->reserved.made = false;
      std::lock_guard<std::recursive_mutex> l(g_mu);
      g_lastPdf = j->finalPath;
    }
  } else {
    std::string queue = plat::SjisToUtf8(dc->prnDevice);
    const plat::gdi::CupsApi* cups = plat::gdi::Cups();
    int id = cups ? cups->printFile(queue.c_str(), j->tmpPath.c_str(), plat::SjisToUtf8(j->docName).c_str(), 0, nullptr)
                  : 0;
    if (id <= 0) result = SP_ERROR;
  }
  DropJobFiles(j);
  dc->job.reset();
  return result;
}

int AbortDoc(HDC h) {
  PlatDC* dc = AsDc(h);
  PrintJob* j = JobOf(dc);
  if (!j) return SP_ERROR;
  Log(dc, "AbortDoc", {});
  if (dc->addedPrinter) {
    if (j->painter && j->painter->isActive()) j->painter->end();
    dc->painter = nullptr;
    AddedJobStep(dc, plat::hook::JobStep::Abort);
    dc->job.reset();
    return 1;
  }
  if (j->painter) EndJobPainting(dc, j);
  j->painter.reset();
  j->pdf.reset();
  DropJobFiles(j);
  dc->job.reset();
  return 1;
}

int SetAbortProc(HDC h, ABORTPROC proc) {
  PlatDC* dc = AsDc(h);
  if (!dc) return SP_ERROR;
  dc->abortProc = proc;
  return 1;
}

// ---- Spooler --------------------------------------------------------------------------------
namespace {
struct PrinterHandle {
  uint32_t magic = 0x4E525048;
  std::string device;
};
std::mutex g_handleMu;
std::vector<PrinterHandle*> g_handles;
PrinterHandle* AsPrinterHandle(HANDLE h) {
  std::lock_guard<std::mutex> l(g_handleMu);
  for (auto* p : g_handles)
    if (p == h) return p;
  return nullptr;
}
}  // namespace

BOOL OpenPrinter(const char* device, HANDLE* out, PRINTER_DEFAULTSA*) {
  if (!out) return FALSE;
  *out = nullptr;
  PrinterDef d;
  if (!FindDef(device, &d)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* p = new PrinterHandle();
  p->device = d.info.device;
  std::lock_guard<std::mutex> l(g_handleMu);
  g_handles.push_back(p);
  *out = p;
  return TRUE;
}

BOOL ClosePrinter(HANDLE h) {
  std::lock_guard<std::mutex> l(g_handleMu);
  auto it = std::find(g_handles.begin(), g_handles.end(), (PrinterHandle*)h);
  if (it == g_handles.end()) return FALSE;
  delete *it;
  g_handles.erase(it);
  return TRUE;
}

LONG DocumentProperties(HWND, HANDLE printer, const char* device, DEVMODEA* out, const DEVMODEA* in, DWORD mode) {
  std::string name;
  if (auto* p = AsPrinterHandle(printer)) name = p->device;
  else if (device) name = device;
  PrinterDef d;
  if (!FindDef(name.c_str(), &d)) return -1;
  if (mode == 0) return (LONG)sizeof(DEVMODEA);
  DEVMODEA dm = CurrentDevMode(d);
  if ((mode & DM_IN_BUFFER) && in) {
    DWORD f = in->dmFields;
    if (f & DM_ORIENTATION) dm.dmOrientation = in->dmOrientation;
    if (f & DM_PAPERSIZE) dm.dmPaperSize = in->dmPaperSize;
    if (f & DM_PAPERLENGTH) dm.dmPaperLength = in->dmPaperLength;
    if (f & DM_PAPERWIDTH) dm.dmPaperWidth = in->dmPaperWidth;
    if (f & DM_SCALE) dm.dmScale = in->dmScale;
    if (f & DM_COPIES) dm.dmCopies = in->dmCopies;
    if (f & DM_COLOR) dm.dmColor = in->dmColor;
    if (f & DM_DUPLEX) dm.dmDuplex = in->dmDuplex;
    if (f & DM_FORMNAME) std::memcpy(dm.dmFormName, in->dmFormName, CCHFORMNAME);
    dm.dmFields |= f & (DM_PAPERLENGTH | DM_PAPERWIDTH);
    if ((f & DM_PAPERSIZE) && !(f & (DM_PAPERLENGTH | DM_PAPERWIDTH))) {
      if (const plat::PaperInfo* p = plat::FindPaper(dm.dmPaperSize, &PapersOf(d))) {
        dm.dmPaperLength = (short)p->length;
        dm.dmPaperWidth = (short)p->width;
      }
    }
  }
  if (mode & DM_UPDATE) {
    std::lock_guard<std::recursive_mutex> l(g_mu);
    g_defaults[d.info.device] = KeptMode{d.generation, dm};
  }
  if ((mode & DM_OUT_BUFFER) && out) *out = dm;
  return 1;
}

int DeviceCapabilities(const char* device, const char* port, WORD cap, char* output, const DEVMODEA* devmode) {
  PrinterDef d;
  if (!FindDef(device, &d)) return -1;
  const auto& papers = PapersOf(d);
  int n = (int)papers.size();
  switch (cap) {
    case DC_PAPERS:
      if (output)
        for (int i = 0; i < n; ++i) {
          WORD c = papers[(size_t)i].code;
          std::memcpy(output + i * 2, &c, 2);
        }
      return n;
    case DC_PAPERNAMES:
      if (output)
        for (int i = 0; i < n; ++i) {
          char* o = output + i * 64;
          std::memset(o, 0, 64);
          plat::SjisCopyCut(o, papers[(size_t)i].name.c_str(), 64);
        }
      return n;
    case DC_PAPERSIZE:
      if (output)
        for (int i = 0; i < n; ++i) {
          POINT p{papers[(size_t)i].width, papers[(size_t)i].length};
          if (papers[(size_t)i].code == DMPAPER_USER && devmode && devmode->dmPaperWidth > 0)
            p = POINT{devmode->dmPaperWidth, devmode->dmPaperLength};
          std::memcpy(output + i * sizeof(POINT), &p, sizeof p);
        }
      return n;
    case DC_BINS:
      if (output) { WORD b = 7; std::memcpy(output, &b, 2); }
      return 1;
    case DC_BINNAMES:
      if (output) { std::memset(output, 0, 24); plat::SjisCopyCut(output, plat::Utf8ToSjis("自動選択").c_str(), 24); }
      return 1;
    case DC_ENUMRESOLUTIONS:
      if (output) { LONG r[2] = {d.model.dpiX, d.model.dpiY}; std::memcpy(output, r, sizeof r); }
      return 1;
    case DC_ORIENTATION: return 90;
    case DC_COPIES: return 999;
    case DC_COLORDEVICE: return d.model.color ? 1 : 0;
    case DC_SIZE: return (int)sizeof(DEVMODEA);
    case DC_EXTRA: return 0;
    case DC_VERSION: return 0x0401;
    case DC_DRIVER: return 0x0100;
    case DC_DUPLEX: return 0;
    case DC_TRUETYPE: return 1;
    case DC_FIELDS: return (int)MakeDefaultDevMode(d).dmFields;
    default: return 0;
  }
  (void)port;
}

BOOL GetDefaultPrinter(char* buffer, DWORD* size) {
  if (!size) return FALSE;
  std::string name;
  {
    std::lock_guard<std::recursive_mutex> l(g_mu);
    ReadCups();
    name = !g_defaultPrinter.empty() ? g_defaultPrinter
                                     : (!g_cupsDefault.empty() ? plat::Utf8ToSjis(g_cupsDefault) : PdfPrinterName());
  }
  DWORD need = (DWORD)name.size() + 1;
  if (!buffer || *size < need) {
    *size = need;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), need);
  *size = need;
  return TRUE;
}

BOOL SetDefaultPrinter(const char* device) {
  PrinterDef d;
  if (device && *device && !FindDef(device, &d)) return FALSE;
  std::lock_guard<std::recursive_mutex> l(g_mu);
  g_defaultPrinter = device ? device : "";
  return TRUE;
}

// win.ini's "devices": every printer as "device=driver,port".
static const bool g_devicesRegistered = [] {
  plat::SetWinIniSectionProvider("devices", [] {
    std::vector<std::pair<std::string, std::string>> v;
    for (const auto& p : plat::Printers()) v.emplace_back(p.device, p.driver + "," + p.port);
    return v;
  });
  return true;
}();

