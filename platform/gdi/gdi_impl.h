// The drawing layer's inside: GDI objects, device contexts and their devices.
#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <memory>
#include <string>
#include <vector>
#include "hairline.h"
#include "internal/qtdc.h"
#include "plat/gdi.h"

#include <QFile>
#include <QPdfWriter>

namespace plat::gdi {

// The faces the suite's documents and dialogs name (UTF-8), the installed family each
// draws with, and whether its half-width characters are half a cell wide.
struct SuiteFace {
  const char* face;
  const char* family;
  bool fixed;
};
extern const SuiteFace kSuiteFaces[6];

constexpr uint32_t kObjMagic = 0x4F494447;  // "GDIO"
constexpr uint32_t kDcMagic = 0x43444447;   // "GDDC"

struct Obj {
  uint32_t magic = kObjMagic;
  DWORD type = 0;
  bool stock = false;
  virtual ~Obj() { magic = 0; }
};

struct PenObj : Obj {
  DWORD style = PS_SOLID;   // with type, caps and join bits for ExtCreatePen
  int width = 0;            // logical units
  COLORREF color = 0;
  bool ext = false;
  std::vector<DWORD> user;  // PS_USERSTYLE entries
  int StyleKind() const { return (int)(style & PS_STYLE_MASK); }
  bool Geometric() const { return ext && (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct BitmapObj;
struct BrushObj : Obj {
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  std::shared_ptr<QImage> pattern;
};

struct FontObj : Obj {
  LOGFONTA lf{};
};

struct BitmapObj : Obj {
  std::shared_ptr<QImage> img;  // Format_RGB32 always; mono bitmaps hold pure black and white
  bool mono = false;
  int bitCount = 32;            // as created (1, 4, 8, 16, 24, 32)
  // DIB sections: the bits the program sees, kept in step with the image.
  std::vector<uint8_t> dibBits;
  std::vector<uint8_t> dibInfo;  // BITMAPINFO copy (header and colours)
  bool dibSection = false;
  int selectedIn = 0;
  void SyncFromBits();
  void SyncToBits();
};

struct RgnObj : Obj {
  QRegion rgn;
};

struct PalObj : Obj {
  std::vector<PALETTEENTRY> entries;
};

void Register(Obj* o);
bool IsLive(const void* h);
template <typename T>
T* As(HGDIOBJ h, DWORD type) {
  if (!h || !IsLive(h)) return nullptr;
  Obj* o = static_cast<Obj*>(h);
  if (o->magic != kObjMagic || o->type != type) return nullptr;
  return static_cast<T*>(o);
}
inline PenObj* AsPen(HGDIOBJ h) {
  if (auto* p = As<PenObj>(h, OBJ_PEN)) return p;
  return As<PenObj>(h, OBJ_EXTPEN);
}
HGDIOBJ Stock(int which);

// ---- Device contexts --------------------------------------------------------------------
enum class DevKind { Info, Painter, Image, Memory, Recording, Printer };

struct Caps {
  int dpiX = 96, dpiY = 96;
  int width = 1920, height = 1080;      // HORZRES, VERTRES
  int physW = 0, physH = 0, offX = 0, offY = 0;
  int technology = DT_RASDISPLAY;
  int bitsPixel = 32;
};

struct DcState {
  int mapMode = MM_TEXT;
  POINT wOrg{0, 0}, vOrg{0, 0};
  SIZE wExt{1, 1}, vExt{1, 1};
  HPEN penH = nullptr;
  PenObj pen;
  HBRUSH brushH = nullptr;
  BrushObj brush;
  HFONT fontH = nullptr;
  LOGFONTA font{};
  HPALETTE palH = nullptr;
  COLORREF text = 0, bk = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT align = 0;
  int rop2 = R2_COPYPEN;
  int stretch = BLACKONWHITE;
  int fill = ALTERNATE;
  POINT cur{0, 0};
  POINT brushOrg{0, 0};
  int charExtra = 0;
  int arcDir = AD_COUNTERCLOCKWISE;
  bool hasClip = false;
  QRegion clip;  // device units
  COLORREF dcPen = 0, dcBrush = 0xFFFFFF;
};

// A file a job made itself (by creating it exclusively): the only kind it ever removes. Its
// birth time tells it from a later file that got its inode number (-1: the file system
// keeps none).
struct OwnFile {
  std::string path;
  unsigned long long dev = 0, ino = 0;
  bool made = false;
  long long bornSec = -1;
  unsigned bornNsec = 0;
};

// A PDF job's entry in the user's list of jobs under way: the files it made, named with
// their identity, under a lock the job holds while it lives. A job that ended without
// taking them along (killed) leaves its entry unlocked; the next PDF job of any program
// removes what it names that is still the job's own.
class PdfJobEntry {
 public:
  PdfJobEntry() = default;
  ~PdfJobEntry();
  PdfJobEntry(const PdfJobEntry&) = delete;
  PdfJobEntry& operator=(const PdfJobEntry&) = delete;
  bool Open();                                        // made and locked; false without a list
  bool Note(char kind, const OwnFile& file);          // 'R' the reserved name, 'T' the temporary
  std::string Name() const;                           // its file's name; empty without one
  void Keep() { keep_ = true; }                       // left for the next job when the job ends

 private:
  bool WriteLines();
  bool keep_ = false;
  int fd_ = -1;
  std::string path_;
  std::string reserved_, temp_;   // the lines noted
};

struct PrintJob {
  std::string docName;
  std::string finalPath, tmpPath;
  OwnFile reserved;   // the PDF's final name, held from StartDoc on (not for a named output)
  OwnFile temp;       // what the writer writes into, renamed over the final name at the end
  PdfJobEntry entry;  // names reserved and temp until the job ends (PDF jobs only)
  std::unique_ptr<QFile> out;   // before pdf: the writer goes first
  std::unique_ptr<QPdfWriter> pdf;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<QImage> pageImg;
  int pages = 0;
  bool inPage = false;
  size_t callStart = 0;
  int id = 0;
};

}  // namespace plat::gdi

struct PlatDC {
  uint32_t magic = plat::gdi::kDcMagic;
  plat::gdi::DevKind kind = plat::gdi::DevKind::Info;
  plat::gdi::Caps caps;
  plat::gdi::DcState st;
  std::vector<plat::gdi::DcState> saved;

  // Drawing surface.
  QPainter* painter = nullptr;              // what we draw with now (may be null)
  std::unique_ptr<QPainter> ownPainter;
  std::shared_ptr<QImage> image;            // image, recording and window-image devices
  HBITMAP bitmapH = nullptr;                // memory devices: the selected bitmap
  std::shared_ptr<QImage> bitmapImg;
  bool mono = false;                        // memory device with a monochrome bitmap
  QTransform base;                          // device units -> painter coordinates
  bool externalPainter = false;
  // The platform's own lines and fills: where they write, and device points worked out.
  plat::gdi::HairlineImage hair;
  std::vector<POINT> devPoints;

  // Raster operations on engines without them (printers, PDF): a layer image.
  std::unique_ptr<QImage> layer;
  std::unique_ptr<QPainter> layerPainter;
  bool layerDirty = false;
  QRect layerArea;                          // the part of the layer that may differ from white
  bool baseHasClip = false;                 // an outside painter's own clip, kept under ours
  QRegion baseClip;

  // Logging.
  bool recording = false;
  std::vector<plat::GdiCall> calls;

  // Printers.
  bool printer = false;
  std::string prnDevice, prnDriver, prnPort;
  bool addedPrinter = false;                // one a test build added (plat/hooks.h)
  bool addedPageImages = false;
  DEVMODEA dm{};
  std::unique_ptr<plat::gdi::PrintJob> job;
  bool infoOnly = false;
  ABORTPROC abortProc = nullptr;

  ~PlatDC();
};

namespace plat::gdi {

PlatDC* AsDc(HDC dc);
void EnsureGuiApp();

// Painting helpers.
// The painter to draw on, clip applied; null when none. area: what a raster operation
// will touch (device units), for the layer of devices without raster operations.
QPainter* Target(PlatDC* dc, bool rasterOp, const QRect& area = QRect());
void FlushLayer(PlatDC* dc);
QImage* RopImage(PlatDC* dc, const QRect& area);  // an image to combine raster operations on; null when none
void ApplyClip(PlatDC* dc, QPainter* p);
void EndPainting(PlatDC* dc);                  // ends our own painter (before the image changes hands)
void BeginImagePainting(PlatDC* dc);           // starts our own painter on the device's image
// The 32-bit image the device's own painter paints on, set up in dc->hair (pixels, clip,
// colour) for direct writes; false when there is none (windows, printers, other formats).
bool OwnImageTarget(PlatDC* dc, const QColor& colour);
QRect DeviceRect(PlatDC* dc);

// Mapping.
double ScaleX(const DcState& s);
double ScaleY(const DcState& s);
QPointF ToDevF(const DcState& s, double x, double y);
QPoint ToDev(const DcState& s, int x, int y);
QPointF ToLogF(const DcState& s, double x, double y);
QRect ToDevRect(const DcState& s, int l, int t, int r, int b);  // normalised, right/bottom exclusive
void ResetMapping(PlatDC* dc, int mode);

// Colours.
QColor Color(PlatDC* dc, COLORREF c);        // palette indexes resolved; mono devices get black or white
COLORREF ResolveColor(PlatDC* dc, COLORREF c);

// Logging.
void Log(PlatDC* dc, const char* name, std::initializer_list<long> args, const std::string& text = std::string());
void LogV(PlatDC* dc, const char* name, const std::vector<long>& args, const std::string& text = std::string());
// The point-valued settings of a device context (window and viewport origins, current
// position): set with the old value handed back and the call logged, and read.
BOOL SetDcPoint(HDC h, POINT DcState::*field, const char* call, int x, int y, POINT* old);
BOOL GetDcPoint(HDC h, POINT DcState::*field, POINT* p);

// Text.
QString ToQString(const char* sjis, int count, bool japaneseFace);
bool IsJapaneseFace(const LOGFONTA& lf);

// Pens and brushes in device terms.
bool PenIsNull(PlatDC* dc);
QPen MakeQPen(PlatDC* dc, bool forPolyline);
QBrush MakeQBrush(PlatDC* dc, const BrushObj& b);
bool BrushIsNull(const BrushObj& b);
void SetRop2(PlatDC* dc, QPainter* p);
void ResetRop(QPainter* p);
bool Rop2NeedsRaster(int rop2);

// Regions.
QRegion RegionOf(HRGN rgn);
int RegionType(const QRegion& r);

// Bitmaps.
QImage DibToImage(const BITMAPINFO* info, const void* bits, UINT usage, PlatDC* dc, int* srcHeight = nullptr);
bool ImageToDib(const QImage& img, BITMAPINFO* info, void* bits, UINT start, UINT lines, bool mono);
HBITMAP NewBitmap(const QImage& img, bool mono, int bitCount);

// Printers.
void PrinterDeleted(PlatDC* dc);
void LogTestJob(PlatDC* dc, const GdiCall& call);

}  // namespace plat::gdi
