// The messages the CAD stand-in adds to the CAD's own protocol with the command library.
// Nothing else in the suite sends or answers these numbers.
#pragma once
#include <cstdint>

enum : unsigned {
  // wParam an element handle, lParam a 202-byte buffer: the CAD copies the first 202
  // bytes of the element's node (links as element handles of the same drawing) and
  // answers 1; 0 for a handle it does not know.
  kCadNodeRead = 2990,
  // wParam an element handle, lParam a CadNodePatch: the bytes are written into the
  // node's first 174 bytes; 1, or 0 for an unknown handle or a patch outside them.
  kCadNodePatch = 2991,
  // The stand-in's own raster render of its drawing (for its raster library).
  kCadRasterRender = 2992,
};

// The colour message (2625) with this wParam answers the address handle of the CAD's
// configuration block (the colour scheme a plug-in's dialogs read through
// Volib_SetTheConfigDataPtr); 0 and 100 ask a system or a drawing colour.
constexpr unsigned kCadConfigBlockColours = 200;
constexpr int kCadConfigBlockBytes = 8192;

#pragma pack(push, 1)
struct CadNodePatch {
  int32_t offset;
  int32_t length;
  uint8_t bytes[174];
};
#pragma pack(pop)
static_assert(sizeof(CadNodePatch) == 182);

// The node bytes a node read hands over.
constexpr int kCadNodeBytes = 202;
