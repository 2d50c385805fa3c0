// A library named like the drawing database that has the header reader of one form only:
// the by-name loaders meet a missing entry point with it.
extern "C" __attribute__((visibility("default"))) int Hv_QorvLoadInfoOfRZX(const char*, void*, int* status) {
  if (status) *status = 0;
  return 0;
}
