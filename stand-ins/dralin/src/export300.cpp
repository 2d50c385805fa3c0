// dralin300: the reader of the masters of 積算 version 3 (one price, two labour factors, a
// flag in place of the class letter), exported by name.
#include "dralin/readers.h"

#define DRALIN_EXPORT extern "C" __attribute__((visibility("default")))

DRALIN_EXPORT void SetMst1Data(const char* l, char* a, char* b, char* c, char* d) {
  dralin::v300::SetMst1Data(l, a, b, c, d);
}
DRALIN_EXPORT void SetMst2Data(const char* l, char* a, char* b, char* c, char* d, char* e, char* f, char* g,
                               char* h, char* i, char* j, char* k, char* m, char* n, char* o) {
  dralin::v300::SetMst2Data(l, a, b, c, d, e, f, g, h, i, j, k, m, n, o);
}
DRALIN_EXPORT void SetMst3Data(const char* l, char* a, char* b, char* c, char* d, char* e, char* f, char* g,
                               char* h, char* i, char* j, char* k, char* m, char* n, char* o, char* p, char* q,
                               char* r) {
  dralin::v300::SetMst3Data(l, a, b, c, d, e, f, g, h, i, j, k, m, n, o, p, q, r);
}
