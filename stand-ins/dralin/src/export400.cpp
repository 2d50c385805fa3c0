// dralin400: the reader of the masters of 階層 version 1 (one price), exported by name.
#include "dralin/readers.h"

// Gives the v400 readers unmangled, visible names, so that a caller can load them by name; each
// wrapper passes its arguments on in the same order.
#define DRALIN_EXPORT extern "C" __attribute__((visibility("default")))

DRALIN_EXPORT void SetMst1Data(const char* l, char* a, char* b, char* c) { dralin::v400::SetMst1Data(l, a, b, c); }
DRALIN_EXPORT void SetMst2Data(const char* l, char* a, char* b, char* c, char* d, char* e, char* f, char* g,
                               char* h, char* i, char* j, char* k) {
  dralin::v400::SetMst2Data(l, a, b, c, d, e, f, g, h, i, j, k);
}
// The buffer n takes four 30-byte labour texts in a row, so it needs 120 bytes.
DRALIN_EXPORT void SetMst3Data(const char* l, char* a, char* b, char* c, char* d, char* e, char* f, char* g,
                               char* h, char* i, char* j, char* k, char* m, char* n, char* o, char* p, char* q) {
  dralin::v400::SetMst3Data(l, a, b, c, d, e, f, g, h, i, j, k, m, n, o, p, q);
}
