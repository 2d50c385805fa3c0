// The renderer of the drawing database library: draw entry points, element extents, and
// the display test of an element that drawing and searching share.
#pragma once
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvdrawparam.h"

class QorvSurface;

// Counts the elements of the drawing and records their height range in the record (heights
// and elementCount). 1 when given a handle, else 0.
QORV_API int QorvDrawPre(QorvDbHandle* h, QorvDrawParam* p);
// Paints the drawing as the record describes, through a device-context surface on the
// record's window. 1 when given a handle, else 0.
QORV_API int QorvDraw(QorvDbHandle* h, QorvDrawParam* p);
// The same with the caller's surface; nothing happens when the surface is for another
// window than the record's.
QORV_API void QorvDrawAll(QorvDbHandle* h, QorvDrawParam* p, QorvSurface* surface);
QORV_API int Hv_QorvDrawPre(QorvDbHandle* h, QorvDrawParam* p);
QORV_API int Hv_QorvDraw(QorvDbHandle* h, QorvDrawParam* p);

// The box of an element node (as QorvReadElement gives it) in drawing units. 1 for the
// kinds with a box and for a null element (zero box), 0 for any other kind (zero box).
QORV_API int QorvCalcElemRect(QorvRect* out, QorvElemNode* e, QorvDbHandle* h);
QORV_API int Hv_QorvCalcElemRect(QorvRect* out, QorvElemNode* e, QorvDbHandle* h);

// Whether an element of that page, layer and page mode byte is shown in the view page
// mode (0 or 1). 1 shown, 0 not.
QORV_API int QorvChkDspElement(uint32_t page, uint16_t layer, uint8_t pageMode, int32_t viewPageMode,
                               QorvDbHandle* h);
QORV_API int Hv_QorvChkDspElement(uint32_t page, uint16_t layer, uint8_t pageMode, int32_t viewPageMode,
                                  QorvDbHandle* h);
