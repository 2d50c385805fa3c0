// Copies between the common layout set (".lyt") and the per-group set (".lyt1") of the
// layout folder, for the files of the five layout prefixes.
#pragma once
#include <string>
#include <vector>

// toGroups true: every "<prefix>*.lyt" to the same name with ".lyt1"; false: every
// "<prefix>*.lyt1" back to ".lyt". Prefixes 項目, 内訳, 住所, 表, 封筒 in this order; every
// file is copied, however many there are. Each copy replaces its target only when
// complete. Returns the names (without folder) whose copy failed, after the others were
// made.
std::vector<std::string> CopyLayoutSet(bool toGroups);
