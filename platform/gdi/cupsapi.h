// The print system's client library, loaded on first use: most programs never print, and
// linking it would load it and its own libraries (TLS, Kerberos, service discovery) into
// every program at start.
#pragma once

#include <cups/cups.h>

namespace plat::gdi {

struct CupsApi {
  int (*getDests2)(http_t* http, cups_dest_t** dests);
  void (*freeDests)(int count, cups_dest_t* dests);
  int (*printFile)(const char* name, const char* filename, const char* title, int numOptions,
                   cups_option_t* options);
};

// The library's entry points, or nullptr when it is not installed (then there are no
// print queues besides our own printers). Loaded once; safe from any thread.
const CupsApi* Cups();

}  // namespace plat::gdi
