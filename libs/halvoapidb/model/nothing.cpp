// Names the outside CAD program binds that have nothing left to do, and the entry points
// of an in-process component server that the library has always exported.
#include "model/library.h"

extern "C" int QorvDeleteMemberElement(...) { return 0; }
extern "C" void* QorvGetWakuElementForView(...) { return nullptr; }
extern "C" int QvCreateMemPools(...) { return 0; }
extern "C" int QorvAllFreeEBuffer(...) { return 1; }
extern "C" int QorvClearDustMemory(...) { return 1; }
extern "C" int QorvMemDeleteFgrpMember(...) { return 1; }
extern "C" int QorvMemInsertElement(...) { return 1; }
extern "C" int QorvMemInsertMember(...) { return 1; }
extern "C" int CheckPTRElemBuffer(...) { return 1; }

QORV_HV(QorvDeleteMemberElement)
QORV_HV(QorvGetWakuElementForView)

// No component class is served: the library can always be unloaded and registers nothing.
extern "C" long DllCanUnloadNow() { return 0; }                    // S_OK
extern "C" long DllGetClassObject(const void*, const void*, void** out) {
  if (out) *out = nullptr;
  return (long)0x80040111L;                                        // CLASS_E_CLASSNOTAVAILABLE
}
extern "C" long DllRegisterServer() { return 0; }
extern "C" long DllUnregisterServer() { return 0; }
