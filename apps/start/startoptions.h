// The layout-group option: one common layout set (".lyt") or one per edit group, with
// the standard group's own copies (".lyt1").
#pragma once

// Copies the layout files of the kinds 項目, 内訳, 住所, 表 and 封筒 in the layout folder:
// toGroupCopies ".lyt" to ".lyt1", else ".lyt1" to ".lyt", overwriting. A copy that fails
// is skipped. Returns the number of files copied.
int CopyLayoutKinds(bool toGroupCopies);
// What 了解 of the option dialog does with the ticked boxes; the value to store.
int ApplyExOption(int perGroup, int commonToStandard, int standardToCommon);
