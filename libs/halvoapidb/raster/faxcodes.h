// The run-length codes of the facsimile recommendations, as lookup tables for the
// decoders and code lists for the encoder.
#pragma once
#include <cstdint>

namespace qorv::fax {

// Decoding: the entry for the next 12 (white) or 13 (black) bits: the run the code stands
// for and its length in bits; length 0 when no code starts there. Runs of 64 and more are
// make-up codes: a terminating code follows.
struct RunEntry {
  uint16_t run;
  uint8_t bits;
  uint8_t pad;
};
extern RunEntry g_white[4096];
extern RunEntry g_black[8192];

// Encoding: code (right-aligned) and length.
struct Code {
  uint16_t code;
  uint8_t bits;
};
// index 0-63: terminating codes; 64 + k: make-up code of (k + 1) x 64 for k = 0..39
// (up to 2560, the extended ones shared by both colours).
extern Code g_whiteCodes[104];
extern Code g_blackCodes[104];

// Builds the tables once (cheap; safe to call again). False when two codes overlap.
bool BuildTables();

}  // namespace qorv::fax
