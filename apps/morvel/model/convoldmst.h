// The material masters of versions 2 to 5: each line of an old master through the
// old-master reader of the version, written as a current master line.
#pragma once
#include <string>
#include <vector>

#include "convrun.h"
#include "oldmst/oldmstline.h"

// The lines of an old master's text (as a text stream reads it), each without its line
// feed; a line longer than piece bytes comes in pieces of piece bytes.
std::vector<std::string> SplitOldLines(const std::string& text, size_t piece);

// Loads the reader with its three functions before anything changes. False, after the
// message "<library>が見つかりません。旧マスタを変換できません。", when it cannot.
bool LoadOldReader(ConvRun& run, OldMstLibrary& reader);

// zairyou1.mst, zairyou2.mst and every zai???-3.mst of the source sub-folder into the
// target sub-folder (both ending with "\"). A source master that is missing gives an
// empty target file; item masters of the target that the source lacks are gone.
bool ConvZaiMst1(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source);
bool ConvZaiMst2(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source);
bool ConvZaiMst3(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source);

// The master step the converters of versions 2 to 5 hand to ConvertTradeMasters.
bool ConvOldMasters(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source);
