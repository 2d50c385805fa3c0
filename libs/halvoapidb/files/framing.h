// Inside the drawing-file part of the library: the pieces the framed RIFF forms (RZ2, RZX)
// share: byte streams over an open chunk, group members in order, and the pictures a
// picture or raster record carries behind it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "plat/gmem.h"
#include "plat/riff.h"

namespace qorv {

struct Store;

// Writes into an open RIFF file; after the first failed write nothing more is written.
struct FileOut {
  plat::RiffFile* f;
  bool ok = true;
  void Put(const void* p, size_t n);
  template <class T>
  void Val(T v) { Put(&v, sizeof v); }
  // u32 length, then the text of the slot (at most 256 bytes) with its zero.
  void Text32(const char* slot);
};

// Reads from an open RIFF file; after the first failed read every read fails.
struct FileIn {
  plat::RiffFile* f;
  bool ok = true;
  bool Get(void* p, size_t n);
  template <class T>
  T Val() {
    T v{};
    Get(&v, sizeof v);
    return v;
  }
  bool Skip(uint64_t n);
  // A text of u32 length into a slot of `room` bytes (the rest skipped).
  bool Text32(char* slot, size_t room);
};

// Writes one chunk with body() (true when written) in between. False, with 0x20 in *status
// when the chunk cannot be made, 4 when a write to o failed, or 0x200 when an element could
// not be stored (a picture that cannot be coded or staged), when the body was not written.
template <class Body>
bool WriteChunk(plat::RiffFile* f, uint32_t id, const FileOut& o, int32_t* status, Body body) {
  plat::RiffChunk ck;
  if (!f->CreateChunk(&ck, id)) {
    *status |= 0x20;
    return false;
  }
  bool ok = body();
  f->Ascend(&ck);
  if (!ok) *status |= o.ok ? 0x200 : 4;
  return ok;
}

// Closes the form and puts the file in place. False, with 4 in *status, when anything
// failed to be written.
bool FinishForm(plat::RiffFile* f, plat::RiffChunk* form, int32_t* status);

// The direct members of a group head (kinds 21, 22 and 70 are groups), in order.
std::vector<QorvElemNode*> GroupMembers(Store* s, QorvElemNode* head);

// The figure definitions a save keeps, numbered 1, 2, 3 ... in list order: every one that
// a figure reference reaches (and a drawing group too, with drawGroups), wherever the
// reference lies: in the main list, in a group at any depth, or in a definition so kept;
// with flagged, also those whose byte 67 is 4.
struct KeptDefinitions {
  std::vector<QorvElemNode*> defs;                   // in list order
  std::map<const QorvElemNode*, uint32_t> ordinals;  // their numbers
};
KeptDefinitions KeepReferencedDefinitions(QorvDbHandle* h, Store* s, bool drawGroups, bool flagged);

// Lets go of the data blocks of links not taken by an element.
void DropLinks(Store* s, std::vector<QorvDbLink>& links);

// A picture record (kind 50): its picture (unpacked when the record says it is packed) into
// a global block held by the element. False on a bad packed picture or no memory; *pic is
// the block made, or nullptr.
bool TakePicture(QorvElement& e, std::vector<uint8_t>& picture, HGLOBAL* pic);
// A raster record (kind 55): its TIFF data into a global block held by the element, and the
// bitmap made from it. False (nothing held) when either cannot be made.
bool TakeRaster(QorvDbHandle* h, QorvElement& e, const std::vector<uint8_t>& tiff, HGLOBAL* block);
// Frees what TakePicture and TakeRaster made for an element that was not stored.
void FreeTaken(const QorvElement& e, HGLOBAL pic, HGLOBAL tiff);

}  // namespace qorv
