// Names, line limits and line codes of the material master files, shared by its readers,
// writers, copies and the code tables.
#pragma once
#include <string>

#include "mstfile.h"
#include "tirnel3/zairec.h"

namespace tirnel3::mst {

// Line buffers of the readers: a longer line is read in pieces.
constexpr size_t kGroupsLineMax = 99;
constexpr size_t kMasterLineMax = 254;  // work kinds; the rewrites of every master file
constexpr size_t kItemLineMax = 299;
// An item line: 251 columns and its line feed.
constexpr size_t kItemLineLength = 252;

std::string GroupsFile(const std::string& folder);         // zairyou1.mst
std::string KindsFile(const std::string& folder);          // zairyou2.mst
std::string ItemFile(const std::string& folder, int fileNo);  // zai%03d-3.mst

// Codes of a work-kinds line (columns 0-3, 4-7) and of an item line (15-18, 19-22, 23-26).
inline int KindLineGroup(const std::string& line) { return FieldInt(line, 0, 4); }
inline int KindLineKind(const std::string& line) { return FieldInt(line, 4, 4); }
inline int ItemLineGroup(const std::string& line) { return FieldInt(line, 15, 4); }
inline int ItemLineKind(const std::string& line) { return FieldInt(line, 19, 4); }
inline int ItemLineNo(const std::string& line) { return FieldInt(line, 23, 4); }

// The box "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ n" (caption "ｴﾗｰ").
void ShowUpdateError(int code);
// The item line of a record under the given codes, or "" after error code 3 when a text
// longer than its field would shift the columns.
std::string ItemLine(ZaiItemRec* item, int groupCode, int kindCode);

}  // namespace tirnel3::mst
