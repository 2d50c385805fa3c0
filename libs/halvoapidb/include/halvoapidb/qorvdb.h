// The drawing database library (HalvoApiDb / Qorvex): records that cross its boundary and
// its exported functions.
//
// Records keep their Windows sizes and offsets, because programs read them at fixed
// offsets and drawing files store them whole. A field that holds an address on Windows
// holds a 32-bit reference (QorvRef) here: the library maps it to the object through the
// drawing that owns it (QorvRefAddress). A caller that puts its own object into such a
// field registers it first (QorvRefRegister) and stores the reference it gets.
//
// A reference belongs to one drawing and is resolved there, whichever drawing the record
// holding it is handed to: a record read from one drawing and written into another brings
// copies of its text, data and layer names into the destination, and an element node of
// one drawing named in an operation on another is refused. References made with a null
// handle (QorvCopyString, QorvRefRegister without a drawing) belong to the library copy
// that made them.
#pragma once
#include <cstddef>
#include <cstdint>

#define QORV_API extern "C" __attribute__((visibility("default")))

typedef uint32_t QorvRef;  // 0 = none

#pragma pack(push, 1)

// Page-to-parent coordinate transform (97 bytes).
struct QorvTransform {
  double scale;        // 0
  double carried8;     // 8
  double angle;        // 16 rotation in radians
  double x0, y0;       // 24, 32 reference point in the page
  double carried40;    // 40
  double x1, y1;       // 48, 56 target point in the parent
  double carried64;    // 64
  double cosv, sinv;   // 72, 80
  int32_t kind;        // 88 0 rotation+scale+shift, 1 scale+shift, 2/3 shift
  float f92;           // 92 cleared when a page is stored
  uint8_t b96;         // 96
};
static_assert(sizeof(QorvTransform) == 97);

// The caller-owned drawing handle (397 bytes).
struct QorvDbHandle {
  QorvRef view;            // 0 view record of the window showing the drawing (caller's)
  int32_t elemCount;       // 4
  int32_t figCount;        // 8
  QorvRef firstElem;       // 12
  QorvRef firstFig;        // 16
  QorvRef lastElem;        // 20
  QorvRef lastFig;         // 24
  QorvRef preview;         // 28 preview bitmap (deleted with the drawing)
  QorvRef gmem32;          // 32 global block (freed with the drawing)
  QorvRef gmem36;          // 36 global block (not freed)
  QorvRef gmem40[4];       // 40..52 global blocks (freed with the drawing)
  uint8_t store[12];       // 56..67 the library's own: where the drawing's objects live
  uint32_t markBits;       // 68 mark bits in use
  QorvRef undoFirst;       // 72
  QorvRef undoPos;         // 76
  int32_t undoOn;          // 80
  int32_t format;          // 84 (101)
  QorvRef firstLink;       // 88 first QorvDbLink (pages, handle data)
  QorvRef header;          // 92 the drawing's QorvDbInfo
  int32_t zero96;          // 96
  uint8_t carried100[64];  // 100
  uint32_t pageShow[16];   // 164
  uint32_t pageSearch[16]; // 228
  QorvRef file;            // 292
  int32_t drawTransOn;     // 296
  QorvTransform drawTrans; // 300
};
static_assert(sizeof(QorvDbHandle) == 397);

struct QorvLineStyle {  // 389 bytes
  char name[257];
  int32_t count;  // 0-16 dashes
  double dash[16];
};
static_assert(sizeof(QorvLineStyle) == 389);

struct QorvColorEntry {  // 269 bytes
  char name[257];
  int32_t red, green, blue;
};
static_assert(sizeof(QorvColorEntry) == 269);

struct QorvLayerInfo {  // 19,844 bytes
  int32_t current;          // 0
  uint16_t show[64];        // 4
  uint16_t search[64];      // 132
  uint16_t lock[64];        // 260
  QorvRef name[1024];       // 388 257-byte name blocks
  char code[1024][11];      // 4484
  uint8_t unused[4096];     // 15748
};
static_assert(sizeof(QorvLayerInfo) == 19844);

struct QorvDbInfo {  // 105,862 bytes
  int16_t format;               // 0
  char path[256];               // 2
  uint8_t unused258[4];         // 258
  char ext[32];                 // 262
  char text1[7][257];           // 294 texts 1-7
  int16_t created[7];           // 2093 year, month, day, weekday, hour, minute, second
  int16_t updated[7];           // 2107
  char text8[7][257];           // 2121 texts 8-14
  double areaWidth;             // 3920
  double areaHeight;            // 3928
  double paperWidth;            // 3936
  double paperHeight;           // 3944
  double scale;                 // 3952
  int16_t paperCode;            // 3960
  uint8_t block3962[257];       // 3962
  int32_t originAtZero;         // 4219
  int32_t elementCount;         // 4223
  int32_t carried4227[2];       // 4227
  double distTolerance;         // 4235
  double angleTolCos;           // 4243
  double angleTolSin;           // 4251
  uint8_t carried4259;          // 4259
  uint8_t b4260;                // 4260
  int16_t s4261;                // 4261
  int32_t carried4263;          // 4263
  double carried4267[2];        // 4267
  uint8_t unused4283[10];       // 4283
  double d4293;                 // 4293
  double d4301;                 // 4301
  QorvLayerInfo layers;         // 4309
  QorvLineStyle styles[32];     // 24153
  QorvColorEntry colors[257];   // 36601
  double penWidth[16];          // 105734
};
static_assert(sizeof(QorvDbInfo) == 105862);
static_assert(offsetof(QorvDbInfo, created) == 2093);
static_assert(offsetof(QorvDbInfo, areaWidth) == 3920);
static_assert(offsetof(QorvDbInfo, originAtZero) == 4219);
static_assert(offsetof(QorvDbInfo, distTolerance) == 4235);
static_assert(offsetof(QorvDbInfo, layers) == 4309);
static_assert(offsetof(QorvDbInfo, styles) == 24153);
static_assert(offsetof(QorvDbInfo, colors) == 36601);
static_assert(offsetof(QorvDbInfo, penWidth) == 105734);

struct QorvPageRec {  // 106,349 bytes
  int32_t carried0[3];   // 0
  int32_t mode;          // 12
  int32_t carried16;     // 16
  int32_t parent;        // 20
  int32_t carried24;     // 24
  QorvDbInfo info;       // 28
  char shortText[5];     // 105890
  char text[260];        // 105895
  QorvTransform trans;   // 106155
  QorvTransform trans2;  // 106252
};
static_assert(sizeof(QorvPageRec) == 106349);
static_assert(offsetof(QorvPageRec, trans) == 106155);

// The record of every linked list of the library (64 bytes).
struct QorvDbLink {
  int32_t type;       // 0
  int32_t number;     // 4
  int32_t length;     // 8
  int32_t key;        // 12 key, inline value, or the step-end flag of a journal record
  uint32_t markBits;  // 16
  uint8_t value8[8];  // 20
  QorvRef data;       // 28 data block; journal: the element
  int32_t v[6];       // 32..52 journal: prev, next, prev member, next member, saved copy, head
  QorvRef next;       // 56
  QorvRef prev;       // 60
};
static_assert(sizeof(QorvDbLink) == 64);

// An element record: 172 bytes and the word after it (174 bytes across the interface).
// Coordinates are f64 millimetres, angles f64 radians, at the offsets the kinds give.
struct QorvElement {
  uint8_t b[172];
  uint16_t extra;
};
static_assert(sizeof(QorvElement) == 174);

// A point as the geometry functions take it: x, y and two words that are not read.
struct QorvPoint {
  double x, y;
  uint32_t w[2];
};
static_assert(sizeof(QorvPoint) == 24);

// A box in drawing units: min x, max y, max x, min y (left, top, right, bottom, y up).
struct QorvRect {
  double x1, y1, x2, y2;
};
static_assert(sizeof(QorvRect) == 32);

#pragma pack(pop)

// A selection set over one drawing (allocated by the library).
struct QorvMark {
  QorvDbHandle* handle;
  uint32_t bit;
  int32_t count;
  int32_t kind;  // 0 elements, 1 undo records
  void* cursor;  // undo-record marks: the record reached by the last step
};

// Element nodes and data records handed out by the library are opaque addresses.
struct QorvElemNode;

// Element kinds.
enum : uint16_t {
  QORV_LINE = 1, QORV_POINT = 2, QORV_CIRCLE = 3, QORV_ARC = 4, QORV_TEXT = 5,
  QORV_ELLIPSE = 6, QORV_ELLARC = 7, QORV_GROUP = 21, QORV_GROUP22 = 22, QORV_DRAWGROUP = 70,
  QORV_FIGDEF = 31, QORV_FIGREF = 32, QORV_PICTURE = 50, QORV_CPICTURE = 55
};

// Offsets of the element fields most callers use.
enum : int {
  QE_KIND = 0, QE_LAYER = 4, QE_PAGEMODE = 6, QE_PAGE = 7, QE_COLOR = 11, QE_LTYPE = 13, QE_WIDTH = 14,
  QE_X1 = 33, QE_Y1 = 41, QE_Z1 = 49, QE_X2 = 57, QE_Y2 = 65, QE_Z2 = 73,
  QE_RADIUS = 57, QE_START = 65, QE_END = 73, QE_DIR = 81, QE_POINT_ANGLE = 58,
  QE_TEXT_ALIGN = 13, QE_TEXT_OFSX = 14, QE_TEXT_OFSY = 22, QE_TEXT_ANGLE = 30, QE_TEXT_ANGLE2 = 38,
  QE_TEXT_HEIGHT = 46, QE_TEXT_WFACTOR = 54, QE_TEXT_SPACING = 62, QE_TEXT_FONT = 70,
  QE_TEXT_FLAGS = 102, QE_TEXT_X = 112, QE_TEXT_Y = 120, QE_TEXT_REF = 136,
  QE_ELL_RATIO = 81, QE_ELL_START = 89, QE_ELL_END = 97, QE_ELL_DIR = 105,
  QE_FIG_SCALE = 33, QE_FIG_SCALE2 = 41, QE_FIG_ANGLE = 49, QE_FIG_X = 57, QE_FIG_Y = 65,
  QE_PIC_BITMAP = 105, QE_PIC_GMEM = 113, QE_PIC_ANGLE = 129,
  QE_CP_ANGLE = 73, QE_CP_SIN = 81, QE_CP_COS = 89, QE_CP_BUF1 = 115, QE_CP_BUF2 = 123
};

// What a registered object is and who releases it.
enum : int {
  QORV_REF_CALLER = 0,    // the caller keeps it; the library only refers to it
  QORV_REF_BLOCK256 = 1,  // a block from QorvGet256Mem, released with its owner
  QORV_REF_GLOBAL = 2,    // a global memory handle (HGLOBAL), freed with its owner
  QORV_REF_BITMAP = 3     // a bitmap of the drawing layer, deleted with its owner
};

// ---- references ---------------------------------------------------------------------
// Registers an object with the drawing (or, with a null handle, with this library copy
// for a parameter block or a block not yet in a drawing) and gives its reference.
QORV_API QorvRef QorvRefRegister(const void* object, int ownership, QorvDbHandle* h);
// The object a reference names: a node, data record, block, header, page or a registered
// object; null when the reference names nothing.
QORV_API void* QorvRefAddress(QorvRef ref, QorvDbHandle* h);
// The reference of an address the library handed out or that was registered; 0 if none.
QORV_API QorvRef QorvRefOf(const void* address, QorvDbHandle* h);
// Drops a registration (releasing the object when the drawing owns it). 1 or 0.
QORV_API int QorvRefRelease(QorvRef ref, QorvDbHandle* h);

// ---- handle, header, layers, pages, small blocks ------------------------------------
QORV_API int QorvCreateDB(QorvDbHandle* h);
QORV_API int QorvDeleteDB(QorvDbHandle* h);
QORV_API int QorvGetDBInfo(QorvDbInfo* dst, QorvDbHandle* h);
QORV_API int QorvSetDBInfo(const QorvDbInfo* src, QorvDbHandle* h);
QORV_API QorvDbInfo* QorvGetDbInfoPtr(int key, QorvDbHandle* h);
QORV_API int QorvGetLayerInfo(int page, QorvLayerInfo* dst, QorvDbHandle* h);
QORV_API int QorvSetLayerInfo(int page, const QorvLayerInfo* src, QorvDbHandle* h);
QORV_API int QorvSetLayerName(int page, int layer, const char* text, QorvDbHandle* h);
QORV_API int QorvGetLayerName(int page, int layer, int shorten, char* dst, QorvDbHandle* h);
QORV_API int QorvAddPage(int page, QorvPageRec* rec, QorvDbHandle* h);
QORV_API int QorvChgPage(int page, QorvPageRec* rec, QorvDbHandle* h);
QORV_API int QorvGetPage(int page, QorvPageRec* dst, QorvDbHandle* h);
QORV_API int QorvChkPage(int page, QorvDbHandle* h);
QORV_API int QorvDelPage(int page, QorvDbHandle* h);
QORV_API int QorvGetPageCount(QorvDbHandle* h);
QORV_API int QorvGetNextPage(int after, QorvPageRec* dst, QorvDbHandle* h);
QORV_API int QorvGetDownNextPage(int parent, int after, QorvDbHandle* h);
QORV_API int QorvGetPageLv(int page, QorvDbHandle* h);
QORV_API int QorvGetPageUseBit(void* bits196, QorvDbHandle* h);
QORV_API QorvPageRec* QorvGetPtPage(int page, QorvDbHandle* h);
QORV_API int QorvSetTransFg(int value);
QORV_API int QorvGetElmNum(QorvDbHandle* h);
QORV_API int QorvGetFgrpElmNum(QorvDbHandle* h);
QORV_API char* QorvGet256Mem();
QORV_API int QorvFree256Mem(char* block);

// ---- elements ------------------------------------------------------------------------
QORV_API QorvElemNode* QorvReadElement(QorvElemNode* start, int step, QorvElement* dst, QorvDbHandle* h);
QORV_API QorvElement* QorvMemChangeElement(QorvElement* dst, const QorvElement* src);
QORV_API QorvElemNode* QorvAppendElement(const QorvElement* rec, QorvDbHandle* h);
QORV_API QorvElemNode* QorvInsertElement(QorvElemNode* after, const QorvElement* rec, QorvDbHandle* h);
QORV_API QorvElemNode* QorvChangeElement(QorvElemNode* e, const QorvElement* rec, QorvDbHandle* h);
QORV_API int QorvDeleteElement(QorvElemNode* e, QorvDbHandle* h);
QORV_API int QorvAllDeleteElement(QorvDbHandle* h);
QORV_API QorvElemNode* QorvAppendElementEx1(const QorvElement* rec, QorvDbHandle* h);
QORV_API int QorvAppendElementEx2(int count, const QorvElement* recs, QorvElemNode** nodes, QorvDbHandle* h);
QORV_API int QorvCopyString(const QorvElement* src, QorvElement* dst);
QORV_API int QorvElemLinkMemFree(QorvElemNode* e);

// ---- groups, figures, tags, data -----------------------------------------------------
QORV_API QorvElemNode* QorvAppendMemberElement(const QorvElement* rec, QorvElemNode* head, QorvDbHandle* h);
QORV_API QorvElemNode* QorvAppendMemberElementExt(const QorvElement* rec, QorvElemNode* head, QorvDbHandle* h,
                                                  QorvElemNode* refMember);
QORV_API QorvElemNode* QorvAppendDrawGroup(QorvElemNode* owner, const QorvElement* rec, QorvDbHandle* h);
QORV_API QorvElemNode* QorvAppendDrawGroupMember(QorvElemNode* head, QorvElemNode* refMember,
                                                 const QorvElement* rec, QorvDbHandle* h);
QORV_API QorvElemNode* QorvAppendElementEx3(int count, const QorvElement* recs, QorvElemNode** nodes, QorvDbHandle* h);
QORV_API QorvElemNode* QorvMakeGroupExtr(QorvMark* mark);
QORV_API QorvElemNode* QorvReadFirstMember(QorvElemNode* e, QorvElement* dst, QorvDbHandle* h);
QORV_API QorvElemNode* QorvReadNextMember(QorvElemNode* e, QorvElement* dst, QorvDbHandle* h);
QORV_API QorvElemNode* QorvReadNextMember2(QorvElemNode* head, QorvElemNode* cur, QorvElement* dst, QorvDbHandle* h);
QORV_API int QorvGetMemberNum(QorvElemNode* e, QorvDbHandle* h);
QORV_API QorvElemNode* QorvCreateFgroupHead(const QorvElement* rec, QorvDbHandle* h);
QORV_API QorvElemNode* QorvAppendFgroup(QorvElemNode* def, const QorvElement* rec, QorvDbHandle* h);
QORV_API QorvElemNode* QorvInsertFgroup(QorvElemNode* after, QorvElemNode* def, const QorvElement* rec, QorvDbHandle* h);
QORV_API QorvElemNode* QorvGetFgroupHeaderIdx(QorvElemNode* e, QorvDbHandle* h);
QORV_API QorvElemNode* QorvReadFgroupElement(QorvElemNode* start, int step, QorvElement* dst, QorvDbHandle* h);
QORV_API int QorvGetTag(QorvElemNode* e, int type);
QORV_API int QorvSetTag(QorvElemNode* e, int type, int value);
QORV_API int QorvGetTagString(QorvElemNode* e, char* dst);
QORV_API int QorvSetTagString(QorvElemNode* e, const char* text);
QORV_API int QorvGet256UserData(QorvElemNode* e, void* dst);
QORV_API int QorvSet256UserData(QorvElemNode* e, const void* data);
QORV_API int QorvGetExtrData(QorvElemNode* e, int type, int number, int* length, void* dst);
QORV_API int QorvSetExtrData(QorvElemNode* e, int type, int number, int length, const void* src);
QORV_API QorvElemNode* QorvFFTagElement(QorvElemNode* start, int unused, QorvDbHandle* h);
QORV_API QorvElemNode* QorvFFTagFasHeader(QorvElemNode* start, int unused, QorvDbHandle* h);
QORV_API int QorvElemParaCpy(QorvElemNode* src, QorvElemNode* dst, int mode);
QORV_API int QorvElementParamCopy(QorvElemNode* src, QorvElemNode* dst);
QORV_API int QorvDbAddData(QorvDbHandle* h, const QorvDbLink* image);
QORV_API QorvDbLink* QorvDbGetData(QorvDbHandle* h, int type, QorvDbLink* prev, QorvDbLink* dst);
QORV_API int QorvDbDelData(QorvDbHandle* h, QorvDbLink* rec);

// ---- settings, log, fonts --------------------------------------------------------------
QORV_API int QorvLog(const char* kind, const char* text, int32_t value);
QORV_API int QorvStyleInit(const QorvColorEntry* colors, const QorvLineStyle* styles, const double* widths);
QORV_API int QorvStyleGet(QorvColorEntry* colors, QorvLineStyle* styles, double* widths);
QORV_API int QorvGetFontNum(int kind);
QORV_API int QorvGetFontNm(int kind, int index, char* dst);
QORV_API int QorvGetDicLname(char* text);
QORV_API int QorvDicFunction(int code, void* block);

// ---- marks -----------------------------------------------------------------------------
QORV_API QorvMark* QorvCreateMark(QorvDbHandle* h);
QORV_API QorvMark* QorvCreateLinkMark(QorvDbHandle* h);
QORV_API int QorvDestroyMark(QorvMark* m);
QORV_API int QorvSetMark(void* item, QorvMark* m);
QORV_API int QorvDelMark(void* item, QorvMark* m);
QORV_API int QorvChkMark(void* item, QorvMark* m);
QORV_API QorvElemNode* QorvGetNextMark(void* prev, QorvMark* m);
QORV_API QorvElemNode* QorvGetBackMark(void* prev, QorvMark* m);
QORV_API QorvElemNode* QorvGetExtNextMark(void* prev, QorvMark* m);
QORV_API int QorvAllMarkClear(QorvMark* m);
QORV_API int QorvGetMarkNum(QorvMark* m);
QORV_API int QorvSetMarkAccessMode(int value);
QORV_API int QorvSetLinkMark(QorvElemNode* first, uint32_t mask);

// ---- undo journal ------------------------------------------------------------------------
QORV_API int QorvUndoFgSet(QorvDbHandle* h, int value);
QORV_API int QorvUndoFgGet(QorvDbHandle* h);
QORV_API int QorvMakUndoPass(QorvDbHandle* h);
QORV_API int QorvIsUndo(QorvDbHandle* h);
QORV_API int QorvIsRedo(QorvDbHandle* h);
QORV_API int QorvCheckUndo(int steps, uint32_t ignored, QorvDbHandle* h);
QORV_API int QorvClearUndoElement(QorvDbHandle* h);
QORV_API int QorvUndoDelElement(QorvElemNode* e, QorvDbHandle* h);
QORV_API int QorvUndoAddElement(QorvElemNode* e, QorvDbHandle* h, int place, QorvElemNode* after);
QORV_API int QorvUndoChgElement(QorvElemNode* a, QorvElemNode* b);
QORV_API int QorvUndoAddMemberElement(QorvElemNode* member, QorvElemNode* pred, int sw, uint32_t ignored,
                                      QorvElemNode* head);
QORV_API int QorvUndoDelMemberElement(QorvElemNode* member, uint32_t ignored1, int sw, uint32_t ignored2,
                                      QorvElemNode* head);

// ---- geometry settings and switches ---------------------------------------------------------
QORV_API int QorvGetEps(double* tolerance, double* mergeTolerance);
QORV_API int QorvSetEps(double tolerance, double mergeTolerance);
QORV_API int QorvSetMaxCoord(int sw, double limit);
QORV_API int QorvFastAccessOn();
QORV_API int QorvFastAccessOff();

// ---- names that do nothing (they read no argument) -------------------------------------------
QORV_API int QorvDeleteMemberElement(...);
QORV_API void* QorvGetWakuElementForView(...);
QORV_API int QvCreateMemPools(...);
QORV_API int QorvAppendUndoElement(...);
QORV_API int QorvAllFreeEBuffer(...);
QORV_API int QorvClearDustMemory(...);
QORV_API int QorvMemDeleteFgrpMember(...);
QORV_API int QorvMemInsertElement(...);
QORV_API int QorvMemInsertMember(...);
QORV_API int CheckPTRElemBuffer(...);

// ---- component-server entry points ------------------------------------------------------------
QORV_API long DllCanUnloadNow();
QORV_API long DllGetClassObject(const void* clsid, const void* iid, void** out);
QORV_API long DllRegisterServer();
QORV_API long DllUnregisterServer();

// Second names with the prefix Hv_: the same functions.
#define QORV_HV_NAMES(X)                                                                          \
  X(QorvCreateDB) X(QorvDeleteDB) X(QorvGetDBInfo) X(QorvSetDBInfo) X(QorvGetDbInfoPtr)           \
  X(QorvGetLayerInfo) X(QorvSetLayerInfo) X(QorvGetLayerName) X(QorvSetLayerName) X(QorvAddPage)  \
  X(QorvDelPage) X(QorvChgPage) X(QorvGetPage) X(QorvChkPage) X(QorvGetPageUseBit)                \
  X(QorvGetPageCount) X(QorvGetNextPage) X(QorvGetPageLv) X(QorvGetDownNextPage) X(QorvGetPtPage) \
  X(QorvSetTransFg) X(QorvGetElmNum) X(QorvGetFgrpElmNum) X(QorvGet256Mem) X(QorvFree256Mem)      \
  X(QorvReadElement) X(QorvAppendElement) X(QorvAppendElementEx1) X(QorvAppendElementEx2)         \
  X(QorvInsertElement) X(QorvChangeElement) X(QorvDeleteElement) X(QorvAllDeleteElement)          \
  X(QorvMemChangeElement) X(QorvElemLinkMemFree) X(QorvCopyString)                                \
  X(QorvAppendMemberElement) X(QorvAppendMemberElementExt) X(QorvAppendDrawGroup)                 \
  X(QorvAppendDrawGroupMember) X(QorvAppendElementEx3) X(QorvMakeGroupExtr)                       \
  X(QorvReadNextMember2) X(QorvGetMemberNum) X(QorvCreateFgroupHead) X(QorvAppendFgroup)          \
  X(QorvInsertFgroup) X(QorvGetFgroupHeaderIdx) X(QorvReadFgroupElement) X(QorvGetTag)            \
  X(QorvSetTag) X(QorvGetTagString) X(QorvSetTagString) X(QorvGet256UserData)                     \
  X(QorvSet256UserData) X(QorvGetExtrData) X(QorvSetExtrData) X(QorvFFTagElement)                 \
  X(QorvFFTagFasHeader) X(QorvElementParamCopy) X(QorvLog) X(QorvStyleInit) X(QorvStyleGet)       \
  X(QorvGetFontNum) X(QorvGetFontNm) X(QorvDicFunction) X(QorvGetDicLname)                        \
  X(QorvCreateMark) X(QorvCreateLinkMark) X(QorvDestroyMark) X(QorvSetMark) X(QorvDelMark)        \
  X(QorvChkMark) X(QorvGetNextMark) X(QorvGetBackMark) X(QorvGetExtNextMark) X(QorvAllMarkClear)  \
  X(QorvGetMarkNum) X(QorvSetMarkAccessMode) X(QorvSetLinkMark) X(QorvUndoFgSet) X(QorvUndoFgGet) \
  X(QorvIsUndo) X(QorvIsRedo) X(QorvCheckUndo) X(QorvClearUndoElement) X(QorvMakUndoPass)         \
  X(QorvUndoDelElement) X(QorvUndoAddElement) X(QorvUndoChgElement) X(QorvUndoAddMemberElement)   \
  X(QorvUndoDelMemberElement) X(QorvAppendUndoElement) X(QorvGetEps) X(QorvSetEps)                \
  X(QorvFastAccessOn) X(QorvFastAccessOff) X(QorvDeleteMemberElement) X(QorvGetWakuElementForView)

#define QORV_DECLARE_HV(name) QORV_API decltype(name) Hv_##name;
QORV_HV_NAMES(QORV_DECLARE_HV)
// Both Hv_ reading names are second names of QorvReadFirstMember.
QORV_API decltype(QorvReadFirstMember) Hv_QorvReadFirstMember;
QORV_API decltype(QorvReadFirstMember) Hv_QorvReadNextMember;
#undef QORV_DECLARE_HV

// ---- field helpers for callers (plain byte access at the record offsets) ----------------------
#include <cstring>
namespace qorv_rec {
inline double F64(const QorvElement& e, int off) { double v; std::memcpy(&v, e.b + off, 8); return v; }
inline void SetF64(QorvElement& e, int off, double v) { std::memcpy(e.b + off, &v, 8); }
inline int32_t I32(const QorvElement& e, int off) { int32_t v; std::memcpy(&v, e.b + off, 4); return v; }
inline void SetI32(QorvElement& e, int off, int32_t v) { std::memcpy(e.b + off, &v, 4); }
inline uint32_t U32(const QorvElement& e, int off) { uint32_t v; std::memcpy(&v, e.b + off, 4); return v; }
inline void SetU32(QorvElement& e, int off, uint32_t v) { std::memcpy(e.b + off, &v, 4); }
inline int16_t I16(const QorvElement& e, int off) { int16_t v; std::memcpy(&v, e.b + off, 2); return v; }
inline void SetI16(QorvElement& e, int off, int16_t v) { std::memcpy(e.b + off, &v, 2); }
inline uint16_t Kind(const QorvElement& e) { uint16_t v; std::memcpy(&v, e.b, 2); return v; }
inline void SetKind(QorvElement& e, uint16_t k) { std::memcpy(e.b, &k, 2); }
inline int32_t Page(const QorvElement& e) { return I32(e, QE_PAGE); }
inline void SetPage(QorvElement& e, int32_t p) { SetI32(e, QE_PAGE, p); }
}  // namespace qorv_rec
