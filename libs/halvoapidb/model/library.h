// Library-wide state of one copy of the drawing database library, and the internal
// operations the parts of the library share.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "model/store.h"
#include "plat/wintypes.h"

namespace qorv {

// One entry of the Windows font list: the 156-byte enumeration record (logical font with
// the face name at 28, full name at 60, style name) in a 160-byte entry.
struct WinFontEntry {
  uint8_t bytes[160];
  const char* Face() const { return reinterpret_cast<const char*>(bytes + 28); }
  const char* FullName() const { return reinterpret_cast<const char*>(bytes + 60); }
};

// Values of the 65,536 character codes, a fixed number to a code. A file names a few
// hundred or a few thousand codes that lie in a few dozen runs of 256: a block of 256
// codes is made (with the defaults) when a code of it is first set, and the codes of a
// block never set read the defaults, so that a read costs what the file holds.
class CodeTable {
 public:
  static constexpr unsigned kCodes = 65536;
  CodeTable(int width, const double* defaults) : width_(width), defaults_(defaults) {}
  // The values of code (< kCodes).
  const double* At(unsigned code) const {
    const double* b = blocks_[code / kBlock].get();
    return b ? b + (code % kBlock) * width_ : defaults_;
  }
  // The values of code (< kCodes) to be changed; nullptr when its block cannot be had.
  double* Set(unsigned code);

 private:
  static constexpr unsigned kBlock = 256;
  int width_;
  const double* defaults_;
  std::unique_ptr<double[]> blocks_[kCodes / kBlock];
};

// The metrics of a code a dictionary does not list.
inline constexpr double kDefaultMetric[6] = {0, 4.8, 1.2, 6, 0, 9};

struct Dictionary {
  char code[32];
  char name[32];
  char longName[32];
  int32_t kind;       // 0 single-byte, 1 double-byte
  CodeTable metrics{6, kDefaultMetric};
};

struct Library {
  std::string folder;  // suite path of the library's folder, with the trailing backslash
  QorvColorEntry colors[257];
  QorvLineStyle styles[32];
  double widths[16];
  double viewWidth[3] = {0.5, 1.2, 2.0};
  int penType = 1, penTermType = 1, paintType = 0, marginLtyp = 0, paintHigh = 0;
  int rastrDspMd = 5, lockLayerColor = 8, tateFont = 1, profFont = 0, tyutenMd = 1;

  int transFg = 1;     // element reads and writes go through the transforms
  int drawGate = 1;    // the drawing transform may be applied
  int fastAccess = 0;
  int markAccessMode = 0;
  int outOfNodes = 0;  // set when a node could not be had (reported by the readers)
  double eps = 1e-8, mergeEps = 0.0001;
  int maxCoordOn = 0;
  double maxCoord = 1e100;

  HWND logWindow = nullptr;
  unsigned logMessage = 0;

  std::vector<WinFontEntry> winFonts;
  bool winFontsPending = false;  // to be enumerated when first asked for
  std::vector<Dictionary> dicts;  // in file order, at most 100
  std::unique_ptr<CodeTable> offsets;  // one vertical shift a code; null until read
  std::vector<uint8_t> strokeFont[3];

  ObjectTable loose{kTagLoose};  // references not (yet) in a drawing
  Registry* registry = nullptr;  // the drawings this copy works on, by number (shared)

  void* module = nullptr;
};

Library& Lib();

// ---- log --------------------------------------------------------------------------------
void FindLogViewer();  // looks for the viewer window when none is known
void Log(const char* kind, const char* text, int32_t value);

// ---- start-up ---------------------------------------------------------------------------
void BuiltInStyles(Library& L);
void ReadStyleSettings(Library& L, const std::string& iniPath);
void LoadDictionaries(Library& L);
void FreeDictionaries(Library& L);
// The stroke fonts and text dictionaries are read when text first needs them, not when
// the library is loaded: most programs that link it draw no drawing at all. What is
// missing then (a font or the dictionaries not set otherwise) is read from the library's
// folder, once.
void EnsureTextData();
void EnumerateWinFonts(Library& L);
// The Windows font list (enumerated now when that was put off at start-up).
const std::vector<WinFontEntry>& WinFonts();
// 1 when face (a leading "@" dropped) is the face or full name of a listed Windows font.
int WinFontListed(const char* face);

// ---- handles, pages ---------------------------------------------------------------------
Store* UseHandle(QorvDbHandle* h);  // the store of a live handle (StoreOf)
// The name text a layer-name reference of drawing s gives (nullptr for none).
const char* LayerNameText(Store* s, QorvRef r);
// Layer names handed to drawing s with a header, layer block or page: another drawing's
// names become copies of the drawing's own.
void OwnLayerNames(Store* s, QorvLayerInfo& li);
QorvDbInfo* HeaderOf(QorvDbHandle* h);
void InitHeader(QorvDbInfo* info);
QorvDbLink* FindPageLink(QorvDbHandle* h, int page);
QorvPageRec* FindPage(QorvDbHandle* h, int page);
void ComputeTransformKind(QorvTransform& t);

// ---- elements -----------------------------------------------------------------------------
enum class Dir { ToDrawing, ToPage };
void TransformToDrawing(QorvDbHandle* h, int page, QorvElement& rec);
void TransformToPage(QorvDbHandle* h, int page, QorvElement& rec);
void ApplyTransform(const QorvTransform& t, QorvElement& rec, bool inverse);
void ReadOut(QorvDbHandle* h, const QorvElemNode* n, QorvElement* dst);

// Write pipeline: stages the caller's record (transforms, text copy). False on failure;
// on success the staged node may own a text block (released by DropStaged).
bool StageRecord(QorvDbHandle* h, Store* s, const QorvElement* rec, QorvElemNode& staged);
void DropStaged(Store* s, QorvElemNode& staged);
enum { kLinkFront = 0, kLinkAfter = 1, kLinkEnd = 2 };
QorvElemNode* LinkNewNode(QorvDbHandle* h, Store* s, const QorvElemNode& staged, int mode, QorvElemNode* after);
QorvElemNode* LinkNewMember(QorvDbHandle* h, Store* s, const QorvElemNode& staged, QorvElemNode* head,
                            QorvElemNode* refMember);
void LinkMainAfter(QorvDbHandle* h, Store* s, QorvElemNode* n, QorvElemNode* after);
void LinkMainEnd(QorvDbHandle* h, Store* s, QorvElemNode* n);
void LinkMainFront(QorvDbHandle* h, Store* s, QorvElemNode* n);
void UnlinkFromList(QorvDbHandle* h, Store* s, QorvElemNode* n);
int UnlinkElement(QorvElemNode* n, QorvDbHandle* h, int mode);
void ReleaseElementData(Store* s, QorvElemNode* n);
void ReleaseElementDeep(Store* s, QorvElemNode* n);  // with its members
void CollectSubtree(Store* s, QorvElemNode* head, std::vector<QorvElemNode*>& out);
void LinkAfterInChain(Store* s, QorvElemNode* n, QorvElemNode* x);
bool IsMember(const QorvElemNode* n);
// A node of drawing s (false for none, or a node of another drawing).
inline bool InStore(const QorvElemNode* n, const Store* s) { return n && s && n->store == s; }
inline uint16_t KindOf(const QorvElemNode* n) { return qorv_rec::Kind(n->rec); }
int FigureIndexOf(QorvDbHandle* h, Store* s, QorvElemNode* def);
// Gives a figure reference (or a drawing group) the index of its definition in the
// definitions list, and the definition when it is known (else found by the index on the
// next look).
void SetFigureIndex(QorvElemNode* n, int32_t index, QorvElemNode* def = nullptr);
bool CopyText(Store* s, const QorvElement& src, QorvElement& dst);
void DeleteAllElements(QorvDbHandle* h, Store* s);

// ---- data records -------------------------------------------------------------------------
enum { kListElement = 0, kListHandle = 1, kListJournal = 2 };
QorvDbLink* AddLink(QorvDbHandle* h, Store* s, QorvElemNode* owner, int listKind, const QorvDbLink* image);
int DelLink(QorvDbHandle* h, Store* s, QorvDbLink* rec, QorvElemNode* owner, int listKind);
void ReleaseLinkWithData(Store* s, QorvDbLink* l);
// Appends copies of src's data records (of drawing from) to dst's list (of drawing to).
bool CopyDataRecords(Store* from, QorvElemNode* src, Store* to, QorvElemNode* dst);

// ---- undo journal -------------------------------------------------------------------------
int DbAddUndo(QorvElemNode* e, QorvDbHandle* h, int code, QorvElemNode* saved, QorvElemNode* group);
void DropRedoTail(QorvDbHandle* h, Store* s, QorvDbLink* from);
void TrimUndoHead(QorvDbHandle* h, Store* s, QorvDbLink* upTo);
void FreeUndoList(QorvDbHandle* h, Store* s);

// ---- drawing-layer seams (bitmaps) ---------------------------------------------------------
void DeleteBitmapObject(void* bitmap);
// Raster pictures: a kind-55 element's TIFF data and bitmap released; a kind-50 picture's
// DIB block released; the undo copy of a kind-55 element given its own compressed picture
// and no bitmap (false, with no blocks in the copy, when that could not be made).
void ReleaseRasterBuffers(Store* s, QorvElemNode* n);
void ReleasePictureDib(Store* s, QorvRef ref);
bool KeepPictureCompressed(const QorvElement& from, QorvElement& copy);

}  // namespace qorv

// Second names: Hv_name is the same function as name.
#define QORV_HV(name) extern "C" __attribute__((visibility("default"))) \
  decltype(name) Hv_##name __attribute__((alias(#name)));
