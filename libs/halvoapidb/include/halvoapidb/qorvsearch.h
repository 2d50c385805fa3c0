// Element searches of the drawing database library: the search filter, the page and layer
// search test, window selection, point picks and the snapping point searches.
#pragma once
#include <cstring>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvdraw.h"  // the display test and the view record

#pragma pack(push, 1)

// Which elements a window selection takes (60 bytes, copied in and out whole).
struct QorvSearchFilter {
  uint32_t resultMask;    // 0 bit 1 inside, bit 2 crossing the window edge
  uint32_t kindMask;      // 4 0x1 line ... 0x80000 draw group
  uint32_t lineTypeMask;  // 8 bit n: line type n
  uint32_t unused12;      // 12
  uint32_t colourSwitch;  // 16 bit 0: colour 0; bits 1-23 all set: every colour
  uint8_t unused20[8];    // 20
  uint32_t colourSet[8];  // 28 colour c: bit (c-1)%32 of word (c-1)/32
};
static_assert(sizeof(QorvSearchFilter) == 60);
static_assert(offsetof(QorvSearchFilter, colourSwitch) == 16);
static_assert(offsetof(QorvSearchFilter, colourSet) == 28);

#pragma pack(pop)

// Results of classifying an element against a window.
enum : int { WindowInside = 1, WindowCrossing = 2, WindowOutside = 4 };

// The searches carry a point's z as a double in the last eight bytes of QorvPoint.
inline double QorvPointZ(const QorvPoint& p) { double z; std::memcpy(&z, p.w, 8); return z; }
inline void QorvSetPointZ(QorvPoint& p, double z) { std::memcpy(p.w, &z, 8); }

// The view record as the searches read it: the drawing (the reference the caller
// registered for its handle) and the view page mode.
struct QorvViewInfo {
  static QorvRef DrawHandle(const QorvDrawParam& v) { return v.drawHandle; }
  static uint32_t ViewPageMode(const QorvDrawParam& v) { return v.viewPageMode; }
};

// ---- page and layer test, filter, settings ------------------------------------------------
QORV_API int QorvChkFindElement(uint32_t page, uint16_t layer, uint8_t pageMode, int32_t viewPageMode,
                                QorvDbHandle* h);
QORV_API int QorvSetPageDetFlag(int flag);
QORV_API int QorvGetPageDetFlag();
QORV_API int QorvDbSetSerch(const QorvSearchFilter* filter);
QORV_API int QorvDbGetSerch(QorvSearchFilter* dst);
QORV_API int QorvSerchSetGrpFind(int value);
QORV_API int QvSetLockLaySearchMode(int mode);
QORV_API int QvGetLockLaySearchMode();
QORV_API int QvIsLockLayer(QorvElemNode* e, QorvDbHandle* h, const QorvElement* rec);

// ---- window selection and point picks (marks belong to the caller) ------------------------
QORV_API QorvMark* QorvGetWakuElement(QorvRect* rect, QorvDbHandle* h, QorvDrawParam* view);
QORV_API int QorvGetElementMarkByPoint(const QorvPoint* p, double halfWidth, QorvMark** out, QorvDbHandle* h,
                                       QorvDrawParam* view);
QORV_API QorvMark* QorvGetElementMarkByPointWithMark(const QorvPoint* p, double halfWidth, int* out,
                                                     QorvDbHandle* h, int sw, QorvMark* source);

// ---- snaps: 1 and the point found, or 0 and the click point ---------------------------------
QORV_API int QorvSerchPoint(const QorvPoint* click, QorvPoint* result, double d, int32_t ignored,
                            QorvDbHandle* second, QorvDrawParam* view, QorvMark* mark);
QORV_API int QorvSerchPoint2(const QorvPoint* click, QorvPoint* result, double d, QorvDrawParam* view, int sw,
                             QorvMark* mark);
QORV_API int QorvSerchPoint3(const QorvPoint* click, QorvPoint* result, double d, QorvDrawParam* view,
                             QorvMark* mark);
QORV_API int QorvSerchPoint2_2(const QorvPoint* click, QorvPoint* result, double d, QorvDrawParam* view,
                               int32_t ignored);
QORV_API int QorvSerchPoint4(const QorvPoint* click, QorvPoint* result, double d, QorvDrawParam* view,
                             QorvMark* mark);

#define QORV_SEARCH_HV_NAMES(X)                                                                       \
  X(QorvChkFindElement) X(QorvSetPageDetFlag) X(QorvGetPageDetFlag) X(QorvDbSetSerch) X(QorvDbGetSerch) \
  X(QorvSerchSetGrpFind) X(QorvGetWakuElement) X(QorvGetElementMarkByPoint)                          \
  X(QorvGetElementMarkByPointWithMark) X(QorvSerchPoint) X(QorvSerchPoint2) X(QorvSerchPoint3)       \
  X(QorvSerchPoint2_2) X(QorvSerchPoint4)

#define QORV_DECLARE_SEARCH_HV(name) QORV_API decltype(name) Hv_##name;
QORV_SEARCH_HV_NAMES(QORV_DECLARE_SEARCH_HV)
#undef QORV_DECLARE_SEARCH_HV
