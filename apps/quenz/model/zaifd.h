// Material masters carried on a removable disk: construction materials with their material
// types and names, or material types of one construction material with their names, saved
// into zairyou1.mst, zairyou2.mst and zairyou3.mst of a drive's root in the masters' own
// line layouts, and brought back into a master of any trade and kind under new codes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tirnel3/zairec.h"

// Progress of a save or restore: position i of k done.
using ZaiFdProgress = std::function<void(int i, int k)>;

enum ZaiFdSaveResult {
  kZaiFdSaved = 0,      // every selected position saved, the earlier save replaced
  kZaiFdNoFile = 1,     // an output file could not be created: nothing changed
  kZaiFdShort = 2,      // a line could not be written whole: nothing changed
};

// The selected construction materials (indices into groups, in list order) of the master
// of trade and kind, with all their material types and names, to the folder root ("A:\").
// The files are written beside the ones of an earlier save and replace them only when
// every position was saved.
int SaveZaiGroupsToFd(const std::string& root, const ZaiGroupRec* groups, const std::vector<int>& selected,
                      int trade, int kind, const ZaiFdProgress& progress = {});
// The selected material types of one construction material (its code and names-file
// number) with their names: zairyou2.mst and zairyou3.mst.
int SaveZaiKindsToFd(const std::string& root, const ZaiKindRec* kinds, const std::vector<int>& selected,
                     int groupCode, int groupNo, int trade, int kind, const ZaiFdProgress& progress = {});

// Whether the disk holds the files a restore needs: groups true for all three, false for
// zairyou2.mst and zairyou3.mst.
bool ZaiFdHasFiles(const std::string& root, bool groups);
// The disk's construction materials and material types (every type of every construction
// material); false when the files are missing.
bool ListFdGroups(const std::string& root, std::vector<ZaiGroupRec>* groups);
bool ListFdKinds(const std::string& root, std::vector<ZaiKindRec>* kinds);

// Whether count more construction materials fit the master of trade and kind (500).
bool ZaiFdGroupsFit(int trade, int kind, int count);
// Restores disk construction material s as the first of the master of trade and kind,
// under the lowest free code and number, with its types and names. 1 done, 0 when a
// master writer failed (the files written before stay).
int RestoreFdGroup(const std::string& root, ZaiGroupRec s, int trade, int kind);
// Whether the selected types fit beside the destination's own (150; a destination whose
// code is 0 is not counted).
bool ZaiFdKindsFit(const ZaiGroupRec& dest, int selectedCount, int trade, int kind);
// The selected disk material types (list order) appended to destination construction
// material dest under new codes, each with every disk name of its type code. 1 done, 0
// when a master writer failed.
int RestoreFdKinds(const std::string& root, const std::vector<ZaiKindRec>& fdKinds, const std::vector<int>& selected,
                   const ZaiGroupRec& dest, int trade, int kind, const ZaiFdProgress& progress = {});
